// The check box with its label, drawn into a bitmap of its own.
#include "gump/gump_button.h"

#include "gump/gump_frame_art.h"
#include "gump/gump_mouse_manager.h"
#include "render/render_font_manager.h"
#include "render/render_gump_art.h"

namespace {

// Room between the art and its label.
constexpr int32_t kLabelGap = 4;

int32_t evenUp(int32_t n) {
    return n % 2 != 0 ? n + 1 : n;
}

} // namespace

CToggleControlGump::CToggleControlGump(int32_t x, int32_t y, CGump* /*parent*/, uint32_t artOff,
                                       uint32_t artOn, uint16_t font, uint16_t hue, const char* label,
                                       bool isOn, uint32_t artOffDisabled, uint32_t artOnDisabled)
    : CGump(x, y, 0, nullptr, 1, 0, 0), artOn(artOn), artOffDisabled(artOffDisabled),
      artOnDisabled(artOnDisabled) {
    debugName = "ToggleControl gump";
    artId = static_cast<int32_t>(artOff);
    int32_t artWidth = 0, artHeight = 0;
    // The off art alone sets the size of the box; the other arts are drawn into the same bitmap
    // from the same corner.
    GumpArt::GetSize(artOff, &artWidth, &artHeight);
    int labelWidth = 0, labelHeight = 0, labelBaseline = 0;
    if (label != nullptr) FontManager::CalcInfo(font, label, &labelWidth, &labelHeight, &labelBaseline);
    // The gap is counted even without a label: an art 15 wide gives 19, rounded up to 20, and with
    // a label of 40 it gives 59, rounded up to 60.
    width = evenUp(artWidth + labelWidth + kLabelGap);
    height = artHeight;
    pitch = width;
    AllocateFrame(0, "togglectrl frame0");
    const BitmapBuf bitmap = GumpFrameBitmap(this);
    if (label != nullptr && !bitmap.pixels.empty()) {
        // Centres the label on the art and then steps down to its baseline: art height 20, label
        // height 12 and baseline 9 give 4 + 9 + 2 = 15.
        const int32_t labelY = (artHeight - labelHeight) / 2 + labelBaseline + 2;
        FontManager::DrawStringLine(artWidth + kLabelGap, labelY, font, hue, label, bitmap.pixels.data(),
                                    bitmap.width, {0, 0, bitmap.width, bitmap.height});
    }
    // The parameter hides the member, hence this->. It must be set before Draw, which picks the
    // art by it.
    this->isOn = isOn;
    Draw();
}

void CToggleControlGump::Draw() {
    const BitmapBuf bitmap = GumpFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    int32_t w = 0, h = 0;
    GumpArt::GetSize(static_cast<uint32_t>(artId), &w, &h);
    w = evenUp(w);
    // A transparent copy leaves the old art showing through its gaps, so that area is cleared
    // first. The corners are inclusive: an art 15 wide clears columns 0 to 15, and the label,
    // drawn only once, starts at 19 and survives.
    FillRectBuf(0, 0, w - 1, h - 1, 0, bitmap);
    const auto artOff = static_cast<uint32_t>(artId);
    uint32_t art = 0;
    // artHoverOff alone decides whether hover arts are in use; for a box that is on, artHoverOn is
    // then taken without a test of its own. Hover is also asked before disabled.
    if (hover && artHoverOff != 0) {
        art = isOn ? artHoverOn : artHoverOff;
    } else if (!disabled) {
        art = isOn ? artOn : artOff;
    } else {
        art = isOn ? artOnDisabled : artOffDisabled;
    }
    GumpArt::Draw(SpanCopyTrans, art, 0, 0, bitmap.pixels.data(), bitmap.width, bitmap.height);
}

bool CToggleControlGump::IsPointInGump(int32_t px, int32_t py) {
    return IsPointInOwnFrame(this, px, py);
}

void CToggleControlGump::HandleLButtonDown(int32_t px, int32_t py) {
    if (CGump* window = GetParent()) window->BringToFront(0);
    pressed = true;
    pressX = px;
    pressY = py;
}

void CToggleControlGump::HandleLButtonUp(int32_t, int32_t) {
    pressed = false;
    MouseManager::SetCapture(nullptr);
    if (disabled) return;
    // State, picture, then window: OnChildKey finds the box already switched and redrawn. It comes
    // last, so nothing of the box is used after the window has reacted.
    isOn = !isOn;
    Draw();
    if (CGump* window = GetParent()) window->OnChildKey(this);
}

void CToggleControlGump::HandleRButtonUp(int32_t px, int32_t py) {
    MouseManager::SetCapture(nullptr);
    if (CGump* window = GetParent()) window->HandleRButtonUp(px, py);
}

void CToggleControlGump::HandleMouseMove(int32_t px, int32_t py) {
    // Moves arrive again and again while the pointer stays inside; only the first one redraws. A
    // disabled box still tracks hover but does not pass the move to the base class.
    if (!hover) {
        hover = true;
        if (artHoverOff != 0) Draw();
    }
    if (!disabled) CGump::HandleMouseMove(px, py);
}

void CToggleControlGump::HandleMouseMoveAway() {
    if (!hover) return;
    hover = false;
    if (artHoverOff != 0) Draw();
}
