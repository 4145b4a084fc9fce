// The object manager, as far as start-up, the main loop and the application state use it.
#pragma once

#include "world/player_mobile.h"

#include <memory>

// The player's own mobile: made by CApp::LoadPlayerFile, never in the object list.
extern std::unique_ptr<CPlayerMobile> g_pPlayerObject;

namespace CObjectManager {

void startup();
void shutdown();
// Per 76 ms tick: the objects' movement.
void UpdateMovement();
// Releases every object of the world except the player.
void ClearWorld();

} // namespace CObjectManager
