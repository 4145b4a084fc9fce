// A small three-state art button (normal, hovered, pressed) that tells a listener, rather than a
// callback, when it is released; the creation screens and the skill locks are built from it.
#pragma once

#include "gump/gump.h"

#include <cstdint>

// What sliders, pick fields and simple buttons tell the screen that owns them.
class ControlListener {
public:
    virtual ~ControlListener() = default;
    virtual void OnControlChanged(int32_t id) = 0;
};

class SimpleButtonGump : public CGump {
public:
    // Where the current art stands inside the button.
    static constexpr int32_t kArtX = 10;
    static constexpr int32_t kArtY = 7;

    // Sized so that the normal art, drawn at (kArtX, kArtY), lies inside it.
    SimpleButtonGump(int32_t x, int32_t y, uint32_t normalArt, uint32_t overArt, uint32_t pressedArt,
                     ControlListener* listener, int32_t argument);

    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void HandleMouseMoveAway() override;
    bool IsDisposable() const override { return false; }

    // Picks the art for the state: pressed, else hovered, else normal. Every change of state runs it;
    // kinds whose arts follow other state choose those first.
    virtual void Refresh();
    // The art Draw shows.
    uint32_t CurrentArt() const { return shownArt; }

    uint32_t normalArt = 0;
    uint32_t overArt = 0;
    uint32_t pressedArt = 0;
    uint8_t pressed = 0;
    uint8_t hover = 0;
    ControlListener* listener = nullptr;
    int32_t argument = 0;

protected:
    uint32_t shownArt = 0;
};
