/*
 * Pins down helpers for zero-terminated char16_t strings: conversion from and to UTF-8 and 8-bit
 * text, copying, comparing, numbers, folding and line breaks. Most tests are tables of rows run in
 * one loop, with a trace or a streamed value naming the row that failed. The tests share no state,
 * so rows and tests can be added or moved freely.
 */
#include "core/unicode_str.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

constexpr char16_t kUnset = u'#';

// The text of dst up to its terminator; fails when no terminator lies within the buffer.
std::u16string terminated(const std::vector<char16_t>& dst) {
    for (size_t i = 0; i < dst.size(); ++i) {
        if (dst[i] == 0) return std::u16string(dst.data(), i);
    }
    ADD_FAILURE() << "no terminator";
    return {};
}

// The lengths are given by hand because the literals contain zero bytes, and because "abcd" with 4
// must not bring along the literal's own terminator. A bad byte becomes U+FFFD and decoding goes
// on after it.
TEST(UnicodeUtf8, DecodesWithinTheField) {
    struct Row {
        std::string field; // exactly the bytes the decoder may read
        std::u16string expected;
    } rows[] = {
        {std::string("abc\0", 4), u"abc"},
        {std::string("\xC3\xA9\0", 3), u"\u00E9"},
        {std::string("\xE3\x81\x82\0", 4), u"\u3042"},
        {std::string("\xF0\x9F\x98\x80\0", 5), u"\U0001F600"},
        {std::string("ab\0cd", 5), u"ab"},                     // the zero byte ends it
        {std::string("a\xC3\0zz", 5), u"a\uFFFD"},             // a lead byte does not swallow the zero
        {std::string("\xE3\x81\0", 3), u"\uFFFD\uFFFD"},       // truncated before the zero: one per byte
        {std::string("\xC3(\0", 3), u"\uFFFD("},               // continuation checked
        {std::string("\x80x\0", 3), u"\uFFFDx"},               // lone continuation
        {std::string("\xE0\x80\x80\0", 4), u"\uFFFD"},         // overlong
        {std::string("abcd", 4), u"abc"},                      // no zero byte: cut to stay terminated
        {std::string("a\xE3\x81", 3), u"a\uFFFD"},             // truncated at the very end of the field
        {std::string("\xC3\xA9\xC3\xA9", 4), u"\u00E9\u00E9"}, // no zero byte, room to terminate
        {std::string("x", 1), u""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.field));
        const auto n = static_cast<int32_t>(r.field.size());
        // Heap copies of exactly the field and the destination let the sanitizer see any stray access.
        std::vector<char> src(r.field.begin(), r.field.end());
        // One unit per byte is enough room, since no UTF-8 sequence yields more units than it has
        // bytes. The terminator must fit too, so four letters without a zero byte lose the last
        // one.
        std::vector<char16_t> dst(r.field.size(), kUnset);
        Utf8ToUnicode(dst.data(), src.data(), n);
        EXPECT_EQ(terminated(dst), r.expected);
    }
}

// The size counts bytes, terminator included, and a character that does not fit is left out whole.
// 'a' and U+3042 need 1 + 3 + 1 = 5 bytes; with size 4 just "a" is written.
TEST(UnicodeUtf8, EncodesWithinTheSize) {
    struct Row {
        std::u16string text;
        int32_t size;
        std::string expected;
    } rows[] = {
        {u"\u00E9", 8, "\xC3\xA9"},
        {u"\u3042", 8, "\xE3\x81\x82"},
        {u"\u007F", 8, "\x7F"},
        {u"\U0001F600", 8, "\xF0\x9F\x98\x80"},
        {std::u16string(1, char16_t(0xDC00)), 8, "\xEF\xBF\xBD"}, // lone surrogate
        {u"abc", 3, "ab"},                                        // full: terminated all the same
        {u"a\u00E9", 3, "a"},                                     // two bytes but one left
        {u"a\u3042", 5, "a\xE3\x81\x82"},
        {u"a\u3042", 4, "a"},
        {u"\U0001F600", 4, ""},
        {u"abc", 1, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.text) + " size " + std::to_string(r.size));
        std::vector<char> dst(static_cast<size_t>(r.size), '#');
        UnicodeToUtf8(dst.data(), r.text.c_str(), r.size);
        // Must stop the test on failure: the next line reads dst as a C string and would run past
        // the vector without a terminator.
        ASSERT_NE(std::memchr(dst.data(), 0, dst.size()), nullptr);
        EXPECT_EQ(std::string(dst.data()), r.expected);
    }
    char untouched = '#';
    UnicodeToUtf8(&untouched, u"a", 0);
    EXPECT_EQ(untouched, '#');
}

TEST(UnicodeUtf8, RoundTrip) {
    const std::u16string text = u"Ab\u00E9\u20AC\u3042\U0001F600z";
    char bytes[64];
    UnicodeToUtf8(bytes, text.c_str(), sizeof bytes);
    std::vector<char16_t> back(sizeof bytes, kUnset);
    // The size given is the whole array, of which the text takes 15 bytes and a terminator. The
    // rest was not initialised here, so the decoder has to stop at the zero byte.
    Utf8ToUnicode(back.data(), bytes, sizeof bytes);
    EXPECT_EQ(terminated(back), text);
}

// The numbers differ in meaning. For UnicodeStrNCpy and AsciiToUnicodeN they count characters and
// the terminator comes on top, so 3 can write four units; for UnicodeStrNCat and the spans they
// are the whole room, terminator included.
TEST(UnicodeStr, CopyAndConcatenate) {
    using Op = std::function<void(char16_t*)>;
    struct Row {
        const char* name;
        std::u16string before;
        Op op;
        std::u16string after; // the whole buffer of 8 units
    } rows[] = {
        {"NCpy cuts at n", u"", [](char16_t* d) { UnicodeStrNCpy(d, u"abcdef", 3); }, u"abc\0####"s},
        {"NCpy short", u"", [](char16_t* d) { UnicodeStrNCpy(d, u"ab", 5); }, u"ab\0#####"s},
        {"NCpy null source", u"", [](char16_t* d) { UnicodeStrNCpy(d, nullptr, 5); }, u"\0#######"s},
        {"Cpy bounded", u"", [](char16_t* d) { UnicodeStrCpy(std::span(d, 4), u"abcdef"); }, u"abc\0####"s},
        {"Cpy empty room", u"", [](char16_t* d) { UnicodeStrCpy(std::span(d, 0), u"abcdef"); },
         u"\0#######"s},
        {"NCat", u"abc", [](char16_t* d) { UnicodeStrNCat(d, u"xyz", 5); }, u"abcx\0###"s},
        {"NCat cuts a long dst", u"abcdef", [](char16_t* d) { UnicodeStrNCat(d, u"x", 4); }, u"abc\0ef\0#"s},
        {"NCat size 0", u"abc", [](char16_t* d) { UnicodeStrNCat(d, u"x", 0); }, u"abc\0####"s},
        {"Cat bounded", u"ab", [](char16_t* d) { UnicodeStrCat(std::span(d, 6), u"cdefgh"); }, u"abcde\0##"s},
        {"Cat unterminated dst", u"abcdefgh", [](char16_t* d) { UnicodeStrCat(std::span(d, 8), u"x"); },
         u"abcdefg\0"s},
        {"CatAscii", u"a", [](char16_t* d) { UnicodeStrCatAscii(std::span(d, 8), "b\xE9"); },
         u"ab\u00E9\0####"s},
        {"AsciiToUnicodeN", u"", [](char16_t* d) { AsciiToUnicodeN(d, "abcdef", 2); }, u"ab\0#####"s},
        {"AsciiToUnicode bounded", u"", [](char16_t* d) { AsciiToUnicode(std::span(d, 3), "abcdef"); },
         u"ab\0#####"s},
        {"Itoa too small", u"x", [](char16_t* d) { UnicodeItoa(INT_MIN, std::span(d, 8), 10); },
         u"\0\0######"s},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        std::u16string buf(8, kUnset);
        std::copy(r.before.begin(), r.before.end(), buf.begin());
        // A text that fills all 8 units gets no terminator, which is how the row with the
        // unterminated destination comes about. Comparing the whole buffer afterwards also shows
        // units written past the new terminator.
        if (r.before.size() < buf.size()) buf[r.before.size()] = 0;
        r.op(buf.data());
        EXPECT_EQ(buf, r.after);
    }
}

// The results are for the plain compare, the one that ignores case, and the same limited to 3
// units. For "abcX" and "ABCy" they are 1 ('a' is above 'A'), -1 ('x' is below 'y') and 0.
TEST(UnicodeStr, Compare) {
    struct Row {
        const char16_t *a, *b;
        int cmp, icmp, nicmp3;
    } rows[] = {
        {u"abc", u"abc", 0, 0, 0},
        {u"abc", u"abd", -1, -1, -1},
        {u"abd", u"abc", 1, 1, 1},
        {u"ab", u"abc", -1, -1, -1},
        {u"ABC", u"abc", -1, 0, 0},
        {u"abcX", u"ABCy", 1, -1, 0},
        {u"\u00C9", u"\u00E9", -1, -1, -1}, // only A to Z fold
        {u"\uFFFF", u"a", 1, 1, 1},         // units compare unsigned
        {u"[", u"A", 1, -1, -1},            // 'A' folds to 'a', above '['
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(r.a)) + " " +
                     testing::PrintToString(std::u16string(r.b)));
        EXPECT_EQ(UnicodeStrCmp(r.a, r.b), r.cmp);
        EXPECT_EQ(UnicodeStrICmp(r.a, r.b), r.icmp);
        EXPECT_EQ(UnicodeStrNICmp(r.a, r.b, 3), r.nicmp3);
    }
    EXPECT_EQ(UnicodeStrNICmp(u"a", u"b", 0), 0);
    EXPECT_EQ(UnicodeStrLen(u"abc"), 3);
    const auto dup = UnicodeStrDup(u"abc");
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(std::u16string(dup.get()), u"abc");
    EXPECT_EQ(UnicodeStrDup(nullptr), nullptr);
}

// A minus flips the sign wherever it stands, so "--5" is 5 and "1-2" is -12. A letter outside the
// base or a space ends the number. Overflow keeps the low 32 bits: 4294967297 is 2^32 + 1 and
// gives 1.
TEST(UnicodeStr, NumberParse) {
    struct Row {
        const char16_t* text;
        int32_t dec, hex;
    } rows[] = {
        {u"", 0, 0},
        {u"+42", 42, 0x42},
        {u"--5", 5, 5},
        {u"12a3", 12, 0x12A3},
        {u"1-2", -12, -0x12},
        {u"ff00", 0, 65280},
        {u"FFg", 0, 0xFF},
        {u" 7", 0, 0},
        {u"2147483647", INT_MAX, 0x47483647},
        {u"-2147483648", INT_MIN, -0x47483648},
        {u"4294967297", 1, static_cast<int32_t>(0x94967297u)}, // overflow wraps without undefined behaviour
        {u"FFFFFFFF", 0, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(r.text)));
        EXPECT_EQ(UnicodeAtoi(r.text), r.dec);
        EXPECT_EQ(UnicodeHexAtoi(r.text), r.hex);
    }
}

TEST(UnicodeStr, NumberFormat) {
    struct Row {
        int32_t value;
        int base;
        std::u16string text;
    } rows[] = {
        {0, 10, u"0"},
        {7, 10, u"7"},
        {-5, 10, u"-5"},
        {1000000000, 10, u"1000000000"},
        {INT_MAX, 10, u"2147483647"},
        {INT_MIN, 10, u"-2147483648"},
        {5, 2, u"101"},
        {9, 99, u"9"},
    };
    for (const auto& r : rows) {
        char16_t buf[40];
        UnicodeItoa(r.value, buf, r.base);
        EXPECT_EQ(std::u16string(buf), r.text) << r.value;
        // UnicodeAtoi reads decimal, so just the base 10 rows can be read back; "101" from base 2
        // would give 101, not 5.
        if (r.base == 10) {
            EXPECT_EQ(UnicodeAtoi(buf), r.value);
        }
    }
}

// 0xE9 is negative where char is signed, and widening it without going through unsigned char would
// give 0xFFE9 instead of 0x00E9.
TEST(UnicodeStr, EightBitTextWidensUnsigned) {
    const char* bytes = "A\x80\xE9\xFF";
    char16_t ascii[8], asciiN[8], cat[8] = u"", ansi[8];
    AsciiToUnicode(ascii, bytes);
    AsciiToUnicodeN(asciiN, bytes, 7);
    UnicodeStrCatAscii(cat, bytes);
    AnsiToUnicode(ansi, bytes);
    const std::u16string zeroExtended = u"A\u0080\u00E9\u00FF";
    EXPECT_EQ(std::u16string(ascii), zeroExtended);
    EXPECT_EQ(std::u16string(asciiN), zeroExtended);
    EXPECT_EQ(std::u16string(cat), zeroExtended);
    EXPECT_EQ(AsciiCharToUnicode('\xE9'), u'\u00E9');
    EXPECT_EQ(std::u16string(ansi), u"A\u20AC\u00E9\u00FF"); // through Windows-1252

    // UnicodeToAscii keeps the low byte of each unit, so U+4E2D becomes 0x2D, while
    // UnicodeToAscii7 drops the units above 7 bits. cut holds 3 bytes: two letters and the
    // terminator.
    char low[8], seven[8], cut[3];
    UnicodeToAscii(low, u"a\u00E9\u4E2Db");
    UnicodeToAscii7(seven, u"a\u00E9\u4E2Db");
    UnicodeToAscii(cut, u"abcdef");
    // The literal is split because \x takes all the hex digits that follow, so "\x2Db" would be
    // read as one escape.
    EXPECT_EQ(std::string(low), "a\xE9\x2D"
                                "b");
    EXPECT_EQ(std::string(seven), "ab");
    EXPECT_EQ(std::string(cut), "ab");
}

// In the rows from 0x100 on, a capital goes to the next unit, but whether capitals are even
// changes: 0x176 goes to 0x177, whereas 0x179 goes to 0x17A.
TEST(UnicodeStr, FoldChar) {
    struct Row {
        char16_t in, out;
    } rows[] = {
        {0x81, 0xFC},
        {0x41, 0x61},
        {0x5A, 0x7A},
        {0x61, 0x61},
        {0x100, 0x101},
        {0x101, 0x101},
        {0x176, 0x177},
        {0x177, 0x177},
        {0x179, 0x17A},
        {0x17A, 0x17A},
        {0x17D, 0x17E},
        {0x17E, 0x17E},
        {0xC0, 0xE0},
        {0xDD, 0xFD},
        {0xDE, 0xDE},
        {0x86, 0x86},
        {0x80, 0xE7}, // to 0xC7, then lower
                      // case
        {0x8E, 0xE4},
        {0x99, 0xF6},
        {0x90, 0xEB},
    };
    for (const auto& r : rows) EXPECT_EQ(int(UnicodeFoldChar(r.in)), int(r.out)) << std::hex << int(r.in);
}

// A break needs a CJK character on at least one side, and none comes before a closing mark such as
// 0x3002 or after an opening one such as 0x3008, so the order of the pair matters. 0x2FFF and
// 0xFB00 lie just outside the CJK ranges.
TEST(UnicodeStr, CjkLineBreaks) {
    constexpr char16_t kIdeograph = 0x4E2D, kHangul = 0xAC00, kCompat = 0xF900;
    struct Row {
        char16_t a, b;
        bool canBreak;
    } rows[] = {
        {u'a', u'b', false},
        {kIdeograph, kIdeograph, true},
        {kIdeograph, 0x3002, false},
        {0x3008, kIdeograph, false},
        {u'(', kIdeograph, false},
        {kIdeograph, u')', false},
        {kIdeograph, u'a', true},
        {u'a', kHangul, true},
        {kCompat, u' ', true},
        {0, kIdeograph, true},
        {u'a', 0, false},
        {kIdeograph, 0xFFE0, false},
        {0xFFE5, kIdeograph, false},
        {0x2FFF, 0xFB00, false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(UnicodeCanBreakBetween(r.a, r.b), r.canBreak) << std::hex << int(r.a) << " " << int(r.b);
    }
}

} // namespace
