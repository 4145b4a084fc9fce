// The channel blend tables of the effects' render modes, and the selector that the blending spans
// and rotated blitters read. Each table is 32 x 32 entries, row = the back buffer's 5-bit channel
// d, column = the source's channel s.
#pragma once

#include <array>
#include <cstdint>

using BlendTable = std::array<std::array<uint16_t, 32>, 32>;

// The tables by the low four bits of a render mode: 0 none (left zero, never read), 1 multiply,
// 2 add, 3 bright add, 4 half add, 5 quarter add, 6 darken, 7 source minus back, 8 ... 15 multiply.
const BlendTable& BlendTableForMode(uint8_t mode);

// Mode 0 (of the low four bits) draws without blending: callers copy.
constexpr bool IsOpaqueRenderMode(uint8_t mode) {
    return (mode & 15) == 0;
}

// Sets the table that SpanBlend, SpanHueBlend and the blending rotated blitters use.
void SelectBlendTable(uint8_t mode);

// The selected table; multiply until a mode is selected.
extern const BlendTable* g_pBlendTable;
