// A growable 8-bit text. A default or null-built string has no buffer and c_str() is null.
#pragma once

#include "core/string_buffer.h"

#include <cstddef>
#include <cstdint>

class AsciiString {
public:
    AsciiString() = default;
    AsciiString(const char* text);
    // The buffer has one owner; moving leaves the source without one.
    AsciiString(const AsciiString&) = delete;
    AsciiString& operator=(const AsciiString&) = delete;
    AsciiString(AsciiString&&) noexcept = default;
    AsciiString& operator=(AsciiString&&) noexcept = default;

    // A null text clears the string and keeps its buffer.
    AsciiString& operator=(const char* text);
    // Returns the data pointer.
    const char* Append(const char* text);
    const char* operator+=(const char* text) { return Append(text); }
    const char* AppendNumber(int value);

    const char* c_str() const { return buf_.data(); }
    int32_t len() const { return buf_.len(); }
    int32_t cap() const { return buf_.cap(); }

private:
    // Includes the terminator.
    static constexpr size_t kGrow = 64;

    StringBuffer<char> buf_;
};
