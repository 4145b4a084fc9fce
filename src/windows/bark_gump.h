// Overhead text windows, as far as the system texts and the gump framework use them: a bark's life,
// the window it stands over, and its chain of older and newer texts of the same object.
#pragma once

#include "gump/gump.h"

#include <cstdint>

class CObj;

class CBarkGump : public CGump {
public:
    CBarkGump() = default;
    // Leaves its chain: the neighbours are linked to each other.
    ~CBarkGump() override;

    bool IsDisposable() const override { return false; }
    bool IsBark() const override { return true; }

    // Re-anchors the bark to its owner (the object, in CGump's owner; null for a system text).
    virtual void UpdatePosition();
    // On the newest bark of a chain: trims the chain to the screen and stacks it again.
    void UpdateStackPosition();

    uint32_t creationTime = 0;
    // Deleted by the gump manager's update once older than this.
    uint32_t lifetime = 0;
    // The container window or paperdoll it stands over; null for a text in the world.
    CGump* anchorGump = nullptr;
    CBarkGump* older = nullptr;
    CBarkGump* newer = nullptr;
    int32_t pinned = 0;
};

// Makes an overhead text over the owner (none: a system text) and hands it to the gump list, which
// owns it. The window journals its text from the current speaker state, which it then resets.
CBarkGump* CreateBarkGump(CObj* owner, const char* text, uint16_t hue, int font, uint16_t type, int pin);
