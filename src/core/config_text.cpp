#include "core/config_text.h"

#include "platform/fs.h"

#include <climits>

namespace config_text {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// One "%d" field at pos: false when no digits follow the blanks and the sign.
bool readNumber(std::string_view text, size_t* pos, int32_t* out) {
    size_t i = *pos;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= text.size() || !isDigit(text[i])) return false;
    int64_t value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        if (value <= INT32_MAX) value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    *out = static_cast<int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
    *pos = i;
    return true;
}

} // namespace

int32_t leadingNumber(std::string_view text) {
    size_t pos = 0;
    int32_t value = 0;
    return readNumber(text, &pos, &value) ? value : 0;
}

size_t scanNumbers(std::string_view text, std::string_view separators, std::span<int32_t> fields) {
    size_t pos = 0;
    for (size_t n = 0; n < fields.size(); ++n) {
        if (n > 0) {
            if (n - 1 >= separators.size() || pos >= text.size() || text[pos] != separators[n - 1]) return n;
            ++pos;
        }
        if (!readNumber(text, &pos, &fields[n])) return n;
    }
    return fields.size();
}

bool wordIs(std::string_view value, std::string_view word) {
    return plat::equalsIgnoringCase(value, word);
}

} // namespace config_text
