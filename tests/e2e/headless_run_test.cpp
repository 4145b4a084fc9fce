// The real binary with no display: it runs its loop, and every way of ending it gives its exit code.
#include "platform/named_object.h"
#include "platform/time.h"
#include "support/test_support.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path build = VH_BUILD_DIR;
        binary_ = (build / "src" / "varenholt").string();
        ASSERT_TRUE(std::filesystem::exists(binary_)) << binary_;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        ns_ = std::string("e2e.") + info->name() + "." + std::to_string(getpid());
        // Our own look-ups of the client's named objects use the same namespace.
        setenv("VH_NS", ns_.c_str(), 1);
        vhtest::registerInstall(dir_.path());
    }
    void TearDown() override {
        unsetenv("VH_NS");
        unsetenv("VH_REGISTRY");
        unsetenv("XDG_DATA_HOME");
        unsetenv("VH_SECRET_STORE");
    }

    // Starts the client in the temporary folder with stderr to a file; -1 on failure.
    pid_t start(const std::string& name, const std::vector<std::string>& extraEnv = {}) {
        std::vector<std::string> env = {"VH_PLATFORM=headless", "VH_NS=" + ns_, "VH_SECRET_STORE=memory",
                                        "VH_REGISTRY=" + (dir_ / "registry.cfg").string()};
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("VH_", 0) != 0) env.push_back(entry);
        }
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = binary_;
        char* argv[] = {program.data(), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string errPath = (dir_ / (name + ".err")).string();
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&actions, dir_.path().c_str());
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, binary_.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : -1;
    }

    // The exit code, or -1 when the process did not exit normally.
    static int waitExit(pid_t pid) {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // True once the client's main window exists; bounded, so a client that never gets there fails.
    static bool waitForMainWindow() {
        for (int i = 0; i < 2000; ++i) {
            if (plat::NamedObject::exists("window.Varenholt")) return true;
            plat::sleepMs(5);
        }
        return false;
    }

    std::string errText(const std::string& name) const { return vhtest::readFile(dir_ / (name + ".err")); }

    vhtest::TempDir dir_;
    std::string binary_;
    std::string ns_;
};

TEST_F(HeadlessRun, RunsItsFramesAndEndsWhenTheWindowCloses) {
    const pid_t pid = start("client", {"VH_EXIT_AFTER_FRAMES=5"});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(waitExit(pid), 0) << errText("client");
    EXPECT_EQ(errText("client"), "");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "VHReport0.log"));
}

TEST_F(HeadlessRun, ASignalEndsTheClientThroughItsWindowAndASecondCopyIsRefused) {
    const int signals[] = {SIGTERM, SIGINT};
    for (int sig : signals) {
        SCOPED_TRACE(sig);
        const pid_t first = start("first");
        ASSERT_GT(first, 0);
        ASSERT_TRUE(waitForMainWindow()) << errText("first");

        const pid_t second = start("second");
        ASSERT_GT(second, 0);
        EXPECT_EQ(waitExit(second), 0);
        EXPECT_EQ(errText("second"), "Error: Another copy of VH is already running!\n");

        ASSERT_EQ(kill(first, sig), 0);
        EXPECT_EQ(waitExit(first), 0) << errText("first");
        EXPECT_EQ(errText("first"), "");
    }
}

} // namespace
