/*
 * Converts text between Windows-1252, UTF-8 and UTF-16, with UTF-16 as the middle form: the
 * conversions between Windows-1252 and UTF-8 are two steps through it. Bytes 0x80-0x9F go through
 * a table, and the other bytes equal their Unicode values. Bad input never stops a conversion; it
 * is replaced or dropped.
 */
#include "platform/codepage.h"

#include <array>

namespace plat {
namespace {

// 0x80-0x9F of Windows-1252; 0 marks the five bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The lead byte tells the length and each later byte carries six bits: U+20AC becomes E2 82 AC.
// Callers pass valid code points, as utf16ToUtf8 has already replaced lone surrogates.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one code point at text[i], advancing i; malformed input yields U+FFFD and skips one byte.
uint32_t decodeUtf8(std::string_view text, size_t& i) {
    const auto b0 = static_cast<uint8_t>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    uint32_t cp = 0, min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        // min is the smallest value that needs this length; the check at the end uses it to refuse
        // overlong forms.
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The sequence would run past the end of the text: with E2 82 alone, 0 + 2 >= 2. Only the lead
    // byte is skipped, so the rest is decoded afresh.
    if (i + static_cast<size_t>(extra) >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            // Moves past the lead byte only, so a valid character that follows a broken sequence
            // is not swallowed.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    // Refuses overlong forms, values past Unicode's end and encoded surrogates. The whole sequence
    // is already consumed here, so C0 80 yields one U+FFFD, not two.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

} // namespace

char16_t cp1252ToUtf16(uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        const char16_t u = kHigh[byte - 0x80];
        // An undefined byte maps to the control code of the same value, 0x81 to U+0081, which
        // utf16ToCp1252 turns back.
        return u ? u : static_cast<char16_t>(byte);
    }
    return static_cast<char16_t>(byte);
}

int utf16ToCp1252(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return unit;
    for (size_t i = 0; i < kHigh.size(); ++i) {
        // The table index gives the byte: U+20AC is entry 0, hence 0x80.
        if (kHigh[i] == unit && unit != 0) return static_cast<int>(0x80 + i);
    }
    // The five undefined bytes map to themselves, so a round trip keeps them.
    if (unit >= 0x80 && unit < 0xA0 && kHigh[unit - 0x80] == 0) return unit;
    return -1;
}

std::u16string cp1252ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text) out += cp1252ToUtf16(static_cast<uint8_t>(c));
    return out;
}

std::string utf16ToCp1252(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t u : text) {
        const int b = utf16ToCp1252(u);
        if (b >= 0) out += static_cast<char>(b);
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input, since no byte yields more than one unit: four bytes make at most a
    // surrogate pair.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = decodeUtf8(text, i);
        if (cp >= 0x10000) {
            // The 20 bits above 0x10000 are split in two halves: U+1F600 leaves 0xF600 and becomes
            // D83D DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        // A high surrogate counts only with a low one right after it; the pair is joined and the
        // low half skipped. Any other surrogate falls to the branch below.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        appendUtf8(out, cp);
    }
    return out;
}

std::string cp1252ToUtf8(std::string_view text) {
    return utf16ToUtf8(cp1252ToUtf16(text));
}

std::string utf8ToCp1252(std::string_view text) {
    // Malformed bytes vanish here: they become U+FFFD, which has no Windows-1252 byte.
    return utf16ToCp1252(utf8ToUtf16(text));
}

} // namespace plat
