/*
 * Checks how saving the options rewrites vh.cfg. The files start in hd() and the result goes to
 * user(), so a test can compare the new text with the old and see that the source stays as it was.
 * Lines the options do not own are carried over first, then comes a separator, then the lines made
 * from g_ConfigOptions. The helpers build that expected text from a list of switches, and the
 * tests compare it byte for byte, so order and line ends count as well.
 */
#include "app/app_option_tables.h"

#include "fixtures/config_writer.h"
#include "support/app_sandbox.h"
#include "support/test_support.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using OptionSave = vhtest::AppSandbox;

// The 38 switches as the start values leave them, with the given lines replaced.
std::vector<std::string> switchLines(std::initializer_list<std::pair<std::string, std::string>> changed = {},
                                     bool withRememberAcctPW = true) {
    std::vector<std::string> lines = {
        "Sound=on",
        "Music=on",
        "Footsteps=on",
        "AllowPathfind=on",
        "HoldTabForCombat=on",
        "OffsetGumps=on",
        "AutoArrangeMinimized=on",
        "AssumePlayAsGhost=on",
        "UseCircleTrans=off",
        "ScaleBarkTimes=on",
        "FrameSkipping=off",
        "NotorietyQuery=on",
        "ShowIntroAnim=off",
        "OrderCacheOnStartup=off",
        "SaveJournal=off",
        "JournalSaveUnicode=off",
        "RememberAcctPW=off",
        "GlobalQueue=off",
        "FilterPWOn=off",
        "ObscenityFilter=on",
        "FullScreen=off",
        "UseToolTips=on",
        "PopupHelpEnabled=on",
        "PopupHelpSticky=off",
        "PopupHelpPersistant=on",
        "TranslationServer=on",
        "TranslationServerAutomatic=on",
        "ColoredLighting=on",
        "ShadedFonts=off",
        "ShowIncomingNames=on",
        "StatReport=on",
        "DarkNights=off",
        "AlwaysRun=off",
        "NewbieDesktop=off",
        "TreeCanopies=off",
        "Desolation=on",
        "CombatMusic=on",
        "ColorOutOfRange=on",
    };
    for (const auto& [name, value] : changed) {
        for (std::string& line : lines) {
            // Compares the whole name up to the equals sign, so a change to TranslationServer
            // leaves TranslationServerAutomatic alone. A name that is not in the list changes
            // nothing.
            if (line.substr(0, line.find('=')) == name) line = name + "=" + value;
        }
    }
    // Removes the line by its full text, so it works only while the switch is still off.
    if (!withRememberAcctPW) std::erase(lines, "RememberAcctPW=off");
    return lines;
}

std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Joins blocks of lines in the order they are written. A bare brace list cannot be an operand, so
// the calls spell out the vector type.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Divides the carried-over lines from the written ones. As it is in the input of the next save
// too, the old one has to be dropped or they would pile up.
const std::string kSeparator = ";------------------------------";

TEST_F(OptionSave, GoldenRewrite) {
    // Mixes the three line ends, a tab as divider and names in other cases; the result has CRLF
    // throughout. UnknownKey stands below the old separator and still moves up to the kept lines.
    // The two password lines and Language are dropped, and so are the blank lines at the end,
    // while the blank one near the top stays.
    vhtest::writeFile(hd() / "vh.cfg", "; my settings\r\n"
                                       "\r\n"
                                       "Mouse=slow\n"
                                       "LoginServer=10.0.0.1,2593\r\n"
                                       "use565=on\r\n"
                                       "SOUND\tyes\r"
                                       "AcctPassword=c2VjcmV0\r\n"
                                       "Password=x\r\n"
                                       "NumPassTries=3\r\n" +
                                           kSeparator +
                                           "\r\n"
                                           "MouseThread=on\r\n"
                                           "UnknownKey=1\r\n"
                                           "Language=Deutsch\r\n"
                                           "\r\n"
                                           "\r\n");
    ConfigOptions& o = g_ConfigOptions;
    o.sound = false;
    // The running value is on but the saved checkbox is set to 0 just below, and no Use565 line is
    // written: the saved value decides. At 0, MouseThread does leave a line, "MouseThread=off",
    // whereas GDIFullScreen leaves none.
    o.use565 = true;
    SetSavedCheckboxConfigOption(u"Use565$", 0);
    SetSavedCheckboxConfigOption(u"MouseThread$", 0);
    SetSavedCheckboxConfigOption(u"GDIFullScreen$", 0);
    // Colours hold five bits each for red, green and blue, and each part is written times 8.
    // 0x7FFF has 31 in all three, giving f8 each; 0x0C63 has 3 in each, giving 18; 0x7C00 is red
    // alone.
    o.chatColorText = 0x7FFF;
    o.chatColorDialogBackground = 0x0C63;
    o.chatColorInput = 0x7C00;
    o.highlightHues[4] = 200;
    o.soundVol = 128;
    o.toolTipFont = 2;
    o.gamePlayWindowSize = "800x600";

    SaveConfigOptions();
    const std::vector<std::string> expected =
        std::vector<std::string>{
            "; my settings", "",        "Mouse=slow", "LoginServer=10.0.0.1,2593", "NumPassTries=3",
            "UnknownKey=1",  kSeparator} +
        switchLines({{"Sound", "off"}}) +
        std::vector<std::string>{"MouseThread=off",
                                 "ChatColorInput=#f80000",
                                 "ChatColorText=#f8f8f8",
                                 "ChatColorDialogBackground=#181818",
                                 "HighlightColorEnemy=200",
                                 "PartyMessageColor=368",
                                 "SoundVol=128",
                                 "ToolTipFont=2",
                                 "GamePlayWindowSize=800x600"};
    EXPECT_EQ(vhtest::readFile(user() / "vh.cfg"), crlf(expected));
    EXPECT_TRUE(fs::exists(user() / "chardata.mul"));
    EXPECT_FALSE(fs::exists(hd() / "chardata.mul"));

    // The rewrite is stable.
    SaveConfigOptions();
    EXPECT_EQ(vhtest::readFile(user() / "vh.cfg"), crlf(expected));
}

TEST_F(OptionSave, LinesAreClassifiedAsTheReaderReadsThem) {
    // "Mouse" names no option, though it begins one; "use565" is the option Use565 in another case.
    vhtest::writeConfig(hd() / "vh.cfg", {"ClientLogin=2", "Mouse=slow", "use565=on"});
    CApp::readConfig("vh.cfg", true);
    ASSERT_TRUE(g_ConfigOptions.use565);
    ASSERT_FALSE(g_ConfigOptions.mouseThread);

    SetSavedCheckboxConfigOption(u"Use565$", 0);
    SaveConfigOptions();
    SaveConfigOptions();

    // Clears the options, so the values checked next can come only from the file just written.
    resetConfigForTests();
    CApp::readConfig("vh.cfg", true);
    EXPECT_FALSE(g_ConfigOptions.use565);
    EXPECT_FALSE(g_ConfigOptions.mouseThread);
    const std::string text = vhtest::readFile(user() / "vh.cfg");
    EXPECT_EQ(text.find("use565"), std::string::npos) << text;
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the two kept lines and the separator.
    EXPECT_EQ(text.rfind("ClientLogin=2\r\nMouse=slow\r\n" + kSeparator + "\r\n", 0), 0u) << text;
}

TEST_F(OptionSave, AccountLinesFollowThePasswordRule) {
    const std::vector<std::string> old = {"NumPassTries=3", "RememberAcctPW=on", "AcctPassword=c2VjcmV0",
                                          "FilterPassword=x", "AltKeyModNum=2"};
    // The character's own file lies under the account, shard and player names, which must match
    // the three options set below.
    const fs::path own = fs::path("Desktop") / "acct" / "Shard" / "Bob";
    fs::create_directories(hd() / own);
    vhtest::writeFile(hd() / own / "vh.cfg", crlf(old));
    vhtest::writeFile(hd() / "vh.cfg", crlf(old));
    ConfigOptions& o = g_ConfigOptions;
    o.acctId = "acct";
    o.shardName = "Shard";
    o.playerName = "Bob";
    o.rememberAcctPW = true;

    // The global file keeps the account lines while passwords may be stored; the character's never.
    SaveConfigOptions();
    const std::vector<std::string> tail = std::vector<std::string>{"PartyMessageColor=368"};
    EXPECT_EQ(vhtest::readFile(user() / "vh.cfg"),
              crlf(std::vector<std::string>{"NumPassTries=3", "AltKeyModNum=2", kSeparator} +
                   switchLines({{"RememberAcctPW", "on"}}) + tail));
    // No NumPassTries and no RememberAcctPW line, even though the option is on.
    const std::string withoutAccount =
        crlf(std::vector<std::string>{"AltKeyModNum=2", kSeparator} + switchLines({}, false) + tail);
    EXPECT_EQ(vhtest::readFile(user() / own / "vh.cfg"), withoutAccount);

    // The first save has already dropped some of the old lines, so they are put back to give the
    // second save the same start. rememberAcctPW is still on, which shows that doNotStorePasswords
    // outweighs it.
    vhtest::writeFile(user() / "vh.cfg", crlf(old));
    o.doNotStorePasswords = true;
    SaveConfigOptions();
    EXPECT_EQ(vhtest::readFile(user() / "vh.cfg"), withoutAccount);
}

TEST_F(OptionSave, AFailedRewriteLeavesTheOldFileWhole) {
    const std::string old = crlf({"; keep me", "LoginServer=10.0.0.1,2593", "Sound=off"});
    vhtest::writeFile(hd() / "vh.cfg", old);

    // As a full disk would: every file write past a few bytes fails.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // The 38 switch lines alone need far more than 64 bytes, so the new file cannot be completed.
    // Only the soft limit is lowered, as a process may raise that again up to the hard one.
    small.rlim_cur = 64;
    // Going over the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
    // write fail with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveConfigOptions();
    // Put back before any check, since the limit holds for the whole process, and before the
    // signal handler, so that no write can be killed in between.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(vhtest::readFile(hd() / "vh.cfg"), old);
    EXPECT_FALSE(fs::exists(user() / "vh.cfg"));
    // The new text goes to a temporary file first, and a failed save has to remove it from
    // whichever folder it was in.
    for (const fs::path& folder : {hd(), user()}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().find(".rewrite."), std::string::npos)
                << "left behind: " << entry.path();
    }
}

TEST_F(OptionSave, MissingFilesAreNotCreated) {
    g_ConfigOptions.acctId = "acct";
    g_ConfigOptions.shardName = "Shard";
    SaveConfigOptions();
    for (const fs::path& folder : {hd(), user()}) {
        EXPECT_FALSE(fs::exists(folder / "vh.cfg"));
        EXPECT_FALSE(fs::exists(folder / "Desktop"));
    }

    // The account name is still set, so the empty shard name alone is enough to end the save with
    // this report.
    g_ConfigOptions.shardName.clear();
    SaveConfigOptions();
    EXPECT_EQ(VHReport::lastText(), "Servername or CApp::name no good, returning.\n");
}

} // namespace
