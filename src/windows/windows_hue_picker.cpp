// The hue grid control and the hue window of 200 swatches with its shade slider.
#include "windows/windows_hue_picker.h"

#include "core/random.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "net/client_sock.h"
#include "net/packet_send.h"
#include "render/render_art.h"
#include "render/render_display.h"
#include "render/render_gump_art.h"
#include "render/render_hues.h"
#include "render/render_sprites.h"
#include "windows/windows_options_gump.h"
#include "world/world_tile_data.h"

#include <algorithm>

// Two gumps for choosing a hue. CHueControl fills a grid of hue numbers once, then maps mouse
// positions to cells and tells its listener through OnChildKey. CHueGump combines one of 200
// swatches with a shade from 0 to 4 as hue = 5 * swatch + shade + 2, and repaints after each
// change. Its result leaves in the destructor, as a packet for a server request or through this
// pointer for the options. Two flags are shared by the hue windows, so they describe only the one
// handled last.
void (*g_OnColourPicked)(int32_t hue) = OnColourPicked;

namespace {

constexpr uint16_t kWhite = 0x7FFF;
constexpr int32_t kSwatch = 8;
constexpr int32_t kSwatchColumns = 20;
constexpr int32_t kSwatchCount = 200;
// The highest shade, not their number: 0 to 4 are five shades, which with 200 swatches cover hues
// 2 to 1001.
constexpr int32_t kShades = 4;
constexpr uint32_t kPartialHueFlag = 0x40000;

// Shared by every hue window: the last press landed on the swatches; the last window was closed
// with the right button.
bool g_Picking = false;
bool g_Cancelled = false;

uint16_t swatchColour(int32_t row) {
    return HueManager::HueRow(row)[16];
}

// Clipped to the bitmap on all four sides, so a rectangle partly or wholly outside, or one of no
// size, writes nothing out of bounds.
void fillRect(const BitmapBuf& bitmap, int32_t x0, int32_t y0, int32_t w, int32_t h, uint16_t colour) {
    for (int32_t y = std::max(y0, 0); y < std::min<int32_t>(y0 + h, bitmap.height); ++y)
        for (int32_t x = std::max(x0, 0); x < std::min<int32_t>(x0 + w, bitmap.width); ++x)
            bitmap.pixels[static_cast<size_t>(y) * bitmap.width + static_cast<size_t>(x)] = colour;
}

void setPixel(const BitmapBuf& bitmap, int32_t x, int32_t y, uint16_t colour) {
    fillRect(bitmap, x, y, 1, 1, colour);
}

struct Grid {
    int32_t rows, columns, first, last;
};

// Kinds 1 and 2 end exactly on their last hue: 1101 + 7 + 8 * 5 = 1148. The 8 by 8 grid of kind 0
// would run to 1064, so its caller caps it at 1057 and the whole last column shows that hue.
Grid gridOf(int32_t kind) {
    switch (kind) {
    case 1:
    case 2:
        return {8, 6, 1101, 1148};
    case 3:
    case 4:
    case 5:
        return {50, 20, 0, 1001};
    default:
        return {8, 8, 1001, 1057};
    }
}

} // namespace

CHueControl::CHueControl(int32_t px, int32_t py, int32_t w, int32_t h, int32_t controlKind, CGump* owner,
                         uint32_t background, bool randomStart)
    : CGump(px, py, 0, nullptr, 1, std::max(w, 0), std::max(h, 0)), listener(owner),
      backgroundArt(background) {
    debugName = "hue control";
    artId = 2310;
    // An unknown kind becomes 0, so the tests on kind below see only 0 to 5.
    kind = controlKind >= 0 && controlKind <= 5 ? controlKind : 0;
    const Grid grid = gridOf(kind);
    rows = grid.rows;
    columns = grid.columns;
    firstHue = grid.first;
    lastHue = grid.last;
    if (kind <= 2) {
        // Hues run down the columns, eight to a column. The array is addressed with a stride of
        // kMaxCells, not of columns, so a reader of the cells must use the same stride.
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c < columns; ++c)
                cells[static_cast<size_t>(r) * kMaxCells + static_cast<size_t>(c)] = static_cast<uint32_t>(
                    std::min(firstHue + r + 8 * c, kind == 0 ? lastHue : firstHue + r + 8 * c));
    } else {
        int32_t base = 1, step = 100;
        for (int32_t r = 0; r < rows; ++r) {
            step *= 2;
            int32_t start = 0;
            if (base + step > 1001) {
                base += 1;
                step = 100;
                start = base + 100;
            } else {
                start = base + step;
            }
            // Columns are five hues apart, the distance between neighbouring swatches of one shade
            // in the hue window.
            for (int32_t c = 0; c < columns; ++c)
                cells[static_cast<size_t>(r) * kMaxCells + static_cast<size_t>(c)] =
                    static_cast<uint32_t>(std::min(start + 5 * c, lastHue));
        }
    }
    // A control narrower or lower than its grid would have cells of 0 pixels and divide by them.
    cellWidth = std::max(width / columns, 1);
    cellHeight = std::max(height / rows, 1);
    // Centres what the division left over: a width of 165 with 20 columns gives cells of 8 and a
    // margin of 2. When the cells were forced up to 1 pixel the remainder is negative, and the
    // margin stays 0.
    leftMargin = std::max((width - cellWidth * columns) / 2, 0);
    topMargin = std::max((height - cellHeight * rows) / 2, 0);
    if (randomStart) {
        selectedRow = GetRandom(rows);
        selectedColumn = GetRandom(columns);
    }
    // Needs the filled cells, and keeps the hue in step with the selected row and column from the
    // start.
    selectedHue = static_cast<uint16_t>(Cell(selectedRow, selectedColumn));
    // Rounded up to a multiple of 8, so 165 becomes 168; set before the frame is allocated.
    pitch = (width + 7) / 8 * 8;
    AllocateFrame(0, "framedata for CDumbGump");
    Redraw();
}

void CHueControl::Redraw() {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    TileGumpArt(backgroundArt, bitmap);
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c)
            fillRect(bitmap, leftMargin + c * cellWidth, topMargin + r * cellHeight, cellWidth, cellHeight,
                     swatchColour(static_cast<int32_t>(Cell(r, c))));
    // The mark goes on last, as the cells would paint over it.
    setPixel(bitmap, leftMargin + selectedColumn * cellWidth + cellWidth / 2,
             topMargin + selectedRow * cellHeight + cellHeight / 2, kWhite);
}

void CHueControl::Draw(const plat::Rect& clip) {
    if (visible) CGump::Draw(clip);
}

// A hidden control claims no point, so it takes no clicks meant for what lies beneath it.
bool CHueControl::IsPointInGump(int32_t px, int32_t py) {
    return visible && IsPointInOwnFrame(this, px, py);
}

// A point in the margin or outside the grid selects the nearest edge cell. With a margin of 2 and
// cells of 8, px 50 gives column 6. The divisors are at least 1 from the constructor.
void CHueControl::SelectAt(int32_t px, int32_t py) {
    selectedColumn = std::clamp((px - leftMargin) / cellWidth, 0, columns - 1);
    selectedRow = std::clamp((py - topMargin) / cellHeight, 0, rows - 1);
    selectedHue = static_cast<uint16_t>(Cell(selectedRow, selectedColumn));
}

// The press makes the choice and closes the control by hiding it. The listener must not delete the
// control in OnChildKey, because its members are still used afterwards.
void CHueControl::HandleLButtonDown(int32_t px, int32_t py) {
    SelectAt(px, py);
    if (listener != nullptr) listener->OnChildKey(this);
    visible = 0;
    Redraw();
}

// Moving over the control already selects and notifies, so the listener hears of hues before the
// press.
void CHueControl::HandleMouseMove(int32_t px, int32_t py) {
    SelectAt(px, py);
    Redraw();
    if (listener != nullptr) listener->OnChildKey(this);
}

void CHueControl::HandleLButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}

void CHueControl::HandleRButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}

CHueGump::CHueGump(int32_t px, int32_t py, uint32_t art, bool withText, const char* sample, uint16_t startHue)
    : CGump(px, py, 0, nullptr, 1, 0, 0), hue(startHue), showText(withText),
      text(sample != nullptr ? sample : "") {
    artId = static_cast<int32_t>(art);
    showArt = !withText;
    // Inverts the hue formula: hue 7 has shade 0 and hue 6 shade 4. Adding 5 before the second
    // remainder keeps hues 0 and 1 from a negative shade; they get 3 and 4.
    shade = static_cast<uint16_t>(((startHue - 2) % 5 + 5) % 5);
    build();
}

CHueGump::CHueGump(uint32_t requestSerial, uint16_t word, uint16_t art)
    : CGump(0, 0, 0, nullptr, 1, 0, 0), serial(requestSerial), requestWord(word), itemArt(art) {
    showItem = true;
    replyOnClose = true;
    build();
    // Centred only after build(), which takes the size from the window art.
    x = (g_GameAreaWidth - width) / 2;
    y = (g_GameAreaHeight - height) / 2;
}

void CHueGump::build() {
    debugName = "hue gump";
    if (artId < 0) artId = static_cast<int32_t>(kArt);
    // Size and background come from kArt even when artId names another picture; artId is only the
    // sample drawn in the hue.
    GumpArt::GetSize(kArt, &width, &height);
    pitch = (width + 7) / 8 * 8;
    AllocateFrame(0, "framedata for CDumbGump");
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    // The background is painted once. Redraw() paints over it and does not restore it.
    if (!bitmap.pixels.empty())
        GumpArt::Draw(SpanCopyTrans, kArt, 0, 0, bitmap.pixels.data(), bitmap.width, bitmap.height);
    Redraw();
    thumb = new CThumbGump(38, 142, false, 186, this, 2117);
    thumb->artHover = 2118;
    CGumpManager::AddGump(thumb, this, 0);
    thumb->SetValue(shade, kShades);
    CGumpManager::AddGump(
        new CButtonGump(26, 142, 39, 158, this, CButtonGump::kRepeat, 0, HueShadeDownCallback, 0), this, 0);
    CGumpManager::AddGump(
        new CButtonGump(184, 142, 197, 158, this, CButtonGump::kRepeat, 0, HueShadeUpCallback, 0), this, 0);
    auto* ok = new CButtonGump(208, 138, this, CButtonGump::kPush, 0, CloseGumpCallback, 2311, 2312, 0);
    ok->artOver = 2313;
    CGumpManager::AddGump(ok, this, 0);
}

// The answer goes out here, so it is sent whichever way the window is closed, provided there is a
// connection.
CHueGump::~CHueGump() {
    if (replyOnClose && g_pClientSock != nullptr) {
        MessageBuffer reply;
        PacketManager::SendHuePickerResponse(reply, serial, requestWord, hue);
        g_pClientSock->Send(reply);
    }
    // -1 tells the receiver that the choice was cancelled. The flag is cleared afterwards even if
    // nobody was told, or the next window to close would count as cancelled.
    if (optionsAnswer != 0) g_OnColourPicked(g_Cancelled ? -1 : hue);
    g_Cancelled = false;
}

void CHueGump::Redraw() {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    // Rows are numbered one below hues: swatch 0 at shade 0 is hue 2 and uses row 1.
    for (int32_t i = 0; i < kSwatchCount; ++i)
        fillRect(bitmap, kLeft + kSwatch * (i % kSwatchColumns), kTop + kSwatch * (i / kSwatchColumns),
                 kSwatch, kSwatch, swatchColour(shade + 1 + 5 * i));
    // Finds the swatch from the hue, the reverse of SwatchHueAt: for hue 237, 235 % 100 / 5 is
    // column 7 and 235 / 100 is row 2. The offset of 3 puts the five-pixel cross near the middle
    // of the swatch.
    const int32_t h = hue;
    const int32_t x0 = kLeft + kSwatch * (((h - 2) % 100) / 5) + 3;
    const int32_t y0 = kTop + kSwatch * ((h - 2) / 100) + 3;
    // Hues 0 and 1 belong to no swatch and get no cross.
    if (h >= 2) {
        for (int32_t d = 0; d < 3; ++d) {
            setPixel(bitmap, x0 + d, y0 + 1, kWhite);
            setPixel(bitmap, x0 + 1, y0 + d, kWhite);
        }
    }
    const plat::Rect all{0, 0, bitmap.width, bitmap.height};
    if (showArt) {
        // The hueing span function takes its row from this global, so it is set before drawing.
        // Hue 0 has no row and is drawn in the art's own colours.
        g_CurrentHueRow = hue - 1;
        GumpArt::DrawClipped(hue == 0 ? SpanCopyTrans : SpanHueTrans, static_cast<uint32_t>(artId), all,
                             kRight - 40, kTop - 70, bitmap.pixels.data(), bitmap.width, bitmap.height);
    } else if (showText) {
        // Clears the box first, or the text of the previous hue would remain. A text 16 high then
        // starts at 50 + (50 - 16) / 2 = 67.
        fillRect(bitmap, 200, 50, 54, 50, 0);
        int w = 0, th = 0, baseline = 0;
        FontManager::CalcInfoWrap(3, text.c_str(), 54, 0, &w, &th, &baseline);
        FontManager::DrawstringBuf(200, 50 + (50 - th) / 2, 3, hue, text.c_str(), 54, bitmap.pixels.data(),
                                   bitmap.width, plat::Rect{200, 50, 254, 100}, 0, 0, false);
    } else if (showItem) {
        ArtRecord record = GetArtGraphic(uint32_t{itemArt} + kStaticArtBase);
        // An item without usable art shows the first static graphic instead; if that fails to
        // decode as well, no item is drawn.
        if (!DecodeStaticArt(record)) record = GetArtGraphic(kStaticArtBase);
        const StaticArtImage image = DecodeStaticArt(record);
        if (image) {
            g_CurrentHueRow = hue - 1;
            SetDrawTarget(bitmap.pixels.data(), bitmap.width);
            const bool partial = (GetItemTileData(itemArt).flags & kPartialHueFlag) != 0;
            DrawRleSprite(partial ? SpanPartialHue : SpanHue, record, all,
                          kRight + (width - kRight - image.width) / 2 - 10, height / 2 - image.height / 2);
        }
    }
    // Runs after each kind of sample, because the hue row and the draw target are global and would
    // carry over into later drawing.
    ResetSpanState();
}

// Returns 0 off the swatches, which can't be confused with a pick since those start at 2. Column 3
// of row 1 at shade 2 gives 5 * (3 + 20) + 2 + 2 = 119.
uint16_t CHueGump::SwatchHueAt(int32_t px, int32_t py) const {
    if (px < kLeft || px > kRight || py < kTop || py > kBottom) return 0;
    return static_cast<uint16_t>(5 * ((px - kLeft) / kSwatch + kSwatchColumns * ((py - kTop) / kSwatch)) +
                                 shade + 2);
}

bool CHueGump::IsPointInGump(int32_t px, int32_t py) {
    return IsPointInOwnFrame(this, px, py);
}

void CHueGump::HandleLButtonDown(int32_t px, int32_t py) {
    BringToFront(0);
    pressed = true;
    pressX = px;
    pressY = py;
    const uint16_t picked = SwatchHueAt(px, py);
    // Decides what the drag that follows does: choose hues, or move the window.
    g_Picking = picked != 0;
    if (g_Picking) {
        hue = picked;
        Redraw();
    } else {
        MouseManager::SetCursor(17);
    }
}

void CHueGump::HandleMouseDrag(int32_t px, int32_t py) {
    if (!pressed) return;
    if (g_Picking) {
        const uint16_t picked = SwatchHueAt(px, py);
        // Leaving the swatches during a pick keeps the last hue and does not start moving the
        // window.
        if (picked == 0) return;
        hue = picked;
        Redraw();
        return;
    }
    MouseManager::SetCursor(17);
    // Positions are relative to the window, so the difference from the press point keeps the
    // grabbed spot under the pointer.
    Move(px - pressX, py - pressY, 1, nullptr, 1);
}

void CHueGump::HandleLButtonUp(int32_t, int32_t) {
    pressed = false;
    MouseManager::ReleaseCaptureOf(this);
}

void CHueGump::HandleRButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
    // The server waits for an answer: only OK closes its picker.
    if (replyOnClose) return;
    // Must be set before the delete, as the destructor reads it; no member may be touched after
    // that.
    g_Cancelled = true;
    delete this;
}

// Swaps the shade while keeping the swatch: the old shade is taken off the hue and the new one
// added. At position 140 of 186 the shade is 140 * 4 / 186 = 3, so hue 119 with shade 2 becomes
// 120. The guard also keeps the division from a range of 0.
void CHueGump::OnThumbDrag(int32_t position, int32_t range, CGump* moved) {
    if (moved != thumb || range <= 0) return;
    hue = static_cast<uint16_t>(hue - shade);
    shade = static_cast<uint16_t>(std::clamp(position * kShades / range, 0, kShades));
    hue = static_cast<uint16_t>(hue + shade);
    Redraw();
}

// Steps beyond either end are ignored rather than wrapped, so the swatch can't change. The thumb
// is moved here because the change came from a button, not from the thumb.
void CHueGump::Shade(int32_t delta) {
    const int32_t next = shade + delta;
    if (next < 0 || next > kShades) return;
    hue = static_cast<uint16_t>(hue + delta);
    shade = static_cast<uint16_t>(next);
    Redraw();
    if (thumb != nullptr) thumb->SetValue(shade, kShades);
}

// Finds only windows opened by a server request; one opened locally is passed over even if its
// serial is equal. The first match from the top wins, and null means none is open.
CHueGump* CHueGump::FindForSerial(uint32_t wanted) {
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) {
        if (!g->IsHuePicker()) continue;
        auto* picker = dynamic_cast<CHueGump*>(g);
        if (picker != nullptr && picker->replyOnClose && picker->serial == wanted) return picker;
    }
    return nullptr;
}

// The cast is unchecked, so this and its counterpart may be given only to buttons of a CHueGump.
void HueShadeDownCallback(CGump* window) {
    static_cast<CHueGump*>(window)->Shade(-1);
}

void HueShadeUpCallback(CGump* window) {
    static_cast<CHueGump*>(window)->Shade(1);
}
