// Entering the world (0x55) reads the character's own configuration file and character data, which
// start-up could not know yet.
#include "core/core_test_hooks.h"
#include "fixtures/chardata_writer.h"
#include "fixtures/config_writer.h"
#include "support/login_sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class LoginEnterWorld : public vhtest::LoginSandbox {};

TEST_F(LoginEnterWorld, TheCharactersOwnSettingsAndHuesAreReadOnEveryEntry) {
    const std::string extra = (dir() / "extra").string() + "/";
    const std::string searchLine = "FileManagerAddSearchPath=" + extra;
    vhtest::writeConfig(hd() / "vh.cfg", {"AlwaysRun=off", "PartyMessageColor=368", "FullScreen=off"});
    const std::filesystem::path own = hd() / "Desktop" / "acct" / "Shard" / "Ayla";
    // The full-screen switch belongs to the installation: a character's file cannot set it.
    vhtest::writeConfig(own / "vh.cfg",
                        {"AlwaysRun=on", "PartyMessageColor=1153", "HighlightColorInnocent=77",
                         "DefaultChar=2", "FullScreen=on", searchLine});
    CharacterHues hues;
    hues.speech = {10, 11, 1153, 13, 14};
    hues.emote = {20, 21, 77, 23, 24};
    vhtest::writeFile(own / "chardata.mul", vhtest::charData(hues));

    ConfigOptions& o = g_ConfigOptions;
    o.acctId = "acct";
    o.shardName = "Shard";
    o.playerName = "Ayla";
    for (int entry = 1; entry <= 2; ++entry) {
        SCOPED_TRACE(entry);
        dispatch({0x55});
        EXPECT_TRUE(g_bInGame);
        EXPECT_TRUE(o.alwaysRun);
        EXPECT_EQ(o.partyMessageColor, 1153);
        EXPECT_EQ(o.highlightHues[0], 77);
        EXPECT_EQ(o.defaultChar, 2);
        EXPECT_FALSE(o.fullScreen);
        EXPECT_EQ(CApp::g_SpeechHue, 1153);
        EXPECT_EQ(CApp::g_EmoteHue, 77);
        // Read again on every entry, a search path is still added once.
        const std::vector<std::string> paths = FileManager::searchPaths();
        EXPECT_EQ(std::count(paths.begin(), paths.end(), extra), 1);
        SetInGameForTest(false);
        o.alwaysRun = false;
    }
}

} // namespace
