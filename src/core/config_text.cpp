/*
 * Reads decimal numbers, compares words and cuts text into lines for the configuration code. Both
 * number functions go through readNumber, and both line readers go through the readLine template,
 * one feeding it from a view and the other from a FILE. The two sources therefore end and shorten
 * lines by the same rules.
 */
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
        // Once value passes INT32_MAX further digits are skipped without being added, so the
        // 64-bit sum cannot overflow however long the number is. 99999999999 stops growing at
        // 9999999999 and is then clamped to 2147483647.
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
            // A separator must directly follow the digits, while blanks may stand before the next
            // number. "1,2;3" read with separators ",," gives 2, as the semicolon does not match.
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

namespace {

bool isLineEnd(int c) {
    return c == '\n' || c == '\r';
}

// Stores up to kMaxTextLine bytes of the line in out; get gives a byte or EOF, unget puts one back.
template <class Get, class Unget> size_t readLine(Get get, Unget unget, char* out, bool* cut) {
    size_t kept = 0;
    bool dropped = false;
    int c = get();
    while (c != EOF && !isLineEnd(c)) {
        if (kept < kMaxTextLine)
            out[kept++] = static_cast<char>(c);
        else
            dropped = true;
        c = get();
    }
    if (c != EOF) {
        const int after = get();
        // A different line-end byte after the first belongs to the same line end and is swallowed;
        // the same byte again ends a line of its own and goes back.
        if (after != EOF && (!isLineEnd(after) || after == c)) unget(after);
    }
    if (cut != nullptr) *cut = dropped;
    return kept;
}

} // namespace

std::string_view NextTextLine(std::string_view bytes, size_t* cursor, bool* cut) {
    size_t pos = *cursor;
    const size_t start = pos;
    size_t kept = 0;
    // The kept bytes are the line's first ones, so the view can stand on the input itself.
    char scratch[kMaxTextLine];
    kept = readLine([&] { return pos < bytes.size() ? static_cast<unsigned char>(bytes[pos++]) : EOF; },
                    [&](int) { --pos; }, scratch, cut);
    *cursor = pos;
    // For a line of 300 bytes the view has 255, but the cursor has already passed all 300 and the
    // line end.
    return bytes.substr(start, kept);
}

} // namespace config_text

const char* ReadTextLine(std::FILE* file) {
    static char line[config_text::kMaxTextLine + 1];
    const size_t kept = config_text::readLine([&] { return std::fgetc(file); },
                                              [&](int c) { std::ungetc(c, file); }, line, nullptr);
    line[kept] = '\0';
    return line;
}
