// The season the server set, 0 to 4; 1 when the program starts.
#pragma once

#include <cstdint>

extern int32_t g_Season;
