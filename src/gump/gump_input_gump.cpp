// The speech line's gump: its frame holds the line drawn as text, on the game view's bottom edge.
#include "gump/gump_input_gump.h"

#include "core/config_file.h"
#include "core/report_log.h"
#include "core/time_source.h"
#include "gump/gump_input_window.h"
#include "gump/gump_manager.h"
#include "render/render_display.h"
#include "render/render_font_manager.h"
#include "render/render_graphic_manager.h"
#include "render/render_hues.h"
#include "render/render_pixels.h"
#include "render/render_text.h"
#include "render/render_unicode_font.h"

#include <algorithm>
#include <cstdio>
#include <string>

// Draws one line of text into a gump's 16-bit frame and keeps the gump on the bottom edge. Redraw
// and RedrawUnicode share one order: add the frame rate, measure the result, let prepareFrame size
// the frame from that, then draw into the pixels it returns. The static Redraw takes a longer way
// round: it asks the speech window, which builds the text again and calls one of those two. The
// constructor draws once by itself, before the window has stored the new gump in g_pInputGump; the
// destructor empties that pointer again.
CInputGump* g_pInputGump = nullptr;

namespace {

constexpr const char* kFrameTag = "framedata for CInputGump";
constexpr int32_t kBottomMargin = 20;
constexpr int32_t kAboveBottom = 45;
// Of the hue's ramp, the colour unicode text is drawn in, and the outline's.
constexpr int32_t kInkColour = 30;
constexpr uint16_t kOutlineColour = 1;

std::string narrowed(const char16_t* text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text) out += static_cast<char>(static_cast<uint8_t>(*text));
    return out;
}

// Hue numbers start at 1 and rows at 0, so hue 5 reads row 4. Hue 0 reads row 0, the same as hue
// 1.
uint16_t inkColour(uint16_t hue) {
    const uint16_t colour = HueManager::HueRow(hue > 0 ? hue - 1 : 0)[kInkColour];
    return g_ConfigOptions.use565 ? pixel::to565(colour) : colour;
}

} // namespace

int32_t FramesPerSecond(uint32_t elapsedMs) {
    return static_cast<int32_t>(1000 / std::max<uint32_t>(elapsedMs, 1));
}

// Works in place. Pixels already in the outline colour are skipped, otherwise the outline would
// grow from itself as the scan moves on. Leaving out the border keeps the 3 x 3 neighbourhood
// inside the picture.
void DrawTextOutline(uint16_t* pixels, int32_t width, int32_t height, uint16_t colour) {
    if (pixels == nullptr) return;
    for (int32_t y = 1; y < height - 1; ++y) {
        for (int32_t x = 1; x < width - 1; ++x) {
            const uint16_t p = pixels[y * width + x];
            if (p == 0 || p == colour) continue;
            for (int32_t dy = -1; dy <= 1; ++dy) {
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    uint16_t& n = pixels[(y + dy) * width + x + dx];
                    if (n == 0) n = colour;
                }
            }
        }
    }
}

CInputGump::CInputGump(const char16_t* text, uint16_t hue, int32_t font, bool unicode)
    : CGump(0, 0, 0, nullptr, 1, 0, 0) {
    debugName = "input gump";
    x = 0;
    y = GraphicManager::GetScreenHeight();
    if (g_GameAreaOffsetY + GraphicManager::GetScreenHeight() >= g_GameAreaHeight - kBottomMargin)
        y = g_GameAreaHeight - kAboveBottom - g_GameAreaOffsetY;
    CGumpManager::AddGump(this, nullptr, 0);
    if (unicode) {
        RedrawUnicode(text, hue, font);
    } else {
        Redraw(text, hue, font);
    }
}

CInputGump::~CInputGump() {
    if (g_pInputGump == this) g_pInputGump = nullptr;
}

void CInputGump::HandleLButtonUp(int32_t, int32_t) {
    plat::releaseCapture();
}

void CInputGump::Redraw(CInputGump* gump, uint16_t) {
    if (gump != nullptr && g_pInputWindow != nullptr) g_pInputWindow->Redraw();
}

std::u16string CInputGump::withFrameRate(const char16_t* text) {
    const uint32_t now = g_TimeSource();
    const uint32_t elapsed = now - lastRedraw_;
    // Kept even with the counter off, so that turning it on measures from the latest redraw. A gap
    // of 16 ms shows as 1000 / 16 = 62.
    lastRedraw_ = now;
    std::u16string out = text != nullptr ? text : u"";
    if (!g_ConfigOptions.frameCounter) return out;
    char rate[24];
    std::snprintf(rate, sizeof rate, "%3d fps ", static_cast<int>(FramesPerSecond(elapsed)));
    return std::u16string(rate, rate + std::char_traits<char>::length(rate)) + out;
}

uint16_t* CInputGump::prepareFrame(int32_t textWidth, int32_t textHeight, const char* who) {
    BringToFront(1);
    width = std::max(textWidth, 2);
    height = std::max(textHeight, 1);
    // Rows are padded to a multiple of 8 pixels: width 13 gives 20 / 8 * 8 = 16. Drawing has to
    // step by pitch, not width.
    pitch = (width + 7) / 8 * 8;
    x = 0;
    y = GraphicManager::GetScreenHeight() - height;
    const int32_t bytes = pitch * height * 2;
    if (bytes > frameBytes_) {
        frameBytes_ = bytes;
        uint16_t* frame = AllocateFrame(0, kFrameTag);
        VHReport::message("%s: %d bytes of pixelFrameMemory at address %p\n", who, bytes,
                          static_cast<void*>(frame));
        return FramePixels(frame);
    }
    // The frame is big enough: it takes the new size and starts clear.
    uint16_t* frame = CurrentFrame();
    frame[0] = static_cast<uint16_t>(width);
    frame[1] = static_cast<uint16_t>(height);
    std::fill_n(FramePixels(frame), static_cast<size_t>(pitch) * static_cast<size_t>(height), uint16_t{0});
    return FramePixels(frame);
}

void CInputGump::Redraw(const char16_t* text, uint16_t hue, int32_t font) {
    const std::string line = narrowed(withFrameRate(text).c_str());
    int w = 0, h = 0, baseline = 0;
    FontManager::CalcInfo(font, line.c_str(), &w, &h, &baseline);
    uint16_t* pixels = prepareFrame(w, h, "CInputGump::Redraw");
    // An empty line stops here and not earlier, so that prepareFrame has already cleared the old
    // text.
    if (pixels == nullptr || line.empty()) return;
    FontManager::DrawStringLine(0, baseline, font, hue, line.c_str(), pixels, pitch, {0, 0, width, height});
}

void CInputGump::RedrawUnicode(const char16_t* text, uint16_t hue, int32_t font) {
    const std::u16string line = withFrameRate(text);
    // The current unicode font is shared state: it must stay set for both measuring and drawing,
    // and the earlier one is put back at the end.
    const int saved = UnicodeGetFont();
    UnicodeSetFont(font);
    int w = 0, h = 0, baseline = 0;
    UnicodeCalcInfo(line.c_str(), &w, &h, &baseline);
    // One pixel round the text for its outline.
    uint16_t* pixels = prepareFrame(w + 2, h + 2, "CInputGump::RedrawUnicode");
    if (pixels != nullptr && !line.empty()) {
        UnicodeDrawString(pixels, pitch, line.c_str(), 1, 1, inkColour(hue), {0, 0, width, height});
        // Pitch goes in as the width because the outline steps from row to row by it.
        DrawTextOutline(pixels, pitch, height, kOutlineColour);
    }
    UnicodeSetFont(saved);
}
