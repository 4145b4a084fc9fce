/*
 * Every read, and Skip, goes through Take, which either returns a pointer to n bytes and advances
 * the cursor, or sets failed_ and returns null for the callers to turn into zero or an empty span.
 */
#include "core/byte_reader.h"

const uint8_t* ByteReader::Take(size_t n) {
    // pos_ never exceeds the size, so this subtraction cannot wrap, while pos_ + n could for a
    // huge n. With 10 bytes and pos_ at 8, Take(3) finds 3 > 2 and fails without moving.
    if (failed_ || n > bytes_.size() - pos_) {
        failed_ = true;
        return nullptr;
    }
    const uint8_t* p = bytes_.data() + pos_;
    pos_ += n;
    return p;
}

uint8_t ByteReader::ReadU8() {
    const uint8_t* p = Take(1);
    return p ? p[0] : 0;
}

uint16_t ByteReader::ReadU16BE() {
    const uint8_t* p = Take(2);
    return p ? static_cast<uint16_t>(p[0] << 8 | p[1]) : 0;
}

uint32_t ByteReader::ReadU32BE() {
    const uint8_t* p = Take(4);
    // Widened first, as a byte of 0x80 or more shifted by 24 would not fit an int.
    return p ? static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                   static_cast<uint32_t>(p[2]) << 8 | p[3]
             : 0;
}

uint16_t ByteReader::ReadU16LE() {
    const uint8_t* p = Take(2);
    return p ? static_cast<uint16_t>(p[1] << 8 | p[0]) : 0;
}

uint32_t ByteReader::ReadU32LE() {
    const uint8_t* p = Take(4);
    return p ? static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 |
                   static_cast<uint32_t>(p[1]) << 8 | p[0]
             : 0;
}

std::span<const uint8_t> ByteReader::ReadBytes(size_t n) {
    const uint8_t* p = Take(n);
    return p ? std::span<const uint8_t>(p, n) : std::span<const uint8_t>();
}

void ByteReader::Skip(size_t n) {
    Take(n);
}

void ByteReader::Seek(size_t offset) {
    if (failed_ || offset > bytes_.size()) {
        failed_ = true;
        return;
    }
    pos_ = offset;
}

void AppendU16LE(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
