// A shard that sends 100,000 world objects at once (items 0x1A and mobiles 0x78, spread around the
// player and every eighth in one crowded cell), compressed as a game server sends them, through the
// real path: socket, decoder, framer, dispatch, the catalogue's handlers and the draw map. The
// client polls back to back as its main loop does between frames; each iteration is one whole
// flood into an empty world, and its time is the total. Counters: the longest single poll, the
// number of polls that dispatched, and the time per object.
// Argument: the dispatch budget of one poll in ms. 4 is the client's own; 0 makes every poll
// dispatch one message (the reference: the same objects one per frame); none is the unbounded
// poll, which takes everything the buffers hold at once.
#include "app/app_state.h"
#include "core/config_file.h"
#include "core/core_test_hooks.h"
#include "core/file_manager.h"
#include "core/secret_store.h"
#include "fixtures/le_writer.h"
#include "fixtures/minimal_install.h"
#include "fixtures/tiledata_writer.h"
#include "fixtures/world_message_writer.h"
#include "net/client_sock.h"
#include "net/huffman.h"
#include "net/net_test_hooks.h"
#include "net/polled_connection.h"
#include "net/shard_record.h"
#include "platform/net.h"
#include "platform/registry.h"
#include "session/handlers_catalogue.h"
#include "session/login_flow.h"
#include "session/session_test_hooks.h"
#include "support/socket_test_peer.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_pools.h"
#include "world/world_test_hooks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr size_t kObjects = 100000;
// The player at (kX, kY); the items show a plain graphic.
constexpr uint32_t kPlayer = 0x100;
constexpr uint16_t kX = 1000, kY = 1000, kGraphic = 1102;
constexpr int64_t kNoBudgetArg = -1;

// A game server's compression: one unit of prefix codes per message, closed by the end code and
// padded to a byte.
void appendCompressed(const Bytes& message, Bytes& out) {
    uint64_t bits = 0;
    int count = 0;
    auto code = [&](int symbol) {
        const HuffmanCode c = g_huffmanCodes[symbol];
        bits = bits << c.bits | c.value;
        count += c.bits;
        for (; count >= 8; count -= 8) out.push_back(static_cast<uint8_t>(bits >> (count - 8)));
    };
    for (const uint8_t b : message) code(b);
    code(kHuffmanEnd);
    if (count > 0) out.push_back(static_cast<uint8_t>(bits << (8 - count)));
}

// Every third object a mobile; every eighth in the crowded cell beside the player, the rest spread
// over 128 × 128 tiles around him.
Bytes floodStream() {
    Bytes stream;
    for (uint32_t i = 0; i < kObjects; ++i) {
        const bool crowded = i % 8 == 0;
        const uint16_t x = crowded ? kX + 1 : static_cast<uint16_t>(kX - 64 + (i * 37) % 128);
        const uint16_t y = crowded ? kY + 1 : static_cast<uint16_t>(kY - 64 + (i * 53) % 128);
        const uint32_t serial = 0x1000 + i;
        const Bytes m = i % 3 == 2 ? fixtures::mobileIncoming(serial, 400, x, y, {})
                                   : fixtures::worldItem(0x40000000 | serial, kGraphic, x, y);
        appendCompressed(m, stream);
    }
    return stream;
}

size_t g_objectsHandled = 0;
PacketHandler g_itemHandler = nullptr;
PacketHandler g_mobileHandler = nullptr;

void countedItem(std::span<const uint8_t> m) {
    ++g_objectsHandled;
    g_itemHandler(m);
}

void countedMobile(std::span<const uint8_t> m) {
    ++g_objectsHandled;
    g_mobileHandler(m);
}

// An install of its own in a temporary folder, the catalogue's handlers, and the loopback shard.
class FloodWorld {
public:
    FloodWorld() {
        std::string name = (fs::temp_directory_path() / "vhflood.XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) std::abort();
        folder_ = name;
        const fs::path hd = folder_ / "hd";
        fs::create_directories(hd);
        setenv("VH_REGISTRY", (folder_ / "registry.cfg").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
        useSecretStore(std::make_unique<MemorySecretStore>());
        resetConfigForTests();
        plat::RegKey key;
        if (plat::RegKey::open(plat::RegRoot::LocalMachine, "SOFTWARE\\Tamberline\\Varenholt\\1.0", true,
                               &key) != plat::ERROR_SUCCESS ||
            key.setString("ExePath", (hd / "varenholt").string()) != plat::ERROR_SUCCESS)
            std::abort();
        fixtures::TileDataDescription tiles;
        tiles.items[kGraphic].flags = 0x400000;
        if (!fixtures::writeMinimalInstall(hd) ||
            !fixtures::writeBytes(hd / "tiledata.mul", fixtures::buildTileData(tiles)))
            std::abort();
        if (plat::wsaStartup() != 0) std::abort();
        ResetNet();
        ResetSession();
        FileManager::startup();
        Login::Reset();
        Login::InstallLoginScreenServices();
        CApp::InstallSessionServices();
        PacketManager::startup();
        g_itemHandler = GetPacketHandler(0x1A);
        g_mobileHandler = GetPacketHandler(0x78);
        SetPacketHandler(0x1A, countedItem);
        SetPacketHandler(0x78, countedMobile);
        stream_ = floodStream();
    }
    ~FloodWorld() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // An empty world with the player in it and a fresh main connection in game mode to a new peer.
    void Begin() {
        FreeConnectionList();
        ResetWorld();
        CObjectManager::startup();
        SetEditServerForTest(true);
        auto connection = std::make_unique<CClientSock>();
        if (!connection->Connect(vhtest::kLoopback, listener_.Port())) std::abort();
        connection->SetGameMode(true);
        SetMainConnection(connection.get());
        AddShardRecord(std::move(connection), "Flood");
        peer_ = listener_.AcceptWaiting();
        const Bytes login = fixtures::loginConfirm(kPlayer, kX, kY);
        GetPacketHandler(login[0])(login);
        g_objectsHandled = 0;
    }

    const Bytes& Stream() const { return stream_; }
    vhtest::TestPeer& Peer() { return peer_; }

private:
    fs::path folder_;
    vhtest::TestListener listener_;
    vhtest::TestPeer peer_;
    Bytes stream_;
};

FloodWorld& theWorld() {
    static FloodWorld world;
    return world;
}

void BM_ObjectFlood(benchmark::State& state) {
    FloodWorld& world = theWorld();
    SetDispatchBudgetForTest(state.range(0) == kNoBudgetArg ? CClientSock::kNoDispatchBudget
                                                            : static_cast<uint32_t>(state.range(0)));
    double longest = 0;
    double seconds = 0;
    size_t polls = 0;
    for (auto _ : state) {
        world.Begin();
        // The shard writes from its own thread, as a server would, as fast as the client reads.
        std::thread shard([&] { world.Peer().Write(world.Stream()); });
        const Clock::time_point start = Clock::now();
        size_t runPolls = 0;
        while (g_objectsHandled < kObjects) {
            const Clock::time_point before = Clock::now();
            const size_t handled = g_objectsHandled;
            PollConnections();
            longest =
                std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            // Polls that found nothing yet (the shard's thread behind) do not count.
            if (g_objectsHandled > handled) ++runPolls;
        }
        const double run = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(run);
        seconds += run;
        shard.join();
        polls = runPolls;
    }
    state.counters["longest_poll_ms"] = longest;
    state.counters["polls"] = static_cast<double>(polls);
    state.counters["us_per_object"] = seconds * 1e6 / (static_cast<double>(kObjects) * state.iterations());
    SetDispatchBudgetForTest(CClientSock::kDispatchBudgetMs);
}

// One mobile filed and taken out again, in the cell beside the player that holds as many objects as
// the argument (every third a mobile, as in the flood): 0 is the reference, an empty cell.
void BM_MobileFiledIntoCell(benchmark::State& state) {
    FloodWorld& world = theWorld();
    world.Begin();
    const uint16_t x = kX + 1, y = kY + 1;
    for (int64_t i = 0; i < state.range(0); ++i) {
        CObj* obj = i % 3 == 2 ? new CMobile(0x2000 + static_cast<uint32_t>(i), 400) : NewStaticObj(kGraphic);
        obj->SetPosition(x, y, 0);
        obj->AddToDrawList();
    }
    auto* mobile = new CMobile(0x1000, 400);
    mobile->SetPosition(x, y, 0);
    for (auto _ : state) {
        mobile->AddToDrawList();
        mobile->RemoveFromDrawList();
        benchmark::DoNotOptimize(mobile->GetPrev());
    }
}

} // namespace

BENCHMARK(BM_MobileFiledIntoCell)->Arg(0)->Arg(2000);
BENCHMARK(BM_ObjectFlood)
    ->Arg(CClientSock::kDispatchBudgetMs)
    ->Arg(0)
    ->Arg(kNoBudgetArg)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
