// The map manager, as far as the application state uses it.
#pragma once

#include <cstdint>

// 0, 1 or 2.
extern uint8_t g_CurrentFacet;

namespace MapManager {

// Forgets the statics window and clears the draw map.
void ResetBlocks();

} // namespace MapManager
