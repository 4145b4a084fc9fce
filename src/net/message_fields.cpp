/*
 * Builds outgoing messages in a MessageBuffer and reads fields out of received ones. Begin comes
 * first; after it the byte-storing writers claim their room through PacketAccess::Reserve, which
 * moves the position and keeps the length word current. A failure sticks to the buffer until the
 * next Begin, so a builder can write all its fields and let Complete judge the result once. The
 * readers keep no state: the caller's pos is the only cursor, and it moves only on success.
 */
#include "net/message_fields.h"

#include "core/report_log.h"
#include "net/length_table.h"

#include <algorithm>
#include <cstring>

struct PacketAccess {
    // Claims n bytes and returns where they start, or marks the buffer failed and returns null.
    // The position already counts the bytes when this returns, so the caller must fill all n of
    // them.
    static uint8_t* Reserve(MessageBuffer& b, size_t n) {
        // Subtracting from the maximum cannot wrap, because the position never exceeds it, while
        // adding a huge n to the position could. At position 65533 a write of 2 fits and one of 3
        // fails.
        if (b.failed_ || b.pos_ == 0 || n > kMaxMessageLength - b.pos_) {
            b.failed_ = true;
            return nullptr;
        }
        uint8_t* p = b.bytes_.data() + b.pos_;
        SetPosition(b, b.pos_ + static_cast<uint32_t>(n));
        return p;
    }

    // The single place where the position changes, which is what keeps the length word true.
    // Position 300 is stored as 0x01, 0x2C.
    static void SetPosition(MessageBuffer& b, uint32_t pos) {
        b.pos_ = pos;
        if (b.variable_) {
            b.bytes_[1] = static_cast<uint8_t>(pos >> 8);
            b.bytes_[2] = static_cast<uint8_t>(pos);
        }
    }

    // Reuses the buffer without clearing its old bytes. An id without a row gets a one-byte header
    // like a fixed one; it can be written to, but Complete refuses it.
    static void Begin(MessageBuffer& b, uint8_t id) {
        b.bytes_[0] = id;
        b.failed_ = false;
        b.variable_ = LookupMessageLength(id).kind == LengthKind::Variable;
        SetPosition(b, b.variable_ ? 3 : 1);
    }

    // A length shorter than the header would cut into the id or the length word, so it fails the
    // buffer. The upper end needs no check, since a 16-bit length cannot exceed the array.
    static void SetLength(MessageBuffer& b, uint16_t length) {
        const uint32_t header = b.variable_ ? 3 : 1;
        if (b.failed_ || b.pos_ == 0 || length < header) {
            b.failed_ = true;
            return;
        }
        // Bytes past the position may be uninitialized or left from an earlier message, and
        // growing the length would put them on the wire.
        if (length > b.pos_) std::memset(b.bytes_.data() + b.pos_, 0, length - b.pos_);
        SetPosition(b, length);
    }

    static uint32_t Position(const MessageBuffer& b) { return b.pos_; }
    static bool Variable(const MessageBuffer& b) { return b.variable_; }
};

// A variable-length message passes at any length because its length word follows the position. A
// fixed one must match its row: id 0x02 needs 7 bytes, such as the id, two WriteByte calls and one
// WriteLong.
bool MessageBuffer::Complete() const {
    if (failed_ || pos_ == 0) return false;
    const MessageLength length = LookupMessageLength(bytes_[0]);
    switch (length.kind) {
    case LengthKind::Variable:
        return true;
    case LengthKind::Fixed:
        return pos_ == length.length;
    case LengthKind::Unknown:
        break;
    }
    return false;
}

namespace Packet {

void Begin(MessageBuffer& buffer, uint8_t id) {
    PacketAccess::Begin(buffer, id);
}

void WriteByte(MessageBuffer& buffer, uint8_t value) {
    if (uint8_t* p = PacketAccess::Reserve(buffer, 1)) p[0] = value;
}

void WriteShort(MessageBuffer& buffer, uint16_t value) {
    if (uint8_t* p = PacketAccess::Reserve(buffer, 2)) {
        p[0] = static_cast<uint8_t>(value >> 8);
        p[1] = static_cast<uint8_t>(value);
    }
}

void WriteLong(MessageBuffer& buffer, uint32_t value) {
    if (uint8_t* p = PacketAccess::Reserve(buffer, 4)) {
        const std::array<uint8_t, 4> bytes = BigEndianBytes(value);
        std::memcpy(p, bytes.data(), bytes.size());
    }
}

std::array<uint8_t, 4> BigEndianBytes(uint32_t value) {
    return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

void WriteBytes(MessageBuffer& buffer, std::span<const uint8_t> bytes) {
    // Leaves the buffer untouched, so an empty write before Begin does not mark it failed, and a
    // null data pointer never reaches memcpy.
    if (bytes.empty()) return;
    if (uint8_t* p = PacketAccess::Reserve(buffer, bytes.size())) std::memcpy(p, bytes.data(), bytes.size());
}

void WriteWide(MessageBuffer& buffer, std::u16string_view text) {
    const size_t n = text.size() * sizeof(char16_t);
    if (n == 0) return;
    if (uint8_t* p = PacketAccess::Reserve(buffer, n)) std::memcpy(p, text.data(), n);
}

// With width 30, "abc" becomes three characters and 27 zero bytes. The field takes up the same
// room for any text, which a fixed-length message relies on.
void WriteText(MessageBuffer& buffer, std::string_view text, uint32_t width) {
    const size_t n = std::min<size_t>(text.size(), width);
    WriteBytes(buffer, {reinterpret_cast<const uint8_t*>(text.data()), n});
    for (size_t i = n; i < width; ++i) WriteByte(buffer, 0);
}

// The cast loses nothing, as the position is at most 0xFFFF; before the first Begin the result is
// 0.
uint16_t GetLength(const MessageBuffer& buffer) {
    return static_cast<uint16_t>(PacketAccess::Position(buffer));
}

void SetLength(MessageBuffer& buffer, uint16_t length) {
    PacketAccess::SetLength(buffer, length);
}

uint32_t HeaderSize(const MessageBuffer& buffer) {
    return PacketAccess::Variable(buffer) ? 3 : 1;
}

// An empty message has no id to look up; a header of 1 puts its first field past the end.
uint32_t HeaderSize(std::span<const uint8_t> message) {
    return message.empty() ? 1 : MessageHeaderSize(message[0]);
}

namespace {

// A reader at header size + pos; the caller checks it before committing pos.
ByteReader readerAt(std::span<const uint8_t> message, uint32_t pos) {
    ByteReader reader(message);
    reader.Seek(static_cast<size_t>(HeaderSize(message)) + pos);
    return reader;
}

// Reads through a temporary reader and commits pos only when that reader has not failed. The width
// must equal what read consumes, or later fields shift. In a 7-byte fixed message, ReadShort at
// pos 4 takes bytes 5 and 6 and sets pos to 6; a further ReadByte would start at byte 7 and return
// false.
template <class T, class Read>
bool readField(std::span<const uint8_t> message, uint32_t& pos, T& value, uint32_t width, Read read) {
    ByteReader reader = readerAt(message, pos);
    value = read(reader);
    if (reader.Failed()) return false;
    pos += width;
    return true;
}

} // namespace

bool ReadByte(std::span<const uint8_t> message, uint32_t& pos, uint8_t& value) {
    return readField(message, pos, value, 1, [](ByteReader& r) { return r.ReadU8(); });
}

bool ReadShort(std::span<const uint8_t> message, uint32_t& pos, uint16_t& value) {
    return readField(message, pos, value, 2, [](ByteReader& r) { return r.ReadU16BE(); });
}

bool ReadLong(std::span<const uint8_t> message, uint32_t& pos, uint32_t& value) {
    return readField(message, pos, value, 4, [](ByteReader& r) { return r.ReadU32BE(); });
}

bool ReadData(std::span<const uint8_t> message, uint32_t& pos, std::span<const uint8_t>& data, uint32_t n) {
    return readField(message, pos, data, n, [n](ByteReader& r) { return r.ReadBytes(n); });
}

ByteReader Fields(std::span<const uint8_t> message) {
    return readerAt(message, 0);
}

// An empty message is reported with id 0x00, so the byte count tells it apart from a real message
// 0x00.
void ReportShort(std::span<const uint8_t> message, const char* handler) {
    VHReport::warning("%s: message 0x%02X of %u bytes is too short for its fields; dropped.\n", handler,
                      message.empty() ? 0u : static_cast<unsigned>(message[0]),
                      static_cast<unsigned>(message.size()));
}

} // namespace Packet
