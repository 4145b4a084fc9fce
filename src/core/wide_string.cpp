/*
 * Keeps a UTF-16 text in one StringBuffer and routes every change through it, so the other
 * assignments and appends end in the char16_t overloads. 8-bit text is widened on construction or
 * unit by unit during a comparison. A null data pointer is a legal state, which the readers test
 * for or replace with an empty text.
 */
#include "core/wide_string.h"

#include "core/unicode_str.h"

#include <cstring>

namespace {

// Null data reads as the empty text.
const char16_t* textOf(const char16_t* data) {
    return data ? data : u"";
}

bool sameChar(char16_t unit, char byte) {
    return unit == AsciiCharToUnicode(byte);
}

} // namespace

WideString::WideString() {
    buf_.allocate(0, kGrow);
}

WideString::WideString(const WideString& other) {
    buf_.assignText(other.c_str(), kGrow);
}

WideString::WideString(const char16_t* text) {
    buf_.assignText(text, kGrow);
}

WideString::WideString(const char* text) {
    if (!text) return;
    const size_t n = strlen(text);
    // The span covers n + 1 units, leaving room for the terminator after the n widened bytes.
    AsciiToUnicode(std::span(buf_.allocate(n, 1), n + 1), text);
}

WideString& WideString::operator=(const char16_t* text) {
    buf_.assignText(text, kGrow);
    return *this;
}

WideString& WideString::operator=(const WideString& other) {
    return *this = other.c_str();
}

WideString& WideString::operator=(const char* text) {
    return *this = WideString(text);
}

const char16_t* WideString::operator+=(const char16_t* text) {
    buf_.appendText(text, kGrow);
    return c_str();
}

const char16_t* WideString::operator+=(const WideString& other) {
    return *this += other.c_str();
}

const char16_t* WideString::operator+=(int value) {
    // Twelve units hold the longest decimal int: "-2147483648" is 11 characters plus the
    // terminator.
    char16_t digits[12];
    UnicodeItoa(value, digits, 10);
    return *this += digits;
}

const char16_t* WideString::operator+=(char16_t unit) {
    if (unit) buf_.append(&unit, 1, kGrow);
    return c_str();
}

bool WideString::operator==(const WideString& other) const {
    // Because of textOf, a string with null data equals an empty one.
    return UnicodeStrICmp(textOf(c_str()), textOf(other.c_str())) == 0;
}

bool WideString::operator!=(const WideString& other) const {
    return !(*this == other);
}

bool WideString::matchesStartOf(const char* text) const {
    if (!c_str()) return false;
    const char* bytes = text ? text : "";
    for (int32_t i = 0; i < len(); ++i) {
        // The test for the end of bytes comes first, so a longer string stops at the terminator
        // and never reads past it.
        if (!bytes[i] || !sameChar(c_str()[i], bytes[i])) return false;
    }
    return true;
}

bool WideString::startsWith(const char* text) const {
    if (!c_str()) return false;
    if (!text) return true;
    for (int32_t i = 0; text[i]; ++i) {
        if (i >= len() || !sameChar(c_str()[i], text[i])) return false;
    }
    return true;
}

const char16_t* WideString::at(int32_t index) const {
    static const char16_t kZero = 0;
    // The unsigned cast folds both bounds into one comparison: -1 becomes 4294967295 and fails
    // like an index past the end.
    return static_cast<uint32_t>(index) < static_cast<uint32_t>(len()) ? c_str() + index : &kZero;
}

void WideString::prepend(const WideString& other) {
    if (other.c_str()) buf_.prepend(other.c_str(), static_cast<size_t>(other.len()), kGrow);
}

void WideString::substrAfter(WideString& out, char16_t unit) const {
    const char16_t* text = textOf(c_str());
    for (int32_t i = 0; i < len(); ++i) {
        if (text[i] == unit) {
            out = text + i + 1;
            return;
        }
    }
    out = u"";
}

// "[3-12]" gives 3 and 12. Without a '[' both stay 0; "[5]" has no '-', so ']' counts as digit 45
// and lo becomes 5 * 10 + 45 = 95, with hi 0.
void WideString::parseRange(int32_t& lo, int32_t& hi) const {
    lo = hi = 0;
    if (!c_str()) return;
    const char16_t* p = c_str();
    while (*p && *p != u'[') ++p;
    if (*p) ++p;
    // Unchecked units would overflow a signed sum; the wrap of 32-bit arithmetic is kept instead.
    const auto readUntil = [&p](char16_t end) {
        uint32_t value = 0;
        for (; *p && *p != end; ++p) value = value * 10 + (static_cast<uint32_t>(*p) - u'0');
        if (*p) ++p;
        return static_cast<int32_t>(value);
    };
    lo = readUntil(u'-');
    hi = readUntil(u']');
}

bool WideString::removeTrailing(char16_t unit) {
    if (len() == 0 || c_str()[len() - 1] != unit) return false;
    buf_.truncate(static_cast<size_t>(len() - 1));
    return true;
}
