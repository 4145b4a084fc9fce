// Test hooks of the world: returns to the start.
#pragma once

// Every global of the world back to its start: no object and no player, facet 0, season 1, the map
// position and the placement preview forgotten.
void ResetWorld();
