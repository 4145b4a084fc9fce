// Message fields: writers that build an outgoing message and bounded readers over a received one.
// Every multi-byte field is big-endian on the wire, except WriteWide, which copies characters in
// the machine's own order (a sender that wants big-endian text swaps first).
#pragma once

#include "core/byte_reader.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// The longest message a length word can describe.
constexpr uint32_t kMaxMessageLength = 0xFFFF;

// One message under construction. Each buffer keeps its own write position, so two fixed-length
// messages can be built at once. For a variable-length id the length word always holds the position
// in network order, so the bytes are ready for the wire after every write.
class MessageBuffer {
public:
    MessageBuffer() = default;
    MessageBuffer(const MessageBuffer&) = delete;
    MessageBuffer& operator=(const MessageBuffer&) = delete;

    uint8_t Id() const { return pos_ ? bytes_[0] : 0; }
    // The bytes written so far; empty before Begin.
    std::span<const uint8_t> Bytes() const { return {bytes_.data(), pos_}; }
    // A write that did not fit, or a write before Begin, marks the buffer failed; it is not sent.
    bool Failed() const { return failed_; }
    // Begun, not failed, and for a fixed-length id exactly as long as the table says.
    bool Complete() const;

private:
    friend struct PacketAccess;
    std::array<uint8_t, kMaxMessageLength> bytes_;
    uint32_t pos_ = 0;
    bool variable_ = false;
    bool failed_ = false;
};

namespace Packet {

// Stores the id; the position becomes the header size (1, or 3 behind the length word).
void Begin(MessageBuffer& buffer, uint8_t id);
void WriteByte(MessageBuffer& buffer, uint8_t value);
void WriteShort(MessageBuffer& buffer, uint16_t value);
void WriteLong(MessageBuffer& buffer, uint32_t value);
// A 32-bit value in network order, for the fields that are sent or used outside a message buffer.
std::array<uint8_t, 4> BigEndianBytes(uint32_t value);
void WriteBytes(MessageBuffer& buffer, std::span<const uint8_t> bytes);
void WriteWide(MessageBuffer& buffer, std::u16string_view text);
// An 8-bit text in a field of fixed width: cut to the width, zero-padded behind. A text that fills
// the field has no terminator.
void WriteText(MessageBuffer& buffer, std::string_view text, uint32_t width);
// The length so far, id and length word included.
uint16_t GetLength(const MessageBuffer& buffer);
// Moves the write position; bytes uncovered by growing it are zero.
void SetLength(MessageBuffer& buffer, uint16_t length);
uint32_t HeaderSize(const MessageBuffer& buffer);

// A received message is a span over exactly its bytes (its size is its length; the length word is
// left in network order). Readers take pos counted from the first field, advance it and return true;
// past the end they return false, zero the value and leave pos alone.
uint32_t HeaderSize(std::span<const uint8_t> message);
bool ReadByte(std::span<const uint8_t> message, uint32_t& pos, uint8_t& value);
bool ReadShort(std::span<const uint8_t> message, uint32_t& pos, uint16_t& value);
bool ReadLong(std::span<const uint8_t> message, uint32_t& pos, uint32_t& value);
bool ReadData(std::span<const uint8_t> message, uint32_t& pos, std::span<const uint8_t>& data, uint32_t n);
// A reader positioned at the first field: the usual way for a handler to read a whole message.
ByteReader Fields(std::span<const uint8_t> message);
// The report of a handler that drops a message too short for its fields.
void ReportShort(std::span<const uint8_t> message, const char* handler);

} // namespace Packet
