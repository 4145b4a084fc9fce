// The fighting style window: its two pictures (the window and its minimised form), the style
// toggles that act as a pair of radio buttons, the two sliders with their arrows, and the
// war-mode message that Apply and OK send.
#include "windows/windows_fighting_gump.h"

#include "core/memory_manager.h"
#include "core/time_source.h"
#include "gump/gump_button.h"
#include "gump/gump_desktop.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "net/outgoing.h"
#include "platform/input.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

FightingValueServices g_values;

// A press that moves further than this on either axis is a drag, not half a double click.
constexpr int32_t kClickSlop = 4;

// A {width, height} header and the art's pixels drawn over a cleared picture.
uint16_t* pictureOf(uint32_t art, const char* tag) {
    int32_t w = 0, h = 0;
    GumpArt::GetSize(art, &w, &h);
    // Negative sizes become 0 here, before the unsigned casts below would turn them into huge byte
    // counts.
    w = std::max(w, 0);
    h = std::max(h, 0);
    // The two extra units hold the width and height: a 10 by 20 picture takes (200 + 2) * 2 = 404
    // bytes.
    const size_t bytes = (static_cast<size_t>(w) * static_cast<size_t>(h) + 2) * sizeof(uint16_t);
    auto* frame = static_cast<uint16_t*>(MemoryManager::GetMem(static_cast<int>(bytes), tag));
    std::memset(frame, 0, bytes);
    frame[0] = static_cast<uint16_t>(w);
    frame[1] = static_cast<uint16_t>(h);
    GumpArt::Draw(SpanCopyTrans, art, 0, 0, FramePixels(frame), w, h);
    return frame;
}

// Returns the button so that the constructor can keep pointers to the two toggles; the other calls
// drop the result.
CButtonGump* addButton(CGump* window, CButtonGump* button, uint32_t artOver = 0) {
    button->artOver = artOver;
    CGumpManager::AddGump(button, window, 0);
    return button;
}

// The slider is made even when it starts hidden, so its value is still there to store, or to show
// once the other style is picked.
CThumbGump* addSlider(CGump* window, int32_t y, bool shown, int32_t value) {
    auto* slider = new CThumbGump(CFightingGump::kSliderMinX, y, false, CFightingGump::kTrackEnd, window,
                                  CFightingGump::kThumbArt);
    slider->artHover = 2118;
    CGumpManager::AddGump(slider, window, 0);
    slider->SetVisible(shown ? 1 : 0);
    slider->SetValue(value, 100);
    return slider;
}

// The cast is unchecked, so a callback that uses it must be given the fighting window itself and
// not one of its children.
CFightingGump& asFighting(CGump* window) {
    return *static_cast<CFightingGump*>(window);
}

// One pixel along the track, never past its ends; a hidden slider stays.
void nudge(CThumbGump* slider, int32_t step) {
    if (slider == nullptr || !slider->IsVisible()) return;
    if (step < 0 && slider->x > slider->minX) slider->x -= 1;
    if (step > 0 && slider->x < slider->maxX) slider->x += 1;
}

void storeAndSend(CFightingGump& window) {
    // An absent toggle, or a frame other than 1, counts as style 0.
    const uint32_t style =
        window.styleOneToggle != nullptr && window.styleOneToggle->currentFrame == 1 ? 1 : 0;
    // Both values are read whatever the style is, so hidden sliders keep theirs through Apply.
    const int32_t first = CFightingGump::SliderValue(window.firstSlider);
    const int32_t second = CFightingGump::SliderValue(window.secondSlider);
    g_values.set({static_cast<uint8_t>(style), static_cast<uint8_t>(first), static_cast<uint8_t>(second)});
    SendFightingStyle(style, first, second);
}

} // namespace

// Both function pointers must be set, as they are called without a null check. A window already
// open keeps what it shows, because get is called in the constructor alone.
void SetFightingValueServices(const FightingValueServices& services) {
    g_values = services;
}

CFightingGump::CFightingGump(int32_t x_, int32_t y_) : CGump(x_, y_, 0, nullptr, 2, 0, 0) {
    FightingGumpPtr = this;
    debugName = "fightingstyle gump";
    artId = static_cast<int32_t>(kArt);
    GumpArt::GetSize(kArt, &width, &height);
    GumpArt::GetSize(kMinimisedArt, &minimizedWidth, &minimizedHeight);
    pitch = width;
    frames[0] = pictureOf(kArt, "fightgump frame");
    frames[1] = pictureOf(kMinimisedArt, "fightgump min. frame");

    const FightingValues values = g_values.get();
    // Any stored style but 1 shows as style 0: the default of 4 puts styleZeroToggle down and
    // hides both sliders.
    const bool second = values[0] == 1;
    firstSlider = addSlider(this, 107, second, values[1]);
    secondSlider = addSlider(this, 150, second, values[2]);
    using B = CButtonGump;
    // The four arrows are plain rectangles on both sides of the track: x 81 to 91 ends just before
    // kSliderMinX at 92, and 198 to 206 begins just after kTrackEnd at 197.
    addButton(this, new B(81, 108, 91, 121, this, B::kRepeat, 0, FirstSliderLessCallback, 0));
    addButton(this, new B(198, 108, 206, 121, this, B::kRepeat, 0, FirstSliderMoreCallback, 0));
    addButton(this, new B(81, 150, 91, 164, this, B::kRepeat, 0, SecondSliderLessCallback, 0));
    addButton(this, new B(198, 150, 206, 164, this, B::kRepeat, 0, SecondSliderMoreCallback, 0));
    // The two start states are opposites, so one toggle is down from the start, which OnChildKey
    // then keeps so.
    styleOneToggle =
        addButton(this, new B(151, 64, this, B::kToggle, second ? 1 : 0, nullptr, 2111, 2112, 0), 2113);
    styleZeroToggle =
        addButton(this, new B(85, 64, this, B::kToggle, second ? 0 : 1, nullptr, 2114, 2115, 0), 2116);
    addButton(this, new B(
                        254, 20, 277, 44, this, B::kPush, 0, [](CGump* w) { w->Minimize(); }, 0));
    addButton(this, new B(25, 177, this, B::kPush, 0, CloseGumpCallback, 2119, 2120, 0), 2121);
    addButton(this, new B(88, 178, this, B::kPush, 0, FightingApplyCallback, 2122, 2123, 0), 2124);
    // This button changes the choice inside the window; nothing is stored or sent until Apply or
    // OK.
    addButton(this, new B(151, 177, this, B::kPush, 0, SelectStyleZeroCallback, 2125, 2126, 0), 2127);
    addButton(this, new B(213, 177, this, B::kPush, 0, FightingOkCallback, 2128, 2129, 0), 2130);
}

CFightingGump::~CFightingGump() {
    // The test keeps this window's end from clearing a pointer that belongs to another one.
    if (FightingGumpPtr == this) FightingGumpPtr = nullptr;
    MouseManager::ReleaseCaptureOf(this);
}

int32_t CFightingGump::SliderValue(const CThumbGump* slider) {
    // Rules out a division by zero when the thumb has no room to move. Otherwise the result rounds
    // down: with minX 92 and maxX 182, a thumb at 138 gives 46 * 100 / 90 = 51.
    if (slider == nullptr || slider->maxX <= slider->minX) return 0;
    return (slider->x - slider->minX) * 100 / (slider->maxX - slider->minX);
}

uint16_t* CFightingGump::shownFrame() const {
    return frames != nullptr ? frames[minimized ? 1 : 0] : nullptr;
}

void CFightingGump::Draw(const plat::Rect& clip) {
    if (!visible) return;
    const BitmapBuf picture = FrameBitmap(shownFrame());
    if (picture.pixels.empty()) return;
    int32_t sx = 0, sy = 0;
    GumpToScreenCoords(&sx, &sy);
    DrawPixelsOnScreen(SpanCopyTrans, picture.pixels.data(), picture.width, picture.height,
                       {sx, sy, sx + picture.width, sy + picture.height}, clip);
    if (minimized) return;
    // Drawing from lastChild back to firstChild leaves the children nearer the front of the list
    // on top.
    for (CGump* child = lastChild; child != nullptr; child = child->prev) {
        if (!VH_GUMP_VALID(child)) return;
        if (child->IsVisible()) child->Draw(clip);
    }
}

bool CFightingGump::IsPointInGump(int32_t px, int32_t py) {
    const BitmapBuf picture = FrameBitmap(shownFrame());
    if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) return false;
    // A pixel of 0 counts as outside, so the clickable area follows the picture's shape and not
    // its rectangle.
    return picture.pixels[static_cast<size_t>(py) * picture.width + static_cast<size_t>(px)] != 0;
}

void CFightingGump::HandleLButtonDown(int32_t px, int32_t py) {
    BringToFront(0);
    pressX = px;
    pressY = py;
    buttonHeld = 1;
    // State 1 lasts from the first press until Tick times it out or a drag begins, so a press that
    // finds it is the second half of a double click.
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        firstClickTime = g_TimeSource();
    }
}

void CFightingGump::HandleLButtonUp(int32_t, int32_t) {
    buttonHeld = 0;
    if (dragging) {
        dragging = 0;
        clickState = 0;
    } else if (clickState == 2) {
        // The double click completes on release, and it has an effect only on the minimised form.
        // A single click leaves state 1 in place for a second press.
        clickState = 0;
        if (minimized) Restore();
    }
    MouseManager::SetCapture(nullptr);
}

void CFightingGump::HandleRButtonUp(int32_t, int32_t) {
    CloseOnRButtonUp();
}

void CFightingGump::HandleMouseDrag(int32_t px, int32_t py) {
    MouseManager::SetCursor(0);
    // From a press at x 100, a move to 104 still counts as a click and one to 105 is a drag. The
    // Move below runs in both cases.
    if (buttonHeld && clickState != 0 &&
        (std::abs(px - pressX) > kClickSlop || std::abs(py - pressY) > kClickSlop)) {
        dragging = 1;
        clickState = 0;
    }
    if (buttonHeld) Move(px - pressX, py - pressY, 1, nullptr, 1);
}

void CFightingGump::Tick() {
    if (clickState != 1 || g_TimeSource() - firstClickTime <= plat::doubleClickTime()) return;
    clickState = 0;
    // A press held past the double-click time becomes a drag, so its release does not count as a
    // click.
    if (buttonHeld) dragging = 1;
}

void CFightingGump::OnChildKey(CGump* child) {
    // Frame 0 here means that the press has just lifted the toggle that was down.
    if (child != nullptr && child->IsButtonGump() && child->currentFrame == 0) {
        // The style that is down stays down when pressed again.
        child->currentFrame = 1;
        return;
    }
    // Clears the other button children, not just the other toggle, before the sliders follow the
    // new style.
    for (CGump* other = firstChild; other != nullptr; other = other->next) {
        if (!VH_GUMP_VALID(other)) break;
        if (other != child && other->IsButtonGump()) other->currentFrame = 0;
    }
    const bool second = styleOneToggle != nullptr && styleOneToggle->currentFrame == 1;
    for (CThumbGump* slider : {firstSlider, secondSlider})
        if (slider != nullptr) slider->SetVisible(second ? 1 : 0);
}

void SendFightingStyle(uint32_t style, int32_t first, int32_t second) {
    // The player's present war flag goes along, so sending a style does not ask for a change of
    // mode; without a player it is 0.
    const CPlayerMobile* player = g_pPlayerObject.get();
    const uint8_t war = player != nullptr && player->IsWarMode() ? 1 : 0;
    Outgoing().WarMode(war, {static_cast<uint8_t>(style & 0xFF), static_cast<uint8_t>(first & 0xFF),
                             static_cast<uint8_t>(second & 0xFF)});
}

void FightingApplyCallback(CGump* window) {
    storeAndSend(asFighting(window));
}

void FightingOkCallback(CGump* window) {
    // Storing must come before the delete, as the values live in the child gumps. The caller must
    // not touch the window afterwards.
    storeAndSend(asFighting(window));
    MouseManager::ReleaseCaptureOf(window);
    delete window;
}

void SelectStyleZeroCallback(CGump* window) {
    CFightingGump& fighting = asFighting(window);
    if (fighting.styleZeroToggle == nullptr) return;
    // The frame is set first because OnChildKey returns early on a frame of 0 and would leave the
    // other toggle down.
    fighting.styleZeroToggle->currentFrame = 1;
    fighting.OnChildKey(fighting.styleZeroToggle);
}

void FirstSliderLessCallback(CGump* window) {
    nudge(asFighting(window).firstSlider, -1);
}

void FirstSliderMoreCallback(CGump* window) {
    nudge(asFighting(window).firstSlider, 1);
}

void SecondSliderLessCallback(CGump* window) {
    nudge(asFighting(window).secondSlider, -1);
}

void SecondSliderMoreCallback(CGump* window) {
    nudge(asFighting(window).secondSlider, 1);
}

void InstallFightingWindow() {
    // Starts from the makers already installed, so setting this one keeps those of the other
    // windows.
    DesktopWindowMakers makers = GetDesktopWindowMakers();
    makers.fighting = [](int32_t x, int32_t y) -> CGump* {
        // The window exists at most once: a second record of it in a desktop is ignored.
        if (FightingGumpPtr != nullptr) return nullptr;
        return new CFightingGump(x, y);
    };
    SetDesktopWindowMakers(makers);
}
