// The back buffer's ring and the redraw of what changed: the ring offset is the back-buffer
// position of the screen's top-left pixel; column and row are the offset modulo and divided by the
// pitch.
#pragma once

#include <cstdint>

extern int32_t g_RingOffset;
extern int32_t g_RingColumn;
extern int32_t g_RingRow;

namespace DrawManager {

// Repaints the world and its lighting inside every dirty rectangle; once per frame.
void RedrawDirty();
void InvalidateAll();
// InvalidateAll that always takes effect: the full-redraw-pending flag is cleared first.
void ResetView();

} // namespace DrawManager
