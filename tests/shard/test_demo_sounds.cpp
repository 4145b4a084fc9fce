// The demo's sounds on the pulse: the slime squelches where it steps, and the bird keeps its pace.
#include "shard/demo_sounds.h"
#include "shard_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using handclient::Bytes;
using ::testing::ElementsAre;
using Clock = shard::DemoSoundscape::Clock;

Bytes wire(const shard::Message& m) {
    const std::span<const uint8_t> bytes = m.Wire();
    return Bytes(bytes.begin(), bytes.end());
}

TEST(DemoSounds, TheSlimeSquelchesWhereItStepsAndNotWhereItOnlyTurns) {
    shard::DemoWanderer slime;
    shard::DemoSoundscape sounds;
    const Clock::time_point start = Clock::now();
    int steps = 0, turns = 0;
    for (int pulse = 0; pulse < 200; ++pulse) {
        const uint16_t x = slime.mobile.x, y = slime.mobile.y;
        // Within the bird's first pace: only the slime is heard.
        const std::vector<shard::Message> out = shard::DemoWanderAndSing(slime, sounds, start);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(wire(out[0])[0], 0x77);
        const bool stepped = slime.mobile.x != x || slime.mobile.y != y;
        ASSERT_EQ(out.size(), stepped ? 2u : 1u) << pulse;
        if (!stepped) {
            ++turns;
            continue;
        }
        ++steps;
        const uint8_t sx = static_cast<uint8_t>(slime.mobile.x), sy = static_cast<uint8_t>(slime.mobile.y);
        EXPECT_THAT(wire(out[1]),
                    ElementsAre(0x54, 1, 0, shard::kDemoSquelchSound, 0, 0, 0, sx, 0, sy, 0, 0));
    }
    EXPECT_GT(steps, 0);
    EXPECT_GT(turns, 0) << "the patch's edge turns it";
}

TEST(DemoSounds, TheBirdSingsEveryPaceAndOnceAfterAStall) {
    shard::DemoWanderer slime;
    shard::DemoSoundscape sounds;
    const Clock::time_point start = Clock::now();
    const auto birds = [&](std::chrono::milliseconds at) {
        int n = 0;
        for (const shard::Message& m : shard::DemoWanderAndSing(slime, sounds, start + at)) {
            const Bytes b = wire(m);
            if (b[0] == 0x54 && b[3] == shard::kDemoBirdSound) {
                EXPECT_THAT(b, ElementsAre(0x54, 1, 0, shard::kDemoBirdSound, 0, 0, 0, shard::kDemoBirdX, 0,
                                           shard::kDemoBirdY, 0, 0));
                ++n;
            }
        }
        return n;
    };
    using std::chrono::milliseconds;
    EXPECT_EQ(birds(milliseconds(0)), 0) << "not at log-in";
    EXPECT_EQ(birds(milliseconds(19'500)), 0);
    EXPECT_EQ(birds(milliseconds(21'000)), 1);
    // The late pulse does not move the pace: the next song is due at 40 s, not at 41 s.
    EXPECT_EQ(birds(milliseconds(39'000)), 0);
    EXPECT_EQ(birds(milliseconds(40'500)), 1);
    EXPECT_EQ(birds(milliseconds(42'000)), 0);
    // A stall of a minute gives one song, and the pace starts again from there.
    EXPECT_EQ(birds(milliseconds(120'000)), 1);
    EXPECT_EQ(birds(milliseconds(121'500)), 0);
    EXPECT_EQ(birds(milliseconds(140'000)), 1);
}

TEST(DemoSounds, TheLoginSoundsAreTheMeadowLoopAndSong) {
    const std::vector<shard::Message> login = shard::DemoLoginSounds();
    ASSERT_EQ(login.size(), 2u);
    EXPECT_THAT(wire(login[0]), ElementsAre(0x54, 0, 0, shard::kDemoMeadowSound, 0, 0, 0,
                                            shard::kDemoPlayer.x, 0, shard::kDemoPlayer.y, 0, 0));
    EXPECT_THAT(wire(login[1]), ElementsAre(0x6D, 0, shard::kDemoMeadowSong));
}

} // namespace
