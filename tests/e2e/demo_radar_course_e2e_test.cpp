// The radar and the course map end to end: the real client, headless, on the demo world. F5 opens
// the radar in the top left corner and it follows the player: after five steps east its map has
// moved five cells along the diamond's east edge. The chart's course map (0x90) opens, the edit
// switch asks for editing, and a click on the chart places a pin the shard receives as 0x56.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/demo_course.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kRadarSide = 150;
constexpr const char* kF5 = "62";
constexpr const char* kRightKey = "79";
constexpr int kSteps = 5;
// The course window at (0, 0): 120 x 120 of picture in a frame 44 wider and 61 higher.
constexpr int kCourseWidth = 164, kCourseHeight = 181;
constexpr int kPinX = 80, kPinY = 90;

struct Course {
    std::mutex mutex;
    shard::DemoCourse state;
};

class DemoRadarCourseE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }

    static shard::Script radarScript() {
        shard::Script s;
        vhtest::DemoQuietAnswers(s);
        auto walker = std::make_shared<shard::DemoWalker>();
        s.On(0x02, [walker](shard::ClientMessage& m) { return shard::DemoWalk(*walker, m.U8(1), m.U8(2)); });
        vhtest::DemoLogIn(s);
        s.ServeUntilClosed();
        return s;
    }

    static shard::Script courseScript(std::shared_ptr<Course> course) {
        shard::Script s;
        vhtest::DemoQuietAnswers(s);
        s.On(0x56, [course](shard::ClientMessage& m) {
            std::lock_guard<std::mutex> lock(course->mutex);
            return shard::DemoCoursePin(course->state, m);
        });
        vhtest::DemoLogIn(s).Send(shard::DemoChartItem());
        for (shard::Message& m : shard::DemoChartUse(shard::kDemoChart)) s.Send(std::move(m));
        s.ServeUntilClosed();
        return s;
    }

    static uint8_t at(const vhtest::ScreenFrame& f, int x, int y, int channel) {
        return f.rgb[static_cast<size_t>((y * f.width + x) * 3 + channel)];
    }
    static bool samePixel(const vhtest::ScreenFrame& a, int ax, int ay, const vhtest::ScreenFrame& b, int bx,
                          int by) {
        for (int c = 0; c < 3; ++c)
            if (at(a, ax, ay, c) != at(b, bx, by, c)) return false;
        return true;
    }
};

TEST_F(DemoRadarCourseE2E, TheRadarOpensByItsKeyAndFollowsThePlayer) {
    shard_->Start(radarScript());
    startClient("e2e.radar." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    logInByKeys();
    input(std::string("frames 20\nkey ") + kF5 + "\nframes 20\nmove 630 470\n");
    const vhtest::ScreenFrame before =
        vhtest::cropScreen(frame("radar_before"), 0, 0, kRadarSide, kRadarSide);
    ASSERT_EQ(before.width, kRadarSide) << clientSaid();
    vhtest::expectScreenGolden("radar_window", before, {{74, 74, 76, 76}});

    // The player faces east already: each press is a step.
    for (int step = 1; step <= kSteps; ++step) {
        input(std::string("frames 5\nkey ") + kRightKey + "\n");
        ASSERT_TRUE(shardSaid("send 0x22", static_cast<size_t>(step))) << "key " << step << clientSaid();
    }
    // Past the rebuild interval.
    input("frames 60\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const vhtest::ScreenFrame after = vhtest::cropScreen(frame("radar_after"), 0, 0, kRadarSide, kRadarSide);
    // East is down-right in the diamond: what stood at (x + 5, y + 5) now stands at (x, y). Compared
    // in the band around the centre, clear of the frame and of the blinking mark.
    int same = 0, moved = 0;
    for (int y = 50; y < 70; ++y) {
        for (int x = 50; x < 70; ++x) {
            same += samePixel(after, x, y, before, x, y) ? 1 : 0;
            moved += samePixel(after, x, y, before, x + kSteps, y + kSteps) ? 1 : 0;
        }
    }
    EXPECT_GT(moved, 380) << "the map follows the player";
    EXPECT_LT(same, moved);

    input("frames 5\nclose\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
}

TEST_F(DemoRadarCourseE2E, TheCourseMapOpensAndAPlacedPinGoesToTheShard) {
    auto course = std::make_shared<Course>();
    shard_->Start(courseScript(course));
    startClient("e2e.course." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    logInByKeys();
    input("frames 20\nmove 630 470\n");
    const vhtest::ScreenFrame opened = frame("course_opened");
    ASSERT_EQ(opened.width, 640) << clientSaid();
    vhtest::expectScreenGolden("course_map", vhtest::cropScreen(opened, 0, 0, kCourseWidth, kCourseHeight),
                               {});

    // The edit switch (60 x 20 at (12, 5)), granted by the shard; then one click on the chart.
    input("move 42 15\nframes 2\ndown 42 15\nframes 2\nup 42 15\nframes 20\n");
    ASSERT_TRUE(shardSaid("recv 0x56")) << clientSaid();
    ASSERT_TRUE(shardSaid("send 0x56")) << clientSaid();
    const std::string pin = std::to_string(kPinX) + " " + std::to_string(kPinY);
    input("move " + pin + "\nframes 2\ndown " + pin + "\nframes 2\nup " + pin + "\nframes 60\n");
    ASSERT_TRUE(shardSaid("recv 0x56", 2)) << clientSaid();
    input("move 630 470\nframes 10\n");
    const vhtest::ScreenFrame pinned = frame("course_pinned");
    ASSERT_EQ(pinned.width, 640);
    {
        std::lock_guard<std::mutex> lock(course->mutex);
        ASSERT_EQ(course->state.edits.size(), 2u);
        const uint32_t s = shard::kDemoChart;
        const auto b = [s](int shift) { return static_cast<uint8_t>(s >> shift); };
        EXPECT_EQ(course->state.edits[0], (Bytes{0x56, b(24), b(16), b(8), b(0), 6, 0, 0, 0, 0, 0}))
            << "the toggle travels with pin 0 at (0, 0)";
        // Add, pin 0, at the click less (24, 31).
        EXPECT_EQ(course->state.edits[1],
                  (Bytes{0x56, b(24), b(16), b(8), b(0), 1, 0, 0, kPinX - 24, 0, kPinY - 31}));
    }
    // The pin art stands where the click was.
    EXPECT_FALSE(samePixel(pinned, kPinX, kPinY, opened, kPinX, kPinY));

    input("frames 5\nclose\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
}

} // namespace
