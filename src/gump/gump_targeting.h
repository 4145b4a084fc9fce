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

// What the game view picked in the world for a target request.
struct WorldTarget {
    enum class Kind : uint8_t { Location, Object, Mobile };
    Kind kind = Kind::Location;
    uint32_t serial = 0;
    int32_t x = 0, y = 0, z = 0;
    // The picture of what was picked; 0 for a bare land tile.
    uint16_t graphic = 0;
};
// The server's requests take the game view's pick whole; null for nothing picked.
using WorldPicked = void (*)(const WorldTarget* picked);

// Whether a target request means harm to what it picks, help, or neither.
enum class TargetIntent : uint8_t { Neutral, Harmful, Beneficial };

struct TargetCursor {
    // A target request, the server's or a control's, is open.
    bool (*active)() = nullptr;
    // Shows the target cursor; the pick goes to picked.
    void (*begin)(TargetPicked picked) = nullptr;
    // Takes the target cursor down.
    void (*end)() = nullptr;
    // The game view's pick goes to the open request's handler, null for nothing picked; a handler
    // that waits still gets it after the cursor went down.
    void (*pickInWorld)(const WorldTarget* picked) = nullptr;
    // The open request takes a bare location, not only objects.
    bool (*takesLocation)() = nullptr;
    TargetIntent (*intent)() = nullptr;
    // Shows the target cursor for a server's request: the pick goes to picked as the game view made
    // it; a request that takes a location gets bare tiles too.
    void (*beginWorld)(WorldPicked picked, bool takesLocation) = nullptr;
    // Escape, a right click or a refused question: the open request is given up, and the server
    // told so when the request was its own.
    void (*cancel)() = nullptr;
};

void SetTargetCursor(const TargetCursor& cursor);
const TargetCursor& GetTargetCursor();
