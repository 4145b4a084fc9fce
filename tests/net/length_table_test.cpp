#include "net/length_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The protocol's table as published: one line per high nibble, "v" for a variable-length id.
const char* const kPublished[] = {
    "104 5 7 v 2 5 5 7 14 5 11 266 v 3 v 61",   "215 v v 10 6 9 1 v v v v 37 v 5 4 8",
    "19 8 3 26 7 20 5 2 5 1 5 2 2 17 15 10",    "5 1 2 2 10 653 v 8 7 9 v v v 2 37 v",
    "201 v v 553 713 5 v 11 73 93 5 9 v v 6 2", "v v v 2 12 1 11 110 106 v v 4 2 73 v 49",
    "5 9 15 13 1 4 v 21 v v 3 9 19 3 14 v",     "28 v 5 2 v 35 16 17 v 9 v 2 v 13 2 v",
    "62 v 2 39 69 2 v v 66 v v v 11 v v v",     "19 65 v 99 v 9 v 2 v 26 v 258 309 51 v v",
    "3 9 9 9 149 v v 4 v v 5 v v v v 13",       "v v v v v 64 9 v v 3 6 9 3 v v v",
    "36 v v v 6 203 1 49 2 6 6 7 v 1 v v",      "v v 25 v v",
};

std::vector<std::string> PublishedCells() {
    std::vector<std::string> cells;
    for (const char* line : kPublished) {
        std::istringstream in(line);
        for (std::string cell; in >> cell;) cells.push_back(cell);
    }
    return cells;
}

TEST(LengthTable, EveryRowMatchesThePublishedTable) {
    const std::vector<std::string> cells = PublishedCells();
    ASSERT_EQ(cells.size(), kLengthTableRows);
    for (uint32_t id = 0; id < 256; ++id) {
        SCOPED_TRACE(id);
        const MessageLength got = LookupMessageLength(static_cast<uint8_t>(id));
        if (id >= cells.size()) {
            EXPECT_EQ(got.kind, LengthKind::Unknown);
            continue;
        }
        EXPECT_EQ(g_messageLengths[id].id, id);
        if (cells[id] == "v") {
            EXPECT_EQ(got.kind, LengthKind::Variable);
            EXPECT_EQ(g_messageLengths[id].length, 0x8000);
            EXPECT_EQ(MessageHeaderSize(static_cast<uint8_t>(id)), 3u);
        } else {
            EXPECT_EQ(got.kind, LengthKind::Fixed);
            EXPECT_EQ(got.length, std::stoi(cells[id]));
            EXPECT_EQ(g_messageLengths[id].length, std::stoi(cells[id]));
            EXPECT_EQ(MessageHeaderSize(static_cast<uint8_t>(id)), 1u);
        }
    }
}

TEST(LengthTable, OneByteMessagesAreTheIdAlone) {
    std::vector<uint8_t> oneByte;
    for (uint32_t id = 0; id < kLengthTableRows; ++id) {
        const MessageLength l = LookupMessageLength(static_cast<uint8_t>(id));
        if (l.kind == LengthKind::Fixed && l.length == 1) oneByte.push_back(static_cast<uint8_t>(id));
    }
    EXPECT_EQ(oneByte, (std::vector<uint8_t>{0x16, 0x29, 0x31, 0x55, 0x64, 0xC6, 0xCD}));
}

} // namespace
