// A count that moves whenever the draw map or the screen may change: an item filed, unlinked or
// purged, the map cleared, a rectangle dirtied. What is worked out from the map (the item under the
// pointer) stays good while the count holds still.
#pragma once

#include <cstdint>

namespace DrawMapThingie {

uint64_t ChangeCount();
void NoteChange();

} // namespace DrawMapThingie
