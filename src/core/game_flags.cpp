#include "core/game_flags.h"

bool g_bInWorld = false;
bool g_bInGame = false;
