/*
 * Checks conversion between code page 1252, UTF-16 and UTF-8, both for single characters and for
 * strings, including malformed input.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(Codepage, Cp1252HighBytesAndRoundTrip) {
    // Byte 0x81 has no character in the code page and maps to the control code of the same value,
    // so it still survives the round trip.
    struct Row {
        uint8_t byte;
        char16_t unit;
    } rows[] = {{0x41, u'A'}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}};
    for (const auto& r : rows) {
        EXPECT_EQ(plat::cp1252ToUtf16(r.byte), r.unit) << int(r.byte);
        EXPECT_EQ(plat::utf16ToCp1252(r.unit), r.byte) << int(r.byte);
    }
    EXPECT_EQ(plat::utf16ToCp1252(0x4E2D), -1);
    // A character outside the code page gives -1 alone, but is dropped from a string.
    EXPECT_EQ(plat::utf16ToCp1252(u"a\u4E2Db"), "ab");
}

TEST(Codepage, Utf8ConversionTable) {
    struct Row {
        std::string utf8;
        std::u16string utf16;
    } rows[] = {
        {"abc", u"abc"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xC3", u"\uFFFD"},         // truncated lead
        {"\xC3(", u"\uFFFD("},       // bad continuation
        {"\x80x", u"\uFFFDx"},       // lone continuation
        {"\xE0\x80\x80", u"\uFFFD"}, // overlong
        {"\xED\xA0\x80", u"\uFFFD"}, // encoded surrogate
    };
    // In the bad continuation row only the lead byte is replaced; the bracket after it is kept as
    // a character.
    for (const auto& r : rows) EXPECT_EQ(plat::utf8ToUtf16(r.utf8), r.utf16) << r.utf8;
    EXPECT_EQ(plat::utf16ToUtf8(u"\u00E9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
    // A surrogate without its partner becomes U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(plat::utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(plat::cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(plat::utf8ToCp1252("\xE2\x82\xAC\xE4\xB8\xAD"), "\x80");
}

} // namespace
