// The back buffer's ring, as far as the world reset uses it: the ring offset is the back-buffer
// position of the screen's top-left pixel; column and row are the offset modulo and divided by the
// pitch.
#pragma once

#include <cstdint>

extern int32_t g_RingOffset;
extern int32_t g_RingColumn;
extern int32_t g_RingRow;
