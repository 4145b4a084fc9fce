// Messages in both directions: what a script sends, built field by field, and what the client
// sent, read and checked field by field. Offsets are wire offsets, counted from the id byte; every
// number is big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shard {

// "80 01 FF", at most `limit` bytes and then how many more there were.
std::string Hex(std::span<const uint8_t> bytes, size_t limit = 512);
// "0x80 account log-in" for the ids the log-in and the demo use, "0x4E" for the others.
std::string Describe(uint8_t id);

class Message {
public:
    // A variable-length id gets its length word, kept up to date by every write.
    explicit Message(uint8_t id);

    Message& U8(uint8_t value);
    Message& U16(uint16_t value);
    Message& U32(uint32_t value);
    Message& Bytes(std::span<const uint8_t> bytes);
    // The text cut to `width` bytes and padded with zeros to it.
    Message& Text(std::string_view text, size_t width);
    Message& Zeros(size_t count);

    uint8_t Id() const { return bytes_[0]; }
    std::span<const uint8_t> Wire() const { return bytes_; }
    // Empty when the message can go on the wire; else what is wrong with it (an id without a
    // row, a fixed length other than the table's, more than a length word can hold).
    std::string Problem() const;

private:
    std::vector<uint8_t> bytes_;
    bool overflow_ = false;
};

// A received message. A read past its end, or a check that does not hold, is recorded as a
// failure that names the field and shows the message's bytes in hex; a read past the end gives 0.
class ClientMessage {
public:
    // `bytes` holds at least the id.
    ClientMessage(std::span<const uint8_t> bytes, std::vector<std::string>& failures)
        : bytes_(bytes), failures_(&failures) {}

    uint8_t Id() const { return bytes_[0]; }
    std::span<const uint8_t> Bytes() const { return bytes_; }

    uint8_t U8(size_t offset);
    uint16_t U16(size_t offset);
    uint32_t U32(size_t offset);
    // The zero-terminated text in a field of `width` bytes; cut at the width when it has no zero.
    std::string Text(size_t offset, size_t width);

    void ExpectU8(size_t offset, uint8_t expected);
    void ExpectU16(size_t offset, uint16_t expected);
    void ExpectU32(size_t offset, uint32_t expected);
    // The whole field: the text, then zeros to the width.
    void ExpectText(size_t offset, size_t width, std::string_view expected);
    void ExpectZeros(size_t offset, size_t count);
    // A check of the script's own.
    void Fail(std::string_view what);

private:
    // The `width` bytes at `offset`, or a failure and an empty span.
    std::span<const uint8_t> Field(size_t offset, size_t width);
    uint32_t Number(size_t offset, size_t width);
    void Mismatch(size_t offset, uint32_t got, uint32_t expected, int digits);

    std::span<const uint8_t> bytes_;
    std::vector<std::string>* failures_;
};

} // namespace shard
