/*
 * Holds the rows of a choice list in fixed arrays and paints them into the list's own frame, which
 * Draw then shows. AddString sets the size as rows come in, so the strings belong before the full
 * Render(-1) that makes the bitmap at that size. Pointer moves pass through RowAt into selected
 * and repaint the two rows concerned, while Tick shifts top and repaints everything. Choose hands
 * the id and text of the marked row to the target field and sets closed, which stops further
 * handling until Update deletes the object. The second class replaces the row lookup, the painting
 * and the event that chooses.
 */
#include "gump/gump_list_box.h"

#include "gump/gump_frame_art.h"
#include "gump/gump_helpers.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_text_input.h"
#include "render/render_font_manager.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kArtShade = 5109;
constexpr uint32_t kArtUp = 2435, kArtDown = 2437;
constexpr uint16_t kChosenHue = 33;

// A text that can't be measured counts as 0 wide, so it never widens the list.
int32_t textWidth(int font, const char* text) {
    int w = 0, h = 0, baseline = 0;
    return FontManager::CalcInfo(font, text, &w, &h, &baseline) ? w : 0;
}
int32_t baselineOf(int font, const char* text) {
    int w = 0, h = 0, baseline = 0;
    return FontManager::CalcInfo(font, text, &w, &h, &baseline) ? std::max(baseline, 0) : 0;
}

} // namespace

// The starting height has room for no rows; AddString adds it. The pieces lie at consecutive art
// numbers: top, three middle ones, and the bottom at art + 4.
CListBoxControlGump::CListBoxControlGump(int32_t x, int32_t y, uint16_t art, int32_t, int32_t, uint16_t font,
                                         uint16_t hue, uint8_t rows)
    : CListBoxControlGump(x, y, art, GumpArt::Width(art), GumpArt::Height(art) + GumpArt::Height(art + 4u),
                          font, hue, rows, false) {}

// The unnamed bool only tells this constructor from the public one. A row limit of 0 turns
// scrolling off and the list grows with its strings.
CListBoxControlGump::CListBoxControlGump(int32_t x, int32_t y, uint16_t art, int32_t w, int32_t h,
                                         uint16_t itemFont, uint16_t itemHue, uint8_t rows, bool)
    : CGump(x, y, 0, nullptr, 1, std::max(w, 1), std::max(h, 1)), scrolling(rows != 0), visibleRows(rows),
      font(itemFont), hue(itemHue) {
    debugName = "ListBoxControl gump";
    artId = art;
    SetVisible(0);
}

// Leaves the mouse manager without a capture on a deleted list.
CListBoxControlGump::~CListBoxControlGump() {
    MouseManager::ReleaseCaptureOf(this);
}

void CListBoxControlGump::ensureBitmap() {
    // Rounded up to a multiple of 8: a width of 101 gives 104.
    pitch = (width + 7) / 8 * 8;
    AllocateFrame(0, "listboxctrl frame0");
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    // Cleared so that nothing of an earlier picture stays where the new one draws nothing.
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint16_t{0});
}

int32_t CListBoxControlGump::topPieceHeight() const {
    return GumpArt::Height(static_cast<uint32_t>(artId));
}
int32_t CListBoxControlGump::bottomPieceHeight() const {
    return GumpArt::Height(static_cast<uint32_t>(artId) + 4);
}

void CListBoxControlGump::AddString(uint32_t id, std::string_view text) {
    if (count >= kMaxItems) return;
    ids[static_cast<size_t>(count)] = id;
    auto& slot = items[static_cast<size_t>(count)];
    // Cut to 40 characters, which leaves the last of the 41 places for the end mark.
    const size_t n = std::min(text.size(), static_cast<size_t>(kItemChars));
    std::memcpy(slot.data(), text.data(), n);
    slot[n] = '\0';
    ++count;
    // A scrolling list stops growing at its row limit: with 5 visible rows, 8 strings add 70, not
    // 112.
    if (!scrolling || count <= visibleRows) height += kRowHeight;
    y = std::max(y, 0);
    const int32_t w = textWidth(font, slot.data());
    // 12 is the inset of 6 on both sides. At width 100 a text of 108 moves x left by 10 and makes
    // the width 120, so the middle stays put.
    if (w > width - 12) {
        x -= (w - (width - 12)) / 2;
        width = w + 12;
    }
}

void CListBoxControlGump::drawItem(int32_t row, int32_t ix, int32_t iy, uint16_t ink,
                                   const plat::Rect& clip) {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    const char* text = items[static_cast<size_t>(row)].data();
    // The caller gives the top of the text, and the font's baseline is added to it for drawing.
    FontManager::DrawStringBufEllips(ix, iy + baselineOf(font, text), font, ink, text, bitmap.pixels.data(),
                                     bitmap.width, clip);
}

void CListBoxControlGump::Render(int32_t row) {
    // A full redraw takes a new frame because the size may have changed since the last one; a
    // single row is painted into the frame there is.
    if (frames == nullptr || frames[0] == nullptr || row < 0) ensureBitmap();
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    const auto art = static_cast<uint32_t>(artId);
    const int32_t topH = topPieceHeight();
    const int32_t middleW = GumpArt::Width(art + 1);
    // Middle pieces narrower than the list are centred, and the text starts 6 inside them.
    const int32_t xOff = middleW < width ? (width - middleW) / 2 : 0;
    const int32_t textX = xOff + 6;
    const plat::Rect textClip{textX, topH, width - 6, height - bottomPieceHeight()};
    // Rows are placed relative to top, the first one shown. The shade goes in before the text,
    // which would otherwise be covered.
    auto band = [&](int32_t r) {
        const int32_t bandTop = topH + (r - top) * kRowHeight;
        if (r == selected) ShadeGumpArtStrip(textX, bandTop, width - 2 * textX, kArtShade, bitmap);
        drawItem(r, textX, bandTop + 1, hue, textClip);
    };
    // The scroll picture is restored over the band first; otherwise the old shade would stay under
    // a row that is no longer marked.
    if (row >= 0) {
        const int32_t bandTop = topH + (row - top) * kRowHeight;
        const plat::Rect bandClip{textX, bandTop, width - 6, bandTop + kRowHeight + 1};
        // The middle pieces in their turn from the top piece on, redrawn over the band.
        int32_t pieceY = topH - 1;
        for (int32_t piece = 0; pieceY < bandTop + kRowHeight + 1; piece = (piece + 1) % 3) {
            const uint32_t middle = art + 1 + static_cast<uint32_t>(piece);
            // At least 1, so that missing art still moves pieceY on and the loop ends.
            const int32_t h = std::max(GumpArt::Height(middle), 1);
            // Pieces that end above the band are passed over but still counted, so the pattern
            // stays in step. With pieces 10 high from 19 on and a band at 34, the one at 19 is
            // skipped and those at 29 and 39 are drawn.
            if (pieceY + h > bandTop)
                GumpArt::DrawClipped(SpanCopyTrans, middle, bandClip, xOff, pieceY, bitmap.pixels.data(),
                                     bitmap.width, bitmap.height);
            pieceY += h;
        }
        band(row);
        return;
    }
    DrawGumpArtBox(art, 3, bitmap, 0, 0);
    const int32_t last = scrolling ? std::min(count, top + visibleRows) : count;
    for (int32_t r = scrolling ? top : 0; r < last; ++r) band(r);
    // The arrows appear only while rows are hidden in their direction, and are drawn last, over
    // the rows.
    if (scrolling && top > 0)
        GumpArt::Draw(SpanCopyTrans, kArtUp, width - 12 - GumpArt::Width(kArtUp), topH, bitmap.pixels.data(),
                      bitmap.width, bitmap.height);
    if (scrolling && top + visibleRows < count)
        GumpArt::Draw(SpanCopyTrans, kArtDown, width - 12 - GumpArt::Width(kArtDown),
                      height - bottomPieceHeight() - GumpArt::Height(kArtDown), bitmap.pixels.data(),
                      bitmap.width, bitmap.height);
}

void CListBoxControlGump::Draw(const plat::Rect& clip) {
    if (!visible || closed) return;
    DrawFrame(CurrentFrame(), clip);
}

bool CListBoxControlGump::IsPointInGump(int32_t px, int32_t py) {
    return !closed && IsPointInOwnFrame(this, px, py);
}

// Takes coordinates within the list. With a top piece 20 high and top at 3, a py of 50 gives 30 /
// 14 = 2, so row 5. The end pieces and the space below the last string give -1.
int32_t CListBoxControlGump::RowAt(int32_t px, int32_t py) const {
    const int32_t topH = topPieceHeight();
    if (px < 0 || px >= width || py < topH || py >= height - bottomPieceHeight()) return -1;
    const int32_t row = (py - topH) / kRowHeight + top;
    return row < count ? row : -1;
}

void CListBoxControlGump::HandleMouseDrag(int32_t px, int32_t py) {
    if (closed) return;
    const int32_t row = RowAt(px, py);
    if (row == selected) return;
    const int32_t old = selected;
    // Set before the repainting, which compares each row with it: the old row then loses its mark
    // and the new one gets it. Off the rows it becomes -1, and a release there chooses nothing.
    selected = row;
    if (old != -1) Render(old);
    if (row != -1) Render(row);
}

void CListBoxControlGump::Choose(bool onlyWhenChanged) {
    if (closed) return;
    MouseManager::ReleaseCaptureOf(this);
    CInputControlGump* field = target;
    if (selected != -1 && field != nullptr && VH_GUMP_VALID(field) &&
        !(onlyWhenChanged && field->value == ids[static_cast<size_t>(selected)])) {
        field->value = ids[static_cast<size_t>(selected)];
        field->SetText(items[static_cast<size_t>(selected)].data());
        field->Render();
        // Told last, so the window finds the new value and text already in the field.
        if (CGump* window = field->GetParent()) window->OnChildKey(field);
    }
    closed = true;
    SetVisible(0);
}

void CListBoxControlGump::HandleLButtonUp(int32_t, int32_t) {
    // The window is told even when the same row is chosen again.
    Choose(false);
}

void CListBoxControlGump::Tick() {
    if (!scrolling || closed) return;
    int32_t px = 0, py = 0;
    MouseManager::GetMousePos(&px, &py);
    // The pointer is taken into the list's own coordinates, where a negative py is above it and
    // one beyond height below.
    ScreenToGumpCoords(&px, &py);
    // One row a tick, within the strings: with 10 strings and 4 visible rows, top stops at 6.
    if (py < 0 && top > 0)
        --top;
    else if (py > height && top + visibleRows < count)
        ++top;
    else
        return;
    Render(-1);
}

void CListBoxControlGump::Update() {
    // Nothing may touch the list after this call.
    if (closed) delete this;
}

CListBoxControlGump2::CListBoxControlGump2(int32_t x, int32_t y, uint16_t art, int32_t w, int32_t h, int32_t,
                                           uint16_t itemFont, uint16_t itemHue, uint8_t rows)
    : CListBoxControlGump(x, y, art, w, h, itemFont, itemHue, rows, true) {}

int32_t CListBoxControlGump2::RowAt(int32_t px, int32_t py) const {
    if (px < 0 || px >= width || py < 0 || py >= height || count == 0) return -1;
    // A point below the last string counts as the last row: with 3 strings and top at 0, a py of
    // 60 gives 4 and is brought down to 2.
    return std::min(py / kRowHeight + top, count - 1);
}

void CListBoxControlGump2::Render(int32_t row) {
    if (frames == nullptr || frames[0] == nullptr || row < 0) ensureBitmap();
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    if (row >= 0) {
        // The mark is the ink alone, so drawing the same text again in the other hue is enough and
        // the background is left as it is.
        const int32_t bandTop = (row - top) * kRowHeight;
        drawItem(row, 0, bandTop + 1, row == selected ? kChosenHue : hue,
                 {0, bandTop, width, bandTop + kRowHeight + 1});
        return;
    }
    FillFrameWithGumpArtBox(static_cast<uint32_t>(artId), bitmap, false);
    for (int32_t r = 0; r < count; ++r) drawItem(r, 0, r * kRowHeight + 1, hue, {0, 0, width, height});
}

void CListBoxControlGump2::HandleLButtonDown(int32_t, int32_t) {
    Choose(true);
}
