// A short fixed list of values with a cursor that wraps, for screens that step through a set.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class CycleList {
public:
    static constexpr int32_t kMaxValues = 32;

    // A value beyond the first kMaxValues is dropped.
    void Add(uint32_t value);
    // 0 while the list is empty.
    uint32_t Current() const;
    uint32_t Next();

private:
    int32_t count_ = 0;
    int32_t cursor_ = 0;
    std::array<uint32_t, kMaxValues> values_{};
};
