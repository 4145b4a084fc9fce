// The game view, as far as war mode uses it.
#pragma once

#include <cstdint>

namespace GameView {

// Clears the object highlighted under the pointer, redrawing it; nothing when there is none.
void ClearHighlightedObject();

} // namespace GameView

// The world tile of the land tile under a back-buffer point; false (and -1, -1) when there is none.
bool GetObjectTileAtScreen(int32_t x, int32_t y, int32_t* tileX, int32_t* tileY);
