/*
 * Checks that GetRandom(1000) stays within 0 to 999 and that 0, -3 and 1 give 0.
 */
#include "core/random.h"

#include <gtest/gtest.h>

namespace {

TEST(AppRandom, StaysInRangeAndNeverDividesByZero) {
    for (int n : {0, -3, 1}) EXPECT_EQ(GetRandom(n), 0) << n;
    for (int i = 0; i < 200; ++i) {
        const int r = GetRandom(1000);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 1000);
    }
}

} // namespace
