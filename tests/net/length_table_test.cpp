/*
 * Walks the message ids and compares what LookupMessageLength, MessageHeaderSize and the raw
 * g_messageLengths rows say with the shard's own LengthOf. The first test covers the whole byte
 * range, including ids past the end of the table; the second pins down which fixed messages carry
 * no fields.
 */
#include "net/length_table.h"
#include "shard/lengths.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The shard's table is the independent transcription: every id frames the same on both sides.
TEST(LengthTable, EveryRowMatchesTheShardsTable) {
    // The counter is wider than a byte because a uint8_t would wrap from 255 to 0 and the loop
    // would not end.
    for (uint32_t id = 0; id < 256; ++id) {
        SCOPED_TRACE(id);
        const MessageLength got = LookupMessageLength(static_cast<uint8_t>(id));
        const shard::Length want = shard::LengthOf(static_cast<uint8_t>(id));
        // This branch must leave the iteration before g_messageLengths is indexed below, since the
        // array has no row for such an id.
        if (id >= kLengthTableRows) {
            EXPECT_EQ(got.kind, LengthKind::Unknown);
            EXPECT_EQ(want.framing, shard::Framing::None);
            continue;
        }
        EXPECT_EQ(g_messageLengths[id].id, id);
        if (want.framing == shard::Framing::Variable) {
            EXPECT_EQ(got.kind, LengthKind::Variable);
            EXPECT_EQ(g_messageLengths[id].length, kVariableLength);
            EXPECT_EQ(MessageHeaderSize(static_cast<uint8_t>(id)), 3u);
        } else {
            ASSERT_EQ(want.framing, shard::Framing::Fixed);
            EXPECT_EQ(got.kind, LengthKind::Fixed);
            EXPECT_EQ(got.length, want.bytes);
            EXPECT_EQ(g_messageLengths[id].length, want.bytes);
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
