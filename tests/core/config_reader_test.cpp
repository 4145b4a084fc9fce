/*
 * Checks how configuration text becomes settings, from splitting one line and parsing colours and
 * addresses up to reading whole files with CApp::readConfig. The tests write a file into the
 * install or user folder, read it and look at the shared globals: options, login server lists,
 * protocol profile and translation client. These globals keep their values from one read to the
 * next unless they are reset, and some tests rely on that. The flag given to readConfig allows a
 * per-character file to be read in place of the global one, and such a file may not set every key.
 */
#include "core/config_file.h"
#include "core/protocol_profile.h"
#include "session/translation_client.h"

#include "core/core_test_hooks.h"
#include "fixtures/config_writer.h"
#include "support/file_manager_sandbox.h"
#include "support/test_support.h"

#include <climits>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using ConfigReader = vhtest::FileManagerSandbox;

// Blanks and equals signs before the key are skipped, and the key ends at the next one of either.
// One separator is consumed, so "Sound==on" leaves "=on" as the value. Tabs and form feeds ahead
// of the value are skipped and a later one ends it, while spaces inside and at the end are kept. A
// semicolon is no special case: it simply becomes a key.
TEST(ConfigLine, SplitsKeyAndValueAsTheReaderDoes) {
    const struct {
        std::string line;
        bool hasKey;
        std::string key;
        std::string value;
    } rows[] = {
        {"Sound=on", true, "Sound", "on"},
        {"Sound on", true, "Sound", "on"},
        // The blank ends the key; the value then starts at the equals sign.
        {"Sound = on", true, "Sound", "= on"},
        {"Sound==on", true, "Sound", "=on"},
        {"  PlayerName\tSir Bob the Bold  ", true, "PlayerName", "Sir Bob the Bold  "},
        {"Sound=\t\fon\tignored", true, "Sound", "on"},
        {"=Sound=on", true, "Sound", "on"},
        {"Sound", true, "Sound", ""},
        {"Sound=", true, "Sound", ""},
        {"; a comment", true, ";", "a comment"},
        {"", false, "", ""},
        {" \t= =", false, "", ""},
    };
    for (const auto& row : rows) {
        std::string_view key, value;
        ASSERT_EQ(splitConfigLine(row.line, &key, &value), row.hasKey) << row.line;
        // When no key is found, only the false result counts, and the two views are not looked at.
        if (!row.hasKey) continue;
        EXPECT_EQ(key, row.key) << row.line;
        EXPECT_EQ(value, row.value) << row.line;
    }
}

// Colours are reduced from eight to five bits per channel, with red highest. In #FF0000 the red
// 255 becomes 31, and 31 shifted left by 10 is 0x7C00; 16711680 is the same colour in decimal.
// Missing digits count as zero, so #ff is pure red too. A negative number is passed through
// unchanged, and unreadable text gives 0.
TEST(ConfigLine, ParseConfigColorReadsHashAndDecimalForms) {
    const struct {
        const char* text;
        int32_t color;
    } rows[] = {
        {"#FF0000", 0x7C00},  {"#00ff00", 0x03E0}, {"#zz0000", 0},  {"#f8f8f8", 0x7FFF}, {"#ff", 0x7C00},
        {"16711680", 0x7C00}, {"-5", -5},          {"255", 0x001F}, {"nonsense", 0},
    };
    for (const auto& row : rows) EXPECT_EQ(ParseConfigColor(row.text), row.color) << row.text;
}

// The port must have four or five digits and fit into 16 bits, so 25, 123456 and 70000 are all
// turned down. Text after a space is ignored. An address that fails here is treated as a host name
// by the login server list.
TEST(ConfigLine, NumericAddressesNeedFourOctetsAndALongPort) {
    const struct {
        const char* text;
        bool numeric;
    } rows[] = {
        {"10.0.0.1,2593", true},    {"10.0.0.1,12345 backup", true}, {"10.0.0.1,25", false},
        {"10.0.0.1,123456", false}, {"10.0.1,2593", false},          {"256.0.0.1,2593", false},
        {"10.0.0.1,70000", false},  {"login.example,2593", false},   {"", false},
    };
    for (const auto& row : rows) EXPECT_EQ(IsNumericAddress(row.text), row.numeric) << row.text;

    // Starting from -1 shows that every output is written, including the port, which becomes 0
    // when the text has none.
    int a = -1, b = -1, c = -1, d = -1, port = -1;
    ResolveHostPort("127.0.0.1,2593", &a, &b, &c, &d, &port);
    EXPECT_EQ(std::vector<int>({a, b, c, d, port}), std::vector<int>({127, 0, 0, 1, 2593}));
    ResolveHostPort("127.0.0.2", &a, &b, &c, &d, &port);
    EXPECT_EQ(std::vector<int>({a, b, c, d, port}), std::vector<int>({127, 0, 0, 2, 0}));
}

// Each row is a small file of its own, followed by one number read from the options. Rows with two
// lines show what happens to a value already set: "EnableMessenger=1" leaves the earlier "off" in
// force, whereas "CircleTransPos=10" replaces x and keeps y at 2, giving 10 * 100 + 2 = 1002.
TEST_F(ConfigReader, EveryFormAndClampOfTheDirectives) {
    // Refers to the global object itself, so the lambdas below see the values of the latest read
    // when they are called.
    const ConfigOptions& o = g_ConfigOptions;
    // Accepted words differ by directive: "1" switches AllowWindowResize on but counts as off for
    // Sound, and an empty Sound value means on. Several rows pack two fields into one number.
    // PopupHelpEnabled=no expects 1, which is 0 * 10 for the switch plus 1 for having been given;
    // PopupHelpPreDelay=250 expects 500 because two fields receive 250.
    const struct {
        std::vector<std::string> lines;
        std::function<int64_t()> got;
        int64_t expected;
    } rows[] = {
        {{"Sound=YES"}, [&] { return o.sound; }, 1},
        {{"Sound=off"}, [&] { return o.sound; }, 0},
        {{"Sound=1"}, [&] { return o.sound; }, 0},
        {{"Sound = on"}, [&] { return o.sound; }, 0},
        {{"Sound="}, [&] { return o.sound; }, 1},
        {{"sOUND\tyes"}, [&] { return o.sound; }, 1},
        {{"EnableMessenger=off", "EnableMessenger=1"}, [&] { return o.enableMessenger; }, 0},
        {{"EnableMessenger=off", "EnableMessenger=TRUE"}, [&] { return o.enableMessenger; }, 1},
        {{"PopupHelpSticky=1"}, [&] { return o.popupHelpSticky && o.popupHelpStickyGiven; }, 1},
        {{"PopupHelpEnabled=no"}, [&] { return o.popupHelpEnabled * 10 + o.popupHelpEnabledGiven; }, 1},
        {{"AllowWindowResize=0", "AllowWindowResize=maybe"}, [&] { return o.allowWindowResize; }, 0},
        {{"AllowWindowResize=false", "AllowWindowResize=1"}, [&] { return o.allowWindowResize; }, 1},
        {{"PopupHelpPersistant=maybe"}, [&] { return o.popupHelpPersistant; }, 1},
        {{"PopupHelpPersistant=FALSE"},
         [&] { return o.popupHelpPersistant + o.popupHelpStatePersistent; },
         0},
        {{"GlobalQueue=on", "GlobalQueue=off"}, [&] { return o.globalQueue; }, 1},
        {{"TranslationServerAutomatic=off"},
         [&] { return o.translationAutomatic * 10 + o.translationManual; },
         1},
        {{"HdUsage=max"}, [&] { return o.hdUsage; }, 1},
        {{"HdUsage=most"}, [&] { return o.hdUsage; }, 0},
        {{"PageFlip=gdi"}, [&] { return o.pageFlip * 10 + o.gdiFullScreen; }, 1},
        {{"GDIFullScreen=off", "PageFlip=gdi"}, [&] { return o.pageFlip * 10 + o.gdiFullScreen; }, 0},
        {{"Mouse=slow"}, [&] { return o.mouseThread; }, 0},
        {{"Mouse=slow", "Mouse=medium"}, [&] { return o.mouseThread; }, 0},
        {{"MouseThread=fast"}, [&] { return o.mouseThread; }, 1},
        {{"OrderCache=index, Startup"}, [&] { return o.orderCacheOnStartup; }, 1},
        {{"OrderCacheOnStartup=on", "OrderCache=index"}, [&] { return o.orderCacheOnStartup; }, 0},
        {{"ToolTipFont=7"}, [&] { return o.toolTipFont; }, 2},
        {{"ToolTipFont=-3"}, [&] { return o.toolTipFont; }, 0},
        {{"ToolTipPreDelay=20"}, [&] { return o.toolTipPreDelay; }, 100},
        {{"PopupHelpPreDelay=250"}, [&] { return o.popupHelpPreDelay + o.popupHelpStateDelay; }, 500},
        {{"PopupHelpTextFont=9"}, [&] { return o.popupHelpTextFont; }, 2},
        {{"DefaultChar=5"}, [&] { return o.defaultChar; }, 0},
        {{"DefaultChar=4"}, [&] { return o.defaultChar; }, 4},
        {{"DefaultChar=3", "DefaultChar=x"}, [&] { return o.defaultChar; }, 3},
        {{"LastServerID=-4"}, [&] { return o.lastServerID; }, 0},
        {{"NextLoginKey=300"}, [&] { return o.nextLoginKey; }, 44},
        {{"SoundVol=99abc"}, [&] { return o.soundVol; }, 99},
        {{"SoundVol=abc"}, [&] { return o.soundVol; }, 0},
        {{"SoundVol=99999999999"}, [&] { return o.soundVol; }, INT32_MAX},
        {{"PartyMessageColor=70000"}, [&] { return o.partyHue; }, 70000 & 0xFFFF},
        {{"ChatColorText=#FF0000"}, [&] { return o.chatColorText; }, 0x7C00},
        {{"HighlightColorEnemy=144"}, [&] { return o.highlightHues[4] * 100 + o.notorietyColors[4]; }, 14419},
        {{"HighlightColorInnocent=#000000"}, [&] { return o.notorietyColors[0]; }, 1},
        {{"PlayerName=" + std::string(40, 'n')}, [&] { return o.playerName.size(); }, 31},
        {{"JournalSaveFile=journal.txt"}, [&] { return o.saveJournal; }, 1},
        {{"TranslationServerIPAddress=10.0.0.2,4000"},
         [&] { return o.translationServerAddress; },
         0x0A000002},
        {{"TranslationServerIPAddress=10.0.0.2,40"}, [&] { return o.translationServerPort; }, 28888},
        {{"EditServer=10.1.2.3,2593"}, [&] { return o.editServerAddress; }, 0x0A010203},
        {{"CircleTransPos=1,2", "CircleTransPos=10"},
         [&] { return o.circleTransX * 100 + o.circleTransY; },
         1002},
        {{"UserCentral=1.2.3"}, [&] { return o.userCentral[2] * 10 + o.userCentral[3]; }, 30},
        {{"Nonsense=1", "Season=3"}, [&] { return o.sound; }, 1},
    };
    for (const auto& row : rows) {
        // Without the reset, a value set by one row would still be there for the next and could
        // hide a line that was not read.
        resetConfigForTests();
        // The user's copy that the first-start line of the row before wrote would stand in for the file.
        std::filesystem::remove_all(user());
        std::string text;
        for (const std::string& line : row.lines) text += line + "\r\n";
        vhtest::writeFile(hd() / "vh.cfg", text);
        CApp::readConfig("vh.cfg", false);
        EXPECT_EQ(row.got(), row.expected) << row.lines.back();
    }
}

TEST_F(ConfigReader, TranslationSettingsReachTheTranslationClient) {
    // Bound to the client's live state, so the checks after each read see the new values without
    // fetching it again.
    const LanguageTranslationServer::detail::State& client = LanguageTranslationServer::detail::state();
    EXPECT_FALSE(client.enabled);
    // The marker is longer than the client keeps: 20 characters are cut to 15. The glossary and
    // document type are each cut to their first character.
    vhtest::writeConfig(hd() / "vh.cfg", {"TranslationServer=1", "TranslationServerIPAddress=10.0.0.2,4000",
                                          "TranslationServerTranslatorName=Other",
                                          "TranslationServerParlexNFWMarker=" + std::string(20, 'm'),
                                          "TranslationServerParlexTopicalGlossaries=XYZ",
                                          "TranslationServerParlexDocumentType=QR"});
    CApp::readConfig("vh.cfg", false);
    EXPECT_TRUE(client.enabled);
    EXPECT_EQ(client.address, 0x0A000002u);
    EXPECT_EQ(client.port, 4000);
    EXPECT_EQ(client.translatorName, "Other");
    EXPECT_EQ(client.nfwMarker, std::string(15, 'm'));
    EXPECT_EQ(client.topicalGlossary, "X");
    EXPECT_EQ(client.documentType, "Q");

    // The user's copy takes the place of the install file. Nothing is reset in between, so enabled
    // stays true from the first read, while the port does change: localhost comes without one, and
    // 4000 gives way to the default 28888.
    vhtest::writeConfig(user() / "vh.cfg", {"TranslationServer=off", "TranslationServerIPAddress=localhost"});
    CApp::readConfig("vh.cfg", false);
    EXPECT_TRUE(client.enabled) << "a file can only switch it on";
    EXPECT_EQ(client.address, 0x7F000001u);
    EXPECT_EQ(client.port, 28888);
}

TEST_F(ConfigReader, LoginServerListsHoldEightEntriesEach) {
    vhtest::writeConfig(hd() / "login.cfg",
                        {"LoginServer=10.0.0.1,2593", "LoginServer=10.0.0.1,25",
                         "LoginServer=login.example,7775", "LoginServer=a", "LoginServer=b", "LoginServer=c",
                         "LoginServer=d", "LoginServer=e", "LoginServer=ninth",
                         "BackupLoginServer=10.9.9.9,12000"});
    CApp::readConfig("login.cfg", false);
    const LoginServerLists& lists = g_LoginServers;
    // The size is asserted because the lines below index up to entry 7.
    ASSERT_EQ(lists.main.size(), kMaxLoginServers);
    EXPECT_EQ(lists.currentIndex, 0);
    EXPECT_FALSE(lists.main[0].host);
    EXPECT_EQ(lists.main[0].address, 0x0A000001u);
    EXPECT_EQ(lists.main[0].port, 2593);
    EXPECT_EQ(lists.main[1].host, "10.0.0.1,25");
    EXPECT_EQ(lists.main[1].port, 0);
    EXPECT_EQ(lists.main[2].host, "login.example,7775");
    EXPECT_EQ(lists.main[7].host, "e");
    ASSERT_EQ(lists.backup.size(), 1u);
    EXPECT_EQ(lists.backup[0].address, 0x0A090909u);
    EXPECT_EQ(lists.backup[0].port, 12000);
}

TEST_F(ConfigReader, ProtocolSettingsComeFromTheGlobalFileOnly) {
    vhtest::writeConfig(hd() / "vh.cfg", {"ClientLogin=5", "LoginKey1=0x01020304",
                                          "GameKey=00112233445566778899AABBCCDDEEFF", "LoginSeedA=bogus"});
    // The path is made of account, shard and character name, and the three options set below must
    // match it for the file to be found.
    vhtest::writeConfig(hd() / "Desktop" / "acct" / "Shard" / "Bob" / "vh.cfg", {"LoginKey2=7"});
    g_ConfigOptions.acctId = "acct";
    g_ConfigOptions.shardName = "Shard";
    g_ConfigOptions.playerName = "Bob";
    // The global file is read first and the per-character file second, so the second read has the
    // chance to overwrite the keys and must not take it.
    CApp::readConfig("vh.cfg", false);
    CApp::readConfig("vh.cfg", true);
    // A fresh profile supplies the expected values, so the test need not repeat the built-in
    // numbers.
    const ProtocolProfile defaults;
    EXPECT_EQ(g_ProtocolProfile.loginKey1, 0x01020304u);
    // The 32 hex digits fill 16 bytes from left to right; checking the first and last shows both
    // the order and the full length.
    EXPECT_EQ(g_ProtocolProfile.gameKey[0], 0x00);
    EXPECT_EQ(g_ProtocolProfile.gameKey[15], 0xFF);
    EXPECT_EQ(g_ProtocolProfile.loginSeedA, defaults.loginSeedA); // malformed: unchanged
    EXPECT_EQ(g_ProtocolProfile.loginKey2, defaults.loginKey2);   // per-character: ignored
}

// With account, shard and character all set, the call reads Bob's file and not the global one.
// From that file Sound is taken, but FullScreen, ClientLogin and LoginServer are ignored, so those
// settings keep their starting values.
TEST_F(ConfigReader, PerCharacterFileCannotChangeInstallationKeys) {
    vhtest::writeConfig(hd() / "vh.cfg", {"FullScreen=on", "Sound=on", "ClientLogin=5"});
    vhtest::writeConfig(hd() / "Desktop" / "acct" / "Shard" / "Bob" / "vh.cfg",
                        {"FullScreen=on", "Sound=off", "ClientLogin=1", "LoginServer=10.0.0.1,2593"});
    g_ConfigOptions.acctId = "acct";
    g_ConfigOptions.shardName = "Shard";
    g_ConfigOptions.playerName = "Bob";
    CApp::readConfig("vh.cfg", true);
    EXPECT_FALSE(g_ConfigOptions.fullScreen);
    EXPECT_FALSE(g_ConfigOptions.sound);
    EXPECT_EQ(g_ConfigOptions.clientLogin, 0);
    EXPECT_TRUE(g_LoginServers.main.empty());

    // Without a shard the same call reads the global file, where the line counts.
    g_ConfigOptions.shardName.clear();
    CApp::readConfig("vh.cfg", true);
    EXPECT_TRUE(g_ConfigOptions.fullScreen);
    EXPECT_TRUE(g_ConfigOptions.sound);
    EXPECT_EQ(g_ConfigOptions.clientLogin, 5);
}

// A search path from the file takes effect as part of reading it, so a file in the added folder
// can be opened right after. The path mixes a forward slash with a closing backslash and must
// still work.
TEST_F(ConfigReader, AddedSearchPathsAndSingleDirectivesComeFromTheFile) {
    std::filesystem::create_directories(dir() / "extra");
    vhtest::writeFile(dir() / "extra" / "added.txt", "extra");
    vhtest::writeConfig(hd() / "vh.cfg", {"FileManagerAddSearchPath=" + dir().path().string() + "/extra\\",
                                          "UserLanguageCodeString=deu first", "ClientLogin=2",
                                          "UserLanguageCodeString=\tfra second"});
    CApp::readConfig("vh.cfg", true);
    std::FILE* f = FileManager::open("added.txt", "rb");
    EXPECT_NE(f, nullptr);
    FileManager::close(f);

    std::string code;
    // Looks the directive up in the file itself. The last of two matching lines wins, its leading
    // tab is skipped, and the value ends at the first blank, so "fra second" gives "fra".
    EXPECT_TRUE(getVHCfgDirective(Directive::UserLanguageCodeString, &code));
    EXPECT_EQ(code, "fra");
    // When the directive is not in the file, the result is false and the output string keeps its
    // former content.
    EXPECT_FALSE(getVHCfgDirective(Directive::EditServer, &code));
    EXPECT_EQ(code, "fra");
}

} // namespace
