// The message-length table: one row per id, framing both directions.
#pragma once

#include <array>
#include <cstdint>

// Ids 0x00-0xD4 have a row; higher ids cannot be framed.
constexpr uint32_t kLengthTableRows = 0xD5;
// Bit 15 marks an id that carries its own length word; the other bits are then zero.
constexpr uint16_t kVariableLength = 0x8000;

struct LengthRow {
    uint32_t id;
    uint16_t length;
};

extern const std::array<LengthRow, kLengthTableRows> g_messageLengths;

enum class LengthKind : uint8_t {
    Fixed,    // the row's length is the whole message, id included
    Variable, // a big-endian u16 at offset 1 holds the whole length
    Unknown,  // no row: the stream cannot be framed past this id
};

struct MessageLength {
    LengthKind kind;
    uint16_t length; // fixed length; 0 for variable and unknown ids
};

MessageLength LookupMessageLength(uint8_t id);

// 3 for a variable-length id, 1 otherwise.
inline uint32_t MessageHeaderSize(uint8_t id) {
    return LookupMessageLength(id).kind == LengthKind::Variable ? 3 : 1;
}
