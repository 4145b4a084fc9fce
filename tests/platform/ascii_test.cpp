#include "platform/ascii.h"

#include <gtest/gtest.h>

namespace {

TEST(Ascii, LowerCaseTouchesOnlyAsciiCapitals) {
    struct Row {
        char in;
        char out;
    } rows[] = {{'A', 'a'}, {'Z', 'z'}, {'a', 'a'},   {'z', 'z'},       {'@', '@'},
                {'[', '['}, {'0', '0'}, {'\0', '\0'}, {'\xC9', '\xC9'}, {'\xE9', '\xE9'}};
    for (const Row& r : rows) EXPECT_EQ(plat::lowerAscii(r.in), r.out) << int(r.in);
}

} // namespace
