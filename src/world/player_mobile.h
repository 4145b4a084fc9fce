// The player's own mobile, as far as the application state uses it. The object model fills in the
// rest of the class.
#pragma once

#include "world/world_object.h"

#include <array>
#include <cstdint>

class CPlayerMobile : public CObj {
public:
    explicit CPlayerMobile(uint32_t serial) : CObj(0) { SetSerial(serial); }

    bool IsMobile() const override { return true; }
    bool IsDynamic() const override { return true; }

    uint16_t GetBody() const { return body_; }
    void SetBody(uint16_t body) { body_ = body; }
    // The dead wear one of the two ghost bodies.
    bool IsGhostBody() const { return body_ == 402 || body_ == 403; }

    bool IsWarMode() const { return warMode_ != 0; }
    void SetWarMode(uint8_t mode) { warMode_ = mode; }

    int32_t GetPersonalLight() const { return personalLight_; }
    void SetPersonalLight(int32_t level) { personalLight_ = level; }

    // The graphic drawn, after the art remap table.
    uint16_t GetDisplayBody() const { return displayBody_; }
    void SetDisplayBody(uint16_t body) { displayBody_ = body; }
    uint8_t GetDirection() const { return direction_; }
    void SetDirection(uint8_t direction) { direction_ = direction; }
    int8_t GetZ() const { return z_; }
    void SetZ(int8_t z) { z_ = z; }
    uint16_t GetX() const { return x_; }
    uint16_t GetY() const { return y_; }
    // Puts the player on the map at (x, y, z).
    void PlaceInWorld(uint16_t x, uint16_t y, int8_t z) {
        x_ = x;
        y_ = y;
        z_ = z;
    }
    uint8_t GetNotoriety() const { return notoriety_; }
    void SetNotoriety(uint8_t notoriety) { notoriety_ = notoriety; }
    // Last known strength, dexterity and intelligence; -1 while unknown.
    void ForgetAttributes() { attributes_ = {-1, -1, -1}; }
    const std::array<int32_t, 3>& Attributes() const { return attributes_; }

private:
    uint16_t body_ = 0;
    uint8_t warMode_ = 0;
    int32_t personalLight_ = 0;
    uint16_t displayBody_ = 0;
    uint8_t direction_ = 0;
    int8_t z_ = 0;
    uint16_t x_ = 0;
    uint16_t y_ = 0;
    uint8_t notoriety_ = 0;
    std::array<int32_t, 3> attributes_{-1, -1, -1};
};
