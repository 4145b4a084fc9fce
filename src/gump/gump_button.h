// The three small controls nearly every window is built from: the button (an art button, or an
// invisible rectangular hot spot, that calls a callback), the draggable thumb of sliders and scroll
// bars, and the check box with its label. A window makes them with new and links them under itself
// with CGumpManager::AddGump; positions are relative to it. A release goes to the control that took
// the press, wherever the pointer then is, so a pressed button fires even when the pointer left it.
#pragma once

#include "gump/gump.h"
#include "render/render_spans.h"

#include <cstdint>

struct JournalLine;

// What a button calls when it fires: its window.
using ButtonCallback = void (*)(CGump* window);

// Draws a gump art at a client position into the back buffer, inside the clip, in the piece of the
// ring being drawn.
void DrawGumpArtOnScreen(SpanFunction span, uint32_t art, int32_t x, int32_t y, const plat::Rect& clip);

class CButtonGump : public CGump {
public:
    enum Kind : int32_t { kPush = 0, kToggle = 1, kRepeat = 2 };
    // Ticks a held repeat button waits after the press before it fires again.
    static constexpr int32_t kRepeatDelay = 5;
    // The hue disabled buttons are drawn in.
    static constexpr int32_t kDisabledHue = 960;

    // Sized by the up art (the down art when there is no up art); hit only on its opaque pixels.
    // For a toggle button the initial frame is its state.
    CButtonGump(int32_t x, int32_t y, CGump* parent, int32_t kind, int32_t initialFrame,
                ButtonCallback callback, uint32_t artUp, uint32_t artDown, uint32_t shownWhileMinimised);
    // An art-less hot spot from (x1, y1) to (x2, y2) inclusive, widened by one to an even width.
    CButtonGump(int32_t x1, int32_t y1, int32_t x2, int32_t y2, CGump* parent, int32_t kind,
                int32_t initialFrame, ButtonCallback callback, uint32_t shownWhileMinimised);
    ~CButtonGump() override;

    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonDown(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void HandleMouseMoveAway() override;
    void Tick() override;
    // The flash: off for flashOffTicks updates, then on for flashOnTicks + 1.
    void Update() override;
    bool IsButtonGump() const override { return true; }

    // The art Draw shows for the state, 0 for none, and whether it goes through the disabled hue.
    struct ShownArt {
        uint32_t art = 0;
        bool hued = false;
    };
    ShownArt ArtToShow() const;

    int32_t kind = kPush;
    int32_t repeatCountdown = 0;
    // Stored into the window's last pressed button before each firing when reportsId is set.
    uint32_t id = 0;
    uint32_t artDown = 0;
    // Instead of the up art while the pointer is over an enabled button.
    uint32_t artOver = 0;
    int32_t flashOffTicks = 10;
    int32_t flashOnTicks = 1;
    uint32_t artFlash = 0;
    bool reportsId = false;
    // Drawn in the disabled hue and never fires.
    bool disabled = false;
    // The window's minimised state in which the button is shown and hit; the button never reads it.
    int32_t shownWhileMinimized = 0;
    // The window supplies the two frames' bitmaps, drawn instead of arts.
    bool usesOwnFrames = false;
    bool hover = false;
    bool pixelHitTest = false;
    ButtonCallback callback = nullptr;
    bool pressed = false;
    bool flashShown = false;
    int32_t flashCounter = 0;

private:
    // Reports the id and calls the callback; false when the callback destroyed the button.
    bool fire();
};

class CThumbGump : public CGump {
public:
    // trackEnd is the far end of the track in the window's coordinates.
    CThumbGump(int32_t x, int32_t y, bool vertical, int32_t trackEnd, CGump* parent, uint32_t art);

    // Places the thumb at value of range along its track, no further than its end; a range of 0
    // leaves it where it is.
    void SetValue(int32_t value, int32_t range);
    // The journal window's thumb follows the window's first visible line (see TextListThumbSource).
    void SyncToTextList();

    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonDown(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void HandleMouseMoveAway() override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    bool IsThumbGump() const override { return true; }

    // The art stands this many pixels right of the thumb's place, so its window's saved area must
    // reach that far.
    static constexpr int32_t kArtShiftX = 1;

    bool vertical = false;
    bool hover = false;
    // The range of the thumb's position in the window.
    int32_t minX = 0;
    int32_t maxX = 0;
    int32_t minY = 0;
    int32_t maxY = 0;
    uint16_t artHover = 0;
    bool dragging = false;

private:
    int32_t position() const { return vertical ? y - minY : x - minX; }
    int32_t range() const { return vertical ? maxY - minY : maxX - minX; }
};

// What the journal window's thumb reads of its window; the window implements it.
class TextListThumbSource {
public:
    virtual ~TextListThumbSource() = default;
    // The line shown first; null when the journal is empty.
    virtual const JournalLine* FirstVisibleLine() const = 0;
    // The text column's first and last pixel columns.
    virtual int32_t TextColumnLeft() const = 0;
    virtual int32_t TextColumnRight() const = 0;
    // Pixels of the first visible line already scrolled past.
    virtual int32_t TextPixelOffset() const = 0;
};

class CToggleControlGump : public CGump {
public:
    // The label is drawn once, in font and hue, to the right of the art.
    CToggleControlGump(int32_t x, int32_t y, CGump* parent, uint32_t artOff, uint32_t artOn, uint16_t font,
                       uint16_t hue, const char* label, bool isOn, uint32_t artOffDisabled,
                       uint32_t artOnDisabled);

    using CGump::Draw;
    // Re-renders the art part of the bitmap from the state; windows call it after they change isOn,
    // disabled or the hover arts.
    void Draw();

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void HandleMouseMoveAway() override;
    bool IsToggleControlGump() const override { return true; }

    uint32_t artOn = 0;
    uint32_t artOffDisabled = 0;
    uint32_t artOnDisabled = 0;
    uint32_t artHoverOff = 0;
    uint32_t artHoverOn = 0;
    bool pressed = false;
    bool hover = false;
    bool isOn = false;
    bool disabled = false;
};
