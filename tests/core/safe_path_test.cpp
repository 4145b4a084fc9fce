/*
 * Follows names from raw text to a file path. MakeSafeFileName rewrites a name, joinPathComponent
 * accepts or refuses a single component, and characterFile applies both to account, shard and
 * character, giving no path when one of them ends up empty.
 */
#include "core/safe_path.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// A run of forbidden characters becomes one underscore, a leading run vanishes, and a rebuilt name
// ends in an underscore: C:\Windows gives C, then _ for the colon and backslash, then Windows and
// a closing _. The 29-character limit can cut that last underscore off.
TEST(SafePath, MakeSafeFileNameCutsForbiddenRuns) {
    const struct {
        std::string name;
        std::string safe;
    } rows[] = {
        {"Bob", "Bob"},
        {"Bob ", "Bob_"},
        {"a:b", "a_b_"},
        {"A.B", "A_B_"},
        {"../../x", "x_"},
        {"..", ""},
        {".", ""},
        {"C:\\Windows", "C_Windows_"},
        {"a<>|\"*?b", "a_b_"},
        {"x. ", "x_ _"},
        // Rebuilt names hold at most 29 characters; names without forbidden characters are kept.
        {std::string(40, 'n') + ".", std::string(29, 'n')},
        {std::string(31, 'n'), std::string(31, 'n')},
    };
    for (const auto& row : rows) EXPECT_EQ(MakeSafeFileName(row.name), row.safe) << row.name;
}

TEST(SafePath, JoinRefusesEverythingButOneComponent) {
    const struct {
        std::string component;
        std::optional<std::string> joined;
    } rows[] = {
        {"vh.cfg", "Desktop\\vh.cfg"},
        {"", std::nullopt},
        {".", std::nullopt},
        {"..", std::nullopt},
        {"a\\b", std::nullopt},
        {"a/b", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(joinPathComponent("Desktop", row.component), row.joined) << row.component;
    // A base that already ends in either kind of separator gets no second one.
    EXPECT_EQ(joinPathComponent("Desktop\\", "x"), "Desktop\\x");
    EXPECT_EQ(joinPathComponent("/tmp/", "x"), "/tmp/x");
}

// MakeSafeFileName keeps a long name without forbidden characters whole, so the cut to 29 has to
// be made separately for the character name.
TEST(SafePath, CharacterFolderStaysInsideDesktop) {
    const struct {
        const char* account;
        const char* shard;
        const char* character;
        std::optional<std::string> file;
    } rows[] = {
        {"acct", "Shard One", "Bob", "Desktop\\acct\\Shard One\\Bob\\vh.cfg"},
        {"acct", "../../x", "Bob", "Desktop\\acct\\x_\\Bob\\vh.cfg"},
        {"a\\..\\b", "/etc", "c:", "Desktop\\a_b_\\etc_\\c_\\vh.cfg"},
        {"acct", "..", "Bob", std::nullopt},
        {"", "shard", "Bob", std::nullopt},
        {"acct", "shard", "...", std::nullopt},
        // The character name is cut to 29 characters before it is made safe.
        {"acct", "shard", "abcdefghijklmnopqrstuvwxyz0123456789",
         "Desktop\\acct\\shard\\abcdefghijklmnopqrstuvwxyz012\\vh.cfg"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(characterFile(row.account, row.shard, row.character, "vh.cfg"), row.file)
            << row.account << " / " << row.shard << " / " << row.character;
    }
}

} // namespace
