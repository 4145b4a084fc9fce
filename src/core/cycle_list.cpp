#include "core/cycle_list.h"

void CycleList::Add(uint32_t value) {
    if (count_ < kMaxValues) values_[static_cast<size_t>(count_++)] = value;
}

uint32_t CycleList::Current() const {
    return values_[static_cast<size_t>(cursor_)];
}

uint32_t CycleList::Next() {
    // An empty list keeps the cursor at 0 rather than walking off the array.
    if (++cursor_ >= count_) cursor_ = 0;
    return Current();
}
