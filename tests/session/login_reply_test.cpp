// The older log-in reply's own steps: the time zones read from the ends of the shard names, and the
// start locations placed by their index and shuffled by runs of one city.
#include "platform/app.h"
#include "session/login_flow.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<ShardListEntry> shardsNamed(const std::vector<std::string>& names) {
    std::vector<ShardListEntry> shards;
    for (const std::string& name : names) shards.push_back({name, 0, 0, 7, 0, 0});
    return shards;
}

TEST(LoginReplyTimeZones, OnlyADigitAtTheEndOfTheFirstNameSplitsEveryName) {
    struct Row {
        const char* what;
        std::vector<std::string> names;
        std::vector<std::string> cut;
        std::vector<int> zones;
    };
    const Row rows[] = {
        {"first ends in a digit",
         {"Atlantic 5", "Pacific -8", "Plain"},
         {"Atlantic", "Pacific", "Plain"},
         {5, -8, 7}},
        {"a later name's last word need not be a number", {"East 2", "West Side"}, {"East", "West"}, {2, 0}},
        {"first ends in a letter", {"Atlantic", "Pacific 3"}, {"Atlantic", "Pacific 3"}, {7, 7}},
        {"first name empty", {"", "Pacific 3"}, {"", "Pacific 3"}, {7, 7}},
        {"no shards", {}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<ShardListEntry> shards = shardsNamed(row.names);
        Login::SplitTimeZones(shards);
        std::vector<std::string> names;
        std::vector<int> zones;
        for (const ShardListEntry& s : shards) {
            names.push_back(s.name);
            zones.push_back(s.timeZone);
        }
        EXPECT_EQ(names, row.cut);
        EXPECT_EQ(zones, row.zones);
    }
}

TEST(LoginReplyStartLocations, RunsOfOneCityMoveAsWholesAndEveryPlaceIsNumberedAnew) {
    // In message order; the last one's index lies outside the list, so its place stays empty.
    const std::vector<ReplyStartLocation> starts = {
        {0, "Britain", "Inn"}, {1, "Britain", "Bank"}, {2, "Moonglow", "Docks"}, {9, "Trinsic", "Gate"}};
    std::set<std::vector<std::string>> orders;
    for (uint32_t seed = 0; seed < 16; ++seed) {
        SCOPED_TRACE(seed);
        plat::crtSrand(seed);
        const std::vector<StartLocationEntry> shuffled = Login::ShuffleStartLocations(starts);
        ASSERT_EQ(shuffled.size(), 4u);
        std::vector<std::string> texts;
        for (size_t i = 0; i < shuffled.size(); ++i) {
            EXPECT_EQ(shuffled[i].index, i);
            texts.push_back(shuffled[i].text);
        }
        const auto inn = std::find(texts.begin(), texts.end(), "Britain: Inn");
        ASSERT_NE(inn, texts.end());
        ASSERT_NE(inn + 1, texts.end());
        EXPECT_EQ(*(inn + 1), "Britain: Bank");
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Moonglow: Docks"), 1);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), ""), 1);
        // The same seed gives the same order.
        plat::crtSrand(seed);
        EXPECT_EQ(Login::ShuffleStartLocations(starts)[0].text, texts[0]);
        orders.insert(texts);
    }
    EXPECT_GT(orders.size(), 1u);
    EXPECT_TRUE(Login::ShuffleStartLocations({}).empty());
}

} // namespace
