// The tool tip: wrapped text in a frame of nine arts, or in a plain box where the arts are not the
// sizes the frame is laid out for.
#include "windows/windows_tool_tip_gump.h"

#include "core/config_file.h"
#include "gump/gump_input_gump.h"
#include "gump/gump_manager.h"
#include "render/render_gump_art.h"
#include "render/render_pixels.h"
#include "render/render_spans.h"
#include "render/render_text.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t kMargin = 4;
constexpr uint16_t kPlainBoxColour = 0x0842;
// Must not be zero: the copy into the frame treats zero as transparent and would drop the outline.
constexpr uint16_t kOutlineColour = 1;
constexpr int32_t kWidenStep = 16;
constexpr int32_t kMaxWrapWidth = 4096;

// An art and the size the layout expects of it. The constructor repeats these ids and sizes as
// tile steps, so the two must agree.
struct FramePiece {
    uint32_t id;
    int32_t width, height;
};
// Corners, edges and the centre, row by row.
constexpr FramePiece kPieces[9] = {{3000, 4, 4},   {3001, 245, 4},   {3002, 4, 4},
                                   {3003, 4, 244}, {3004, 240, 240}, {3005, 4, 244},
                                   {3006, 4, 4},   {3007, 245, 4},   {3008, 4, 4}};

// One art of another size rejects the whole frame. The sizes start at zero, so an art for which
// none is stored is rejected too.
bool frameArtFits() {
    for (const FramePiece& piece : kPieces) {
        int32_t w = 0, h = 0;
        GumpArt::GetSize(piece.id, &w, &h);
        if (w != piece.width || h != piece.height) return false;
    }
    return true;
}

// Repeats an art from (x0, y0) until the area is covered, with the clip cutting the last copy. A
// step of 245 from 4 in an area ending at 304 draws at 4 and 249. A step of 0 means a single copy
// in that direction; without the breaks such a loop would not end.
void tile(uint32_t id, int32_t x0, int32_t y0, int32_t stepX, int32_t stepY, const plat::Rect& area,
          uint16_t* pixels, int32_t pitch, int32_t height) {
    for (int32_t y = y0; y < area.bottom; y += stepY) {
        for (int32_t x = x0; x < area.right; x += stepX) {
            GumpArt::DrawClipped(SpanCopyTrans, id, area, x, y, pixels, pitch, height);
            if (stepX == 0) break;
        }
        if (stepY == 0) break;
    }
}

} // namespace

ToolTipGump::ToolTipGump(int32_t x_, int32_t y_, const char16_t* text) : CGump(x_, y_, 0, nullptr, 1, 0, 0) {
    debugName = "tool tip gump";
    // The font is a shared setting, so the current one is remembered here and put back once the
    // text is measured and drawn.
    const int font = UnicodeGetFont();
    UnicodeSetFont(std::clamp(g_ConfigOptions.toolTipFont, 0, 2));
    // The wrap starts at the widest word and widens until the box is wider than it is tall.
    int32_t wrap = 0;
    for (const char16_t* at = text; at != nullptr && *at != 0; ++at)
        wrap = std::max(wrap, UnicodeGetWordWidth(at));
    int w = 0, h = 0, baseline = 0;
    UnicodeCalcInfoWrap(text, wrap, &w, &h, &baseline);
    // The division is whole, so widening goes on until the wrap width is at least twice the
    // height: at height 40, 79 still widens and 80 stops. The height is measured again after each
    // step, as wider rows may need fewer lines. The first test prevents a division by zero, and
    // the last stops the widening for a text that never reaches the ratio.
    while (h > 0 && wrap / h <= 1 && wrap < kMaxWrapWidth) {
        wrap += kWidenStep;
        UnicodeCalcInfoWrap(text, wrap, &w, &h, &baseline);
    }
    // A text of no height draws nothing.
    const int32_t textW = h > 0 ? w + 2 : 0, textH = h > 0 ? h + 2 : 0;
    // The two extra pixels in the text size leave one on each side for the outline. Text of 100 by
    // 30 gives 102 by 32, a box of 110 by 40 and a pitch of 112.
    width = textW + 2 * kMargin;
    height = textH + 2 * kMargin;
    pitch = (width + 7) / 8 * 8;
    // AllocateFrame is not told a size, so width, height and pitch must be set before this call.
    if (uint16_t* frame = h > 0 ? AllocateFrame(0, "framedata for ToolTipGump") : nullptr) {
        uint16_t* pixels = FramePixels(frame);
        const plat::Rect all{0, 0, width, height};
        if (frameArtFits()) {
            const plat::Rect centre{kMargin, kMargin, kMargin + textW, kMargin + textH};
            tile(3004, kMargin, kMargin, 240, 240, centre, pixels, pitch, height);
            const plat::Rect top{kMargin, 0, kMargin + textW, kMargin};
            const plat::Rect bottom{kMargin, kMargin + textH, kMargin + textW, height};
            const plat::Rect left{0, kMargin, kMargin, kMargin + textH};
            const plat::Rect right{kMargin + textW, kMargin, width, kMargin + textH};
            tile(3001, kMargin, 0, 245, 0, top, pixels, pitch, height);
            tile(3007, kMargin, kMargin + textH, 245, 0, bottom, pixels, pitch, height);
            tile(3003, 0, kMargin, 0, 244, left, pixels, pitch, height);
            tile(3005, kMargin + textW, kMargin, 0, 244, right, pixels, pitch, height);
            GumpArt::DrawClipped(SpanCopyTrans, 3000, all, 0, 0, pixels, pitch, height);
            GumpArt::DrawClipped(SpanCopyTrans, 3002, all, kMargin + textW, 0, pixels, pitch, height);
            GumpArt::DrawClipped(SpanCopyTrans, 3006, all, 0, kMargin + textH, pixels, pitch, height);
            GumpArt::DrawClipped(SpanCopyTrans, 3008, all, kMargin + textW, kMargin + textH, pixels, pitch,
                                 height);
        } else {
            std::fill_n(pixels, static_cast<size_t>(pitch) * static_cast<size_t>(height), kPlainBoxColour);
        }
        // The text is drawn apart from the frame, so that the outline is made round the letters
        // alone and not round the background's pixels.
        std::vector<uint16_t> scratch(static_cast<size_t>(textW) * static_cast<size_t>(textH), 0);
        const uint16_t colour = static_cast<uint16_t>(g_ConfigOptions.toolTipTextColor);
        // Starts at (1, 1) and is clipped one pixel inside the buffer, which keeps the border free
        // for the outline.
        UnicodeDrawStringWrap(scratch.data(), textW - 2, textW, text, 1, 1, colour,
                              {1, 1, textW - 1, textH - 1}, 0);
        DrawTextOutline(scratch.data(), textW, textH, kOutlineColour);
        for (int32_t row = 0; row < textH; ++row) {
            for (int32_t col = 0; col < textW; ++col) {
                const uint16_t p = scratch[static_cast<size_t>(row * textW + col)];
                if (p == 0) continue;
                pixels[(row + kMargin) * pitch + col + kMargin] =
                    g_ConfigOptions.use565 ? pixel::to565(p) : p;
            }
        }
    }
    UnicodeSetFont(font);
    // The tip adds itself even when its text has no height and no frame was made; the creator must
    // not add it again.
    CGumpManager::AddGump(this, nullptr, 0);
}

void ToolTipGump::HandleLButtonDown(int32_t, int32_t) {
    BringToFront(0);
}

void ToolTipGump::HandleRButtonUp(int32_t, int32_t) {
    CloseGumpCallback(this);
}

void ToolTipGump::HandleMouseMoveAway() {
    CloseGumpCallback(this);
}
