/*
 * Drives ByteReader over small buffers and checks the values, position, remaining count and
 * failure state it reports. Reads advance through the data in either byte order, and the first one
 * that goes out of range puts the reader into a failed state that lasts. From then on number reads
 * give 0, byte views are empty and nothing remains, while the position stays where the failure
 * happened. Most cases are rows of short scripts that RunScript carries out.
 */
#include "core/byte_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs a script of reads ("u8", "u16be", "u32be", "u16le", "u32le", "bytesN", "skipN", "seekN") and
// collects what each returned (a byte view as its length).
std::vector<uint64_t> RunScript(ByteReader& r, const std::vector<std::string>& ops) {
    // Skips and seeks add nothing here, so a row lists fewer values than operations when it uses
    // them. An operation with an unknown name is passed over without an error.
    std::vector<uint64_t> got;
    for (const std::string& op : ops) {
        if (op == "u8")
            got.push_back(r.ReadU8());
        else if (op == "u16be")
            got.push_back(r.ReadU16BE());
        else if (op == "u32be")
            got.push_back(r.ReadU32BE());
        else if (op == "u16le")
            got.push_back(r.ReadU16LE());
        else if (op == "u32le")
            got.push_back(r.ReadU32LE());
        else if (op.rfind("bytes", 0) == 0)
            got.push_back(r.ReadBytes(std::stoul(op.substr(5))).size());
        else if (op.rfind("skip", 0) == 0)
            r.Skip(std::stoul(op.substr(4)));
        else if (op.rfind("seek", 0) == 0)
            r.Seek(std::stoul(op.substr(4)));
    }
    return got;
}

TEST(ByteReader, AppendedU16ReadsBackLittleEndian) {
    struct Row {
        uint16_t value;
        std::vector<uint8_t> bytes;
    } rows[] = {
        {0x0000, {0x00, 0x00}}, {0x1234, {0x34, 0x12}}, {0x00FF, {0xFF, 0x00}}, {0xFF00, {0x00, 0xFF}}};
    for (const Row& r : rows) {
        // The leading 0xAA shows that AppendU16LE adds behind existing content; the comparison and
        // the reader both start after it.
        std::vector<uint8_t> out = {0xAA};
        AppendU16LE(out, r.value);
        EXPECT_EQ(std::vector<uint8_t>(out.begin() + 1, out.end()), r.bytes) << r.value;
        ByteReader reader(std::span<const uint8_t>(out).subspan(1));
        EXPECT_EQ(reader.ReadU16LE(), r.value);
        EXPECT_TRUE(reader.Ok());
    }
}

TEST(ByteReader, ReadsAndPastTheEndRows) {
    // With these six bytes, seek4 and u16be give 0x9ABC and end at 6; seek1 and u8 then give 0x34
    // and end at 2, leaving 4. After skip5 one byte is left, so u16be fails without moving:
    // position 5, yet remaining is 0.
    const std::vector<uint8_t> data = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    struct Row {
        std::vector<std::string> ops;
        std::vector<uint64_t> values;
        bool ok;
        size_t position;
        size_t remaining;
    } rows[] = {
        {{"u8", "u16be", "u16le", "u8"}, {0x12, 0x3456, 0x9A78, 0xBC}, true, 6, 0},
        {{"u32be", "u16be"}, {0x12345678, 0x9ABC}, true, 6, 0},
        {{"u32le", "bytes2"}, {0x78563412, 2}, true, 6, 0},
        {{"skip5", "u16be"}, {0}, false, 5, 0},          // one byte short
        {{"skip3", "u32le", "u8"}, {0, 0}, false, 3, 0}, // the failure sticks
        {{"bytes7"}, {0}, false, 0, 0},                  // a view past the end is empty
        {{"skip6", "u8"}, {0}, false, 6, 0},             // exactly at the end
        {{"skip7", "seek0", "u8"}, {0}, false, 0, 0},    // seeking does not clear a failure
        {{"seek4", "u16be", "seek1", "u8"}, {0x9ABC, 0x34}, true, 2, 4},
        {{"seek7"}, {}, false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.ops));
        ByteReader r(data);
        EXPECT_EQ(RunScript(r, row.ops), row.values);
        EXPECT_EQ(r.Ok(), row.ok);
        EXPECT_EQ(r.Position(), row.position);
        EXPECT_EQ(r.Remaining(), row.remaining);
    }
}

TEST(ByteReader, EmptyAndViewContents) {
    ByteReader empty;
    EXPECT_EQ(empty.ReadU8(), 0);
    EXPECT_TRUE(empty.Failed());

    const uint8_t data[] = {1, 2, 3};
    ByteReader r(data);
    r.Skip(1);
    const auto view = r.ReadBytes(2);
    ASSERT_EQ(view.size(), 2u);
    // The view points into the caller's buffer and is no copy, so it is valid only as long as that
    // buffer is.
    EXPECT_EQ(view.data(), data + 1);
    // Reading zero bytes at the very end is within range and does not set the failure.
    EXPECT_TRUE(r.ReadBytes(0).empty());
    EXPECT_TRUE(r.Ok());
}

} // namespace
