// The whole log-in against the scripted shard, with the real main loop polling the real
// connections and pumping the main window: account log-in, server list, shard choice, relay (to a
// new connection, or the same one in game mode), character list, play, log-in confirmation and
// completion, war mode from the keyboard, then log-out.
#include "app/app_state.h"
#include "platform/input.h"
#include "platform/test_hooks.h"
#include "platform/time.h"
#include "platform/window.h"
#include "shard_play_sandbox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint32_t kRelayKey = 0x11223344;
constexpr const char* kAccount = "tester";
constexpr const char* kPassword = "secret";
constexpr const char* kCharacter = "Ayla";
constexpr shard::PlayerStart kPlayer = {0x00000ABC, 0x0190, 1200, 1300, 5, 3, 0};

enum class RelayBranch { NewConnection, SameConnection };

class LoginFlowE2E : public vhtest::ShardPlaySandbox, public ::testing::WithParamInterface<RelayBranch> {
protected:
    shard::Script script(uint32_t relayAddress, bool sameConnection) {
        const shard::ShardEntry entries[] = {{3, "Far Shard", 10, kUnknownTimeZone},
                                             {7, "Near Shard", 20, 0}};
        const std::string characters[] = {kCharacter};
        const shard::StartLocation starts[] = {{0, "Solmarch", "The Harbour Inn"}};
        shard::Script s;
        // The update range is asked for on a tick of the world, whenever that falls.
        s.Ignore(0xC8);
        s.AcceptLogin()
            .Expect(0x80,
                    [](shard::ClientMessage& m) {
                        m.ExpectText(1, 30, kAccount);
                        m.ExpectText(31, 30, kPassword);
                        m.ExpectU8(61, 0);
                    })
            .Send(shard::ServerList(0x2A, entries))
            // No stored hardware profile yet: it is sent.
            .Expect(0xA4)
            .Expect(0xA0, [](shard::ClientMessage& m) { m.ExpectU16(1, 7); })
            .Relay(kRelayKey, relayAddress);
        if (sameConnection)
            s.GameMode();
        else
            s.AcceptGame();
        s.Expect(0x91,
                 [](shard::ClientMessage& m) {
                     m.ExpectU32(1, kRelayKey);
                     m.ExpectText(5, 30, kAccount);
                     m.ExpectText(35, 30, kPassword);
                 })
            .Send(shard::CharacterList(characters, starts))
            .Expect(0x5D,
                    [](shard::ClientMessage& m) {
                        m.ExpectText(5, 30, kCharacter);
                        m.ExpectU32(45, 1); // the log-in counter
                        m.ExpectU32(65, 0); // the slot
                    })
            .Send(shard::LoginConfirm(kPlayer))
            .Expect(0x34,
                    [](shard::ClientMessage& m) {
                        m.ExpectU32(1, 0xEDEDEDED);
                        m.ExpectU8(5, 5);
                        m.ExpectU32(6, kPlayer.serial);
                    })
            .Expect(0xBD)
            .Expect(0xBF,
                    [](shard::ClientMessage& m) {
                        m.ExpectU16(3, 5);
                        m.ExpectU32(5, 800);
                        m.ExpectU32(9, 600);
                    })
            .Expect(0xBF, [](shard::ClientMessage& m) { m.ExpectU16(3, 11); })
            .Send(shard::LoginComplete())
            .Expect(0x72,
                    [](shard::ClientMessage& m) {
                        m.ExpectU8(1, 1);
                        m.ExpectU8(2, 4); // the style bytes
                        m.ExpectU8(3, 0);
                        m.ExpectU8(4, 0);
                    })
            .Expect(0x01)
            .ServeUntilClosed();
        return s;
    }
};

TEST_P(LoginFlowE2E, FromTheAccountLogInIntoTheWorldAndBack) {
    const bool same = GetParam() == RelayBranch::SameConnection;
    // The shard is on the loopback either way: the client's own address decides the branch.
    constexpr uint32_t kElsewhere = 0x0A000001;
    shard_.Start(script(shard::kLoopback, same));

    Login::AccountLogin(kAccount, kPassword, false);
    ASSERT_NE(g_pClientSock, nullptr);
    EXPECT_TRUE(g_pClientSock->IsOpen());
    g_pClientSock->SetLocalAddress(same ? shard::kLoopback : kElsewhere);
    EXPECT_EQ(vhtest::LoginSandbox::boxText(), "Verifying Account... ");

    ASSERT_TRUE(pollUntil([] { return LoginScreens::Shown() == LoginScreen::ShardChoice; }));
    const std::vector<ShardChoice>& offered = LoginScreens::OfferedShards();
    ASSERT_EQ(offered.size(), 2u);
    // The unknown time zone sorts last.
    EXPECT_EQ(offered[0].text, "Near Shard");
    EXPECT_EQ(offered[1].text, "Far Shard");
    EXPECT_EQ(g_ConfigOptions.nextLoginKey, 0x2A);
    CClientSock* loginConnection = g_pClientSock;

    Login::ChooseShard(offered[0].id, offered[0].text);
    ASSERT_TRUE(pollUntil([] { return g_Login.inGameServer; }));
    ASSERT_NE(g_pClientSock, nullptr);
    EXPECT_TRUE(g_pClientSock->GameMode());
    EXPECT_EQ(g_pClientSock == loginConnection, same);
    EXPECT_EQ(ConnectionList().size(), 1u);

    ASSERT_TRUE(pollUntil([] { return LoginScreens::Shown() == LoginScreen::CharacterSelection; }));
    EXPECT_EQ(LoginScreens::CharactersShown()[0], kCharacter);
    ASSERT_EQ(g_Login.starts.size(), 1u);
    EXPECT_EQ(g_Login.starts[0].text, "Solmarch: The Harbour Inn");

    Login::PlayCharacterAsk();
    EXPECT_EQ(g_ConfigOptions.clientLogin, 1);
    ASSERT_TRUE(pollUntil([] { return g_bInGame; }));
    EXPECT_TRUE(g_bInWorld);
    EXPECT_EQ(g_PlayerSerial, kPlayer.serial);
    ASSERT_TRUE(g_pPlayerObject);
    EXPECT_EQ(g_pPlayerObject->GetX(), kPlayer.x);
    EXPECT_EQ(g_pPlayerObject->GetY(), kPlayer.y);
    EXPECT_EQ(g_pPlayerObject->GetZ(), kPlayer.z);
    EXPECT_EQ(g_pPlayerObject->GetBody(), kPlayer.body);
    EXPECT_EQ(LoginScreens::CurrentBox(), nullptr);
    EXPECT_FALSE(LoginScreens::CharacterSelectionOpen());
    // The relay's replaced connection went with the confirmation.
    EXPECT_FALSE(IsRetired(loginConnection));

    // Holding Tab is war mode: the request goes out on the game connection.
    plat::test::key(plat::hid::Tab, true, 0);
    ASSERT_TRUE(pollUntil([] { return CApp::g_PendingWarMode == 1 && g_pClientSock->SendCount() == 0; }));

    Login::LogOut();
    EXPECT_FALSE(g_bInWorld);
    EXPECT_FALSE(g_Login.active);
    EXPECT_EQ(LoginScreens::Shown(), LoginScreen::MainMenu);
    EXPECT_TRUE(ConnectionList().empty());
    ASSERT_NE(g_pClientSock, nullptr);
    EXPECT_FALSE(g_pClientSock->IsOpen());

    const std::vector<std::string> failures = shard_.Finish();
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

using LoginReconnectE2E = vhtest::ShardPlaySandbox;

// The shard drops the first log-in connection once it has the account's 0x80: the client connects
// again at once, sends the log-in on the new connection and reads the server list from it.
TEST_F(LoginReconnectE2E, AFirstLossDuringTheLogInReconnectsAndLogsInOnTheSecondConnection) {
    const shard::ShardEntry entries[] = {{7, "Near Shard", 20, 0}};
    const auto account = [](shard::ClientMessage& m) {
        m.ExpectText(1, 30, kAccount);
        m.ExpectText(31, 30, kPassword);
    };
    shard::Script s;
    s.Ignore(0xC8);
    s.AcceptLogin()
        .Expect(0x80, account)
        .Close()
        .AcceptLogin()
        .Expect(0x80, account)
        .Send(shard::ServerList(0x2A, entries))
        .Expect(0xA4)
        .Expect(0x01)
        .ServeUntilClosed();
    shard_.Start(s);

    Login::AccountLogin(kAccount, kPassword, false);
    ASSERT_TRUE(pollUntil([] { return LoginScreens::Shown() == LoginScreen::ShardChoice; }));
    ASSERT_EQ(LoginScreens::OfferedShards().size(), 1u);
    EXPECT_EQ(LoginScreens::OfferedShards()[0].text, "Near Shard");
    ASSERT_EQ(ConnectionList().size(), 1u);
    EXPECT_EQ(ConnectionList()[0]->connection, g_pClientSock);

    Login::LogOut();
    const std::vector<std::string> failures = shard_.Finish();
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(BothRelays, LoginFlowE2E,
                         ::testing::Values(RelayBranch::NewConnection, RelayBranch::SameConnection),
                         [](const auto& info) {
                             return info.param == RelayBranch::NewConnection ? "NewConnection"
                                                                             : "SameConnection";
                         });

} // namespace
