/*
 * Assigning and appending both go through one StringBuffer, growing by kGrow; numbers become text
 * first.
 */
#include "core/ascii_string.h"

#include <charconv>

AsciiString::AsciiString(const char* text) {
    buf_.assignText(text, kGrow);
}

AsciiString& AsciiString::operator=(const char* text) {
    buf_.assignText(text, kGrow);
    return *this;
}

const char* AsciiString::Append(const char* text) {
    buf_.appendText(text, kGrow);
    return c_str();
}

const char* AsciiString::AppendNumber(int value) {
    // Room for the eleven characters of -2147483648 and the terminator, which to_chars leaves out.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits - 1, value).ptr;
    *end = 0;
    return Append(digits);
}
