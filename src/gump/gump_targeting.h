// The target cursor is the application's: a control that asks the player to pick a mobile in the
// world goes through what the application installs here. Until it does, no control starts a pick.
#pragma once

#include <cstdint>

// What the player picked, as the controls need it.
struct TargetedObject {
    bool isMobile = false;
    uint32_t serial = 0;
};
// Null when nothing usable was picked.
using TargetPicked = void (*)(const TargetedObject* picked);

struct TargetCursor {
    // A target request, the server's or a control's, is open.
    bool (*active)() = nullptr;
    // Shows the target cursor; the pick goes to picked.
    void (*begin)(TargetPicked picked) = nullptr;
    // Takes the target cursor down.
    void (*end)() = nullptr;
};

void SetTargetCursor(const TargetCursor& cursor);
const TargetCursor& GetTargetCursor();
