/*
 * Writes the global in-world, in-game and player serial values directly for tests.
 */
#include "core/core_test_hooks.h"

#include "core/game_flags.h"

void SetInWorldForTest(bool inWorld) {
    g_bInWorld = inWorld;
}

void SetInGameForTest(bool inGame) {
    g_bInGame = inGame;
}

void SetPlayerSerialForTest(uint32_t serial) {
    g_PlayerSerial = serial;
}
