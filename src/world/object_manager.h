// The object manager, as far as start-up, the main loop, the application state and the world tables
// use it.
#pragma once

#include "world/player_mobile.h"

#include <memory>

class CObj;

// The player's own mobile: made by CApp::LoadPlayerFile, never in the object list.
extern std::unique_ptr<CPlayerMobile> g_pPlayerObject;

namespace CObjectManager {

// Empties the lists and loads the tile data into its tables.
void startup();
// Frees the tile tables.
void shutdown();
// Per 76 ms tick: the objects' movement.
void UpdateMovement();

// Releases every object of the world except the player.
void ClearWorld();

// The player first, then the objects placed in the world; null when none has the serial.
CObj* FindObject(uint32_t serial);
// The topmost placed object whose picture covers a point of the game view, or null.
CObj* GetObjAtScreenLoc(int32_t x, int32_t y);

// The ground list holds every object placed in the world, oldest first; the light and animated
// lists are newest first.
CObj* GroundListOldest();
CObj* LightListHead();
CObj* AnimatedListHead();
void AppendToGroundList(CObj* obj);
void RemoveFromGroundList(CObj* obj);
// An object already in the list keeps its place. The lighting code hears of every change.
void JoinLightList(CObj* obj);
void LeaveLightList(CObj* obj);
void JoinAnimatedList(CObj* obj);
void LeaveAnimatedList(CObj* obj);

// Light-source tile flag, or one of the graphics that always shine.
bool IsLightSource(const CObj& obj);
// After the tile data of light sources or animated items changed: every object leaves the light
// and animated lists, then each placed object joins them again by its tile data.
void RebuildLightAndAnimatedLists();

} // namespace CObjectManager

// Once before each presentation: the animated objects and the moving effects advance.
void UpdateAnimatedObjects();
