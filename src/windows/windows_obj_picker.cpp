// The menu of pictures: the entries' item art side by side in a strip that slides one entry at a
// time, the hovered entry's name in a read-only field, a double-click to choose. However it closes,
// its destructor answers once.
#include "core/time_source.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_text_input.h"
#include "net/client_sock.h"
#include "net/packet_send.h"
#include "platform/input.h"
#include "render/render_art.h"
#include "render/render_graphic_manager.h"
#include "render/render_gump_art.h"
#include "render/render_sprites.h"
#include "windows/windows_pickers.h"
#include "world/world_defs.h"
#include "world/world_tile_data.h"

#include <algorithm>

namespace {

constexpr uint16_t kQuestionHue = 902;
// Without a picture an entry is skipped when drawn; the hover counts it this wide, the choice not at all.
constexpr int32_t kHoverMissingWidth = 44;
// The question is cut to this many characters before it is stored and drawn.
constexpr size_t kMaxQuestion = 79;

// The picture of a graphic: its static art, else the first static image.
StaticArtImage pictureOf(uint16_t graphic) {
    // The graphic is widened to 32 bits first, so that adding the base cannot wrap round at 16
    // bits.
    StaticArtImage image = DecodeStaticArt(GetArtGraphic(uint32_t{graphic} + kStaticArtBase));
    if (!image) image = DecodeStaticArt(GetArtGraphic(kStaticArtBase));
    return image;
}

int32_t widthOf(uint16_t graphic, int32_t missingWidth) {
    const StaticArtImage image = pictureOf(graphic);
    return image ? image.width : missingWidth;
}

} // namespace

// The state goes 0, 1, 2 over two quick presses; a press that finds it at 2 starts a new pair at
// 1.
void PickerClicks::Press() {
    pressed = true;
    if (clickState != 1) {
        clickState = 1;
        clickTime = g_TimeSource();
    } else {
        clickState = 2;
    }
}

// When the double-click time runs out on a single click the pair is given up. If the button is
// still down by then, the press counts as a hold, and its release will be no click.
void PickerClicks::Tick() {
    if (clickState != 1 || g_TimeSource() - clickTime <= plat::doubleClickTime()) return;
    clickState = 0;
    if (pressed) held = true;
}

// True for the release that ends a double click. The first release of a pair leaves the state at
// 1, because the second press must still find it there.
bool PickerClicks::Release() {
    pressed = false;
    if (held) {
        held = false;
        clickState = 0;
        return false;
    }
    if (clickState != 2) return false;
    clickState = 0;
    return true;
}

CObjPickerGump::CObjPickerGump(int32_t px, int32_t py, const std::string& text, uint32_t menuSerial,
                               uint16_t id, const std::vector<MenuEntry>& items)
    : CGump(px, py, 0, nullptr, 1, 0, 0), serial(menuSerial), menuId(id),
      question(text.substr(0, kMaxQuestion)) {
    debugName = "objpicker gump";
    artId = static_cast<int32_t>(kArt);
    // Entries past kMaxEntries are dropped, and the number sent in the answer counts within this
    // shortened list.
    entries.assign(items.begin(),
                   items.begin() + static_cast<ptrdiff_t>(std::min(items.size(), kMaxEntries)));
    for (MenuEntry& entry : entries) {
        // An entry that came without a text is named from the tile data, or stays empty when that
        // has no name either.
        if (!entry.text.empty()) continue;
        const char* name = GetTileDataName(entry.graphic, 0);
        entry.text = name != nullptr ? name : "";
    }
    GumpArt::GetSize(kArt, &width, &height);
    // Rounds the width up to a multiple of 8: 297 gives 304 / 8 = 38, so a pitch of 304. Size and
    // pitch are set before the frame is allocated.
    pitch = (width + 7) / 8 * 8;
    AllocateFrame(0, "objpicker framedata");
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (!bitmap.pixels.empty()) {
        GumpArt::Draw(SpanCopyTrans, kArt, 0, 0, bitmap.pixels.data(), bitmap.width, bitmap.height);
        int w = 0, h = 0, baseline = 0;
        if (FontManager::CalcInfo(1, question.c_str(), &w, &h, &baseline))
            FontManager::DrawStringLine(39, baseline + 18, 1, kQuestionHue, question.c_str(),
                                        bitmap.pixels.data(), bitmap.width,
                                        plat::Rect{0, 0, bitmap.width, bitmap.height});
    }
    nameField = new CInputControlGump(39, 103, this, InputControlSize{218, 16}, CInputControlGump::kText, 30,
                                      1, kQuestionHue, true, false, 0);
    nameField->readOnly = true;
    CGumpManager::AddGump(nameField, this, 0);
    nameField->Render();
    RedrawStrip();
    CGumpManager::AddGump(new CButtonGump(22, 61, 35, 79, this, CButtonGump::kRepeat, 0, ScrollLeft, 0), this,
                          0);
    CGumpManager::AddGump(new CButtonGump(261, 61, 274, 79, this, CButtonGump::kRepeat, 0, ScrollRight, 0),
                          this, 0);
}

// Closing is what answers the server, so no path may send an answer of its own. The choice counts
// from 1: chosen 3 reads entries[2], while 0 sends zeros for the choice, its graphic and its hue.
// Without a connection nothing is sent.
CObjPickerGump::~CObjPickerGump() {
    if (g_pClientSock == nullptr) return;
    const MenuEntry* entry = chosen != 0 && chosen <= entries.size() ? &entries[chosen - 1u] : nullptr;
    MessageBuffer answer;
    PacketManager::SendItemMenuResponse(answer, serial, menuId, entry != nullptr ? chosen : 0,
                                        entry != nullptr ? entry->graphic : 0,
                                        entry != nullptr ? entry->hue : 0);
    g_pClientSock->Send(answer);
}

// Paints the strip over again from firstVisible until x passes the right edge. During a slide the
// start lies scrollOffset pixels further left, so the first picture is partly cut off by the clip.
void CObjPickerGump::RedrawStrip() {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    // The fill is a very dark grey and not 0, since IsOnOpaquePixel takes pixels of 0 for holes
    // and presses on the strip would miss the window.
    FillRectBuf(kStripLeft, kStripTop, kStripRight, kStripBottom - 1, GraphicManager::RGBto16(8, 8, 8),
                bitmap);
    // The clip is cut down to the bitmap, which keeps the sprites from writing outside the frame.
    const plat::Rect strip{kStripLeft, kStripTop, std::min<int32_t>(kStripRight + 1, bitmap.width),
                           std::min<int32_t>(kStripBottom, bitmap.height)};
    SetDrawTarget(bitmap.pixels.data(), bitmap.width);
    const DefTable* defs = DefManager::Table(kDefArt);
    int32_t x = kStripLeft - (scrolling ? scrollOffset : 0);
    for (size_t i = static_cast<size_t>(firstVisible); i < entries.size() && x <= kStripRight; ++i) {
        const MenuEntry& entry = entries[i];
        const uint16_t key = static_cast<uint16_t>(entry.graphic + kStaticArtBase);
        uint16_t graphic = entry.graphic;
        uint16_t hue = entry.hue;
        // The art table may replace the graphic; its hue counts just where the entry brought none
        // of its own.
        if (defs != nullptr && defs->Contains(key)) {
            graphic = static_cast<uint16_t>(defs->Lookup(key, 0) - kStaticArtBase);
            if (hue == 0) hue = static_cast<uint16_t>(defs->GetValue(key));
        }
        // A table target below the static art base comes out of the 16-bit cast as a large number,
        // and is skipped here.
        if (graphic > kStaticArtBase) continue;
        ArtRecord record = GetArtGraphic(uint32_t{graphic} + kStaticArtBase);
        if (!DecodeStaticArt(record)) record = GetArtGraphic(kStaticArtBase);
        const StaticArtImage image = DecodeStaticArt(record);
        if (!image) continue;
        int32_t y = kStripTop;
        // A picture lower than the strip is centred: in a strip 48 high, one of 20 would start 14
        // down. A taller one starts at the top and is clipped.
        if (kStripTop + image.height < kStripBottom) y += (kStripBottom - kStripTop - image.height) / 2;
        // Hues count from 1 and the rows from 0, with hue 0 meaning the plain colours.
        if (hue != 0) g_CurrentHueRow = hue - 1;
        DrawRleSprite(hue != 0 ? SpanHue : SpanCopy, record, strip, x, y);
        x += image.width;
    }
    ResetSpanState();
}

// Takes the pictures' widths off the distance until it falls below 0. With widths 20 and 30, a
// distance of 25 goes to 5 and then to -25, which gives entry 1. A missing width of 0 never pushes
// the distance below 0, so such an entry cannot be the result. During a slide the pictures are out
// of place and nothing is found.
int32_t CObjPickerGump::EntryAt(int32_t px, int32_t py, int32_t missingWidth) const {
    if (scrolling || px < kStripLeft || px > kStripRight || py < kStripTop || py > kStripBottom) return -1;
    int32_t d = px - kStripLeft;
    size_t i = static_cast<size_t>(std::max(firstVisible, 0));
    while (i < entries.size() && d > 0) d -= widthOf(entries[i++].graphic, missingWidth);
    return d < 0 ? static_cast<int32_t>(i) - 1 : -1;
}

// The choice is stored before closing, because the destructor sends it. The picker is deleted on
// return, so callers may not touch it afterwards.
void CObjPickerGump::ChooseAt(int32_t px, int32_t py) {
    const int32_t found = EntryAt(px, py, 0);
    if (found < 0) return;
    chosen = static_cast<uint16_t>(found + 1);
    HandleRButtonUp(0, 0);
}

bool IsOnOpaquePixel(CGump* picker, int32_t px, int32_t py) {
    if (!IsPointInOwnFrame(picker, px, py)) return false;
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(picker);
    const size_t at = static_cast<size_t>(py) * bitmap.width + static_cast<size_t>(px);
    return at < bitmap.pixels.size() && bitmap.pixels[at] != 0;
}

void PressPicker(CGump* picker, PickerClicks& clicks, int32_t px, int32_t py) {
    picker->BringToFront(0);
    picker->pressX = px;
    picker->pressY = py;
    clicks.Press();
}

bool CObjPickerGump::IsPointInGump(int32_t px, int32_t py) {
    return IsOnOpaquePixel(this, px, py);
}

void CObjPickerGump::HandleLButtonDown(int32_t px, int32_t py) {
    PressPicker(this, clicks, px, py);
}

void CObjPickerGump::HandleLButtonUp(int32_t px, int32_t py) {
    const bool doubleClick = clicks.Release();
    // The capture is given up before the choice, which may delete this window.
    MouseManager::ReleaseCaptureOf(this);
    if (doubleClick) ChooseAt(px, py);
}

void CObjPickerGump::HandleRButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
    delete this;
}

void CObjPickerGump::HandleMouseMove(int32_t px, int32_t py) {
    MouseManager::SetCursor(0);
    const int32_t found = EntryAt(px, py, kHoverMissingWidth);
    // The field is drawn again just when the entry under the pointer changes; leaving the pictures
    // gives -1 and empties it.
    if (found == hovered) return;
    hovered = found;
    nameField->SetText(found >= 0 ? entries[static_cast<size_t>(found)].text : std::string());
    nameField->Render();
}

void CObjPickerGump::HandleMouseDrag(int32_t px, int32_t py) {
    // The move is the distance from the press point, which keeps the grabbed spot under the
    // pointer.
    if (clicks.pressed) Move(px - pressX, py - pressY, 1, nullptr, 1);
}

void CObjPickerGump::Tick() {
    clicks.Tick();
}

// Steps back at once and starts with the new first picture almost wholly hidden, then lets Update
// bring the offset down to 0. A picture 44 wide starts at 43 with a step of -9.
void CObjPickerGump::ScrollLeft(CGump* window) {
    auto* picker = static_cast<CObjPickerGump*>(window);
    if (picker->scrolling || picker->firstVisible == 0) return;
    picker->scrolling = true;
    picker->firstVisible -= 1;
    const StaticArtImage image =
        pictureOf(picker->entries[static_cast<size_t>(picker->firstVisible)].graphic);
    picker->scrollOffset = image ? image.width - 1 : 43;
    // A narrow picture would give a step of 0, and a slide that never ends.
    picker->scrollStep = image ? std::min(-((image.width - 6) / 4), -1) : -9;
    picker->RedrawStrip();
}

// The other way round: firstVisible stays until the slide has pushed its picture out, and Update
// then moves it on.
void CObjPickerGump::ScrollRight(CGump* window) {
    auto* picker = static_cast<CObjPickerGump*>(window);
    // Adding 1 to the index, rather than taking 1 off the size, keeps an empty list from wrapping
    // to a huge count.
    if (picker->scrolling || static_cast<size_t>(picker->firstVisible) + 1 >= picker->entries.size()) return;
    picker->scrolling = true;
    picker->scrollOffset = 1;
    const StaticArtImage image =
        pictureOf(picker->entries[static_cast<size_t>(picker->firstVisible)].graphic);
    picker->scrollStep = image ? std::max((image.width - 6) / 4, 1) : 9;
    picker->RedrawStrip();
}

// Moves the slide on by one step, slowing to 3 pixels near its end. Sliding right past a picture
// 30 wide, the offset goes 1, 7, 13, 19, 25, 28, 31, and at 29 or more the slide ends. A missing
// picture ends it after one step.
void CObjPickerGump::Update() {
    if (!scrolling) return;
    const StaticArtImage image = pictureOf(entries[static_cast<size_t>(firstVisible)].graphic);
    int32_t d = scrollStep;
    if (scrollStep < 1) {
        if (scrollOffset < 7) d = -3;
    } else if (scrollOffset >= (image ? image.width - 6 : 38)) {
        d = 3;
    }
    scrollOffset += d;
    if (scrollStep < 1) {
        if (!image || scrollOffset <= 0) scrolling = false;
    } else if (!image || scrollOffset >= image.width - 1) {
        firstVisible += 1;
        scrolling = false;
    }
    // Drawn after the state is settled: once scrolling is false the offset is ignored, so an
    // overshoot is not seen.
    RedrawStrip();
}
