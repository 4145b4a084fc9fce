// The sign reader: the sign's gump art with its text written into the art's text area. It is dragged
// by its picture and closed with the right button.
#pragma once

#include "gump/gump.h"

#include <cstdint>

class CSignGump : public CGump {
public:
    // The first text is not used.
    CSignGump(int32_t x, int32_t y, uint16_t art, const char* unused, const char* text, CObj* object);

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    bool IsSignGump() const override { return true; }
    // The open sign of the object; null for none or no object.
    static CSignGump* FindForObject(const CObj* object);

    // Null when the sign names no known object.
    CObj* object = nullptr;
    int32_t dragging = 0;
    int32_t grabX = 0;
    int32_t grabY = 0;
};

// The text area of a sign's art, (left, top, right, bottom); (0, 0, 200, 200) for an art the
// container windows' table does not list.
plat::Rect SignTextArea(uint16_t art);
