// The status window of a mobile: the player's full sheet, or a narrow bar with the mobile's name
// and its bars. Bars snap to one another when dragged and then move as a group whose head knows
// the group's extreme bars; a party member's bar has two buttons that cast on the member.
#pragma once

#include "gump/gump.h"

#include <array>
#include <cstdint>

class CButtonGump;
class CInputControlGump;
class CMobile;

// What the status messages tell of a mobile, as the window shows it.
struct StatusRecord {
    char name[30] = {};
    uint8_t sex = 0;
    uint16_t strength = 0, dexterity = 0, intelligence = 0;
    // Hit points; mana; stamina: current, maximum.
    uint16_t hits = 0, maxHits = 0;
    uint16_t stamina = 0, maxStamina = 0;
    uint16_t mana = 0, maxMana = 0;
    uint32_t gold = 0;
    uint16_t armour = 0, weight = 0;
};

class CStatusGump : public CGump {
public:
    static constexpr uint32_t kSheetArt = 2050, kPlayerBarArt = 2051, kOtherBarArt = 2052;
    static constexpr uint32_t kGrooveArt = 2053, kFillArt = 2054, kWarBarArt = 2055;
    static constexpr uint32_t kPoisonFillArt = 2056, kYellowFillArt = 2057;
    static constexpr uint32_t kPartyGrooveArt = 40, kPartyFillArt = 41;
    enum Side : uint8_t { kNoSide = 0, kRight = 1, kLeft = 2, kBelow = 4, kAbove = 8 };

    // Registers itself in a slot, centred on the pointer; the caller adds it as a top-level gump.
    CStatusGump(CMobile* mobile, bool barForm);
    ~CStatusGump() override;

    void AddPartyButtons();
    // All three frames from the record; a pending party cast answers the target it asked for.
    void Redraw();
    void BeginRename();
    // The fill is current / maximum of width, clamped to it; a maximum of 0 draws the groove only.
    void DrawBar(int32_t x, int32_t y, int32_t width, int32_t height, int32_t current, int32_t maximum,
                 int32_t frame, uint32_t fillArt, uint16_t hue);
    void DrawBars();
    // The side of other this bar would dock on, or 0.
    uint8_t GetSnapSide(const CStatusGump* other) const;
    // Docks this bar on snapTarget's snapSide and joins or makes its group.
    void Dock();
    // Leaves the group; the neighbours forget it.
    void Detach();
    void HandleDoubleClick();

    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Tick() override;
    // A bar whose mobile is gone closes, unless it is a party member's.
    void Update() override;
    void OnEnter() override;
    void HandleButtonPress(int32_t id) override;
    bool IsStatusGump() const override { return true; }

    CMobile* Mobile() const;
    bool IsPartyBar() const;
    bool IsPlayerBar() const;
    int32_t BarWidth() const { return minimizedWidth; }
    int32_t BarHeight() const { return minimizedHeight; }

    StatusRecord status;
    uint32_t serial = 0;
    CButtonGump* partyButton0 = nullptr;
    CButtonGump* partyButton1 = nullptr;
    bool buttonDown = false;
    bool dragStarted = false;
    uint32_t clickTime = 0;
    int32_t clickState = 0;
    // Null for a bar alone; the head names itself.
    CStatusGump* groupHead = nullptr;
    CStatusGump* groupNext = nullptr;
    CStatusGump* leftNeighbour = nullptr;
    CStatusGump* rightNeighbour = nullptr;
    CStatusGump* upperNeighbour = nullptr;
    CStatusGump* lowerNeighbour = nullptr;
    // In the head only: the bars with the smallest x, the largest x, the smallest y, the largest y.
    CStatusGump* leftmost = nullptr;
    CStatusGump* rightmost = nullptr;
    CStatusGump* topmost = nullptr;
    CStatusGump* bottommost = nullptr;
    CStatusGump* snapTarget = nullptr;
    uint8_t snapSide = kNoSide;
    CInputControlGump* renameField = nullptr;
    bool partyCastPending = false;
    // A target cursor was already up when the cast was asked for: it is not the cast's.
    bool castCursorWasUp = false;

private:
    void moveWithGroup(int32_t dx, int32_t dy);
    void snapWhileDragged();
};

// What the window asks of the application: whether a new name is refused. Until it is installed
// every name is let through to the server, which judges it again.
struct StatusWindowServices {
    bool (*nameRejected)(const char* name) = [](const char*) { return false; };
};
void SetStatusWindowServices(const StatusWindowServices& services);
const StatusWindowServices& StatusWindows();

// Slots 0-9 for party members' bars, 10-19 for other mobiles'; the player's own bar outside a
// party is in none.
extern std::array<CStatusGump*, 20> StatusBarSlots;

// A bar of the mobile, in its bar form unless it is the player's; raised when one is open. Asks the
// server for the mobile's status either way. The paperdoll's status button calls this.
CStatusGump* OpenStatusGump(uint32_t serial);
// Every top-level status window of the mobile gets the record, and starts renaming when allowed.
void SetStatusRecord(const CMobile* mobile, const StatusRecord& record, bool renamable);
// The first status window of the mobile; null when none.
CStatusGump* FindStatusGump(const CMobile* mobile);
// The party list arrived: bars of members get their cast buttons.
void AddPartyButtonsToStatusBars();
// Registers the window with the gump factory.
void InstallStatusWindows();
