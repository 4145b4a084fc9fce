// The season the server set, 0 to 4 (1 when the program starts), and the land tiles and statics it
// swaps for their seasonal variants.
#pragma once

#include <cstdint>

extern int32_t g_Season;

// Unchanged outside 0 ... 16383 and in every season but 3.
uint16_t GetSeasonLandTile(uint16_t landId);
// The static's variant in seasons 0, 2 and 4; unchanged in the others.
uint16_t GetSeasonStaticGraphic(uint16_t graphic);
