// Every refusal the servers can give: the text the waiting box shows, whether dismissing it logs out,
// and the screen the flow returns to.
#include "core/config_file.h"
#include "support/login_sandbox.h"

#include <gtest/gtest.h>

namespace {

using vhtest::withLength;

struct Refusal {
    const char* what;
    std::vector<uint8_t> message;
    bool characterSelection; // the character screen is open when the message comes
    const char* text;        // empty: no box
    bool logOut;
    LoginScreen screen;
};

const std::vector<uint8_t> kEmptyServerList = withLength({0xA8, 0, 0, 0x07, 0x00, 0x00});

class LoginRefusals : public vhtest::LoginSandbox {};

TEST_F(LoginRefusals, EachCodeShowsItsTextAndReturnsToItsScreen) {
    constexpr const char* kAttach =
        "The client could not attach to the game server. It must have been taken down, "
        "please wait a few minutes and try again.";
    const Refusal rows[] = {
        {"0x82 0",
         {0x82, 0},
         false,
         "Either the Account Name or Password you provided were incorrect.  If this is a new account your "
         "account "
         "may not be active yet.  Please try again shortly.",
         true,
         LoginScreen::AccountLogin},
        {"0x82 1",
         {0x82, 1},
         false,
         "Someone is already using this account.",
         false,
         LoginScreen::AccountLogin},
        {"0x82 2 (the configured account page)",
         {0x82, 2},
         false,
         "Your account has been blocked.  Please visit https://shard.test/acct for more information.",
         false,
         LoginScreen::AccountLogin},
        {"0x82 3",
         {0x82, 3},
         false,
         "Your account credentials are invalid. Check your user ID and password and try again.",
         false,
         LoginScreen::AccountLogin},
        {"0x82 FE", {0x82, 0xFE}, false, "", false, LoginScreen::AccountLogin},
        {"0x82 other",
         {0x82, 9},
         false,
         "There is some problem communicating with Calvenor. Please restart Varenholt and try again.",
         true,
         LoginScreen::AccountLogin},
        {"0x85 3",
         {0x85, 3},
         true,
         "That character is not old enough to delete. The character must be 7 days old before it can be "
         "deleted.",
         false,
         LoginScreen::CharacterSelection},
        {"0x85 other",
         {0x85, 200},
         true,
         "Couldn't carry out your request.",
         false,
         LoginScreen::CharacterSelection},
        {"0x53 0 alone",
         {0x53, 0},
         false,
         "You entered an incorrect password.  Closing...",
         true,
         LoginScreen::None},
        {"0x53 0 with characters",
         {0x53, 0},
         true,
         "Incorrect password.",
         false,
         LoginScreen::CharacterSelection},
        {"0x53 1 with characters",
         {0x53, 1},
         true,
         "This character does not exist anymore.  You will have to recreate it.",
         false,
         LoginScreen::CharacterSelection},
        // A server cannot end the client: back to the main menu.
        {"0x53 1 alone",
         {0x53, 1},
         false,
         "Character does not exist.\n Closing...",
         false,
         LoginScreen::MainMenu},
        {"0x53 4", {0x53, 4}, false, kAttach, false, LoginScreen::None},
        {"0x53 7",
         {0x53, 7},
         true,
         "You have been idle for too long.  If you do not do anything in the next minute, you will be logged "
         "out.",
         false,
         LoginScreen::CharacterSelection},
        {"empty server list", kEmptyServerList, false,
         "The Varenholt servers are currently down.  Please try again in a few moments.", false,
         LoginScreen::None},
    };
    g_ConfigOptions.accountWebPage = "https://shard.test/acct";
    for (const Refusal& row : rows) {
        SCOPED_TRACE(row.what);
        Login::Reset();
        LoginScreens::Show(LoginScreen::None);
        if (row.characterSelection) {
            LoginScreens::OpenCharacterSelection();
            LoginScreens::Show(LoginScreen::CharacterSelection);
        }
        LoginScreens::ShowBox("Verifying Account... ", LoginScreen::AccountLogin, true, false);
        g_Login.active = true;
        dispatch(row.message);
        const WaitingBox* box = LoginScreens::CurrentBox();
        if (row.text[0] == 0) {
            EXPECT_EQ(box, nullptr);
        } else {
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text, row.text);
            EXPECT_EQ(box->logOut, row.logOut);
            EXPECT_TRUE(box->button);
        }
        const LoginScreen owner = box != nullptr ? box->owner : LoginScreens::Shown();
        // Where the player lands once the box goes.
        if (box != nullptr && !box->logOut) Login::CancelWaiting();
        if (box == nullptr || !row.logOut) {
            EXPECT_EQ(LoginScreens::Shown(), row.screen == LoginScreen::None ? owner : row.screen);
        } else {
            Login::CancelWaiting();
            EXPECT_EQ(LoginScreens::Shown(), LoginScreen::MainMenu);
            EXPECT_FALSE(g_Login.active);
        }
    }
}

TEST_F(LoginRefusals, TheServerListWhenEmptyClosesTheLoginConnection) {
    SetMainConnection(new CClientSock());
    dispatch(kEmptyServerList);
    EXPECT_FALSE(g_Login.active);
    EXPECT_FALSE(g_pClientSock->IsOpen());
    EXPECT_EQ(g_ConfigOptions.nextLoginKey, 7);
}

} // namespace
