// The player's own mobile, as far as the application state and the draw map use it. The object
// model fills in the rest of the class.
#pragma once

#include "world/world_mobile.h"

#include <array>
#include <cstdint>

class CPlayerMobile : public CMobile {
public:
    explicit CPlayerMobile(uint32_t serial, uint16_t body = 0, int8_t increment = 0)
        : CMobile(serial, body, increment) {}
    ~CPlayerMobile() override;

    bool IsPlayer() const override { return true; }
    // Hidden only while it is not in the draw map.
    bool IsHidden() const override { return CDrawItem::IsHidden(); }

    bool IsWarMode() const { return warMode_ != 0; }
    void SetWarMode(uint8_t mode) { warMode_ = mode; }

    int32_t GetPersonalLight() const { return personalLight_; }
    void SetPersonalLight(int32_t level) { personalLight_ = level; }

    // The graphic drawn, after the art remap table.
    uint16_t GetDisplayBody() const { return displayBody_; }
    void SetDisplayBody(uint16_t body) { displayBody_ = body; }
    void SetZ(int8_t newZ) { z = newZ; }
    // Puts the player on the map at (x, y, z).
    void PlaceInWorld(uint16_t newX, uint16_t newY, int8_t newZ) {
        SetPosition(static_cast<int16_t>(newX), static_cast<int16_t>(newY), newZ);
    }
    uint8_t GetNotoriety() const { return notoriety_; }
    void SetNotoriety(uint8_t notoriety) { notoriety_ = notoriety; }
    // Last known strength, dexterity and intelligence; -1 while unknown.
    void ForgetAttributes() { attributes_ = {-1, -1, -1}; }
    const std::array<int32_t, 3>& Attributes() const { return attributes_; }

    uint8_t GetUpdateRange() const { return updateRange_; }
    void SetUpdateRange(uint8_t range) { updateRange_ = range; }
    void ResetUpdateRange() { updateRange_ = kDefaultUpdateRange; }

    static constexpr uint8_t kDefaultUpdateRange = 18;

protected:
    void ChooseBaseCell(int32_t* cellX, int32_t* cellY) const override;

private:
    uint8_t warMode_ = 0;
    int32_t personalLight_ = 0;
    uint16_t displayBody_ = 0;
    uint8_t notoriety_ = 0;
    std::array<int32_t, 3> attributes_{-1, -1, -1};
    uint8_t updateRange_ = kDefaultUpdateRange;
};
