// A growable UTF-16 text held by value. c_str() is null for a string made from a null text.
#pragma once

#include "core/string_buffer.h"

#include <cstddef>
#include <cstdint>

class WideString {
public:
    WideString();
    WideString(const WideString& other);
    WideString(const char16_t* text);
    // Bytes widen zero-extended, as every assignment of 8-bit text does.
    WideString(const char* text);

    // A null text clears the string and keeps its buffer.
    WideString& operator=(const char16_t* text);
    WideString& operator=(const WideString& other);
    WideString& operator=(const char* text);

    // Each returns the data pointer.
    const char16_t* operator+=(const char16_t* text);
    const char16_t* operator+=(const WideString& other);
    const char16_t* operator+=(int value);
    // The zero unit is not appended: it would end the text before len.
    const char16_t* operator+=(char16_t unit);

    // Ignores the case of "A" to "Z" only.
    bool operator==(const WideString& other) const;
    bool operator!=(const WideString& other) const;

    // This text equals the 8-bit text or a leading part of it (an empty text matches any).
    bool matchesStartOf(const char* text) const;
    // The 8-bit text equals the first units of this one (an empty 8-bit text always does).
    bool startsWith(const char* text) const;

    // Outside the text, a pointer to a shared zero unit.
    const char16_t* at(int32_t index) const;
    void prepend(const WideString& other);
    const char16_t* c_str() const { return buf_.data(); }
    int32_t len() const { return buf_.len(); }
    int32_t cap() const { return buf_.cap(); }

    // out becomes the text after the first unit; empty when there is none.
    void substrAfter(WideString& out, char16_t unit) const;
    // Reads "[lo-hi]"; units between the marks count as digits whatever they are.
    void parseRange(int32_t& lo, int32_t& hi) const;
    bool removeTrailing(char16_t unit);

private:
    static constexpr size_t kGrow = 1;

    StringBuffer<char16_t> buf_;
};
