// The party window ("Party Manifest"): the ten member slots with buttons to speak to a member, to
// remove one (leader only), to speak to the whole party, to switch whether the party may loot the
// player, to leave or disband the party and to invite a new member. One is open at a time.
#pragma once

#include "gump/gump.h"

#include <array>
#include <cstdint>

class CButtonGump;
class CToggleControlGump;

class PartyGump : public CGump {
public:
    static constexpr int32_t kWidth = 450;
    static constexpr int32_t kHeight = 480;
    static constexpr uint16_t kTextHue = 902;

    enum Button : int32_t {
        kTellFirst = 10,
        kKickFirst = 20,
        kInvite = 50,
        kTellParty = 60,
        kLeave = 70,
        kCloseOnly = 98,
        kCloseKeep = 99,
    };

    PartyGump();
    ~PartyGump() override;

    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void HandleButtonPress(int32_t id) override;
    bool IsPartyGump() const override { return true; }

    // The leader's buttons come and go as the party's leader changes; they are made only while the
    // player may lead.
    void AddKickButtons();
    void RemoveKickButtons();
    void AddInviteButton();
    void RemoveInviteButton();
    // The can-loot line's overlay.
    void ClearOverlay();

    std::array<CButtonGump*, 10> kickButtons{};
    CButtonGump* inviteButton = nullptr;
    CToggleControlGump* canLootSwitch = nullptr;
    // The can-loot choice when the window opened: closing sends it only when it changed.
    uint8_t openingCanLoot = 1;

private:
    void paintBackground();
    void paintSlots();
    void paintTexts();
    void closeKeepingCanLoot();
    void tellMember(int index);
    void kickMember(int index);
    void leave();

    bool pressed_ = false;
    int32_t pressX_ = 0;
    int32_t pressY_ = 0;
    int32_t clickState_ = 0;
    uint32_t firstClickTime_ = 0;
};

extern PartyGump* g_pPartyGump;
// Brings the open window to the front and back onto the screen, or opens one.
PartyGump* OpenPartyGump();
