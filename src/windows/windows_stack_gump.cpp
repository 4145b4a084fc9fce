// The stack amount box: its picture, the slider and the typed number that keep each other in step,
// and the lift it ends in.
#include "windows/windows_stack_gump.h"

#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "render/render_font_manager.h"
#include "render/render_gump_art.h"
#include "windows/windows_object_windows.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cstdio>

namespace {

// Asks how much of a pile to lift and then lifts it. The chosen amount has two inputs: the slider
// calls OnThumbDrag, which rewrites the text, and typing goes through OnChar, which moves the
// slider. The button and Enter both end in StackAcceptCallback, which deletes the box before it
// lifts. The pile points back to its box through stackGump, so either may go first only because
// the destructor checks that the pile is still live.
constexpr int32_t kFont = 1;
constexpr int32_t kHue = 902;
constexpr int32_t kTextX = 29, kTextTop = 42;
constexpr int32_t kEnter = 13, kBackspace = 8;
// At most five digits: an item's amount is 16 bits.
constexpr size_t kMostDigits = 5;

std::string decimal(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    return text;
}

} // namespace

CStackGump::CStackGump(int32_t x_, int32_t y_, CObj* item) : CGump(x_, y_, 0, item, 1, 0, 0) {
    debugName = "stack gump";
    artId = kArt;
    if (owner != nullptr) owner->stackGump = this;
    GumpArt::GetSize(kArt, &width, &height);
    pitch = (width + 7) / 8 * 8;
    AllocateFrame(0, "framedata for CStackGump");
    // The box starts with the whole pile chosen; without an item both are 0.
    maximum = amount = owner != nullptr ? owner->GetAmount() : 0;
    amountText = decimal(amount);
    // Focus is taken before the first Redraw, which draws the cursor only for the focused gump.
    CGumpManager::SetFocus(this);
    Redraw();
    thumb = new CThumbGump(28, 16, false, 136, this, 2117);
    thumb->artHover = 2118;
    CGumpManager::AddGump(thumb, this, 0);
    thumb->SetValue(static_cast<int32_t>(amount), static_cast<int32_t>(maximum));
    auto* ok = new CButtonGump(102, 37, this, CButtonGump::kPush, 0, StackAcceptCallback, 2141, 2142, 0);
    ok->artOver = 2076;
    CGumpManager::AddGump(ok, this, 0);
}

CStackGump::~CStackGump() {
    // The pile may be gone before the box, so it is checked before it is touched, and a link to
    // another box is left alone.
    if (owner != nullptr && CObjectManager::IsLiveObject(owner) && owner->stackGump == this)
        owner->stackGump = nullptr;
    MouseManager::ReleaseCaptureOf(this);
}

void CStackGump::Redraw() {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint16_t{0});
    GumpArt::Draw(SpanCopyTrans, kArt, 0, 0, bitmap.pixels.data(), bitmap.width, bitmap.height);
    int w = 0, h = 0, baseline = 0;
    // An empty text is measured by a sample to get a baseline for the cursor. Its width is then
    // dropped, which puts the cursor at 29 + 0 + 1 = 30.
    if (!FontManager::CalcInfo(kFont, amountText.empty() ? "Aq" : amountText.c_str(), &w, &h, &baseline))
        return;
    if (amountText.empty()) w = 0;
    const plat::Rect all{0, 0, bitmap.width, bitmap.height};
    if (!amountText.empty())
        FontManager::DrawStringLine(kTextX, baseline + kTextTop, kFont, kHue, amountText.c_str(),
                                    bitmap.pixels.data(), bitmap.width, all);
    if (CGumpManager::GetFocusGump() == this)
        FontManager::DrawStringLine(w + kTextX + 1, baseline + kTextTop, kFont, kHue, "_",
                                    bitmap.pixels.data(), bitmap.width, all);
}

bool CStackGump::IsPointInGump(int32_t px, int32_t py) {
    return IsPointInOwnFrame(this, px, py);
}

void CStackGump::HandleLButtonDown(int32_t px, int32_t py) {
    pressX = px;
    pressY = py;
    dragging = true;
    BringToFront(0);
    CGumpManager::SetFocus(this);
    Redraw();
}

void CStackGump::HandleLButtonUp(int32_t, int32_t) {
    dragging = false;
    MouseManager::ReleaseCaptureOf(this);
}

void CStackGump::HandleRButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
    // The box is gone after this, so nothing may follow that uses it.
    delete this;
}

void CStackGump::HandleMouseDrag(int32_t px, int32_t py) {
    if (dragging) Move(px - pressX, py - pressY, 1, nullptr, 1);
}

// The slider's way in: it does not move the thumb, which already stands where the player dragged
// it.
void CStackGump::setAmount(uint32_t value) {
    amount = value;
    amountText = decimal(value);
    Redraw();
}

void CStackGump::OnThumbDrag(int32_t position, int32_t range, CGump* moved) {
    // Other thumbs are ignored, and a range of 0 would divide by zero below.
    if (moved != thumb || range <= 0) return;
    // Scales the position to the pile and rounds down: 68 of 136 with a maximum of 101 gives 50.
    // The clamp keeps the result from 0 to the maximum.
    setAmount(static_cast<uint32_t>(static_cast<int64_t>(maximum) * std::clamp(position, 0, range) / range));
}

void CStackGump::OnChar(int32_t key) {
    // The callback deletes this box, so the method must leave at once.
    if (key == kEnter) return StackAcceptCallback(this);
    const bool digit = key >= '0' && key <= '9';
    if (!digit && key != kBackspace) return;
    // The first digit or backspace replaces the starting number. Later keys edit the text as it
    // stands, also after the slider has changed it.
    if (!typed) {
        typed = true;
        amountText.clear();
    }
    if (key == kBackspace) {
        if (!amountText.empty()) amountText.pop_back();
    } else if (!(key == '0' && amountText.empty()) && amountText.size() < kMostDigits) {
        amountText.push_back(static_cast<char>(key));
        // A digit that would pass the pile is taken back: with a maximum of 50, typing 5 and then
        // 7 leaves 5.
        if (std::stoul(amountText) > maximum) amountText.pop_back();
    }
    amount = amountText.empty() ? 0 : static_cast<uint32_t>(std::stoul(amountText));
    Redraw();
    if (thumb != nullptr) thumb->SetValue(static_cast<int32_t>(amount), static_cast<int32_t>(maximum));
}

void StackAcceptCallback(CGump* window) {
    auto* box = static_cast<CStackGump*>(window);
    // The item and amount are copied out because the box is deleted before they are used.
    CObj* const item = box->owner;
    const uint32_t amount = box->amount;
    MouseManager::ReleaseCaptureOf(box);
    delete box;
    // An amount of 0 just closes the box. The item is checked again, as it may have gone while the
    // box was open.
    if (item == nullptr || amount == 0 || !CObjectManager::IsLiveObject(item) || !item->IsDynamic()) return;
    // The amount is held to the pile's own 16-bit amount, so the narrowing loses nothing.
    CObjectManager::GetObject(item, static_cast<uint16_t>(amount));
}

bool ObjectWindows::OpenStackAmount(CObj& pile) {
    CGump* const opened = CGumpManager::OpenGump(&pile, 49, nullptr, 0, 0);
    if (opened == nullptr || !opened->IsStackGump()) return false;
    auto* box = static_cast<CStackGump*>(opened);
    // Opened by a lift: the box follows the pointer, held at its centre, until the button goes up.
    box->dragging = true;
    box->pressX = box->GetWidth() / 2;
    box->pressY = box->GetHeight() / 2;
    // The box saw no press of its own, so the capture is what brings it the drag and the release.
    MouseManager::SetCapture(box);
    return true;
}

namespace {

CGump* makeStackWindow(const CGumpManager::GumpOpenRequest& request) {
    // A request without an object has no pile to divide, so no box is made.
    if (request.object == nullptr) return nullptr;
    return new CStackGump(request.x, request.y, request.object);
}

} // namespace

void InstallStackWindows() {
    CGumpManager::SetGumpFactory(CGumpManager::GumpFactoryKind::Stack, makeStackWindow);
}
