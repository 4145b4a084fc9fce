// The demo's questions, end to end: the real client, headless, on the demo world against the demo
// shard. Resting the pointer on the signpost asks for its help text and shows it; a double click on
// it opens the menu "Where to?", whose choice the shard answers; a double click on the apples opens
// the picture menu "What will you have?"; a double click on the dye tub opens
// the hue window, whose hue dyes the tunic; a placed shed asks for its name, and the shard says it
// back; a single click on the tub shows its property list over it. Each window is dumped as
// presented.
#include "client_process_sandbox.h"
#include "shard/demo.h"
#include "shard/demo_questions.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A point on an item's art: its tile's centre, raised by rise pixels.
std::string on(int x, int y, int rise) {
    const int px = shard::kDemoPlayer.x, py = shard::kDemoPlayer.y;
    return std::to_string(vhtest::DemoScreenX(x, y, px, py)) + " " +
           std::to_string(vhtest::DemoScreenY(x, y, px, py) - rise);
}

class DemoQuestionsE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }

    // Logs in with the demo scenario, recording what the client answers.
    void enter(const std::string& name) {
        shard::Script script = shard::DemoScenario();
        script.On(0x7D, [this](shard::ClientMessage& m) {
            record("menu " + std::to_string(m.U16(7)));
            return shard::DemoMenuAnswer(m);
        });
        script.On(0x95, [this](shard::ClientMessage& m) {
            record("hue " + std::to_string(m.U16(7)));
            return shard::DemoHueAnswer(m);
        });
        script.On(0xAC, [this](shard::ClientMessage& m) {
            record("name " + std::to_string(m.U8(9)) + " " + m.Text(12, m.U16(10) > 0 ? m.U16(10) - 1u : 0u));
            return shard::DemoQueryAnswer(m);
        });
        shard_->Start(std::move(script));
        logInByKeys("e2e.questions." + name + "." + std::to_string(getpid()), shard::kDemoMobiles.size() + 1);
        input("move 100 420\nframes 20\n");
    }
    void record(const std::string& line) {
        std::lock_guard<std::mutex> lock(answersMutex_);
        answers_.push_back(line);
    }
    std::vector<std::string> answers() {
        std::lock_guard<std::mutex> lock(answersMutex_);
        return answers_;
    }
    std::string dump(const std::string& name) {
        const std::string path = (dir_ / (name + ".ppm")).string();
        input("frames 5\ndump " + path + "\n");
        return path;
    }
    void finish() {
        input("frames 2\nclose\n");
        EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
        client_ = -1;
        for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;
    }

    std::mutex answersMutex_;
    std::vector<std::string> answers_;
};

TEST_F(DemoQuestionsE2E, TheSignpostsMenuWhereToAndItsHelp) {
    enter("sign");
    const std::string sign = on(shard::kDemoSignpostX, shard::kDemoSignpostY, 20);
    // The double click comes before the pointer has rested long enough to ask for help.
    input("click " + sign + "\nclick " + sign + "\nmove 100 420\n");
    ASSERT_TRUE(shardSaid("send 0x7C")) << clientSaid();
    dump("menu");
    // The second road, then OK.
    input("click 147 228\nframes 5\nclick 320 291\n");
    ASSERT_TRUE(shardSaid("recv 0x7D")) << clientSaid();
    ASSERT_TRUE(shardSaid("send 0x1C")) << clientSaid();
    dump("road");
    // Resting on the signpost asks for its help text, which opens over the pointer.
    input("move " + sign + "\nframes 200\n");
    ASSERT_TRUE(shardSaid("send 0xB7")) << clientSaid();
    dump("help");
    finish();
    EXPECT_EQ(answers(), (std::vector<std::string>{"menu 2"}));
}

TEST_F(DemoQuestionsE2E, TheDyeTubsHueWindowDyesTheTunic) {
    enter("tub");
    const std::string tub = on(shard::kDemoDyeTubX, shard::kDemoDyeTubY, 6);
    // A single click shows its property list over it.
    input("click " + tub + "\nframes 40\nmove 100 420\n");
    ASSERT_TRUE(shardSaid("send 0xBF")) << clientSaid();
    dump("properties");
    input("click " + tub + "\nclick " + tub + "\n");
    ASSERT_TRUE(shardSaid("send 0x95")) << clientSaid();
    dump("hues");
    // The swatch of column 2, row 1 (hue 113) in the centred window, then OK.
    input("click 243 200\nframes 5\nclick 417 304\n");
    ASSERT_TRUE(shardSaid("recv 0x95")) << clientSaid();
    ASSERT_TRUE(shardSaid("send 0x2E")) << clientSaid();
    input("move 100 420\n");
    dump("dyed");
    finish();
    EXPECT_EQ(answers(), (std::vector<std::string>{"hue 113"}));
}

TEST_F(DemoQuestionsE2E, TheApplesPictureMenuOffersWhatTheShardSent) {
    enter("snack");
    const std::string apples = on(63, 62, 4);
    input("click " + apples + "\nclick " + apples + "\nmove 100 420\n");
    ASSERT_TRUE(shardSaid("send 0x7C")) << clientSaid();
    dump("snacks");
    // A double click on the middle picture, the potion.
    input("click 59 70\nclick 59 70\n");
    ASSERT_TRUE(shardSaid("recv 0x7D")) << clientSaid();
    ASSERT_TRUE(shardSaid("send 0x1C")) << clientSaid();
    input("move 100 420\n");
    dump("snack");
    finish();
    EXPECT_EQ(answers(), (std::vector<std::string>{"menu 2"}));
}

TEST_F(DemoQuestionsE2E, APlacedShedAsksForItsName) {
    enter("shed");
    const std::string deed = on(62, 63, 0);
    input("click " + deed + "\nclick " + deed + "\n");
    ASSERT_TRUE(shardSaid("send 0x99")) << clientSaid();
    input("frames 5\nmove " + on(67, 60, 0) + "\nframes 5\nclick " + on(67, 60, 0) + "\n");
    ASSERT_TRUE(shardSaid("send 0xAB")) << clientSaid();
    input("move 100 420\n");
    dump("query");
    input("text Tool shed\nframes 5\nclick 272 303\n");
    ASSERT_TRUE(shardSaid("recv 0xAC")) << clientSaid();
    ASSERT_TRUE(shardSaid("send 0x1C")) << clientSaid();
    input("move 100 420\n");
    dump("named");
    finish();
    EXPECT_EQ(answers(), (std::vector<std::string>{"name 1 Tool shed"}));
}

} // namespace
