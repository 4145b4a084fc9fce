// The target bars: small translucent health bars hanging under a mobile in the game view, one for
// the last mobile the player targeted and one for the current combatant. TargetGumps keeps the list
// of them, in the order they were made; the status messages find a mobile's bars through it.
#pragma once

#include "gump/gump.h"

#include <cstdint>

class CMobile;

class CTargetGump : public CGump {
public:
    static constexpr uint32_t kArt = 4200;
    static constexpr uint32_t kFillArt = 4201;
    enum Kind : int32_t { kNone = 0, kLastTarget = 1, kCombatant = 2 };

    // Asks the server for the mobile's values (0x34 type 4); until they come the bar is full.
    explicit CTargetGump(CMobile* mobile);
    // Tells the server the client no longer shows the mobile's status, unless a status bar of the
    // mobile is still open.
    ~CTargetGump() override;

    // The frame again: the frame art in the mobile's notoriety hue, the fill cut to current/maximum.
    void Render();
    // Moves to the screen point, kept inside the game view.
    void MoveTo(int32_t x, int32_t y);

    void Draw(const plat::Rect& clip) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonDown(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    // Follows the mobile; goes when the mobile is gone.
    void Update() override;
    bool IsTargetGump() const override { return true; }

    int32_t kind = kNone;
    int32_t maximum = 1;
    int32_t current = 1;
    uint32_t serial = 0;
    CMobile* mobile = nullptr;
    CTargetGump* newer = nullptr;
    CTargetGump* older = nullptr;
};

// The game view's rectangle on the screen (right and bottom exclusive): the screen's size at the
// view's place; empty before the view exists. The bars and the quest arrow stay inside it.
plat::Rect GameViewRect();

namespace TargetGumps {

// The last target's bar replaces the one before it; the caller records the last target.
CTargetGump* OpenLastTarget(CMobile* mobile);
// The combatant's bar replaces the one before it.
CTargetGump* OpenCombatant(CMobile* mobile);
// The first bar of the kind goes, if there is one.
void CloseKind(int32_t kind);
// The first bar showing the serial; null when none.
CTargetGump* FindBySerial(uint32_t serial);
// The mobile's first value pair, for every bar of the serial.
void SetValues(uint32_t serial, int32_t current, int32_t maximum);
// The oldest bar; each bar's newer follows.
CTargetGump* Oldest();

} // namespace TargetGumps
