// The weather on the program's shared generator: how many particles each message makes, how the
// tick moves their number towards the target, the decay that ends a shower, the stop, the filter,
// the season report and snow without its art.
#include "core/config_file.h"
#include "gump/gump_sandbox.h"
#include "platform/app.h"
#include "world/world_weather.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using WeatherManager::GetState;

// A function-local static, so the recording lambda in SetUp reaches it without a capture. It
// outlives a single test, which is why SetUp clears it.
std::vector<std::string>& sounds() {
    static std::vector<std::string> heard;
    return heard;
}

class Weather : public vhtest::GumpSandbox {
protected:
    void SetUp() override {
        GumpSandbox::SetUp();
        sounds().clear();
        // The recorder is in place and the generator seeded before startup, so each test starts
        // from the same seed and hears its own sounds. Only the id is kept, as decimal text; the
        // other three arguments are dropped.
        WeatherManager::SetSoundPlayerForTests(
            [](uint16_t id, int32_t, int32_t, int32_t) { sounds().push_back(std::to_string(id)); });
        plat::crtSrand(31);
        WeatherManager::startup();
    }
    // The particles are gumps, so the weather shuts down while the gump sandbox still stands.
    void TearDown() override {
        WeatherManager::shutdown();
        WeatherManager::SetSoundPlayerForTests(nullptr);
        GumpSandbox::TearDown();
    }
    // Counts by walking the gump manager's own list, apart from the weather's `live` counter, so a
    // test can check that the two agree.
    static int32_t particleGumps() {
        int32_t n = 0;
        for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) {
            if (dynamic_cast<WeatherParticleGump*>(g) != nullptr) ++n;
        }
        return n;
    }
    // Copies the coordinates in slot order and skips empty slots. The result stays valid after the
    // particles are gone, and two results match index by index as long as no slot is filled or
    // emptied between them.
    static std::vector<std::pair<int32_t, int32_t>> positions() {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const WeatherParticleGump* p : GetState().slots) {
            if (p != nullptr) out.emplace_back(p->x, p->y);
        }
        return out;
    }
    // 3 x 3 gump art for the snow flakes' checks and pixels.
    void snowArt() {
        fixtures::IndexDataDescription gumps;
        for (const uint32_t id : {6000u, 6001u}) {
            const std::vector<uint16_t> pixels(9, 0x7FFF);
            // The last field holds 3 in both 16-bit halves (196611), in step with the 3 x 3 size
            // and the nine pixels.
            gumps.items.push_back({id, fixtures::encodeGumpArt(3, 3, pixels), 3u << 16 | 3u});
        }
        startData(gumps, {});
    }
};

TEST_F(Weather, RainStartsWithTwentyThreeDropsAndTheTickBringsTheCountOneByOne) {
    WeatherManager::SetWeather(WeatherManager::kRain, 40, 20);
    EXPECT_EQ(GetState().type, WeatherManager::kRain);
    EXPECT_EQ(GetState().live, 23) << "whatever the count";
    EXPECT_EQ(GetState().intensity, 23);
    EXPECT_EQ(GetState().target, 40);
    EXPECT_EQ(particleGumps(), 23);
    // From 23 towards 40 takes 17 ticks at one drop each; the eighteenth, after the loop, must not
    // overshoot.
    for (int32_t tick = 1; tick <= 17; ++tick) {
        WeatherManager::Update();
        EXPECT_EQ(GetState().live, 23 + tick);
    }
    WeatherManager::Update();
    EXPECT_EQ(GetState().live, 40);
    // A later message changes the particles at once.
    WeatherManager::SetWeather(WeatherManager::kRain, 200, 20);
    EXPECT_EQ(GetState().live, 70) << "a count above 70 is 70";
    WeatherManager::SetWeather(WeatherManager::kRain, 10, 20);
    EXPECT_EQ(GetState().live, 10);
    EXPECT_EQ(particleGumps(), 10);
}

TEST_F(Weather, OneSeedGivesTheSameShower) {
    const auto run = [] {
        // Seeding comes first in each run, since whatever the generator gave out before would
        // otherwise shift the second shower.
        plat::crtSrand(4242);
        WeatherManager::startup();
        WeatherManager::SetWeather(WeatherManager::kStorm, 12, 20);
        for (int i = 0; i < 30; ++i) WeatherManager::Update();
        auto shown = positions();
        WeatherManager::shutdown();
        return shown;
    };
    const auto first = run();
    EXPECT_EQ(first.size(), 12u) << "a storm starts with its count";
    EXPECT_EQ(run(), first);
    // The sound list is not cleared between the runs, so the front entry belongs to the first one.
    EXPECT_EQ(sounds().front(), "40") << "the storm's thunder";
}

TEST_F(Weather, AShowerNeverRenewedEndsAfterTwelveDecaySteps) {
    WeatherManager::SetWeather(WeatherManager::kRain, 23, 20);
    // Stops one tick short of the twelfth decay step: 12 * 361 is 4332, so 4331 ticks run and
    // eleven steps have passed. They took the intensity from 23 to 1, 2 a step on average; the
    // next tick ends the shower.
    for (int32_t tick = 1; tick < 12 * 361; ++tick) WeatherManager::Update();
    EXPECT_EQ(GetState().type, WeatherManager::kRain);
    EXPECT_EQ(GetState().intensity, 1);
    WeatherManager::Update();
    EXPECT_EQ(GetState().type, WeatherManager::kNone);
    EXPECT_GT(GetState().live, 0) << "the drops go on the next tick";
    WeatherManager::Update();
    EXPECT_EQ(GetState().live, 0);
    EXPECT_EQ(particleGumps(), 0);
}

TEST_F(Weather, AStopRemovesEveryDropAtOnceAndWithoutWeatherDoesNothing) {
    // With no weather running, the count of 5 must not create anything.
    WeatherManager::SetWeather(WeatherManager::kNone, 5, 20);
    EXPECT_EQ(GetState().type, WeatherManager::kNone);
    EXPECT_EQ(GetState().live, 0);
    WeatherManager::SetWeather(WeatherManager::kRain, 30, 20);
    WeatherManager::SetWeather(WeatherManager::kNone, 5, 20);
    EXPECT_EQ(GetState().type, WeatherManager::kNone);
    EXPECT_EQ(GetState().live, 0);
    EXPECT_EQ(particleGumps(), 0);
}

TEST_F(Weather, TheFilterStopsEveryMessageTheReportIncluded) {
    g_ConfigOptions.filterWeather = true;
    WeatherManager::SetWeather(WeatherManager::kRain, 30, 20);
    WeatherManager::SetWeather(WeatherManager::kReport, 3, -5);
    EXPECT_EQ(GetState().type, WeatherManager::kNone);
    EXPECT_EQ(GetState().season, 0);
    EXPECT_EQ(GetState().temperature, 72);
    // The options are global, so the filter is switched off again here. The same report is then
    // repeated, leaving the filter as the only difference; it changes season and temperature but
    // starts no weather.
    g_ConfigOptions.filterWeather = false;
    WeatherManager::SetWeather(WeatherManager::kReport, 3, -5);
    EXPECT_EQ(GetState().type, WeatherManager::kNone);
    EXPECT_EQ(GetState().season, 3);
    EXPECT_EQ(GetState().temperature, -5);
}

TEST_F(Weather, SnowWithoutItsArtMakesNoFlakesButStillSounds) {
    WeatherManager::SetWeather(WeatherManager::kSnow, 15, -3);
    EXPECT_EQ(GetState().type, WeatherManager::kSnow);
    EXPECT_EQ(GetState().live, 0);
    // Comparing the whole list also proves that nothing else was played.
    EXPECT_EQ(sounds(), std::vector<std::string>{"22"});
}

TEST_F(Weather, SnowFlakesFallWithTheScrollAndAreRedrawnFromTheirArt) {
    // The art has to exist before the message, or no flakes are made.
    snowArt();
    WeatherManager::SetWeather(WeatherManager::kSnow, 15, -3);
    // Snow starts with its full count, unlike rain's 23. An assertion that stops the test, because
    // the comparison below relies on there being flakes.
    ASSERT_EQ(GetState().live, 15);
    const auto before = positions();
    WeatherManager::OffsetParticles(5, -2);
    const auto after = positions();
    // No tick runs between the two snapshots, so index i is the same flake in both and only the
    // scroll has moved it.
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].first, before[i].first + 5);
        EXPECT_EQ(after[i].second, before[i].second - 2);
    }
    for (int i = 0; i < 200; ++i) WeatherManager::Update();
    EXPECT_EQ(GetState().live, 15);
    for (const WeatherParticleGump* p : GetState().slots) {
        if (p == nullptr) continue;
        // One that fell off is reborn inside at once.
        EXPECT_TRUE(p->x >= 0 && p->x < 640 && p->y >= 0 && p->y < 480) << p->x << "," << p->y;
    }
    // Another gump's going, even all of them, leaves no slot behind.
    CGumpManager::CloseAllGumps();
    EXPECT_EQ(GetState().live, 0);
    // Clear runs after the gumps are already gone, so it has to cope with empty slots while it
    // resets the type.
    WeatherManager::Clear();
    EXPECT_EQ(GetState().type, WeatherManager::kNone);
}

} // namespace
