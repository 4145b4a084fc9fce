/*
 * Checks the ASCII letter and hex digit helpers with tables of characters at and just outside the
 * edges of each range.
 */
#include "platform/ascii.h"

#include <gtest/gtest.h>

namespace {

TEST(Ascii, LowerCaseTouchesOnlyAsciiCapitals) {
    // '@' and '[' are the neighbours of 'A' and 'Z', so a range off by one would change them.
    struct Row {
        char in;
        char out;
    } rows[] = {{'A', 'a'}, {'Z', 'z'}, {'a', 'a'},   {'z', 'z'},       {'@', '@'},
                {'[', '['}, {'0', '0'}, {'\0', '\0'}, {'\xC9', '\xC9'}, {'\xE9', '\xE9'}};
    for (const Row& r : rows) EXPECT_EQ(plat::lowerAscii(r.in), r.out) << int(r.in);
}

TEST(Ascii, HexDigitsOfEitherCase) {
    struct Row {
        char in;
        int value;
    } rows[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15},  {'g', -1},   {'G', -1},
                {'/', -1}, {':', -1}, {'@', -1}, {'`', -1}, {' ', -1}, {'\0', -1}, {'\xE6', -1}};
    // Zero is a valid digit value, so -1 marks a character that is not a digit.
    for (const Row& r : rows) EXPECT_EQ(plat::hexDigit(r.in), r.value) << int(r.in);
}

} // namespace
