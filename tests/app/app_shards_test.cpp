// Switching the main connection between two shards and back, and what a loss does with and without
// another shard open.
#include "core/protocol_profile.h"
#include "support/login_sandbox.h"
#include "support/socket_test_peer.h"
#include "world/world_map_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using vhtest::kLoopback;
using vhtest::TestListener;

constexpr uint32_t kBankLayer = 29;

// 0x1B: serial, body, position, direction.
std::vector<uint8_t> loginConfirm(uint32_t serial, uint16_t x, uint16_t y, uint8_t z) {
    std::vector<uint8_t> m(37);
    m[0] = 0x1B;
    m[1] = uint8_t(serial >> 24), m[2] = uint8_t(serial >> 16), m[3] = uint8_t(serial >> 8),
    m[4] = uint8_t(serial);
    m[9] = 0x01, m[10] = 0x90;
    m[11] = uint8_t(x >> 8), m[12] = uint8_t(x);
    m[13] = uint8_t(y >> 8), m[14] = uint8_t(y);
    m[16] = z;
    return m;
}

// 0x2E: an item worn by the mobile on the layer.
std::vector<uint8_t> wear(uint32_t item, uint8_t layer, uint32_t wearer) {
    std::vector<uint8_t> m(15);
    m[0] = 0x2E;
    m[1] = uint8_t(item >> 24), m[2] = uint8_t(item >> 16), m[3] = uint8_t(item >> 8), m[4] = uint8_t(item);
    m[5] = 0x0E, m[6] = 0x7C;
    m[8] = layer;
    m[9] = uint8_t(wearer >> 24), m[10] = uint8_t(wearer >> 16), m[11] = uint8_t(wearer >> 8),
    m[12] = uint8_t(wearer);
    return m;
}

// 0xBF/1: the five walk keys.
std::vector<uint8_t> walkKeys(const std::array<uint32_t, 5>& keys) {
    std::vector<uint8_t> m{0xBF, 0x00, 25, 0x00, 0x01};
    for (const uint32_t key : keys)
        m.insert(m.end(), {uint8_t(key >> 24), uint8_t(key >> 16), uint8_t(key >> 8), uint8_t(key)});
    return m;
}

std::vector<uint32_t> takeAllWalkKeys() {
    std::vector<uint32_t> taken;
    while (const uint32_t key = g_pPlayerObject->TakeWalkKey()) taken.push_back(key);
    return taken;
}

void placeItem(uint32_t serial, uint16_t x, uint16_t y) {
    CObjectManager::HandleMove(serial, 0x0EED, 0, 1, x, y, 0, 0, 0, 0);
}

class AppShards : public vhtest::LoginSandbox {
protected:
    void SetUp() override {
        LoginSandbox::SetUp();
        g_Login.active = true;
        g_Login.account = "acct";
        alpha_ = open("Alpha", alphaServer_);
        beta_ = open("Beta", betaServer_);
        SetMainConnection(alpha_->connection);
        confirmOn(alpha_, loginConfirm(kAlphaPlayer, 100, 200, 5));
        confirmOn(beta_, loginConfirm(kBetaPlayer, 300, 400, 0));
    }

    static ShardRecord* open(const char* name, TestListener& server) {
        auto connection = std::make_unique<CClientSock>();
        EXPECT_TRUE(connection->Connect(kLoopback, server.Port()));
        return AddShardRecord(std::move(connection), name);
    }
    static void confirmOn(ShardRecord* record, const std::vector<uint8_t>& message) {
        SetCurrentRecordForTest(record);
        dispatch(message);
        SetCurrentRecordForTest(nullptr);
    }
    static int handleOf(const ShardRecord* record) { return static_cast<int>(record->connection->Handle()); }
    static void expectPlayerAt(uint32_t serial, int32_t x, int32_t y) {
        EXPECT_EQ(g_PlayerSerial, serial);
        ASSERT_NE(g_pPlayerObject, nullptr);
        EXPECT_EQ(g_pPlayerObject->GetSerial(), serial);
        EXPECT_EQ(MapManager::GetPlayerPosition().x, x);
        EXPECT_EQ(MapManager::GetPlayerPosition().y, y);
    }

    static constexpr uint32_t kAlphaPlayer = 0x1001;
    static constexpr uint32_t kBetaPlayer = 0x2002;
    TestListener alphaServer_;
    TestListener betaServer_;
    ShardRecord* alpha_ = nullptr;
    ShardRecord* beta_ = nullptr;
};

TEST_F(AppShards, SwitchingThereAndBackKeepsEachShardsPlayerAndObjectsApart) {
    ASSERT_EQ(g_pClientSock, alpha_->connection);
    expectPlayerAt(kAlphaPlayer, 100, 200);
    // Alpha's world: an item on the ground and the player's bank box, the last layer slot.
    placeItem(0x40000001, 101, 201);
    dispatch(wear(0x40000002, kBankLayer, kAlphaPlayer));
    ASSERT_NE(CObjectManager::FindObject(0x40000001), nullptr);
    ASSERT_NE(g_pPlayerObject->GetLayer(kBankLayer), nullptr);
    const uint32_t betaQueued = beta_->connection->SendCount();

    CApp::SwitchToShard(handleOf(beta_));
    EXPECT_EQ(g_pClientSock, beta_->connection);
    expectPlayerAt(kBetaPlayer, 300, 400);
    EXPECT_EQ(CObjectManager::FindObject(0x40000001), nullptr);
    EXPECT_EQ(CObjectManager::FindObject(0x40000002), nullptr);
    EXPECT_EQ(g_pPlayerObject->GetLayer(kBankLayer), nullptr);
    // The "=tp" speech went to the new shard, as the default setting asks.
    EXPECT_GT(beta_->connection->SendCount(), betaQueued);
    EXPECT_EQ(alpha_->x, 100);
    EXPECT_EQ(alpha_->y, 200);

    placeItem(0x40000003, 301, 401);
    const uint32_t alphaQueued = alpha_->connection->SendCount();
    g_ProtocolProfile.shardSwitchTeleport = 0;
    CApp::SwitchToShard(handleOf(alpha_));
    EXPECT_EQ(g_pClientSock, alpha_->connection);
    expectPlayerAt(kAlphaPlayer, 100, 200);
    EXPECT_EQ(CObjectManager::FindObject(0x40000003), nullptr);
    EXPECT_EQ(CObjectManager::FindObject(0x40000001), nullptr);
    // Turned off, no speech says where the player was.
    EXPECT_EQ(alpha_->connection->SendCount(), alphaQueued);
    EXPECT_EQ(beta_->x, 300);
    EXPECT_EQ(beta_->y, 400);

    // A switch to the shard that is already the main one changes nothing.
    placeItem(0x40000004, 102, 202);
    CApp::SwitchToShard(handleOf(alpha_));
    EXPECT_NE(CObjectManager::FindObject(0x40000004), nullptr);
}

// Each shard's walk keys serve the walk only while it is the main one: the keys a shard gave while
// in the background replace the old shard's in the player's slots when it becomes the main one.
TEST_F(AppShards, ASwitchMovesTheNewShardsWalkKeysIntoThePlayersSlots) {
    dispatch(walkKeys({0xA1, 0xA2, 0xA3, 0xA4, 0xA5}));
    confirmOn(beta_, walkKeys({0xB1, 0xB2, 0, 0xB4, 0xB5}));
    ASSERT_NE(g_pPlayerObject, nullptr);
    EXPECT_EQ(g_pPlayerObject->TakeWalkKey(), 0xA1u) << "the background shard's keys wait";

    CApp::SwitchToShard(handleOf(beta_));
    EXPECT_EQ(takeAllWalkKeys(), (std::vector<uint32_t>{0xB1, 0xB2, 0xB4, 0xB5}));
    EXPECT_EQ(beta_->walkKeys, (std::array<uint32_t, 5>{})) << "moved, not copied";

    // Back to a shard that gave no keys meanwhile: none of the other shard's are left to send.
    g_ProtocolProfile.shardSwitchTeleport = 0;
    confirmOn(beta_, walkKeys({0xC1, 0xC2, 0xC3, 0xC4, 0xC5}));
    EXPECT_EQ(g_pPlayerObject->TakeWalkKey(), 0xC1u);
    CApp::SwitchToShard(handleOf(alpha_));
    EXPECT_EQ(g_pPlayerObject->TakeWalkKey(), 0u);
}

TEST_F(AppShards, LosingTheMainConnectionSwitchesToTheOtherShardAndWithNoneShowsTheBox) {
    placeItem(0x40000001, 101, 201);
    CClientSock* const lost = alpha_->connection;
    lost->Close();
    lost->SelectPoll();
    EXPECT_EQ(g_pClientSock, beta_->connection);
    expectPlayerAt(kBetaPlayer, 300, 400);
    EXPECT_EQ(CObjectManager::FindObject(0x40000001), nullptr);
    EXPECT_EQ(ConnectionList().size(), 1u);
    EXPECT_EQ(LoginScreens::CurrentBox(), nullptr);

    CClientSock* const last = beta_->connection;
    last->Close();
    last->SelectPoll();
    EXPECT_TRUE(ConnectionList().empty());
    EXPECT_EQ(boxText(), "Connection lost");
}

TEST_F(AppShards, ConnectingToAShardAlreadyOpenSaysSoAndOpensNothing) {
    Login::AddShardConnection("beta", -1);
    EXPECT_EQ(ConnectionList().size(), 2u);
    EXPECT_EQ(g_pClientSock, alpha_->connection);
    // With a switch request, the open shard becomes the main one.
    Login::AddShardConnection("BETA", 0);
    EXPECT_EQ(ConnectionList().size(), 2u);
    EXPECT_EQ(g_pClientSock, beta_->connection);
}

// The plain log-in's record is named by the shard the player chooses: the shard menu offers it, and
// a shard command for that shard finds it instead of opening a second connection to it.
TEST_F(AppShards, ThePlainLogInsRecordIsNamedByTheShardChosen) {
    TestListener login;
    ShardRecord* plain = open("", login);
    SetMainConnection(plain->connection);
    Login::ChooseShard(3, "Gamma");
    EXPECT_EQ(plain->name, "Gamma");
    Login::AddShardConnection("gamma", -1);
    EXPECT_EQ(ConnectionList().size(), 3u);
    // A record already named keeps its name.
    SetMainConnection(beta_->connection);
    Login::ChooseShard(4, "Delta");
    EXPECT_EQ(beta_->name, "Beta");
}

} // namespace
