// Where the player stands in the session, read by every room that acts differently in the world.
#pragma once

// Set by the log-in confirmation and the server change; cleared by a log-out.
extern bool g_bInWorld;
// The game view is active: set when the world is entered.
extern bool g_bInGame;
