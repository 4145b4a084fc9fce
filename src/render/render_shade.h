// The shade table the darkening passes share: ShadeTable[level][c] = c * (32 - level) / 32 for a
// 5-bit channel c; level 0 leaves a channel as it is, level 31 keeps 1/32 of it.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t kShadeLevels = 32;

using ShadeTableRows = std::array<std::array<uint8_t, 32>, kShadeLevels>;

constexpr ShadeTableRows BuildShadeTables() {
    ShadeTableRows table{};
    for (int32_t level = 0; level < kShadeLevels; ++level) {
        for (int32_t c = 0; c < 32; ++c) {
            table[static_cast<size_t>(level)][static_cast<size_t>(c)] =
                static_cast<uint8_t>(c * (32 - level) / 32);
        }
    }
    return table;
}

inline constexpr ShadeTableRows ShadeTable = BuildShadeTables();
