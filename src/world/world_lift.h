// The drag record filled as a pick-up fills it, for those that move an item without the pointer.
#pragma once

#include <cstdint>

class CDynamicItem;

namespace CObjectManager {
// The drag record describes the item as a pick-up of amount (0: the whole pile) does.
void RememberLift(const CDynamicItem& item, uint16_t amount);
} // namespace CObjectManager
