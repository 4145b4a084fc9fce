// The real client binary, headless, on the demo world, against a scripted shard whose log the test
// reads; the client is driven through its input script as a user drives it.
#pragma once

#include "mkworld.h"
#include "program_runner.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/shard.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vhtest {

// What the shard heard the client say, in order.
struct Heard {
    std::mutex mutex;
    std::vector<std::string> texts;
};

// The plain text of a unicode speech request: UTF-16 big-endian from byte 12 on, anything past
// ASCII as '?'.
inline std::string SpeechText(shard::ClientMessage& m) {
    const std::span<const uint8_t> bytes = m.Bytes();
    std::string text;
    for (size_t i = 12; i + 1 < bytes.size(); i += 2) {
        const uint16_t unit = static_cast<uint16_t>(bytes[i] << 8 | bytes[i + 1]);
        if (unit == 0) break;
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return text;
}

// Waits, bounded, until the client has said text.
inline bool WaitForSpeech(Heard& heard, const std::string& text) {
    for (int i = 0; i < 2000; ++i) {
        {
            const std::lock_guard<std::mutex> lock(heard.mutex);
            if (std::find(heard.texts.begin(), heard.texts.end(), text) != heard.texts.end()) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The demo's game area is 640 x 480 with the player's tile at (319, 251); a tile is 44 pixels
// across, and a step in x goes 22 right and 22 down, a step in y 22 left and 22 down.
inline int DemoScreenX(int x, int y, int playerX, int playerY) {
    return 319 + (x - playerX - (y - playerY)) * 22;
}
inline int DemoScreenY(int x, int y, int playerX, int playerY) {
    return 251 + (x - playerX + (y - playerY)) * 22;
}
// The same with the player where the demo puts it at log-in.
inline int DemoScreenX(int x, int y) {
    return DemoScreenX(x, y, shard::kDemoPlayer.x, shard::kDemoPlayer.y);
}
inline int DemoScreenY(int x, int y) {
    return DemoScreenY(x, y, shard::kDemoPlayer.x, shard::kDemoPlayer.y);
}

// What every demo script lets pass, and the keep-alive answered.
inline void DemoQuietAnswers(shard::Script& s) {
    for (const uint8_t id : {0x01, 0x02, 0x06, 0x09, 0x34, 0xA4, 0xA7, 0xB6, 0xBB, 0xBD, 0xBF, 0xC8})
        s.Ignore(id);
    s.On(0x73, [](shard::ClientMessage& m) {
        return std::vector<shard::Message>{shard::KeepAliveAnswer(m.U8(1))};
    });
}

// The demo's log-in through the relay, up to the character list with the demo's one character.
inline shard::Script& DemoUpToCharacterList(shard::Script& s) {
    static const shard::ShardEntry demo{0, "Demo", 0, 0, shard::kLoopback};
    static const std::string characters[] = {shard::kDemoCharacter};
    return s.AcceptLogin()
        .Expect(0x80)
        .Send(shard::ServerList(1, std::span(&demo, 1)))
        .Expect(0xA0)
        .Relay(shard::kDemoRelayKey)
        .RelayedGame()
        .Expect(0x91)
        .Send(shard::CharacterList(characters, shard::kDemoStarts));
}

// The demo's log-in through the relay, up to the player (wearing worn) in the world; what the test
// sends next follows.
inline shard::Script& DemoLogIn(shard::Script& s, std::span<const shard::WornItemData> worn = {}) {
    const shard::PlayerStart& p = shard::kDemoPlayer;
    return DemoUpToCharacterList(s)
        .Expect(0x5D)
        .Send(shard::LoginConfirm(p))
        .Send(shard::LoginComplete())
        .Send(shard::MobileIncoming({p.serial, p.body, p.x, p.y, p.z, p.direction, 0, 0, 1}, worn));
}

// Base is the gtest fixture to derive from (a parameterised one where the test needs it).
template <class Base = ::testing::Test> class ClientProcessSandbox : public Base {
protected:
    // The shard listens on address; the demo world's log-in server entry names it as host.
    void openShard(uint32_t address = shard::kLoopback, const std::string& host = "127.0.0.1") {
        shard::ShardOptions options;
        options.timeout = std::chrono::seconds(30);
        options.log = [this](std::string_view line) {
            std::lock_guard<std::mutex> lock(mutex_);
            shardLog_.emplace_back(line);
        };
        shard_ = std::make_unique<shard::TestShard>(options);
        ASSERT_TRUE(shard_->Listen(0, address));
        mkworld::WorldOptions world;
        world.out = dir_ / "world";
        world.loginHost = host;
        world.loginPort = shard_->Port();
        std::string error;
        ASSERT_TRUE(mkworld::writeWorld(world, &error)) << error;
        std::ofstream(script()).flush();
    }

    void TearDown() override {
        if (client_ > 0) {
            kill(client_, SIGKILL);
            waitExit(client_);
        }
        if (shard_) {
            shard_->Stop();
            static_cast<void>(shard_->Finish());
        }
    }

    std::filesystem::path script() const { return dir_ / "input.txt"; }

    // ns keeps the client's shared names apart from those of other tests running at the same time.
    void startClient(const std::string& ns) {
        RunOptions run;
        run.env = {"VH_PLATFORM=headless", "VH_NS=" + ns, "VH_SECRET_STORE=memory",
                   "VH_REGISTRY=" + mkworld::settingsFileFor(dir_ / "world").string(),
                   "XDG_STATE_HOME=" + (dir_ / "state").string(),
                   "XDG_CONFIG_HOME=" + (dir_ / "config").string(),
                   // The user folder the client writes its settings and macros into.
                   "XDG_DATA_HOME=" + (dir_ / "data").string(), "VH_INPUT_SCRIPT=" + script().string()};
        run.folder = dir_ / "world";
        run.stdoutFile = dir_ / "client.out";
        run.stderrFile = dir_ / "client.err";
        client_ = startProgram(buildProgram("src/varenholt"), run);
    }

    // Appends lines to the client's input script.
    void input(const std::string& lines) { std::ofstream(script(), std::ios::app) << lines; }

    // The frame presented after some more (two unless said), read back (empty when none came in
    // time); a copy goes to the folder VH_E2E_KEEP_FRAMES names. Each name is dumped once.
    ScreenFrame dumpFrame(const std::string& name, int frames = 2) {
        const std::filesystem::path path = dir_ / (name + ".ppm");
        input("frames " + std::to_string(frames) + "\ndump " + path.string() + "\n");
        ScreenFrame shot;
        for (int i = 0; i < 1000 && shot.width == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            shot = readScreenPpm(path);
        }
        if (const char* keep = std::getenv("VH_E2E_KEEP_FRAMES"); keep != nullptr && shot.width != 0)
            std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".ppm"),
                                       std::filesystem::copy_options::overwrite_existing);
        return shot;
    }

    // Account, shard and character chosen by keys, up to the client's entry into the world.
    void logInByKeys(size_t mobiles = 1) {
        keysToCharacterList();
        input("frames 10\nkey return\n");
        ASSERT_TRUE(shardSaid("send 0x78", mobiles)) << clientSaid();
    }

    // Account and shard chosen by keys, up to the character list.
    void keysToCharacterList() {
        input("frames 10\ntext demo\nkey return\n");
        ASSERT_TRUE(shardSaid("send 0xA8")) << clientSaid();
        input("frames 10\nkey return\n");
        ASSERT_TRUE(shardSaid("send 0xA9")) << clientSaid();
    }

    // A list picks the row held under the pointer on its tick: a press held for a few frames.
    void pick(int x, int y) {
        const std::string at = std::to_string(x) + " " + std::to_string(y);
        input("move " + at + "\ndown " + at + "\nframes 5\nup " + at + "\n");
    }

    // Account by keys (the demo's, or in its place account), then the shard screen's second row,
    // "Heath", up to its character list.
    void keysToHeathCharacterList(const std::string& account = {}) {
        constexpr int kHeathRowX = 250, kHeathRowY = 118;
        if (!account.empty()) {
            // Tab goes to the account's field, which holds the demo's four letters "demo", and back.
            input("frames 10\nkey tab\nkey end\n");
            for (int i = 0; i < 4; ++i) input("key backspace\n");
            input("text " + account + "\nkey tab\n");
        }
        input("frames 10\ntext demo\nkey return\n");
        ASSERT_TRUE(shardSaid("send 0xA8")) << clientSaid();
        input("frames 10\n");
        pick(kHeathRowX, kHeathRowY);
        input("frames 5\nkey return\n");
        ASSERT_TRUE(shardSaid("send 0xA9")) << clientSaid();
    }

    size_t linesSaid(const std::string& prefix) {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t n = 0;
        for (const std::string& said : shardLog_) n += said.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // Waits, bounded, until the shard's log holds count lines beginning with prefix.
    bool shardSaid(const std::string& prefix, size_t count = 1) {
        for (int i = 0; i < 4000; ++i) {
            if (linesSaid(prefix) >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::string clientSaid() const { return readFile(dir_ / "client.err"); }

    // The next presented frame, as the client dumps it (kept in VH_E2E_KEEP_FRAMES when set).
    ScreenFrame frame(const std::string& name) { return dumpFrame(name); }
    // Starts the client and logs the demo character in by keys, until the shard has sent the
    // given number of mobiles.
    void logInByKeys(const std::string& ns, size_t mobiles) {
        startClient(ns);
        ASSERT_GT(client_, 0);
        logInByKeys(mobiles);
    }

    TempDir dir_;
    std::unique_ptr<shard::TestShard> shard_;
    std::mutex mutex_;
    std::vector<std::string> shardLog_;
    pid_t client_ = -1;
};

// The demo's log-in with the quiet answers, keeping every line the client says.
inline shard::Script DemoSpeechScript(std::shared_ptr<Heard> heard) {
    shard::Script script;
    DemoQuietAnswers(script);
    script.On(0xAD, [heard](shard::ClientMessage& m) {
        const std::lock_guard<std::mutex> lock(heard->mutex);
        heard->texts.push_back(SpeechText(m));
        return std::vector<shard::Message>{};
    });
    DemoLogIn(script);
    script.ServeUntilClosed();
    return script;
}

} // namespace vhtest
