// Where the player stands in the session, read by every room that acts differently in the world.
#pragma once

#include <cstdint>

// Set by the log-in confirmation and the server change; cleared by a log-out.
extern bool g_bInWorld;
// The game view is active: set when the world is entered.
extern bool g_bInGame;

// The player's serial, from the log-in confirmation; 0 at start.
extern uint32_t g_PlayerSerial;

namespace CApp {
// Bit n set when "map<n>.mul" exists in the install folder (n = 0 and 2 to 15); bit 1 repeats bit 0,
// since the second world map uses the first map's file. Start-up probes it; the log-in sends it.
extern uint32_t g_MapFilesMask;
} // namespace CApp
