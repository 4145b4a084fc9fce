// What the radar and the course map share: a window that is one picture of its own (or its 40 x 20
// minimised picture), hit where the picture is not transparent, and the press that counts single
// and double clicks before deciding between a click and a drag.
#pragma once

#include "platform/window.h"

#include <cstdint>
#include <span>

class CGump;

// The picture, width x height, at the gump's place on the screen, inside the clip, colour 0 left out.
void DrawOwnPicture(const CGump& gump, std::span<const uint16_t> picture, int32_t width, int32_t height,
                    const plat::Rect& clip);
// (x, y) inside the picture on a pixel that is not 0.
bool OwnPictureHit(std::span<const uint16_t> picture, int32_t width, int32_t height, int32_t x, int32_t y);

struct PressClicks {
    bool pressed = false;
    // 0 none, 1 one click, 2 a double click.
    int32_t state = 0;
    uint32_t firstTime = 0;

    // A press at (x, y) of the gump, which comes to the front and keeps the point: the first of a
    // pair starts the clock, the second makes it a double click.
    void Press(CGump& gump, int32_t x, int32_t y);
    // Once the double-click time has run out after a single click: the state is back at 0.
    bool SingleRunOut();
};
