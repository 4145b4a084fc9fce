/*
 * Builds at compile time one 32 x 32 table per way of combining two 5-bit values, so that blending
 * is a lookup by [d][s]. A mode number is mapped to a table, and SelectBlendTable leaves the
 * choice in a shared pointer that stays until the next call.
 */
#include "render/render_blend.h"

#include <algorithm>

namespace {

enum Table : uint8_t {
    None,
    Multiply,
    Add,
    BrightAdd,
    HalfAdd,
    QuarterAdd,
    Darken,
    SourceMinusBack,
    kTables
};

constexpr uint16_t entry(Table table, int d, int s) {
    // Scaled by 32, not 31, so 31 with 31 gives 30.
    const int product = (d * s) >> 5;
    switch (table) {
    case Multiply:
        return static_cast<uint16_t>(product);
    case Add:
        return static_cast<uint16_t>(std::min(d + s, 31));
    case BrightAdd:
        return static_cast<uint16_t>(std::min(d + s + product, 31));
    case HalfAdd:
        // For d = 20 and s = 10 this is 15 + 6 = 21.
        return static_cast<uint16_t>(std::min(((d + s) >> 1) + product, 31));
    case QuarterAdd:
        return static_cast<uint16_t>(std::min(((d + s) >> 2) + product, 31));
    case Darken:
        return static_cast<uint16_t>(std::max(d - s, 0));
    case SourceMinusBack:
        return static_cast<uint16_t>(std::max(s - d, 0));
    default:
        return 0;
    }
}

constexpr std::array<BlendTable, kTables> buildTables() {
    std::array<BlendTable, kTables> tables{};
    // None is skipped and keeps its zeros.
    for (int t = Multiply; t < kTables; ++t)
        for (int d = 0; d < 32; ++d)
            for (int s = 0; s < 32; ++s) tables[t][d][s] = entry(static_cast<Table>(t), d, s);
    return tables;
}

constexpr std::array<BlendTable, kTables> kBlendTables = buildTables();

constexpr Table kTableOfMode[16] = {None,     Multiply,        Add,      BrightAdd, HalfAdd,  QuarterAdd,
                                    Darken,   SourceMinusBack, Multiply, Multiply,  Multiply, Multiply,
                                    Multiply, Multiply,        Multiply, Multiply};

} // namespace

const BlendTable* g_pBlendTable = &kBlendTables[Multiply];

const BlendTable& BlendTableForMode(uint8_t mode) {
    // The mask keeps the index in range, so mode 16 acts as mode 0.
    return kBlendTables[kTableOfMode[mode & 15]];
}

void SelectBlendTable(uint8_t mode) {
    g_pBlendTable = &BlendTableForMode(mode);
}
