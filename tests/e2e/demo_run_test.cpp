// The newcomer's path, as scripts/run takes it: the demo shard on a free port, the demo world
// written for it, and the real client, headless, logged in by the stand-in for the log-in screens
// and standing in the world. Start-up must read every file it has a reader for from the world and
// say no warning in the debugger output, and the player must be drawn in the middle of the view.
#include "core/data_cache.h"
#include "program_runner.h"
#include "shard/demo.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The names of the files opened in one folder while it lives.
class OpenedFiles {
public:
    explicit OpenedFiles(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
    }
    ~OpenedFiles() {
        if (fd_ >= 0) close(fd_);
    }
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    bool watching() const { return fd_ >= 0; }
    const std::set<std::string>& names() {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0) names_.insert(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return names_;
    }

private:
    int fd_;
    std::set<std::string> names_;
};

bool isInTheWorld(const std::string& line) {
    return line.rfind("demologin: in the world as", 0) == 0;
}

// The pixels of a frame the client wrote ("P6", 8-bit channels), row by row; empty when it is not
// one.
struct Frame {
    int width = 0, height = 0;
    std::string rgb;
};
Frame readFrame(const fs::path& file) {
    std::istringstream in(vhtest::readFile(file));
    std::string magic;
    int width = 0, height = 0, top = 0;
    in >> magic >> width >> height >> top;
    in.get();
    Frame frame{width, height, std::string(std::istreambuf_iterator<char>(in), {})};
    if (magic != "P6" || top != 255 || frame.rgb.size() != size_t(width) * size_t(height) * 3) return {};
    return frame;
}

// Figures are outlined in black, which no ground of the meadow comes near.
int outlinePixels(const Frame& f, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, f.height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, f.width); ++x) {
            const size_t at = (size_t(y) * size_t(f.width) + size_t(x)) * 3;
            const auto dark = [&](size_t c) { return static_cast<uint8_t>(f.rgb[at + c]) < 16; };
            if (dark(0) && dark(1) && dark(2)) ++count;
        }
    }
    return count;
}

// The report log's echo of its warnings: the client warns of every optional file it looks for and
// does not find (language sections, lists, a CD path), which no world silences. Errors still count.
bool expectedOfTheDemo(const std::string& line) {
    return line.rfind("VHReport::warning: ", 0) == 0 ||
           line == "VHReport::error: FileManager::setCDPath: CDPath not set";
}

// What a report of trouble says, in any case.
bool soundsLikeTrouble(std::string line) {
    for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : {"warning", "error", "fatal", "fail", "cannot", "missing", "could not"}) {
        if (line.find(word) != std::string::npos) return true;
    }
    return false;
}

TEST(DemoRun, TheClientReadsTheWorldWithoutAWarningAndLogsInToTheDemoShard) {
    vhtest::TempDir dir;
    const fs::path world = dir / "demo-world";

    const vhtest::DemoShard shard = vhtest::startDemoShard(dir.path());
    ASSERT_GT(shard.pid, 0);

    vhtest::RunOptions worldRun;
    worldRun.args = {"--out", world.string(), "--login", shard.login};
    worldRun.stderrFile = dir / "mkworld.err";
    const bool written = !shard.login.empty() &&
                         vhtest::runProgram(vhtest::buildProgram("tools/mkworld/mkworld"), worldRun) == 0;

    std::string inTheWorld;
    int clientExit = -1;
    OpenedFiles opened(world);
    if (written) {
        vhtest::RunOptions clientRun;
        clientRun.env = {"VH_PLATFORM=headless", "VH_DEBUG=1", "VH_NS=e2e.demo." + std::to_string(getpid()),
                         "VH_REGISTRY=" + (dir / "registry.cfg").string(),
                         "VH_FRAME_DUMP=" + (dir / "frame.ppm").string()};
        clientRun.folder = world;
        clientRun.stdoutFile = dir / "client.out";
        clientRun.stderrFile = dir / "client.err";
        const pid_t clientPid =
            vhtest::startProgram(vhtest::buildProgram("tools/demologin/demologin"), clientRun);
        if (clientPid > 0) {
            inTheWorld = vhtest::waitForLine(dir / "client.out", isInTheWorld, std::chrono::seconds(60));
            // Frames of the world, with the player in them, come once the player is there.
            if (!inTheWorld.empty()) std::this_thread::sleep_for(std::chrono::seconds(3));
            // The client closes its window on SIGTERM, as when a user ends it.
            kill(clientPid, SIGTERM);
            clientExit = vhtest::waitExit(clientPid);
        }
    }
    kill(shard.pid, SIGTERM);
    const int shardExit = vhtest::waitExit(shard.pid);

    ASSERT_FALSE(shard.login.empty()) << vhtest::readFile(dir / "shard.err");
    ASSERT_TRUE(written) << vhtest::readFile(dir / "mkworld.err");
    const std::string said = vhtest::readFile(dir / "client.out");
    EXPECT_EQ(inTheWorld, "demologin: in the world as \"" + std::string(shard::kDemoCharacter) + "\" at " +
                              std::to_string(shard::kDemoPlayer.x) + "," +
                              std::to_string(shard::kDemoPlayer.y) + "," +
                              std::to_string(shard::kDemoPlayer.z))
        << said;
    EXPECT_EQ(clientExit, 0);
    EXPECT_EQ(shardExit, 0);
    EXPECT_EQ(vhtest::readFile(dir / "shard.err"), "");
    EXPECT_NE(vhtest::readFile(dir / "shard.log").find("recv 0x5D play character"), std::string::npos);

    // The debugger output (and any message box) is the client's standard error.
    std::istringstream debugLines(vhtest::readFile(dir / "client.err"));
    for (std::string line; std::getline(debugLines, line);)
        EXPECT_FALSE(soundsLikeTrouble(line) && !expectedOfTheDemo(line)) << line;

    // The player stands in the middle of the view, the camera following it; the corners hold no
    // figure.
    const Frame frame = readFrame(dir / "frame.ppm");
    ASSERT_GT(frame.width, 0);
    const int cx = frame.width / 2, cy = frame.height / 2;
    EXPECT_GT(outlinePixels(frame, cx - 25, cy - 70, cx + 25, cy + 5), 40);
    EXPECT_EQ(outlinePixels(frame, 0, 0, 40, 40), 0);

    // Every data file the data cache maps from the hard disk, and the configuration and language
    // list that start-up reads.
    ASSERT_TRUE(opened.watching());
    std::set<std::string> read = {"vh.cfg", "login.cfg", "langcode.iff"};
    for (const CDHDCache::DataFileInfo& row : CDHDCache::DataFileTable()) {
        if (row.onCD != 0) read.insert(row.name);
    }
    const std::set<std::string>& names = opened.names();
    for (const std::string& name : read) EXPECT_TRUE(names.count(name)) << name << " was not read";
}

} // namespace
