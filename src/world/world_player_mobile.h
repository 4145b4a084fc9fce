// The player's own mobile: exactly one exists, made by CApp::LoadPlayerFile and never in the object
// list. Its walk, combat and interface state beyond the fields here is kept by those rooms.
#pragma once

#include "world/world_mobile.h"

#include <array>
#include <cstdint>

class CPlayerMobile : public CMobile {
public:
    static constexpr uint8_t kDefaultUpdateRange = 18;
    static constexpr int32_t kWalkKeys = 5;

    // Its stats unknown (-1), update range 18.
    explicit CPlayerMobile(uint32_t serial, uint16_t body = 0, int8_t increment = 0);
    ~CPlayerMobile() override;

    // The player is never released: its owner is the application.
    void Release() override {}
    bool IsPlayer() const override { return true; }
    // Hidden only while it is not in the draw map.
    bool IsHidden() const override { return CDrawItem::IsHidden(); }
    // Stores the value and redraws every mobile: their colours are judged against the player.
    void SetNotoriety(int32_t value) override;
    bool IsNotInnocent() const override { return true; }
    bool IsNotGrey() const override { return true; }

    bool IsWarMode() const { return warMode_ != 0; }
    void SetWarMode(uint8_t mode) { warMode_ = mode; }
    // The graphic drawn, after the art remap table.
    uint16_t GetDisplayBody() const { return GetDisplayGraphic(); }
    void SetDisplayBody(uint16_t body) { SetDisplayGraphic(body); }
    void SetZ(int8_t newZ) { z = newZ; }

    // Placed, a change moves the global personal light by the difference and redraws the view and
    // the radar; the level is stored.
    void SetPersonalLight(int32_t level);

    // Last known strength, dexterity and intelligence; -1 while unknown.
    void ForgetAttributes() { attributes_ = {-1, -1, -1}; }
    const std::array<int32_t, 3>& Attributes() const { return attributes_; }
    void SetAttributes(const std::array<int32_t, 3>& attributes) { attributes_ = attributes; }

    // Following a mobile: the path walk chases it when it gets away.
    bool IsFollowing() const { return following_ != 0; }
    uint32_t GetFollowedSerial() const { return followedSerial_; }
    void Follow(uint32_t serial) {
        following_ = 1;
        followedSerial_ = serial;
    }
    void StopFollowing() {
        following_ = 0;
        followedSerial_ = 0;
    }

    // Five slots of walk keys that the server gives and the walk requests take: a key added goes
    // to the first empty slot (dropped when none is), one set to slot index 0 ... 4 (another index
    // changes nothing); taking clears the first filled slot and returns its key, 0 when none is.
    void AddWalkKey(uint32_t key);
    void SetWalkKey(uint32_t key, int32_t index);
    uint32_t TakeWalkKey();

    // The drawn z mid-step, and the view centred on the player.
    void UpdateWalk() override;

    // Stamina and its maximum, as the server reports them; both 0 until it does.
    int32_t GetStamina() const { return stamina_; }
    int32_t GetMaxStamina() const { return maxStamina_; }
    void SetStamina(int32_t stamina, int32_t maximum) {
        stamina_ = stamina;
        maxStamina_ = maximum;
    }
    // The gold of the player's last full status; the bill of a shop shows it.
    uint32_t GetGold() const { return gold_; }
    void SetGold(uint32_t gold) { gold_ = gold; }
    // The mobile the player attacks, and the mobile of the status bar the pointer last moved over:
    // both are drawn in their notoriety hue. 0 for none.
    uint32_t GetAttackTarget() const { return attackTarget_; }
    void SetAttackTarget(uint32_t serial) { attackTarget_ = serial; }
    uint32_t GetStatusBarMobile() const { return statusBarMobile_; }
    void SetStatusBarMobile(uint32_t serial) { statusBarMobile_ = serial; }

    uint8_t GetUpdateRange() const { return updateRange_; }
    void SetUpdateRange(uint8_t range) { updateRange_ = range; }
    void ResetUpdateRange() { updateRange_ = kDefaultUpdateRange; }

protected:
    void ChooseBaseCell(int32_t* cellX, int32_t* cellY) const override;

private:
    uint8_t warMode_ = 0;
    std::array<int32_t, 3> attributes_{-1, -1, -1};
    uint32_t following_ = 0;
    uint32_t followedSerial_ = 0;
    std::array<uint32_t, kWalkKeys> walkKeys_{};
    uint8_t updateRange_ = kDefaultUpdateRange;
    int32_t stamina_ = 0;
    int32_t maxStamina_ = 0;
    uint32_t gold_ = 0;
    uint32_t attackTarget_ = 0;
    uint32_t statusBarMobile_ = 0;
};
