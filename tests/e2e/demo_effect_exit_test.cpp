// The client is closed while one of the demo shard's effects flies: the effect's gump goes with the
// gump manager's exit operation and must still find the list of live effects whole. Under the
// sanitizer build a list destroyed before it is a use after free, and the client's exit is not 0.
#include "program_runner.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(DemoEffectExit, ClosingWhileAnEffectFliesEndsCleanly) {
    vhtest::TempDir dir;
    const fs::path world = dir / "demo-world";
    const vhtest::DemoShard shard = vhtest::startDemoShard(dir.path());
    ASSERT_GT(shard.pid, 0);
    vhtest::RunOptions mkworld;
    mkworld.args = {"--out", world.string(), "--login", shard.login};
    mkworld.stderrFile = dir / "mkworld.err";
    const bool written = !shard.login.empty() &&
                         vhtest::runProgram(vhtest::buildProgram("tools/mkworld/mkworld"), mkworld) == 0;

    std::string effectSent;
    int clientExit = -1;
    if (written) {
        vhtest::RunOptions client;
        client.env = {"VH_PLATFORM=headless", "VH_NS=e2e.effect." + std::to_string(getpid()),
                      "VH_REGISTRY=" + (dir / "registry.cfg").string()};
        client.folder = world;
        client.stdoutFile = dir / "client.out";
        client.stderrFile = dir / "client.err";
        const pid_t clientPid =
            vhtest::startProgram(vhtest::buildProgram("tools/demologin/demologin"), client);
        if (clientPid > 0) {
            // The fire bolt between two of the demo's mobiles flies for a good part of a second.
            effectSent = vhtest::waitForLine(
                dir / "shard.log", [](const std::string& l) { return l.rfind("send 0xC0", 0) == 0; },
                std::chrono::seconds(60));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            kill(clientPid, SIGTERM);
            clientExit = vhtest::waitExit(clientPid);
        }
    }
    kill(shard.pid, SIGTERM);
    vhtest::waitExit(shard.pid);

    ASSERT_FALSE(shard.login.empty()) << vhtest::readFile(dir / "shard.err");
    ASSERT_TRUE(written) << vhtest::readFile(dir / "mkworld.err");
    ASSERT_FALSE(effectSent.empty()) << vhtest::readFile(dir / "shard.log");
    const std::string said = vhtest::readFile(dir / "client.err");
    EXPECT_EQ(clientExit, 0) << said;
    EXPECT_EQ(said.find("AddressSanitizer"), std::string::npos) << said;
}

} // namespace
