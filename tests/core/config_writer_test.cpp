/*
 * Checks how single settings are written back into a vh.cfg text file, comparing the whole file
 * byte for byte. Most tests lay a file in hd(), call saveConfigDirective and read the result from
 * user(), because the rewritten copy goes there while hd() keeps its bytes. The option values and
 * the character's names sit in the global g_ConfigOptions, so a test that depends on them sets
 * them before it reads or saves.
 */
#include "app/app_option_tables.h"
#include "core/config_file.h"

#include "core/core_test_hooks.h"
#include "fixtures/config_writer.h"
#include "support/file_manager_sandbox.h"
#include "support/test_support.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using ConfigWriter = vhtest::FileManagerSandbox;

TEST_F(ConfigWriter, SaveChangesOnlyTheFirstMatchingLine) {
    // Mixed line ends, a comment, a second Sound line and a last line without an end.
    const std::string fixture =
        "; my settings\r\nsOuNd=on\nMusic=on\r\nSOUND\tyes\r\n\r\nFootsteps=on\rLastTip=3";
    // Each row is one save on a fresh copy of the fixture. The rewritten line keeps its key as
    // spelled and ends in \r\n whatever ended it before: "sOuNd=on\n" becomes "sOuNd=off\r\n",
    // while the lone \r after Footsteps stays. A key that is not found goes on a new last line, so
    // AlwaysRun first has to close the unended LastTip line.
    const struct {
        Directive directive;
        const char* value;
        std::string expected;
    } rows[] = {
        {Directive::Sound, "off",
         "; my settings\r\nsOuNd=off\r\nMusic=on\r\nSOUND\tyes\r\n\r\nFootsteps=on\rLastTip=3"},
        {Directive::Footsteps, "off",
         "; my settings\r\nsOuNd=on\nMusic=on\r\nSOUND\tyes\r\n\r\nFootsteps=off\r\nLastTip=3"},
        {Directive::LastTip, "4",
         "; my settings\r\nsOuNd=on\nMusic=on\r\nSOUND\tyes\r\n\r\nFootsteps=on\rLastTip=4\r\n"},
        {Directive::AlwaysRun, "on",
         "; my settings\r\nsOuNd=on\nMusic=on\r\nSOUND\tyes\r\n\r\n"
         "Footsteps=on\rLastTip=3\r\nAlwaysRun=on\r\n"},
        // A value cannot bring in a line of its own.
        {Directive::Music, "off\r\nFileManagerAddSearchPath=/elsewhere\\",
         "; my settings\r\nsOuNd=on\nMusic=off\r\nSOUND\tyes\r\n\r\nFootsteps=on\rLastTip=3"},
    };
    for (const auto& row : rows) {
        // Without this the copy saved by the row before would still be there, and the expected
        // text, which is built from the fixture, would not match.
        fs::remove_all(user());
        vhtest::writeFile(hd() / "vh.cfg", fixture);
        saveConfigDirective(row.directive, row.value);
        EXPECT_EQ(vhtest::readFile(user() / "vh.cfg"), row.expected) << directiveName(row.directive);
        EXPECT_EQ(vhtest::readFile(hd() / "vh.cfg"), fixture) << "the install is only read";
    }

    // Reading one back takes the last line with the key.
    fs::remove_all(user());
    // With the user's folder gone the answer comes from hd(), where "SOUND\tyes" stands after
    // "sOuNd=on". It also shows that the case of a key does not matter and that a tab separates as
    // well as an equals sign.
    std::string value;
    EXPECT_TRUE(getVHCfgDirective(Directive::Sound, &value));
    EXPECT_EQ(value, "yes");
}

// With no file in either folder both calls end up in the same file in user(): the first creates it
// with one line, the second adds its line below.
TEST_F(ConfigWriter, SaveCreatesTheGlobalFileWhenThereIsNone) {
    saveConfigDirective(Directive::ClientFirstLaunch, "no");
    saveGlobalConfigDirective(Directive::Music, "off");
    EXPECT_EQ(vhtest::readFile(user() / "vh.cfg"), "ClientFirstLaunch=no\r\nMusic=off\r\n");
    EXPECT_FALSE(fs::exists(hd() / "vh.cfg"));
}

TEST_F(ConfigWriter, FailedRewriteLeavesTheOldFileWhole) {
    const std::string old =
        vhtest::configText({"; login servers and everything else", "LoginServer=10.0.0.1,2593",
                            "LoginServer=10.0.0.2,2593", "Sound=on", "Music=on"});
    vhtest::writeFile(hd() / "vh.cfg", old);

    // As a full disk would: every file write past a few bytes fails.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit drops, to 16 bytes, far less than the old text. The hard limit stays as
    // it was, so the process can raise the soft one again without privileges.
    small.rlim_cur = 16;
    // Writing past the limit raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored the write returns an error instead, which is the case wanted here.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    saveConfigDirective(Directive::Sound, "off");
    // The limit holds for the whole process, so it is lifted before the checks, whose own output
    // may go to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(vhtest::readFile(hd() / "vh.cfg"), old);
    EXPECT_NE(VHReport::lastText().find("cannot write"), std::string_view::npos) << VHReport::lastText();
    // A failed save may leave no temporary or half-written file in either folder.
    // directory_iterator throws on a missing folder, so user() has to exist by now.
    for (const fs::path& folder : {hd(), user()}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path(), hd() / "vh.cfg") << "left behind: " << entry.path();
    }

    // The same save goes through once the limit is gone, and both LoginServer lines survive it in
    // their order.
    saveConfigDirective(Directive::Sound, "off");
    EXPECT_EQ(vhtest::readFile(user() / "vh.cfg"),
              vhtest::configText({"; login servers and everything else", "LoginServer=10.0.0.1,2593",
                                  "LoginServer=10.0.0.2,2593", "Sound=off", "Music=on"}));
}

mode_t modeOf(const fs::path& path) {
    // The mask drops the file type and keeps the permission bits. A failed stat gives 0, so a
    // missing file cannot pass for 0600.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A private "vh.cfg" stays private through every rewrite, the first one into the user's folder
// included; a user's "vh.cfg" that is a link to a file kept elsewhere stays a link.
TEST_F(ConfigWriter, RewritesKeepTheFilesModeAndItsLink) {
    vhtest::writeConfig(hd() / "vh.cfg", {"Sound=on"});
    ASSERT_EQ(chmod((hd() / "vh.cfg").c_str(), 0600), 0);
    saveConfigDirective(Directive::Sound, "off");
    EXPECT_EQ(vhtest::readFile(user() / "vh.cfg"), vhtest::configText({"Sound=off"}));
    EXPECT_EQ(modeOf(user() / "vh.cfg"), 0600u);
    SaveConfigOptions();
    EXPECT_EQ(modeOf(user() / "vh.cfg"), 0600u);

    vhtest::writeConfig(dir() / "dotfiles" / "vh.cfg", {"Sound=on"});
    // create_symlink fails when the name is taken, so the plain file from the first half has to
    // go.
    fs::remove(user() / "vh.cfg");
    fs::create_symlink(dir() / "dotfiles" / "vh.cfg", user() / "vh.cfg");
    saveConfigDirective(Directive::Music, "off");
    EXPECT_TRUE(fs::is_symlink(user() / "vh.cfg"));
    EXPECT_EQ(vhtest::readFile(dir() / "dotfiles" / "vh.cfg"), vhtest::configText({"Sound=on", "Music=off"}));
}

TEST_F(ConfigWriter, ShardNameFromOutsideStaysInsideTheDesktopFolder) {
    // Where "Desktop/acct/../../x/Bob/vh.cfg" would land.
    const fs::path escaped = hd() / "x" / "Bob" / "vh.cfg";
    vhtest::writeConfig(escaped, {"Sound=off"});
    vhtest::writeConfig(hd() / "vh.cfg", {"Sound=on", "ClientLogin=5"});
    g_ConfigOptions.acctId = "acct";
    g_ConfigOptions.shardName = "../../x";
    g_ConfigOptions.playerName = "Bob";

    CApp::readConfig("vh.cfg", true);
    // Only the escaped file says Sound=off, so false here would mean that it had been read.
    EXPECT_TRUE(g_ConfigOptions.sound);
    // The character has no file of its own yet, so the save lands in the global file and carries
    // the ClientLogin line over from the install's copy.
    saveConfigDirective(Directive::Music, "off");
    EXPECT_EQ(vhtest::readFile(escaped), vhtest::configText({"Sound=off"}));
    EXPECT_EQ(vhtest::readFile(user() / "vh.cfg"),
              vhtest::configText({"Sound=on", "ClientLogin=5", "Music=off"}));

    // The character's own file is the made-safe folder inside Desktop.
    const fs::path own = fs::path("Desktop") / "acct" / "x_" / "Bob" / "vh.cfg";
    vhtest::writeConfig(hd() / own, {"Sound=on"});
    // Now that the character's own file exists, the same call rewrites that one, at the same
    // relative path under user().
    saveConfigDirective(Directive::Sound, "off");
    EXPECT_EQ(vhtest::readFile(user() / own), vhtest::configText({"Sound=off"}));
    EXPECT_EQ(vhtest::readFile(escaped), vhtest::configText({"Sound=off"}));
    EXPECT_FALSE(fs::exists(user() / "x"));
}

} // namespace
