// The skill group file and the group edits: a table written and read back, files that are not
// whole tables refused, and new, rename, delete and moves with what they do to the other groups.
#include "fixtures/skills_writer.h"
#include "gump/gump_skill_names.h"
#include "windows/windows_skill_groups.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks the group table both as file bytes and as an object under edit. Tables made by
// WriteSkillGroupFile or by the fixture builder go through parsed, which hands back the table, the
// verdict and the reason together. That table starts with a count of 99, which no accepted file
// can give, so a refused file that touched its output would show. The edits all work on one table
// in memory, each on the state the last one left, so their order matters.
SkillGroups parsed(const std::vector<uint8_t>& bytes, bool* ok, std::string* why) {
    SkillGroups out;
    out.count = 99;
    *ok = ParseSkillGroupFile(bytes, &out, why);
    return out;
}

TEST(SkillGroupFile, ATableReadsBackAsItWasWritten) {
    SkillGroups groups;
    groups.count = 3;
    groups.names[1] = "Combat";
    // Sixteen characters are the longest name that fits: a name takes 17 bytes and the last is its
    // terminator.
    groups.names[2] = "Sixteen chars ok";
    groups.groupOf.fill(0);
    groups.groupOf[5] = 1;
    groups.groupOf[49] = 2;
    groups.groupOf[7] = kNoSkillGroup;
    const std::vector<uint8_t> bytes = WriteSkillGroupFile(groups);
    // 4 bytes of count, 17 for each name after the first and 4 for each of the 50 skills: 4 + 34 +
    // 200 = 238. The first group's name takes no room in the file.
    ASSERT_EQ(bytes.size(), 4u + 17 * 2 + 200);
    // The writer of the fixtures, made apart, gives the same bytes.
    fixtures::SkillGroupFile same;
    same.names = {"Miscellaneous", "Combat", "Sixteen chars ok"};
    same.groupOf.assign(50, 0);
    same.groupOf[5] = 1;
    same.groupOf[49] = 2;
    same.groupOf[7] = -1;
    EXPECT_EQ(bytes, fixtures::buildSkillGroupFile(same));

    bool ok = false;
    std::string why;
    const SkillGroups back = parsed(bytes, &ok, &why);
    ASSERT_TRUE(ok) << why;
    EXPECT_EQ(back.count, 3);
    EXPECT_EQ(back.names[0], "Miscellaneous");
    EXPECT_EQ(back.names[1], "Combat");
    EXPECT_EQ(back.names[2], "Sixteen chars ok");
    EXPECT_EQ(back.groupOf, groups.groupOf);
}

TEST(SkillGroupFile, FilesThatAreNotWholeTablesAreRefused) {
    auto file = [](std::vector<std::string> names, std::vector<int32_t> groupOf = {}, int64_t count = -1) {
        fixtures::SkillGroupFile f;
        f.names = std::move(names);
        f.groupOf = std::move(groupOf);
        f.countOverride = count;
        return fixtures::buildSkillGroupFile(f);
    };
    // With two groups a skill may hold 0, 1 or -1 for none, so 2 is the first value too high and
    // -2 the first too low.
    std::vector<int32_t> beyond(50, 0);
    beyond[3] = 2;
    std::vector<int32_t> below(50, 0);
    below[3] = -2;
    std::vector<uint8_t> cut = file({"M", "A"});
    cut.pop_back();
    std::vector<uint8_t> noTerminator = file({"M", "A"});
    // The only stored name follows the count, in bytes 4 to 20. Filling all 17 leaves no zero to
    // end it.
    for (size_t i = 4; i < 4 + 17; ++i) noTerminator[i] = 'x';
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
    } cases[] = {
        {"empty", {}, false},
        {"a count and nothing else", {1, 0, 0, 0}, false},
        {"count 0", file({}, {}, 0), false},
        {"count 13", file({"M", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}), false},
        {"a count far past the file", file({"M"}, {}, 0x7FFFFFFF), false},
        {"the groups cut short", cut, false},
        {"a group past the count", file({"M", "A"}, beyond), false},
        {"a group below -1", file({"M", "A"}, below), false},
        {"twelve groups", file({"M", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}), true},
        {"a name without its terminator is cut to 16", noTerminator, true},
    };
    for (const auto& c : cases) {
        bool ok = false;
        std::string why;
        const SkillGroups back = parsed(c.bytes, &ok, &why);
        EXPECT_EQ(ok, c.ok) << c.what;
        if (!c.ok) {
            EXPECT_FALSE(why.empty()) << c.what;
            EXPECT_EQ(back.count, 99) << c.what << ": the table is left alone";
        }
    }
    bool ok = false;
    std::string why;
    EXPECT_EQ(parsed(noTerminator, &ok, &why).names[1], std::string(16, 'x'));
}

TEST(SkillGroupEdits, NewRenameDeleteAndMoves) {
    SkillGroups groups;
    EXPECT_EQ(groups.count, 1);
    for (int k = 1; k < kMaxSkillGroups; ++k) ASSERT_TRUE(AddSkillGroup(groups)) << k;
    EXPECT_EQ(groups.names[11], "New Group");
    EXPECT_FALSE(AddSkillGroup(groups)) << "the twelfth group is the last";

    EXPECT_TRUE(RenameSkillGroup(groups, 2, "A name longer than sixteen"));
    EXPECT_EQ(groups.names[2], "A name longer th");
    EXPECT_FALSE(RenameSkillGroup(groups, 2, "")) << "an empty name keeps the old one";
    EXPECT_EQ(groups.names[2], "A name longer th");
    // Twelve groups are numbered 0 to 11, so 12 is one past the last.
    EXPECT_FALSE(RenameSkillGroup(groups, 12, "x"));

    ASSERT_TRUE(MoveSkillToGroup(groups, 4, 2));
    ASSERT_TRUE(MoveSkillToGroup(groups, 5, 2));
    ASSERT_TRUE(MoveSkillToGroup(groups, 6, 3));
    ASSERT_TRUE(MoveSkillToGroup(groups, 7, kNoSkillGroup));
    EXPECT_FALSE(MoveSkillToGroup(groups, 50, 1));
    EXPECT_FALSE(MoveSkillToGroup(groups, 1, 12));
    EXPECT_FALSE(MoveSkillToGroup(groups, 1, -2));

    int32_t moved = -1;
    EXPECT_FALSE(DeleteSkillGroup(groups, 0, &moved)) << "the first group stays";
    EXPECT_FALSE(DeleteSkillGroup(groups, 12, &moved));
    // Skills 4 and 5 fall back to group 0 and are the two counted in moved. Skill 6 keeps its
    // group, whose number drops from 3 to 2, and skill 7 stays without one.
    ASSERT_TRUE(DeleteSkillGroup(groups, 2, &moved));
    EXPECT_EQ(moved, 2);
    EXPECT_EQ(groups.count, 11);
    EXPECT_EQ(groups.groupOf[4], 0);
    EXPECT_EQ(groups.groupOf[5], 0);
    EXPECT_EQ(groups.groupOf[6], 2) << "the later groups close up";
    EXPECT_EQ(groups.groupOf[7], kNoSkillGroup);
    EXPECT_EQ(groups.names[2], "New Group");
    EXPECT_TRUE(groups.names[11].empty());
    // Group 10 is the last of the 11 left and holds no skill, so moved must be written again, from
    // 2 to 0.
    ASSERT_TRUE(DeleteSkillGroup(groups, 10, &moved));
    EXPECT_EQ(moved, 0);
}

} // namespace
