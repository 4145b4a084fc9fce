// Character creation end to end: the real client, headless, on the demo world. From the character
// list the player presses NEW, picks the Mage, names the character, colours the shirt and the
// pants, picks Hesk on the start map and confirms; the shard checks the create request byte by
// byte and lets the new character into the world at the town's place. Each screen is looked at.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo_creation.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kNewName = "Ayla";
constexpr uint8_t kHesk = 1;

// The create request as the screens should fill it, apart from the log-in block's counter and maps
// mask (bytes 40-69) and the machine's own address (96-99).
std::vector<uint8_t> expectedCreate() {
    std::vector<uint8_t> b = {0x00, 0xED, 0xED, 0xED, 0xED, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    const std::string name = kNewName;
    for (size_t i = 0; i < 30; ++i) b.push_back(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    b.resize(70, 0);
    const auto u16 = [&b](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v >> 8));
        b.push_back(static_cast<uint8_t>(v));
    };
    b.push_back(0);                                            // male
    for (uint8_t stat : {10, 15, 40}) b.push_back(stat);       // the Mage's stats
    for (uint8_t v : {25, 50, 46, 30, 16, 20}) b.push_back(v); // Magery, Meditation, Evaluate Intelligence
    u16(1002);                                                 // skin: the grid's first cell, 1001, plus one
    u16(8251);                                                 // short hair
    u16(1102);                                                 // hair hue 1101 plus one
    u16(0);                                                    // no beard
    u16(1102);                                                 // beard hue
    b.push_back(0);                                            // the demo shard's index
    b.push_back(kHesk);                                        // Hesk's start location
    for (uint8_t v : {0, 0, 0, 1}) b.push_back(v);             // slot 1, after the demo's one character
    b.resize(100, 0);
    u16(202); // the shirt grid's cell (0, 0), 201, plus one
    u16(207); // the pants grid's cell (0, 1), 206, plus one
    return b;
}

class CreationE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }

    shard::Script script() {
        shard::Script s;
        vhtest::DemoQuietAnswers(s);
        vhtest::DemoUpToCharacterList(s).Expect(0x00, [](shard::ClientMessage& m) {
            const std::vector<uint8_t> want = expectedCreate();
            const std::span<const uint8_t> got = m.Bytes();
            if (got.size() != 104) return m.Fail("the create request is not 104 bytes");
            for (size_t i = 0; i < got.size(); ++i) {
                if ((i >= 40 && i < 70) || (i >= 96 && i < 100)) continue;
                if (got[i] != want[i])
                    m.Fail("byte " + std::to_string(i) + " is " + std::to_string(got[i]) + ", not " +
                           std::to_string(want[i]));
            }
        });
        for (shard::Message& message : shard::DemoWorldEntry(shard::DemoStartPlace(kHesk, 400)))
            s.Send(std::move(message));
        s.ServeUntilClosed();
        return s;
    }

    vhtest::ScreenFrame look(const std::string& name) {
        const vhtest::ScreenFrame shot = frame(name);
        EXPECT_EQ(shot.width, 640) << clientSaid();
        return shot;
    }
};

// The profession buttons: their captions at the left, the emblems in their frames inside the box.
constexpr int kButtonsLeft = 340, kButtonsTop = 90, kButtonsWidth = 290, kButtonsHeight = 250;
// The skill list of the advanced choice, over the description's place.
constexpr int kListLeft = 120, kListTop = 137, kListWidth = 224, kListHeight = 214;

TEST_F(CreationE2E, NewCharacterThroughTheThreeScreensEntersTheWorld) {
    shard_->Start(script());
    startClient("e2e.creation." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    keysToCharacterList();
    if (HasFatalFailure()) return;
    // NEW, then the Mage at the top level.
    input("frames 10\nclick 272 362\nframes 10\n");
    const vhtest::ScreenFrame professions = look("creation_1_professions");
    if (professions.width != 640) return;
    vhtest::expectScreenGolden(
        "creation_professions",
        vhtest::cropScreen(professions, kButtonsLeft, kButtonsTop, kButtonsWidth, kButtonsHeight), {});
    input("click 540 217\nframes 10\n");
    look("creation_2_mage");
    // On to the look: a name, the shirt's first cell, the pants' second.
    input("click 622 457\nframes 10\nclick 300 78\ntext Ayla\nframes 5\n");
    input("click 550 200\nframes 5\nclick 494 155\nframes 5\n");
    input("click 550 245\nframes 5\nclick 500 155\nframes 10\n");
    look("creation_3_look");
    // The map: Hesk, then the next arrow.
    input("click 622 457\nframes 10\nclick 255 100\nframes 10\n");
    look("creation_4_map");
    input("click 622 457\nframes 10\n");
    ASSERT_TRUE(shardSaid("recv 0x00")) << clientSaid();
    ASSERT_TRUE(shardSaid("send 0x78")) << clientSaid();
    look("creation_5_world");
    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
    for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;
}

// The advanced choice: its pick fields open the list of the skills the demo world names.
TEST_F(CreationE2E, AdvancedChoiceListsTheWorldsSkills) {
    shard::Script s;
    vhtest::DemoQuietAnswers(s);
    vhtest::DemoUpToCharacterList(s).ServeUntilClosed();
    shard_->Start(std::move(s));
    startClient("e2e.creation.advanced." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    keysToCharacterList();
    if (HasFatalFailure()) return;
    // NEW, the advanced star below the Fighters and the Mage, then the first skill's field.
    input("frames 10\nclick 272 362\nframes 10\nclick 540 296\nframes 10\nclick 400 266\nframes 10\n");
    const vhtest::ScreenFrame list = look("creation_advanced_skills");
    if (list.width != 640) return;
    vhtest::expectScreenGolden("creation_skill_list",
                               vhtest::cropScreen(list, kListLeft, kListTop, kListWidth, kListHeight), {});
    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
    for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;
}

} // namespace
