#include "receive_world.h"

#include "app/app_state.h"
#include "app/app_test_hooks.h"
#include "core/config_file.h"
#include "core/core_test_hooks.h"
#include "core/file_manager.h"
#include "core/secret_store.h"
#include "gump/gump_manager.h"
#include "net/client_sock.h"
#include "net/net_test_hooks.h"
#include "net/shard_record.h"
#include "platform/registry.h"
#include "session/handlers_catalogue.h"
#include "session/login_confirm.h"
#include "session/login_flow.h"
#include "session/session_test_hooks.h"
#include "windows/windows_journal.h"
#include "world/world_object_manager.h"
#include "world/world_test_hooks.h"
#include "world/world_weather.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kInstallKey = "SOFTWARE\\Tamberline\\Varenholt\\1.0";

// Memory-backed when the machine has it: the handlers rewrite files, and each rewrite is synced.
fs::path makeFolder() {
    std::error_code ec;
    const fs::path shm = "/dev/shm";
    const fs::path base =
        fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0 ? shm : fs::temp_directory_path(ec);
    std::string name = (base / "vhfuzz.XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) std::abort();
    return name;
}

// The world exists between Begin and End; in between the process is as it was, so that a test may
// dispatch into it among others.
class World {
public:
    World() : folder_(makeFolder()), hd_(folder_ / "hd") {
        // The managers' own state must outlive the world, which puts it back at exit: touched now,
        // it is made before the world and so destroyed after it.
        End();
    }

    ~World() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Nothing an earlier input wrote or set is left: files, registry, settings, journal, world.
    void Begin() {
        // Every file the client writes goes below the folder, the user's own included.
        override("VH_REGISTRY", folder_ / "registry.cfg");
        override("XDG_DATA_HOME", folder_ / "data");
        override("XDG_CONFIG_HOME", folder_ / "config");
        useSecretStore(std::make_unique<MemorySecretStore>());
        resetConfigForTests();
        ResetNet();
        ResetSession();
        std::error_code ec;
        fs::remove_all(hd_, ec);
        fs::remove(folder_ / "registry.cfg", ec);
        fs::create_directories(hd_, ec);
        plat::RegKey key;
        if (plat::RegKey::open(plat::RegRoot::LocalMachine, kInstallKey, true, &key) != plat::ERROR_SUCCESS ||
            key.setString("ExePath", (hd_ / "varenholt").string()) != plat::ERROR_SUCCESS)
            std::abort();
        FileManager::startup();
        TextManager::startup();
        PacketManager::startup();
    }

    void End() {
        // Effects, weather and a sequence the input left go with the gumps.
        CGumpManager::shutdown();
        WeatherManager::shutdown();
        // The flow's reset frees a main connection outside the list, as a log-out does.
        Login::Reset();
        ResetNet();
        ResetSession();
        ResetWorld();
        ResetApp();
        TextManager::shutdown();
        FileManager::shutdown();
        resetConfigForTests();
        useSecretStore(nullptr);
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first, it->second->c_str(), 1);
            else
                unsetenv(it->first);
        }
        saved_.clear();
    }

private:
    void override(const char* name, const fs::path& value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value.c_str(), 1);
    }

    fs::path folder_;
    fs::path hd_;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

} // namespace

WorldReach DispatchInWorld(std::span<const uint8_t> input) {
    if (input.empty()) return {};
    static World world;
    world.Begin();
    g_LastMessageId = 0;
    const bool game = (input[0] & 1) != 0;
    const bool shard = (input[0] & 2) != 0;
    const size_t chunk = 1 + (size_t{input[0]} >> 2) * 37;
    std::span<const uint8_t> stream = input.subspan(1);

    if (shard) {
        auto main = std::make_unique<CClientSock>();
        SetMainConnection(main.get());
        AddShardRecord(std::move(main), "");
    }
    auto connection = std::make_unique<CClientSock>();
    const CClientSock* heard = connection.get();
    connection->m_shardConnection = shard ? 1 : 0;
    connection->SetGameMode(game);
    connection->SetLoginCipherSuppressed(game);
    if (!shard) SetMainConnection(connection.get());
    AddShardRecord(std::move(connection), shard ? "Fuzz Shard" : "");
    g_Login.active = true;
    g_Login.inGameServer = game;

    // Received as the main loop polls: until a handler loses or replaces the connection.
    while (!stream.empty()) {
        CClientSock* live = LiveConnection(heard);
        if (live == nullptr) break;
        const size_t n = std::min(chunk, stream.size());
        g_pCurrentRecord = FindShardRecord(live);
        ReceiveWithoutSocket(*live, stream.first(n));
        g_pCurrentRecord = nullptr;
        stream = stream.subspan(n);
    }
    const WorldReach reach{g_LastMessageId, g_bInWorld, g_bInGame};
    world.End();
    return reach;
}
