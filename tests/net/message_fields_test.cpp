/*
 * Checks both directions of the message layer at byte level. Packet::Begin starts a message in a
 * MessageBuffer, the Write calls append fields, and Failed and Complete tell whether the result
 * can stand as a message. The read tests go the other way, taking fields from plain byte vectors
 * through a caller-held position or a ByteReader. Both directions depend on the header size, one
 * byte for fixed messages and three for variable ones.
 */
#include "net/message_fields.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the buffer's current bytes, so a later write or SetLength does not change a result
// already taken.
Bytes Wire(const MessageBuffer& b) {
    return Bytes(b.Bytes().begin(), b.Bytes().end());
}

TEST(MessageFields, BigEndianBytes) {
    struct Row {
        uint32_t value;
        std::array<uint8_t, 4> bytes;
    } rows[] = {{0, {0, 0, 0, 0}},
                {0x0A0B0C0D, {0x0A, 0x0B, 0x0C, 0x0D}},
                {0xDEADBEEF, {0xDE, 0xAD, 0xBE, 0xEF}},
                {0x7F000001, {0x7F, 0x00, 0x00, 0x01}},
                {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}}};
    for (const Row& r : rows) EXPECT_EQ(Packet::BigEndianBytes(r.value), r.bytes) << std::hex << r.value;
}

TEST(MessageFields, GoldenFixedAndVariableMessages) {
    auto fixed = std::make_unique<MessageBuffer>();
    // The id byte, two single bytes and one long add up to the 7 bytes the id calls for, and that
    // is what makes Complete true.
    Packet::Begin(*fixed, 0x02); // fixed, 7 bytes
    Packet::WriteByte(*fixed, 0x86);
    Packet::WriteByte(*fixed, 0x05);
    Packet::WriteLong(*fixed, 0x0A0B0C0D);
    EXPECT_EQ(Wire(*fixed), (Bytes{0x02, 0x86, 0x05, 0x0A, 0x0B, 0x0C, 0x0D}));
    EXPECT_EQ(Packet::GetLength(*fixed), 7);
    EXPECT_EQ(Packet::HeaderSize(*fixed), 1u);
    EXPECT_TRUE(fixed->Complete());

    auto variable = std::make_unique<MessageBuffer>();
    Packet::Begin(*variable, 0xAD);
    // A variable message counts its own header, so it starts at length 3 and is already complete
    // without any field.
    EXPECT_EQ(Wire(*variable), (Bytes{0xAD, 0x00, 0x03}));
    EXPECT_TRUE(variable->Complete());
    Packet::WriteByte(*variable, 0xC0);
    Packet::WriteShort(*variable, 0x1234);
    Packet::WriteLong(*variable, 0xDEADBEEF);
    const uint8_t raw[] = {'e', 'n', 'u', 0};
    Packet::WriteBytes(*variable, raw);
    Packet::WriteWide(*variable, u"AB");
    // WriteWide stores units in the host's byte order, unlike WriteShort and WriteLong, so the
    // expected bytes depend on the machine.
    Bytes wide = std::endian::native == std::endian::little ? Bytes{0x41, 0x00, 0x42, 0x00}
                                                            : Bytes{0x00, 0x41, 0x00, 0x42};
    // The length word 0x12 is 18: 3 header bytes, then 1, 2, 4, 4 raw bytes and 4 bytes of wide
    // text.
    Bytes expected = {0xAD, 0x00, 0x12, 0xC0, 0x12, 0x34, 0xDE, 0xAD, 0xBE, 0xEF, 'e', 'n', 'u', 0};
    expected.insert(expected.end(), wide.begin(), wide.end());
    EXPECT_EQ(Wire(*variable), expected);
    EXPECT_EQ(Packet::GetLength(*variable), 0x12);
    EXPECT_EQ(Packet::HeaderSize(*variable), 3u);

    // Growing the length uncovers zeros, never stale memory; shrinking cuts and rewrites the word.
    Packet::SetLength(*variable, 0x14);
    EXPECT_EQ(Wire(*variable).back(), 0);
    EXPECT_EQ((*variable).Bytes()[2], 0x14);
    Packet::SetLength(*variable, 4);
    EXPECT_EQ(Wire(*variable), (Bytes{0xAD, 0x00, 0x04, 0xC0}));
}

TEST(MessageFields, BuildFailures) {
    struct Row {
        const char* what;
        void (*build)(MessageBuffer&);
        bool failed;
        // Failed and Complete are separate answers. A fixed message that is too short or too long,
        // or an id without a row, reports no failure and shows up only as incomplete, so a caller
        // has to look at both.
        bool complete;
    } rows[] = {
        {"fixed message short of its length", [](MessageBuffer& b) { Packet::Begin(b, 0x02); }, false, false},
        {"fixed message past its length",
         [](MessageBuffer& b) {
             Packet::Begin(b, 0x73); // 2 bytes
             Packet::WriteShort(b, 1);
         },
         false, false},
        {"write before Begin", [](MessageBuffer& b) { Packet::WriteByte(b, 1); }, true, false},
        {"variable message at the longest length",
         [](MessageBuffer& b) {
             Packet::Begin(b, 0xAD);
             // 0xFFFF is the largest value the 16-bit length word can hold; one more byte would
             // need 0x10000.
             Packet::SetLength(b, 0xFFFF);
         },
         false, true},
        {"variable message one byte too long",
         [](MessageBuffer& b) {
             Packet::Begin(b, 0xAD);
             Packet::SetLength(b, 0xFFFF);
             Packet::WriteByte(b, 1);
         },
         true, false},
        {"length below the header",
         [](MessageBuffer& b) {
             Packet::Begin(b, 0xAD);
             Packet::SetLength(b, 2);
         },
         true, false},
        {"id without a row", [](MessageBuffer& b) { Packet::Begin(b, 0xF0); }, false, false},
        {"Begin clears an earlier failure",
         [](MessageBuffer& b) {
             Packet::WriteByte(b, 1);
             // Id 0x55 is a fixed message of one byte, so Begin alone completes it.
             Packet::Begin(b, 0x55);
         },
         false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto b = std::make_unique<MessageBuffer>();
        row.build(*b);
        EXPECT_EQ(b->Failed(), row.failed);
        EXPECT_EQ(b->Complete(), row.complete);
    }
    auto full = std::make_unique<MessageBuffer>();
    Packet::Begin(*full, 0xAD);
    Packet::SetLength(*full, 0xFFFF);
    EXPECT_EQ(full->Bytes()[1], 0xFF);
    EXPECT_EQ(full->Bytes()[2], 0xFF);
}

TEST(MessageFields, ReadersStartAtTheHeaderAndStopAtTheEnd) {
    const Bytes fixed = {0x73, 0x42}; // fixed, 2 bytes
    const Bytes variable = {0xAD, 0x00, 0x08, 0x42, 0x12, 0x34, 0x56, 0x78};

    // Positions count from the first byte after the header, not from the id: position 0 is byte 1
    // of a fixed message and byte 3 of a variable one.
    uint32_t pos = 0;
    uint8_t b = 0;
    EXPECT_TRUE(Packet::ReadByte(fixed, pos, b));
    EXPECT_EQ(b, 0x42);
    EXPECT_EQ(pos, 1u);
    // A failed read sets its output to zero and leaves the position where it was, so a smaller
    // read can still be tried from there.
    EXPECT_FALSE(Packet::ReadByte(fixed, pos, b));
    EXPECT_EQ(b, 0);
    EXPECT_EQ(pos, 1u);

    pos = 0;
    uint16_t s = 0;
    uint32_t l = 0;
    std::span<const uint8_t> data;
    EXPECT_TRUE(Packet::ReadByte(variable, pos, b));
    EXPECT_EQ(b, 0x42);
    EXPECT_TRUE(Packet::ReadShort(variable, pos, s));
    EXPECT_EQ(s, 0x1234);
    // Five field bytes follow the header; the byte and the short used three, and a long needs
    // four.
    EXPECT_FALSE(Packet::ReadLong(variable, pos, l)); // two bytes left
    EXPECT_EQ(pos, 3u);
    EXPECT_FALSE(Packet::ReadData(variable, pos, data, 3));
    EXPECT_TRUE(data.empty());
    EXPECT_TRUE(Packet::ReadData(variable, pos, data, 2));
    EXPECT_EQ(Bytes(data.begin(), data.end()), (Bytes{0x56, 0x78}));
    EXPECT_EQ(pos, 5u);

    ByteReader fields = Packet::Fields(variable);
    EXPECT_EQ(fields.ReadU8(), 0x42);
    EXPECT_EQ(fields.ReadU32BE(), 0x12345678u);
    EXPECT_TRUE(fields.Ok());
    EXPECT_EQ(fields.Remaining(), 0u);

    // A variable message cut inside its header has no fields at all.
    const Bytes cut = {0xAD, 0x00};
    // Two bytes arrived where a variable header needs three, so the reader is failed from the
    // start.
    EXPECT_TRUE(Packet::Fields(cut).Failed());
    pos = 0;
    EXPECT_FALSE(Packet::ReadByte(cut, pos, b));
}

} // namespace
