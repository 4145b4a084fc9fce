/*
 * Runs related string functions through shared workers: copies and appends through appendWidened,
 * comparisons through compareUnits, number reading through parseNumber. A small function passed in
 * maps the units, so one loop serves 8-bit and UTF-16 sources, with or without case folding. Copy
 * and append functions that get a bare pointer and a count build a span from them, so the real
 * size of dst rests on the caller's word. UTF-8 is converted whole by the platform layer and cut
 * to fit here. The code keeps no state between calls.
 */
#include "core/unicode_str.h"

#include "platform/codepage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// A negative count becomes 0 instead of wrapping to a huge size_t, so callers that add 1 still get
// a span with room for the terminator.
size_t roomOf(int32_t units) {
    return units > 0 ? static_cast<size_t>(units) : 0;
}

// Writes src, widened, from dst[pos] while fewer than limit units are in dst, then a terminator.
template <class Unit, class Widen>
void appendWidened(char16_t* dst, size_t pos, size_t limit, const Unit* src, Widen widen) {
    // limit must leave one unit free for the terminator. With "ab" in a 4-unit buffer, limit is 3:
    // appending "cd" stores "c" at index 2 and the zero at index 3.
    for (; pos < limit && *src; ++pos, ++src) dst[pos] = widen(*src);
    dst[pos] = 0;
}

char16_t same(char16_t u) {
    return u;
}
// Going through uint8_t keeps a signed char from sign-extending: byte 0xE9 becomes 0x00E9, not
// 0xFFE9.
char16_t zeroExtend(char c) {
    return static_cast<char16_t>(static_cast<uint8_t>(c));
}
char16_t fromCp1252(char c) {
    return plat::cp1252ToUtf16(static_cast<uint8_t>(c));
}

// The length of dst's text, counting no further than limit.
size_t boundedLen(const char16_t* dst, size_t limit) {
    size_t n = 0;
    while (n < limit && dst[n]) ++n;
    return n;
}

// Copies src, widened, into dst, cut to fit and always terminated.
template <class Unit, class Widen> void copyInto(std::span<char16_t> dst, const Unit* src, Widen widen) {
    if (!dst.empty() && src) appendWidened(dst.data(), 0, dst.size() - 1, src, widen);
}

// Appends to the text in dst, keeping it and its terminator within dst.
template <class Unit, class Widen> void catInto(std::span<char16_t> dst, const Unit* src, Widen widen) {
    if (dst.empty() || !src) return;
    const size_t limit = dst.size() - 1;
    // A dst without a terminator counts as full: boundedLen returns limit, nothing is appended and
    // the last unit becomes zero.
    appendWidened(dst.data(), boundedLen(dst.data(), limit), limit, src, widen);
}

template <class Keep> void narrow(std::span<char> dst8, const char16_t* src, Keep keep) {
    if (dst8.empty() || !src) return;
    size_t pos = 0;
    for (; *src && pos + 1 < dst8.size(); ++src) {
        // keep judges the whole 16-bit unit before it is cut to a byte: 0x0141 would pass a test
        // on its low byte, 0x41. A dropped unit takes no room in dst8.
        if (keep(*src)) dst8[pos++] = static_cast<char>(*src & 0xFF);
    }
    dst8[pos] = 0;
}

char16_t foldLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
}

// Orders by the numeric value of the mapped units, not by any language's rules, and returns -1, 0
// or 1. A shorter text sorts before a longer one that starts with it, because its zero is the
// lower unit. Neither pointer may be null unless n is 0; with n at SIZE_MAX the terminators are
// what ends the loop.
int compareUnits(const char16_t* a, const char16_t* b, size_t n, char16_t (*map)(char16_t)) {
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = map(a[i]);
        const char16_t y = map(b[i]);
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
    return 0;
}

int digitValue(char16_t c, uint32_t base) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (base == 16 && c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (base == 16 && c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// Overflow wraps as 32-bit arithmetic does; the text comes from markup and must not be undefined behaviour.
int32_t parseNumber(const char16_t* s, uint32_t base) {
    if (!s) return 0;
    uint32_t value = 0;
    bool negative = false;
    for (; *s; ++s) {
        // Signs do not interrupt the digits: "1-2" gives -12, and "1-2-" gives 12.
        if (*s == u'-') {
            negative = !negative;
        } else if (*s != u'+') {
            const int d = digitValue(*s, base);
            // Leading spaces are not skipped, so " 5" gives 0, as does "0x1F" in base 16, where
            // the "x" ends the number.
            if (d < 0) break;
            value = value * base + static_cast<uint32_t>(d);
        }
    }
    return static_cast<int32_t>(negative ? 0u - value : value);
}

struct Fold {
    char16_t unit, replacement;
};
constexpr std::array<Fold, 20> kFold = {
    {{0x80, 0xC7}, {0x81, 0xFC}, {0x82, 0xE9}, {0x83, 0xE3}, {0x84, 0xE4}, {0x85, 0xE0}, {0x87, 0xE7},
     {0x88, 0xEA}, {0x89, 0xEB}, {0x8A, 0xE8}, {0x8B, 0xEF}, {0x8C, 0xEE}, {0x8E, 0xC4}, {0x90, 0xEB},
     {0x93, 0xF4}, {0x94, 0xF6}, {0x96, 0xFB}, {0x97, 0xF9}, {0x99, 0xD6}, {0x9A, 0xDC}}};

// Both lists sorted for binary search.
constexpr char16_t kNoLineEnd[] = {0x22,   0x24,   0x27,   0x28,   0x5B,   0x5C,   0x7B,   0xA3,
                                   0xA5,   0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0xFF04,
                                   0xFF08, 0xFF3B, 0xFF5B, 0xFF62, 0xFFE1, 0xFFE5};
constexpr char16_t kNoLineStart[] = {
    0x21,   0x22,   0x25,   0x27,   0x29,   0x2C,   0x2E,   0x3A,   0x3B,   0x3F,   0x5D,   0x7D,   0xA2,
    0xB0,   0x2030, 0x2032, 0x2033, 0x2103, 0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011,
    0x3015, 0x309B, 0x309C, 0x309D, 0x309E, 0x30FB, 0x30FD, 0x30FE, 0xFF01, 0xFF05, 0xFF09, 0xFF0C, 0xFF0E,
    0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF61, 0xFF63, 0xFF64, 0xFF65, 0xFF9E, 0xFF9F, 0xFFE0};
// An entry added out of order stops the build here; binary_search would otherwise miss entries
// without a sign.
static_assert(std::ranges::is_sorted(kNoLineEnd) && std::ranges::is_sorted(kNoLineStart));

bool isCjk(char16_t c) {
    return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF);
}

} // namespace

int32_t UnicodeStrLen(const char16_t* s) {
    int32_t n = 0;
    while (s[n]) ++n;
    return n;
}

int UnicodeStrCmp(const char16_t* a, const char16_t* b) {
    return compareUnits(a, b, SIZE_MAX, same);
}

int UnicodeStrICmp(const char16_t* a, const char16_t* b) {
    return compareUnits(a, b, SIZE_MAX, foldLower);
}

int UnicodeStrNICmp(const char16_t* a, const char16_t* b, int32_t n) {
    return compareUnits(a, b, roomOf(n), foldLower);
}

void UnicodeStrCpy(std::span<char16_t> dst, const char16_t* src) {
    copyInto(dst, src, same);
}

// n counts text units without the terminator, whereas UnicodeStrNCat takes the whole buffer size.
// Even an n of zero or less writes a terminator, provided src is not null.
void UnicodeStrNCpy(char16_t* dst, const char16_t* src, int32_t n) {
    if (dst) copyInto({dst, roomOf(n) + 1}, src, same);
}

std::unique_ptr<char16_t[]> UnicodeStrDup(const char16_t* s) {
    if (!s) return nullptr;
    const size_t n = static_cast<size_t>(UnicodeStrLen(s)) + 1;
    auto copy = std::make_unique_for_overwrite<char16_t[]>(n);
    std::copy_n(s, n, copy.get());
    return copy;
}

void UnicodeStrCat(std::span<char16_t> dst, const char16_t* src) {
    catInto(dst, src, same);
}

void UnicodeStrNCat(char16_t* dst, const char16_t* src, int32_t size) {
    if (dst) catInto({dst, roomOf(size)}, src, same);
}

void UnicodeStrCatAscii(std::span<char16_t> dst, const char* src8) {
    catInto(dst, src8, zeroExtend);
}

void AsciiToUnicode(std::span<char16_t> dst, const char* src8) {
    copyInto(dst, src8, zeroExtend);
}

void AsciiToUnicodeN(char16_t* dst, const char* src8, int32_t n) {
    if (dst) copyInto({dst, roomOf(n) + 1}, src8, zeroExtend);
}

void AnsiToUnicode(std::span<char16_t> dst, const char* src8) {
    copyInto(dst, src8, fromCp1252);
}

char16_t AsciiCharToUnicode(char c) {
    return zeroExtend(c);
}

void UnicodeToAscii(std::span<char> dst8, const char16_t* src) {
    narrow(dst8, src, [](char16_t) { return true; });
}

void UnicodeToAscii7(std::span<char> dst8, const char16_t* src) {
    narrow(dst8, src, [](char16_t u) { return u < 0x80; });
}

void Utf8ToUnicode(char16_t* dst, const char* src8, int32_t n) {
    if (!dst || !src8 || n <= 0) return;
    const size_t field = roomOf(n);
    // Decoding stops at the field's own zero byte, so a lead byte cannot swallow it.
    const auto text = plat::utf8ToUtf16(std::string_view(src8, strnlen(src8, field)));
    // Every unit comes from at least one byte, so only a field without a zero byte is cut here.
    const size_t units = std::min(text.size(), field - 1);
    std::copy_n(text.data(), units, dst);
    dst[units] = 0;
}

void UnicodeToUtf8(char* dst8, const char16_t* src, int32_t size) {
    if (!dst8 || !src || size <= 0) return;
    const std::string bytes =
        plat::utf16ToUtf8(std::u16string_view(src, static_cast<size_t>(UnicodeStrLen(src))));
    // size is positive here, so the subtraction cannot wrap. Example: 0x61 0xC3 0xA9 with size 3
    // gives fit 2; the first byte left out, 0xA9, continues a sequence, so fit drops to 1 and only
    // 0x61 is stored.
    size_t fit = std::min(bytes.size(), roomOf(size) - 1);
    // Back off to the lead byte of a sequence the cut would split.
    if (fit < bytes.size()) {
        while (fit > 0 && (static_cast<uint8_t>(bytes[fit]) & 0xC0) == 0x80) --fit;
    }
    std::copy_n(bytes.data(), fit, dst8);
    dst8[fit] = 0;
}

bool UnicodeIsSpace(char16_t c) {
    return c == 0x20;
}

bool UnicodeIsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

int32_t UnicodeAtoi(const char16_t* s) {
    return parseNumber(s, 10);
}

int32_t UnicodeHexAtoi(const char16_t* s) {
    return parseNumber(s, 16);
}

void UnicodeItoa(int32_t value, std::span<char16_t> dst, int base) {
    if (dst.empty()) return;
    const uint32_t radix = base >= 2 && base <= 10 ? static_cast<uint32_t>(base) : 10;
    // Negating as unsigned lets INT32_MIN become 2147483648 without signed overflow.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    std::array<char16_t, 33> digits;
    size_t count = 0;
    do {
        // Digits come out lowest first and are reversed when copied to dst. The loop runs at least
        // once, so 0 still yields "0".
        digits[count++] = static_cast<char16_t>(u'0' + magnitude % radix);
        magnitude /= radix;
    } while (magnitude);
    const size_t sign = value < 0 ? 1 : 0;
    // A number cut short would be a different number: leave the text empty instead.
    if (sign + count + 1 > dst.size()) {
        dst[0] = 0;
        return;
    }
    size_t pos = 0;
    if (sign) dst[pos++] = u'-';
    while (count) dst[pos++] = digits[--count];
    dst[pos] = 0;
}

char16_t UnicodeFoldChar(char16_t c) {
    for (const Fold& f : kFold) {
        if (f.unit == c) {
            c = f.replacement;
            break;
        }
    }
    // Runs after the table because some replacements are capitals: 0x80 becomes 0xC7 and then
    // 0xE7, the same result as for 0x87.
    if ((c >= 0x41 && c <= 0x5A) || (c >= 0xC0 && c <= 0xDD)) return static_cast<char16_t>(c + 0x20);
    if (c >= 0x100 && c <= 0x176) return static_cast<char16_t>(c | 1);
    // Pairs start on an odd unit here, unlike in the range above: 0x179 and 0x17A both give 0x17A,
    // while 0x100 and 0x101 give 0x101.
    if (c >= 0x179 && c <= 0x17D) return static_cast<char16_t>((c + 1) & ~1);
    return c;
}

bool UnicodeCanBreakBetween(char16_t a, char16_t b) {
    if (!isCjk(a) && !isCjk(b)) return false;
    // The other side is CJK here. The lists are not consulted, so even an opening bracket such as
    // 0x300C before a zero gives true.
    if (a == 0 || b == 0) return true;
    // a would end the line and b would start the next: 0x300C before 0x3042 gives false, and so
    // does 0x3042 before 0x3002.
    if (std::ranges::binary_search(kNoLineEnd, a)) return false;
    if (std::ranges::binary_search(kNoLineStart, b)) return false;
    return true;
}
