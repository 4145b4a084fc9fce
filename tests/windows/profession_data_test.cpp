// The reader of "prof.txt" and the balancing of the creation sliders.
#include "core/core_test_hooks.h"
#include "windows/windows_profession_data.h"

#include <gtest/gtest.h>

namespace vhtest {
namespace {

// Three blocks that vary on purpose what the reader must accept: CRLF and LF endings, keywords in
// either case, quoted values, and commas after a name or between children.
constexpr const char* kTree = "# professions; a comment that says Begin still opens a block\r\n"
                              "Begin\r\n"
                              "Name Fighters\r\n"
                              "TrueName \"The Fighting Arts\"\r\n"
                              "Desc 1\r\n"
                              "Type Category\r\n"
                              "TopLevel TRUE\r\n"
                              "Gump 5510\r\n"
                              "Children Warrior, ranger\r\n"
                              "End\r\n"
                              "Begin\r\n"
                              "name Warrior extra\r\n"
                              "Desc 2\r\n"
                              "Gump 5512\r\n"
                              "Skill swordsmanship 50\r\n"
                              "Skill Tactics 30\r\n"
                              "Skill \"Parrying\", 20\r\n"
                              "Stat Str 60\r\n"
                              "Stat dex 15\r\n"
                              "Stat Int 10\r\n"
                              "End\r\n"
                              "Begin\n"
                              "Name Ranger\n"
                              "Skill Archery 50\n"
                              "Skill Tracking 30\n"
                              "Skill Camping 20\n"
                              "TopLevel no\n"
                              "End\n";

TEST(ProfessionFile, ReadsTheTreeWithItsFieldsAndParents) {
    const std::vector<ProfessionRecord> records = ParseProfessions(kTree, "prof.txt");
    ASSERT_EQ(records.size(), 3u);
    const ProfessionRecord& fighters = records[0];
    EXPECT_EQ(fighters.name, "Fighters");
    EXPECT_EQ(fighters.trueName, "The Fighting Arts");
    EXPECT_EQ(fighters.descIndex, 1);
    EXPECT_EQ(fighters.type, 1);
    EXPECT_EQ(fighters.topLevel, 1);
    EXPECT_EQ(fighters.gumpArt, 5510);
    EXPECT_EQ(fighters.children, (std::vector<std::string>{"Warrior", "ranger"}));
    EXPECT_EQ(fighters.parent, nullptr);

    const ProfessionRecord& warrior = records[1];
    // A name ends at the first blank.
    EXPECT_EQ(warrior.name, "Warrior");
    EXPECT_EQ(warrior.type, 0);
    EXPECT_EQ(warrior.topLevel, 0);
    ASSERT_EQ(warrior.skills.size(), 3u);
    // Skills are stored as their number in the skill table, not as text, and keep the order of the
    // file. The quotes and comma around "Parrying" are dropped before the lookup.
    EXPECT_EQ(warrior.skills[0].skill, 40);
    EXPECT_EQ(warrior.skills[0].value, 50);
    EXPECT_EQ(warrior.skills[1].skill, 27);
    EXPECT_EQ(warrior.skills[2].skill, 5);
    EXPECT_EQ(warrior.skills[2].value, 20);
    EXPECT_EQ(warrior.strength, 60);
    EXPECT_EQ(warrior.dexterity, 15);
    EXPECT_EQ(warrior.intelligence, 10);
    // Child names are matched without regard to case.
    EXPECT_EQ(warrior.parent, &fighters);
    // Parents point at elements of the same vector, so they hold only while its elements stay in
    // place; a copy of the vector would still point into the original.
    EXPECT_EQ(records[2].parent, &fighters);
    EXPECT_EQ(FindProfession(records, "RANGER"), &records[2]);
    EXPECT_EQ(FindProfession(records, "Mage"), nullptr);
}

TEST(ProfessionFile, MalformedBlocksAreLeftOutAndTheRestIsRead) {
    // A valid block with the three skills a non-category needs. Placed after a broken block, it
    // shows that the reader finds its footing again.
    const std::string good = "Begin\nName Good\nSkill Mining 50\nSkill Fishing 30\nSkill Cooking 20\nEnd\n";
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> names;
    } cases[] = {
        {"two skills", "Begin\nName Two\nSkill Mining 50\nSkill Fishing 50\nEnd\n" + good, {"Good"}},
        {"no skills", "Begin\nName None\nEnd\n" + good, {"Good"}},
        {"unknown skill",
         "Begin\nName Odd\nSkill Mining 50\nSkill Juggling 30\nSkill Cooking 20\nEnd\n" + good,
         {"Good"}},
        {"End first", "End\n" + good, {"Good"}},
        {"Begin twice",
         "Begin\nName Lost\nBegin\nName Kept\nSkill Mining 50\nSkill Fishing 30\nSkill Cooking "
         "20\nEnd\n",
         {"Kept"}},
        {"no End at the close", good + "Begin\nName Open\n", {"Good"}},
        {"keywords outside a block", "Name Stray\nSkill Mining 40\n" + good, {"Good"}},
        {"a category needs no skills", "Begin\nName Cat\nType category\nEnd\n" + good, {"Cat", "Good"}},
        {"long line cut, not read twice",
         "Begin\nName " + std::string(300, 'x') + "Skill Mining 5\nEnd\n" + good,
         {"Good"}},
        {"empty file", "", {}},
        {"quote never closed", "Begin\nTrueName \"open\nName Q\nType Category\nEnd\n", {"Q"}},
    };
    // A second Begin drops the block still open, so "Lost" goes and "Kept" stays. An unclosed
    // quote ends with its line, so the Name line after it is still read and gives "Q".
    for (const auto& c : cases) {
        const std::vector<ProfessionRecord> records = ParseProfessions(c.text, "tree.txt");
        // Whatever was reported about the file names it.
        if (c.names.size() == 1 && c.names[0] == "Good" &&
            c.what != std::string("keywords outside a block")) {
            // lastText holds the latest report, so this looks for the file name given to
            // ParseProfessions. The stray keywords case is exempt from the check.
            EXPECT_NE(VHReport::lastText().find("tree.txt"), std::string_view::npos) << c.what;
        }
        std::vector<std::string> names;
        for (const ProfessionRecord& r : records) names.push_back(r.name);
        // Comparing whole lists checks the order of the records as well as their names.
        EXPECT_EQ(names, c.names) << c.what;
    }
}

TEST(ProfessionFile, SkillTableIgnoresCaseAndKnowsItsEnds) {
    // Alchemy at 0 and Disarm at 48 are the two ends of the table, so 49 is the first number
    // outside it.
    EXPECT_EQ(LookupSkill("Alchemy"), 0);
    EXPECT_EQ(LookupSkill("evaluateintelligence"), 16);
    EXPECT_EQ(LookupSkill("Disarm"), 48);
    EXPECT_EQ(LookupSkill(""), -1);
    // The whole name must match; a prefix is not enough.
    EXPECT_EQ(LookupSkill("Alchem"), -1);
    // -1 is what LookupSkill returns for an unknown name, so its result can be passed on without a
    // separate test.
    EXPECT_FALSE(IsChoosableSkill(-1));
    EXPECT_FALSE(IsChoosableSkill(49));
}

TEST(SliderBalance, KeepsTheTotalWithinTheRange) {
    // The first group totals 65 with each slider from 10 to 45, the second 100 with each from 0 to
    // 50.
    const SliderBalance stats{65, 65, 10, 45};
    const SliderBalance skills{100, 100, 0, 50};
    const struct {
        const char* what;
        SliderBalance group;
        // The moved slider already has its new value here, so the sum may be off; balancing
        // changes the other two only.
        std::array<int32_t, 3> before;
        int32_t moved;
        std::array<int32_t, 3> after;
    } cases[] = {
        {"strength from 44 down to 10", stats, {10, 11, 10}, 0, {10, 28, 27}},
        {"intelligence up to its maximum", stats, {44, 11, 45}, 2, {10, 10, 45}},
        {"nothing moved", stats, {44, 11, 10}, 1, {44, 11, 10}},
        {"first skill from 50 to 0", skills, {0, 50, 0}, 0, {0, 50, 50}},
        {"third skill to its maximum", skills, {50, 50, 50}, 2, {25, 25, 50}},
        {"all three at their limit", skills, {50, 50, 50}, 0, {50, 25, 25}},
        {"a slider that is no slider", stats, {44, 11, 10}, 3, {44, 11, 10}},
    };
    // With strength at 10 the others must make 55. They hold 21, so the missing 34 is split into
    // 17 each: 28 and 27. With intelligence at 45 the excess is 35, but dexterity can give only 1
    // before it reaches 10, so strength gives the other 34.
    for (const auto& c : cases) {
        std::array<int32_t, 3> values = c.before;
        BalanceSliders(values, c.moved, c.group);
        EXPECT_EQ(values, c.after) << c.what;
        // Index 3 names no slider, so nothing is balanced and the total is not required to hold.
        if (c.moved <= 2) {
            EXPECT_EQ(values[0] + values[1] + values[2], c.group.total) << c.what;
        }
    }
}

} // namespace
} // namespace vhtest
