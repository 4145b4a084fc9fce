// Answers of checks on records the data cache handed out, remembered by (address, length,
// generation): while the cache's generation stays the same, the bytes there are the same, so the
// answer holds without reading them again. A fixed table, one answer per slot by address; a slot
// taken by another record only costs a check again. Bytes the cache does not hand out (a caller's
// own buffer, which could be freed and reused unseen) are never remembered.
#pragma once

#include "core/data_cache.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace CDHDCache {

class CheckMemo {
public:
    // 2^slotBits slots.
    explicit CheckMemo(uint32_t slotBits) : slotBits_(slotBits) {}

    // True, with the answer, when these bytes were checked in this generation.
    bool find(const uint8_t* bytes, size_t length, uint32_t* answer) const {
        if (slots_.empty()) return false;
        const Slot& slot = slots_[slotOf(bytes)];
        if (slot.bytes != bytes || slot.length != length || slot.generation != Generation()) return false;
        *answer = slot.answer;
        return true;
    }

    // False, with nothing remembered, when the cache does not hand these bytes out (or they are
    // longer than any record it holds).
    bool remember(const uint8_t* bytes, size_t length, uint32_t answer) {
        if (bytes == nullptr || length > UINT32_MAX || !HandsOut(bytes, length)) return false;
        if (slots_.empty()) slots_.resize(size_t{1} << slotBits_);
        slots_[slotOf(bytes)] = Slot{bytes, Generation(), static_cast<uint32_t>(length), answer};
        return true;
    }

    void clear() { slots_.clear(); }

private:
    // Half a cache line: a look-up reads one line.
    struct alignas(32) Slot {
        const uint8_t* bytes = nullptr;
        uint64_t generation = 0;
        uint32_t length = 0;
        uint32_t answer = 0;
    };

    size_t slotOf(const uint8_t* bytes) const {
        const auto key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(bytes));
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - slotBits_));
    }

    uint32_t slotBits_;
    std::vector<Slot> slots_;
};

} // namespace CDHDCache
