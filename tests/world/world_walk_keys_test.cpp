// The player's five walk-key slots: added keys fill the first empty slot, set keys go to their slot,
// and taking empties the first filled one.
#include "world/world_player_mobile.h"

#include <gtest/gtest.h>

namespace {

TEST(WalkKeys, AddedKeysFillTheFirstEmptySlotAndTakingEmptiesTheFirstFilled) {
    CPlayerMobile player(0x42, 400);
    EXPECT_EQ(player.TakeWalkKey(), 0u) << "none yet";
    for (uint32_t key = 1; key <= 6; ++key) player.AddWalkKey(key * 11);
    // The sixth found no slot.
    for (uint32_t key = 1; key <= 5; ++key) EXPECT_EQ(player.TakeWalkKey(), key * 11);
    EXPECT_EQ(player.TakeWalkKey(), 0u);

    player.SetWalkKey(70, 3);
    player.SetWalkKey(80, 5);
    player.SetWalkKey(90, -1);
    player.AddWalkKey(10);
    EXPECT_EQ(player.TakeWalkKey(), 10u) << "slot 0 before slot 3";
    EXPECT_EQ(player.TakeWalkKey(), 70u);
    EXPECT_EQ(player.TakeWalkKey(), 0u) << "indexes outside 0 ... 4 change nothing";

    player.AddWalkKey(1);
    player.AddWalkKey(2);
    EXPECT_EQ(player.TakeWalkKey(), 1u);
    player.AddWalkKey(3);
    EXPECT_EQ(player.TakeWalkKey(), 3u) << "the freed first slot is filled again first";
    EXPECT_EQ(player.TakeWalkKey(), 2u);
}

} // namespace
