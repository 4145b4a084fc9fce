/*
 * Carries a button from mouse press to window callback and chooses what it looks like. The mouse
 * handlers set pressed and currentFrame, and fire() passes the event on: a push button fires on
 * release, a toggle on release after flipping its frame, a repeat button on the press and again
 * from Tick while held. Draw and ArtToShow only read that state, and Update moves the flash along.
 * A callback may destroy the button it came from, so fire() and the destructor share a list that
 * tells the caller whether its object still exists.
 */
#include "gump/gump_button.h"

#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "render/render_display.h"
#include "render/render_gump_art.h"

#include <algorithm>
#include <vector>

namespace {

// The buttons whose callbacks are running, innermost last. A destroyed button is struck out, so
// that its handler does not touch it after a callback closed its window.
// Made before main: it outlives the exit operations that reset it, however late it is first used.
std::vector<CButtonGump*> g_FiringButtons;

std::vector<CButtonGump*>& firingButtons() {
    return g_FiringButtons;
}

// Rectangles that do not touch give an inverted result rather than a zeroed one: left 0 to 10 met
// with 20 to 30 gives left 20, right 10. Test the result with isEmpty before using its size.
plat::Rect meet(const plat::Rect& a, const plat::Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool isEmpty(const plat::Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// The client rectangle of a gump of its full size, or empty when it does not meet the clip.
plat::Rect shownPart(const CGump& gump, const plat::Rect& clip) {
    int32_t sx = 0, sy = 0;
    gump.GumpToScreenCoords(&sx, &sy);
    return meet(clip, {sx, sy, sx + gump.width, sy + gump.height});
}

// The hued span draws with this hue's row and then leaves the shared row as it found it.
class HueScope {
public:
    // The row is one less than the hue, so hue 960 selects row 959. The old row is saved before
    // the body overwrites it.
    explicit HueScope(int32_t hue) : saved_(g_CurrentHueRow) { g_CurrentHueRow = hue - 1; }
    ~HueScope() { g_CurrentHueRow = saved_; }
    HueScope(const HueScope&) = delete;
    HueScope& operator=(const HueScope&) = delete;

private:
    int32_t saved_;
};

} // namespace

void DrawGumpArtOnScreen(SpanFunction span, uint32_t art, int32_t x, int32_t y, const plat::Rect& clip) {
    uint16_t* target = BackBufferPixels();
    if (target == nullptr) return;
    // Clip and position move by the same shift, so the art is cut at the same pixels as it would
    // be in client coordinates.
    const CGumpManager::DrawShift shift = CGumpManager::GetDrawShift();
    const plat::Rect shifted{clip.left + shift.dx, clip.top + shift.dy, clip.right + shift.dx,
                             clip.bottom + shift.dy};
    GumpArt::DrawClipped(span, art, shifted, x + shift.dx, y + shift.dy, target, BackBufferWidth(),
                         BackBufferHeight());
}

CButtonGump::CButtonGump(int32_t x, int32_t y, CGump* /*parent*/, int32_t kind, int32_t initialFrame,
                         ButtonCallback callback, uint32_t artUp, uint32_t artDown,
                         uint32_t shownWhileMinimised)
    : CGump(x, y, 0, nullptr, 2, 0, 0), kind(kind), artDown(artDown),
      shownWhileMinimized(static_cast<int32_t>(shownWhileMinimised)), pixelHitTest(true), callback(callback) {
    debugName = "Button gump";
    GumpArt::GetSize(artUp != 0 ? artUp : artDown, &width, &height);
    pitch = width;
    // Without an up art this stays 0 although the size came from the down art; ArtToShow then
    // gives nothing while the frame is 0.
    artId = static_cast<int32_t>(artUp);
    currentFrame = initialFrame;
}

CButtonGump::CButtonGump(int32_t x1, int32_t y1, int32_t x2, int32_t y2, CGump* /*parent*/, int32_t kind,
                         int32_t initialFrame, ButtonCallback callback, uint32_t shownWhileMinimised)
    : CGump(x1, y1, 0, nullptr, 2, 0, 0), kind(kind),
      shownWhileMinimized(static_cast<int32_t>(shownWhileMinimised)), callback(callback) {
    debugName = "Button gump";
    // Both corners belong to the spot: x1 = 10 and x2 = 14 make 5 columns, widened to 6.
    // pixelHitTest keeps its default of false, so the whole rectangle is hit.
    const int32_t span = x2 - x1 + 1;
    width = span % 2 != 0 ? span + 1 : span;
    height = y2 - y1 + 1;
    pitch = width;
    artId = 0;
    currentFrame = initialFrame;
}

CButtonGump::~CButtonGump() {
    // Entries are nulled, not erased, because each running fire() still pops one entry of its own.
    // A button fired again from inside its own callback stands in the list more than once, so the
    // loop does not stop at the first match.
    for (CButtonGump*& button : firingButtons())
        if (button == this) button = nullptr;
}

bool CButtonGump::fire() {
    CGump* window = GetParent();
    // Stored before the callback test, so the window learns the id even from a button that has no
    // callback.
    if (reportsId && window != nullptr) window->lastPressedButton = static_cast<int32_t>(id);
    if (callback == nullptr) return true;
    std::vector<CButtonGump*>& firing = firingButtons();
    firing.push_back(this);
    callback(window);
    // The button may be gone by now, so no member is read here: only the address is compared.
    // Firings nested in the callback have pushed and popped in pairs, which leaves this call's
    // entry at the back.
    const bool alive = firing.back() == this;
    firing.pop_back();
    return alive;
}

void CButtonGump::Draw(const plat::Rect& clip) {
    if (!visible) return;
    const plat::Rect part = shownPart(*this, clip);
    if (isEmpty(part)) return;
    int32_t sx = 0, sy = 0;
    GumpToScreenCoords(&sx, &sy);
    // This branch returns before ArtToShow, so hover art, flash art and the disabled hue play no
    // part for a button with its own frames.
    if (usesOwnFrames) {
        const uint16_t* frame = CurrentFrame();
        uint16_t* target = BackBufferPixels();
        if (frame == nullptr || target == nullptr) return;
        const CGumpManager::DrawShift shift = CGumpManager::GetDrawShift();
        const plat::Rect inBuffer{part.left + shift.dx, part.top + shift.dy, part.right + shift.dx,
                                  part.bottom + shift.dy};
        BlitBuffer16Clipped(SpanCopyTrans, FramePixels(frame), inBuffer, frame[0], frame[1], sx + shift.dx,
                            sy + shift.dy, target, BackBufferWidth(), BackBufferHeight());
        return;
    }
    const ShownArt shown = ArtToShow();
    if (shown.art == 0) return;
    if (shown.hued) {
        const HueScope scope(kDisabledHue);
        DrawGumpArtOnScreen(SpanHueTrans, shown.art, sx, sy, part);
    } else {
        DrawGumpArtOnScreen(SpanCopyTrans, shown.art, sx, sy, part);
    }
}

// The order of the tests is the priority. A frame other than 0 gives the down art even under the
// pointer, then come the hover art, the flash art and last the up art. An enabled button at frame
// 0 with hover set but artOver 0 still flashes.
CButtonGump::ShownArt CButtonGump::ArtToShow() const {
    const auto up = static_cast<uint32_t>(artId);
    if (currentFrame != 0) return {artDown, disabled};
    if (hover && artOver != 0 && !disabled) return {artOver, false};
    if (up == 0) return {};
    if (flashShown && artFlash != 0) return {artFlash, false};
    return {up, disabled};
}

// The point is relative to the button, and width and height are exclusive: a width of 20 accepts 0
// to 19.
bool CButtonGump::IsPointInGump(int32_t px, int32_t py) {
    if (!visible || px < 0 || py < 0 || px >= width || py >= height) return false;
    if (!pixelHitTest || usesOwnFrames) return true;
    // The up art is tested whichever art is on show, so the shape that can be hit does not change
    // on a press or a hover.
    return GumpArt::GetPixel(static_cast<uint32_t>(artId), px, py) != 0;
}

void CButtonGump::HandleLButtonDown(int32_t, int32_t) {
    if (CGump* window = GetParent()) {
        window->BringToFront(0);
        window->pressRepeatCount = 0;
    }
    pressed = true;
    if (disabled) return;
    switch (kind) {
    case kPush:
        currentFrame = 1;
        break;
    case kRepeat:
        // Frame and countdown are set before fire(), since the callback may destroy the button;
        // nothing of it is touched afterwards.
        currentFrame = 1;
        repeatCountdown = kRepeatDelay;
        fire();
        break;
    default:
        break;
    }
}

void CButtonGump::HandleLButtonUp(int32_t, int32_t) {
    pressed = false;
    // The capture is given up before the disabled test and before any callback, so neither path
    // leaves the mouse held by this button.
    MouseManager::SetCapture(nullptr);
    if (disabled) return;
    switch (kind) {
    case kPush:
        currentFrame = 0;
        fire();
        break;
    case kToggle:
        // Flipped before firing, so that a callback that looks at the button finds the new state.
        currentFrame = currentFrame == 0 ? 1 : 0;
        // GetParent is a call on this button, so it may follow only when the callback left the
        // button alive.
        if (fire()) {
            if (CGump* window = GetParent()) window->OnChildKey(this);
        }
        break;
    case kRepeat:
        currentFrame = 0;
        break;
    default:
        break;
    }
}

void CButtonGump::HandleRButtonDown(int32_t px, int32_t py) {
    if (CGump* window = GetParent()) window->HandleRButtonDown(px, py);
}

void CButtonGump::HandleRButtonUp(int32_t px, int32_t py) {
    if (CGump* window = GetParent()) window->HandleRButtonUp(px, py);
}

void CButtonGump::HandleMouseMove(int32_t px, int32_t py) {
    hover = true;
    CGump::HandleMouseMove(px, py);
}

void CButtonGump::HandleMouseMoveAway() {
    hover = false;
}

void CButtonGump::Tick() {
    if (!pressed || kind != kRepeat || disabled) return;
    // The countdown is not reloaded after it runs out. With a delay of 5, the five ticks after the
    // press count down to 0, the sixth fires, and so does each later tick until the release.
    if (repeatCountdown <= 0) {
        fire();
    } else {
        --repeatCountdown;
    }
}

void CButtonGump::Update() {
    ++flashCounter;
    flashShown = false;
    if (flashCounter > flashOffTicks) {
        flashShown = true;
        // With the defaults 10 and 1, updates 1 to 10 are off, and 11 and 12 are on. The twelfth
        // resets the counter but still shows the flash, so the cycle is 12 updates long.
        if (flashCounter > flashOffTicks + flashOnTicks) flashCounter = 0;
    }
}
