// The log-in screens on the demo world: every control of the main menu, the account panel, the
// shard list and the character list that asks for a tool tip finds its text in the demo's
// language files, as the tool-tip code looks it up.
#include "core/data_cache.h"
#include "core/language_manager.h"
#include "fixtures/iff_writer.h"
#include "gump/gump_sandbox.h"
#include "mkworld.h"
#include "render/render_font_manager.h"
#include "render/render_hues.h"
#include "render/render_test_hooks.h"
#include "render/render_unicode_font.h"
#include "windows/windows_char_select.h"
#include "windows/windows_login_screens.h"
#include "windows/windows_main_menu.h"
#include "windows/windows_shard_select.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace {

class DemoToolTips : public vhtest::GumpSandbox {
protected:
    void SetUp() override {
        GumpSandbox::SetUp();
        // No locale of the machine's: the demo's one language.
        setenv("LC_ALL", "C", 1);
        mkworld::WorldOptions options;
        options.out = dir().path() / "hd";
        options.loginHost = "127.0.0.1";
        options.loginPort = 2593;
        std::string error;
        ASSERT_TRUE(mkworld::writeWorld(options, &error)) << error;
        FileManager::shutdown();
        FileManager::startup();
        CDHDCache::startup();
        CDHDCache::Init();
        ResetUnicodeFonts();
        FontManager::startup();
        MakeHueManagerForTest();
        LanguageManager::startup();
    }
    void TearDown() override {
        delete LoginGumpPtr;
        delete ShardMapGumpPtr;
        delete MainMenuGumpPtr;
        LoginScreens::Reset();
        LanguageManager::shutdown();
        HueManager::g_pHueManager.reset();
        FontManager::shutdown();
        unsetenv("LC_ALL");
        GumpSandbox::TearDown();
    }

    // The tool-tip ids the gump and its descendants ask for themselves, with the gump's name.
    static void askedIds(const CGump* g, std::map<int32_t, std::string>* ids) {
        if (g->toolTipId >= 0) ids->emplace(g->toolTipId, g->debugName);
        for (const CGump* child = g->firstChild; child != nullptr; child = child->next) askedIds(child, ids);
    }

    static void expectTexts(const CGump* screen, const char* what) {
        SCOPED_TRACE(what);
        ASSERT_NE(screen, nullptr);
        std::map<int32_t, std::string> ids;
        askedIds(screen, &ids);
        EXPECT_FALSE(ids.empty());
        for (const auto& [id, name] : ids) {
            const char16_t* text = GetToolTipText(id);
            EXPECT_TRUE(text != nullptr && *text != 0) << "no text for " << id << " (" << name << ")";
        }
    }
};

TEST_F(DemoToolTips, EveryControlOfTheLogInScreensHasItsText) {
    CGumpManager::AddGump(new CMainMenuGump(), nullptr, 1);
    expectTexts(MainMenuGumpPtr, "main menu");
    expectTexts(AcctLoginGumpPtr, "account log-in");
    // The password check box's tip lies in a section of its own.
    ASSERT_NE(AcctLoginGumpPtr->savePassword, nullptr);
    EXPECT_EQ(AcctLoginGumpPtr->savePassword->toolTipId, 1053);

    LoginScreens::OfferShards({{"Demo", 0, 0, true}});
    LoginScreens::Show(LoginScreen::ShardChoice);
    expectTexts(ShardMapGumpPtr, "shard choice");

    LoginScreens::OpenCharacterSelection();
    LoginScreens::AddCharacter(0, "Wanderer");
    LoginScreens::Show(LoginScreen::CharacterSelection);
    // A slot with a character and an empty one ask for different tips.
    expectTexts(LoginGumpPtr, "character selection");

    // Ids nobody asks for have no text: the tips of other screens are not mistaken for these.
    for (int32_t id : {100004, 100061, 1052, 1054}) {
        const char16_t* text = GetToolTipText(id);
        EXPECT_TRUE(text == nullptr || *text == 0) << id;
    }
}

} // namespace
