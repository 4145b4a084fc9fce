// The real binary with no display: it runs its loop, and every way of ending it gives its exit code.
#include "platform/named_object.h"
#include "platform/time.h"
#include "program_runner.h"
#include "support/test_support.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        binary_ = vhtest::buildProgram("src/varenholt");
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
        vhtest::RunOptions options;
        options.env = {"VH_PLATFORM=headless", "VH_NS=" + ns_, "VH_SECRET_STORE=memory",
                       "VH_REGISTRY=" + (dir_ / "registry.cfg").string(),
                       "XDG_STATE_HOME=" + (dir_ / "state").string()};
        options.env.insert(options.env.end(), extraEnv.begin(), extraEnv.end());
        options.folder = dir_.path();
        options.stderrFile = dir_ / (name + ".err");
        return vhtest::startProgram(binary_, options);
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
    EXPECT_EQ(vhtest::waitExit(pid), 0) << errText("client");
    EXPECT_EQ(errText("client"), "");
    // The report log goes where a user looks for it, not into the folder the client started in.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "state" / "varenholt" / "VHReport0.log"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "VHReport0.log"));
}

TEST_F(HeadlessRun, TheLastPresentedFrameIsWrittenWhereAsked) {
    const std::string dump = (dir_ / "frame.ppm").string();
    const pid_t pid = start("client", {"VH_EXIT_AFTER_FRAMES=3", "VH_FRAME_DUMP=" + dump});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(vhtest::waitExit(pid), 0) << errText("client");
    const std::string frame = vhtest::readFile(dump);
    const std::string header = "P6\n640 480\n255\n";
    ASSERT_EQ(frame.size(), header.size() + 640u * 480 * 3);
    EXPECT_EQ(frame.substr(0, header.size()), header);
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
        EXPECT_EQ(vhtest::waitExit(second), 0);
        EXPECT_EQ(errText("second"), "Error: Another copy of VH is already running!\n");

        ASSERT_EQ(kill(first, sig), 0);
        EXPECT_EQ(vhtest::waitExit(first), 0) << errText("first");
        EXPECT_EQ(errText("first"), "");
    }
}

} // namespace
