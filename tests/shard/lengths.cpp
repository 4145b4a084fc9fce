/*
 * Turns a list of words into one 16-bit row per message id while compiling, then answers length
 * queries by plain lookup. A sentinel value in the row stands for a variable length, so the table
 * needs no second column. Ids past the last row are caught by a bounds check before the table is
 * read.
 */
#include "shard/lengths.h"

#include "shard/table_text.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace shard {
namespace {

// Thirteen full lines of 16 and one of 5 make 213 rows, so 0xD4 is the last id.
constexpr size_t kRows = 0xD5;
constexpr uint16_t kVariableRow = 0xFFFF;

// Written as the table is published, sixteen ids a line from 0x00, "v" for a variable length;
// parsed at compile time, so a slip in the text fails the build instead of a framing.
constexpr std::string_view kPublished = "104 5 7 v 2 5 5 7 14 5 11 266 v 3 v 61 "
                                        "215 v v 10 6 9 1 v v v v 37 v 5 4 8 "
                                        "19 8 3 26 7 20 5 2 5 1 5 2 2 17 15 10 "
                                        "5 1 2 2 10 653 v 8 7 9 v v v 2 37 v "
                                        "201 v v 553 713 5 v 11 73 93 5 9 v v 6 2 "
                                        "v v v 2 12 1 11 110 106 v v 4 2 73 v 49 "
                                        "5 9 15 13 1 4 v 21 v v 3 9 19 3 14 v "
                                        "28 v 5 2 v 35 16 17 v 9 v 2 v 13 2 v "
                                        "62 v 2 39 69 2 v v 66 v v v 11 v v v "
                                        "19 65 v 99 v 9 v 2 v 26 v 258 309 51 v v "
                                        "3 9 9 9 149 v v 4 v v 5 v v v v 13 "
                                        "v v v v v 64 9 v v 3 6 9 3 v v v "
                                        "36 v v v 6 203 1 49 2 6 6 7 v 1 v v "
                                        "v v 25 v v";

constexpr auto kTable = ParseTable<uint16_t, kRows>(kPublished, [](std::string_view word, uint16_t& row) {
    // Starts as the sentinel, which "v" leaves in place. A number must be 1 to 65534, since 65535
    // would read back as variable.
    uint32_t value = kVariableRow;
    if (word != "v" && (!ParseNumber(word, 10, value) || value == 0 || value >= kVariableRow)) return false;
    row = static_cast<uint16_t>(value);
    return true;
});
static_assert(kTable.ok, "the length table must have one well-formed row per id 0x00-0xD4");

} // namespace

// 0x02 gives Fixed with 7 bytes, 0xD4 gives Variable and 0xD5 gives None.
Length LengthOf(uint8_t id) {
    if (id >= kRows) return {Framing::None, 0};
    const uint16_t row = kTable.items[id];
    if (row == kVariableRow) return {Framing::Variable, 0};
    return {Framing::Fixed, row};
}

} // namespace shard
