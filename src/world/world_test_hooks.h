// Test hooks of the world: returns to the start.
#pragma once

// Every global of the world back to its start: no player, facet 0, season 1, the map position and the
// placement preview forgotten.
void ResetWorld();
// The step rules' one-time report of a bad offset may come again.
void ResetStepRules();
