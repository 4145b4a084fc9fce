/*
 * Builds outgoing messages and reads incoming ones, noting errors instead of throwing them.
 * Message appends its fields through Bytes, which grows the buffer and keeps the length word
 * current; Problem is to be asked once the message is complete. ClientMessage reads by offset
 * through Field, which checks the bounds, and its Expect methods add to a failure list and let the
 * caller go on.
 */
#include "shard/messages.h"

#include "shard/lengths.h"

#include <algorithm>
#include <cstdio>

namespace shard {
namespace {

// The largest value a 16-bit length word can hold; fixed-length messages are held to it too.
constexpr size_t kMaxLength = 0xFFFF;

std::string HexId(uint8_t id) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", id);
    return text;
}

// Empty for an id without a name here; Describe then gives the number alone.
std::string_view NameOf(uint8_t id) {
    switch (id) {
    case 0x00:
        return "create character";
    case 0x01:
        return "log out";
    case 0x02:
        return "walk request";
    case 0x1A:
        return "world item";
    case 0x1B:
        return "log-in confirmation";
    case 0x1C:
        return "ASCII speech";
    case 0x21:
        return "move reject";
    case 0x22:
        return "move acknowledge";
    case 0x34:
        return "mobile query";
    case 0x55:
        return "log-in complete";
    case 0x5D:
        return "play character";
    case 0x73:
        return "keep-alive";
    case 0x77:
        return "mobile moving";
    case 0x78:
        return "mobile incoming";
    case 0x80:
        return "account log-in";
    case 0x82:
        return "log-in denied";
    case 0x8C:
        return "relay";
    case 0x91:
        return "game server log-in";
    case 0xA0:
        return "select server";
    case 0xA4:
        return "system information";
    case 0xA8:
        return "server list";
    case 0xA9:
        return "character list";
    case 0xAD:
        return "speech request";
    case 0xAE:
        return "unicode speech";
    case 0xBD:
        return "client version";
    case 0xBF:
        return "extended message";
    case 0xC8:
        return "update range";
    default:
        return {};
    }
}

} // namespace

// Five bytes with a limit of 3 give "01 02 03 ... (2 more)".
std::string Hex(std::span<const uint8_t> bytes, size_t limit) {
    std::string text;
    const size_t shown = bytes.size() < limit ? bytes.size() : limit;
    for (size_t i = 0; i < shown; ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, i ? " %02X" : "%02X", bytes[i]);
        text += byte;
    }
    if (shown < bytes.size()) text += " ... (" + std::to_string(bytes.size() - shown) + " more)";
    return text;
}

std::string Describe(uint8_t id) {
    const std::string_view name = NameOf(id);
    return name.empty() ? HexId(id) : HexId(id) + " " + std::string(name);
}

Message::Message(uint8_t id) {
    bytes_.push_back(id);
    // The length word counts itself and the id, so it starts at 3 and is right even if nothing is
    // appended.
    if (LengthOf(id).framing == Framing::Variable) {
        bytes_.push_back(0);
        bytes_.push_back(3);
    }
}

Message& Message::Bytes(std::span<const uint8_t> bytes) {
    // The buffer never exceeds kMaxLength, so the subtraction cannot wrap. Once overflow_ is set,
    // later appends do nothing, so a short field cannot slip in behind a refused one.
    if (overflow_ || bytes.size() > kMaxLength - bytes_.size()) {
        overflow_ = true;
        return *this;
    }
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    if (LengthOf(Id()).framing == Framing::Variable) {
        // Rewritten after every append, high byte first: 300 bytes give 01 2C.
        bytes_[1] = static_cast<uint8_t>(bytes_.size() >> 8);
        bytes_[2] = static_cast<uint8_t>(bytes_.size());
    }
    return *this;
}

Message& Message::U8(uint8_t value) {
    const uint8_t b[1] = {value};
    return Bytes(b);
}

Message& Message::U16(uint16_t value) {
    const uint8_t b[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return Bytes(b);
}

Message& Message::U32(uint32_t value) {
    const uint8_t b[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                          static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return Bytes(b);
}

Message& Message::Text(std::string_view text, size_t width) {
    // "Heal" with width 6 becomes four letters and two zeros; text of width or more is cut there
    // and gets no closing zero.
    const std::string_view kept = text.substr(0, width);
    Bytes(std::span(reinterpret_cast<const uint8_t*>(kept.data()), kept.size()));
    return Zeros(width - kept.size());
}

Message& Message::Zeros(size_t count) {
    // Tested before the vector is made, so a huge count allocates nothing.
    if (count > kMaxLength) {
        overflow_ = true;
        return *this;
    }
    const std::vector<uint8_t> zeros(count, 0);
    return Bytes(zeros);
}

std::string Message::Problem() const {
    const Length length = LengthOf(Id());
    if (length.framing == Framing::None) return Describe(Id()) + " has no length";
    // Reported ahead of the size check, because the buffer lacks the refused bytes and its size
    // would mislead. An empty result means no problem was found.
    if (overflow_) return Describe(Id()) + " is longer than a length word can hold";
    if (length.framing == Framing::Fixed && bytes_.size() != length.bytes) {
        return Describe(Id()) + " built with " + std::to_string(bytes_.size()) + " bytes, its length is " +
               std::to_string(length.bytes);
    }
    return {};
}

std::span<const uint8_t> ClientMessage::Field(size_t offset, size_t width) {
    // The offset is tested first so that the subtraction in the second test cannot wrap.
    if (offset > bytes_.size() || width > bytes_.size() - offset) {
        Fail("has no field of " + std::to_string(width) + " bytes at " + std::to_string(offset));
        return {};
    }
    return bytes_.subspan(offset, width);
}

uint32_t ClientMessage::Number(size_t offset, size_t width) {
    uint32_t value = 0;
    // Big-endian: 01 2C gives 1 * 256 + 44 = 300. Out of range, Field returns an empty span, so
    // the result is 0 with the failure already recorded.
    for (const uint8_t byte : Field(offset, width)) value = value << 8 | byte;
    return value;
}

uint8_t ClientMessage::U8(size_t offset) {
    return static_cast<uint8_t>(Number(offset, 1));
}
uint16_t ClientMessage::U16(size_t offset) {
    return static_cast<uint16_t>(Number(offset, 2));
}
uint32_t ClientMessage::U32(size_t offset) {
    return Number(offset, 4);
}

std::string ClientMessage::Text(size_t offset, size_t width) {
    const std::span<const uint8_t> field = Field(offset, width);
    std::string text;
    for (const uint8_t byte : field) {
        if (byte == 0) break;
        text += static_cast<char>(byte);
    }
    return text;
}

void ClientMessage::Mismatch(size_t offset, uint32_t got, uint32_t expected, int digits) {
    char text[96];
    std::snprintf(text, sizeof text, "at %zu: 0x%0*X, expected 0x%0*X", offset, digits, got, digits,
                  expected);
    Fail(text);
}

void ClientMessage::ExpectU8(size_t offset, uint8_t expected) {
    // Field has already recorded a missing field; returning here avoids a second report and a
    // comparison with a meaningless 0.
    if (Field(offset, 1).empty()) return;
    const uint8_t got = U8(offset);
    if (got != expected) Mismatch(offset, got, expected, 2);
}

void ClientMessage::ExpectU16(size_t offset, uint16_t expected) {
    if (Field(offset, 2).empty()) return;
    const uint16_t got = U16(offset);
    if (got != expected) Mismatch(offset, got, expected, 4);
}

void ClientMessage::ExpectU32(size_t offset, uint32_t expected) {
    if (Field(offset, 4).empty()) return;
    const uint32_t got = U32(offset);
    if (got != expected) Mismatch(offset, got, expected, 8);
}

void ClientMessage::ExpectText(size_t offset, size_t width, std::string_view expected) {
    const std::span<const uint8_t> field = Field(offset, width);
    if (field.empty()) return;
    // The whole width is compared, so leftovers behind the closing zero are a mismatch; expected
    // text beyond width is ignored.
    std::vector<uint8_t> wanted(width, 0);
    for (size_t i = 0; i < expected.size() && i < width; ++i) wanted[i] = static_cast<uint8_t>(expected[i]);
    if (!std::equal(field.begin(), field.end(), wanted.begin())) {
        // Text stops at the first zero, so the hex bytes are what shows anything stray behind it.
        Fail("at " + std::to_string(offset) + ": text \"" + Text(offset, width) + "\" (" + Hex(field) +
             "), expected \"" + std::string(expected) + "\" padded with zeros to " + std::to_string(width));
    }
}

void ClientMessage::ExpectZeros(size_t offset, size_t count) {
    const std::span<const uint8_t> field = Field(offset, count);
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != 0) {
            // One report, at the exact offset of the first byte that is not zero.
            Mismatch(offset + i, field[i], 0, 2);
            return;
        }
    }
}

void ClientMessage::Fail(std::string_view what) {
    // Only records the failure, so one message can yield several.
    failures_->push_back(Describe(Id()) + " " + std::string(what) + "; the message: " + Hex(bytes_));
}

} // namespace shard
