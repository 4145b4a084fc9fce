/*
 * Defines the session state, cleared or zero until other code sets it.
 */
#include "core/game_flags.h"

bool g_bInWorld = false;
bool g_bInGame = false;
uint32_t g_PlayerSerial = 0;
uint32_t CApp::g_MapFilesMask = 0;
