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
    vhtest::RunOptions shard;
    shard.args = {"--verbose"};
    shard.stdoutFile = dir / "shard.log";
    shard.stderrFile = dir / "shard.err";
    const pid_t shardPid = vhtest::startProgram(vhtest::buildProgram("tools/testshard/testshard"), shard);
    ASSERT_GT(shardPid, 0);
    const std::string address = vhtest::waitForLine(
        dir / "shard.log", [](const std::string& l) { return l.rfind("testshard: listening on ", 0) == 0; },
        std::chrono::seconds(30));
    vhtest::RunOptions mkworld;
    std::string login = address.substr(address.rfind(' ') + 1);
    if (const size_t colon = login.rfind(':'); colon != std::string::npos) login[colon] = ',';
    mkworld.args = {"--out", world.string(), "--login", login};
    mkworld.stderrFile = dir / "mkworld.err";
    const bool written =
        !address.empty() && vhtest::runProgram(vhtest::buildProgram("tools/mkworld/mkworld"), mkworld) == 0;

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
    kill(shardPid, SIGTERM);
    vhtest::waitExit(shardPid);

    ASSERT_FALSE(address.empty()) << vhtest::readFile(dir / "shard.err");
    ASSERT_TRUE(written) << vhtest::readFile(dir / "mkworld.err");
    ASSERT_FALSE(effectSent.empty()) << vhtest::readFile(dir / "shard.log");
    const std::string said = vhtest::readFile(dir / "client.err");
    EXPECT_EQ(clientExit, 0) << said;
    EXPECT_EQ(said.find("AddressSanitizer"), std::string::npos) << said;
}

} // namespace
