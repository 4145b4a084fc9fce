// The ways back to the main menu when a connection's send buffer is full: the goodbye does not fit,
// the loss logic takes the connection, and nothing may use it afterwards (the sanitizer build sees
// any use of a freed connection).
#include "app/app_state.h"
#include "chat/chat_messenger.h"
#include "gump/gump_html_document.h"
#include "net/gms_sock.h"
#include "support/login_sandbox.h"
#include "support/socket_test_peer.h"
#include "windows/windows_pointer_gump.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using vhtest::kLoopback;
using vhtest::TestListener;

class LoginWayBack : public vhtest::LoginSandbox {
protected:
    // A record whose connection to the listener is so full that no further message fits.
    static bool addFullShard(const TestListener& listener, const std::string& name, bool main) {
        auto connection = std::make_unique<CClientSock>();
        if (!connection->Connect(kLoopback, listener.Port())) return false;
        if (main || g_pClientSock == nullptr) SetMainConnection(connection.get());
        connection->QueueSend(std::vector<uint8_t>(CClientSock::kBufferSize - 2, 0));
        if (connection->SendCount() != CClientSock::kBufferSize - 2) return false;
        AddShardRecord(std::move(connection), name);
        return true;
    }
};

TEST_F(LoginWayBack, AGoodbyeThatDoesNotFitLosesTheConnectionAndTheWayBackGoesOn) {
    struct Row {
        const char* what;
        int shards;
        std::function<void()> back;
    };
    const Row rows[] = {
        {"back from the character screen, then log out", 1,
         [] {
             Login::CancelToMainMenu();
             Login::LogOut();
         }},
        {"log out with two shards", 2, [] { Login::LogOut(); }},
        {"log out with three shards, the main one last", 3, [] { Login::LogOut(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Login::Reset();
        TestListener listener;
        ASSERT_TRUE(listener.Valid());
        for (int i = 0; i < row.shards; ++i)
            ASSERT_TRUE(addFullShard(listener, "Shard " + std::to_string(i), i == row.shards - 1));
        g_Login.active = true;
        LoginScreens::OpenCharacterSelection();
        LoginScreens::Show(LoginScreen::CharacterSelection);

        row.back();
        EXPECT_EQ(LoginScreens::Shown(), LoginScreen::MainMenu);
        EXPECT_FALSE(LoginScreens::CharacterSelectionOpen());
        EXPECT_EQ(LoginScreens::CurrentBox(), nullptr);
        EXPECT_TRUE(ConnectionList().empty());
        EXPECT_FALSE(g_Login.active);
        ASSERT_NE(g_pClientSock, nullptr);
        EXPECT_FALSE(g_pClientSock->IsOpen());
    }
}

// Leaving a game puts a fresh second-service connection in place: a line queued for the old game's
// service never reaches the next game's, and the messenger id is forgotten.
TEST_F(LoginWayBack, LogOutReplacesTheSecondServiceConnection) {
    CGMSSock::Renew();
    ASSERT_TRUE(g_pGMSSock->QueueString(u"/m for the old game"));
    Messenger::g_MessengerId = 12;
    g_Login.active = true;

    Login::LogOut();
    ASSERT_NE(g_pGMSSock, nullptr);
    EXPECT_EQ(g_pGMSSock->SendCount(), 0u);
    EXPECT_FALSE(g_pGMSSock->connected());
    EXPECT_EQ(Messenger::g_MessengerId, -1);
}

// The quest arrow is not closed with the other windows: leaving the game hides it.
TEST_F(LoginWayBack, LogOutHidesTheQuestArrow) {
    ShowQuestArrow(1010, 990, true);
    ASSERT_NE(QuestArrow(), nullptr);
    ASSERT_TRUE(QuestArrow()->IsVisible());
    g_Login.active = true;

    Login::LogOut();
    ASSERT_NE(QuestArrow(), nullptr);
    EXPECT_FALSE(QuestArrow()->IsVisible());
}

// The lists the log-in filled are freed at shut-down, with the messenger's pages.
TEST_F(LoginWayBack, ShutDownFreesTheServerAndCharacterListsAndTheMessengerPages) {
    CApp::startup();
    ASSERT_TRUE(CApp::IsStarted());
    SetMainConnection(new CClientSock());
    dispatch(vhtest::serverList(3, 3));
    dispatch(vhtest::characterList({"Ayla", "Bren"}, 2, 2));
    ASSERT_EQ(g_Login.shards.size(), 3u);
    ASSERT_EQ(g_Login.slots[1].name, "Bren");
    ASSERT_EQ(g_Login.starts.size(), 2u);
    HtmlPageHistoryRecord(u"first page");
    HtmlPageHistoryRecord(u"second page");
    ASSERT_EQ(HtmlPageHistoryPosition(), 0);

    CApp::shutdown();
    EXPECT_EQ(g_Login.shards.capacity(), 0u);
    for (const CharacterSlot& slot : g_Login.slots) {
        EXPECT_TRUE(slot.name.empty());
        EXPECT_TRUE(slot.password.empty());
    }
    EXPECT_EQ(g_Login.characterCount, 0);
    EXPECT_EQ(g_Login.starts.capacity(), 0u);
    EXPECT_EQ(HtmlPageHistoryCount(), 0);
    EXPECT_FALSE(HtmlPageHistoryHas(u"first page"));
    EXPECT_EQ(HtmlPageHistoryPosition(), -1);
}

} // namespace
