// The game view, as far as war mode, picking and the objects use it.
#pragma once

#include <cstdint>

class CGump;
class CMobile;
class CObj;

namespace GameView {

// Clears the object highlighted under the pointer, redrawing it; nothing when there is none.
void ClearHighlightedObject();
// The gump the highlighted object belongs to; null when nothing is highlighted.
CGump* HighlightedObjectGump();
// Walks the player along a path to the tile, after stopping any path walk under way; false when no
// path is found (path walking is then off).
bool WalkPathTo(int32_t x, int32_t y, int32_t z);
// Entering the world activates the view; leaving it deactivates it.
void SetActive(bool active);
// Forgets the object under the pointer that the view remembers, without drawing.
void ClearHoveredObject();
// The object under the pointer, which the world view draws highlighted, and the mobile under it;
// null when there is none.
const CObj* GetHighlightedObject();
const CMobile* GetHighlightedMobile();
// A target cursor is up.
bool IsTargeting();

} // namespace GameView

// Set until a notoriety of 100 or more is read: it chooses the wording of the view's confirmation
// before risky actions.
extern bool g_GameViewWarningText;

// The world tile of the land tile under a back-buffer point; false (and -1, -1) when there is none.
bool GetObjectTileAtScreen(int32_t x, int32_t y, int32_t* tileX, int32_t* tileY);
