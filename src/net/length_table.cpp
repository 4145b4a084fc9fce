/*
 * Turns a message id into the rule for finding where that message ends. The compact grid of
 * lengths is expanded into rows that carry their own id, and the lookup classifies a row by its
 * top bit and its value. For example, 0x02 gives Fixed 7, 0x03 gives Variable, and 0xD5 gives
 * Unknown because it lies past the last row.
 */
#include "net/length_table.h"

namespace {

constexpr uint16_t V = kVariableLength;

// Sixteen ids per line, 0x00 first.
constexpr uint16_t kLengths[kLengthTableRows] = {
    104, 5,  7,  V,   2,   5,   5,  7,   14,  5,  11, 266, V,   3,  V,  61, // 0x00
    215, V,  V,  10,  6,   9,   1,  V,   V,   V,  V,  37,  V,   5,  4,  8,  // 0x10
    19,  8,  3,  26,  7,   20,  5,  2,   5,   1,  5,  2,   2,   17, 15, 10, // 0x20
    5,   1,  2,  2,   10,  653, V,  8,   7,   9,  V,  V,   V,   2,  37, V,  // 0x30
    201, V,  V,  553, 713, 5,   V,  11,  73,  93, 5,  9,   V,   V,  6,  2,  // 0x40
    V,   V,  V,  2,   12,  1,   11, 110, 106, V,  V,  4,   2,   73, V,  49, // 0x50
    5,   9,  15, 13,  1,   4,   V,  21,  V,   V,  3,  9,   19,  3,  14, V,  // 0x60
    28,  V,  5,  2,   V,   35,  16, 17,  V,   9,  V,  2,   V,   13, 2,  V,  // 0x70
    62,  V,  2,  39,  69,  2,   V,  V,   66,  V,  V,  V,   11,  V,  V,  V,  // 0x80
    19,  65, V,  99,  V,   9,   V,  2,   V,   26, V,  258, 309, 51, V,  V,  // 0x90
    3,   9,  9,  9,   149, V,   V,  4,   V,   V,  5,  V,   V,   V,  V,  13, // 0xA0
    V,   V,  V,  V,   V,   64,  9,  V,   V,   3,  6,  9,   3,   V,  V,  V,  // 0xB0
    36,  V,  V,  V,   6,   203, 1,  49,  2,   6,  6,  7,   V,   1,  V,  V,  // 0xC0
    V,   V,  25, V,   V,                                                    // 0xD0
};

// Pairs each length with its index, so a row's id equals its position and the lookup can index
// directly instead of searching. An entry inserted into or dropped from the grid shifts every id
// behind it.
constexpr std::array<LengthRow, kLengthTableRows> makeRows() {
    std::array<LengthRow, kLengthTableRows> rows{};
    for (uint32_t id = 0; id < kLengthTableRows; ++id) rows[id] = {id, kLengths[id]};
    return rows;
}

} // namespace

// The initializer is a constant expression, so the table is filled before any dynamic
// initialization runs and static constructors elsewhere can use it.
const std::array<LengthRow, kLengthTableRows> g_messageLengths = makeRows();

MessageLength LookupMessageLength(uint8_t id) {
    // An id can be as high as 0xFF while the last row is 0xD4, so this check must come before the
    // indexing.
    if (id >= kLengthTableRows) return {LengthKind::Unknown, 0};
    const uint16_t length = g_messageLengths[id].length;
    if (length & kVariableLength) return {LengthKind::Variable, 0};
    // A fixed row of 0 would never advance the stream; it counts as no row.
    if (length == 0) return {LengthKind::Unknown, 0};
    return {LengthKind::Fixed, length};
}
