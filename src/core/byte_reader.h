// The one way untrusted bytes are read: a span with a cursor. A read past the end fails, yields zero
// or an empty span, and leaves the reader failed for good, so a parser can read a whole record and
// check once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint8_t ReadU8();
    uint16_t ReadU16BE();
    uint32_t ReadU32BE();
    uint16_t ReadU16LE();
    uint32_t ReadU32LE();
    // A view of the next n bytes, no copy.
    std::span<const uint8_t> ReadBytes(size_t n);
    void Skip(size_t n);
    // Moves the cursor to an absolute offset; past the end fails.
    void Seek(size_t offset);

    bool Ok() const { return !failed_; }
    bool Failed() const { return failed_; }
    size_t Position() const { return pos_; }
    size_t Remaining() const { return failed_ ? 0 : bytes_.size() - pos_; }
    std::span<const uint8_t> Bytes() const { return bytes_; }

private:
    // The n bytes at the cursor, advancing it; null once failed or when fewer than n remain.
    const uint8_t* Take(size_t n);

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    bool failed_ = false;
};

// The writing side of a little-endian u16 field, for the files the program saves and reads back.
void AppendU16LE(std::vector<uint8_t>& out, uint16_t value);
