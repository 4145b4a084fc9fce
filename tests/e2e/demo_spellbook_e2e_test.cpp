// The spellbook, end to end: the real client, headless, on the demo world. The shard opens the
// backpack with the spellbook in it; a double click on the book opens it as a spellbook (0x24 of
// type 0xFFFF, then its six spells), whose index spread is drawn as its golden crop shows; a double
// click on the first index line casts Clumsy from the book with exactly the bytes the shard
// expects, and the book folds to its small picture.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/demo_spells.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The backpack's window stands one cascade step in; the book lies at (70, 120) in it, 16 x 14.
constexpr int kPackLeft = 32, kPackTop = 32;
constexpr int kBookItemX = kPackLeft + 78, kBookItemY = kPackTop + 127;
// The open book (380 x 200 and 20 below for the tabs) is centred in the 640 x 480 game area.
constexpr int kBookWidth = 380, kBookHeight = 220;
constexpr int kBookLeft = (640 - kBookWidth) / 2, kBookTop = (480 - kBookHeight) / 2;

class DemoSpellbookE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }

    shard::Script script() {
        shard::Script s;
        for (const uint8_t id : {0x01, 0x02, 0x09, 0x34, 0xA4, 0xA7, 0xB6, 0xBB, 0xBD, 0xBF, 0xC8})
            s.Ignore(id);
        s.On(0x73, [](shard::ClientMessage& m) {
            return std::vector<shard::Message>{shard::KeepAliveAnswer(m.U8(1))};
        });
        s.On(0x06, [](shard::ClientMessage& m) {
            return m.U32(1) == shard::kDemoSpellbook ? shard::DemoOpenSpellbook()
                                                     : std::vector<shard::Message>{};
        });
        s.On(0x12, [this](shard::ClientMessage& m) {
            {
                std::lock_guard<std::mutex> lock(castsMutex_);
                casts_.emplace_back(m.Bytes().begin(), m.Bytes().end());
            }
            return shard::DemoCast(m);
        });
        vhtest::DemoLogIn(s, shard::kDemoPlayerWorn)
            .Send(shard::OpenContainer(shard::kDemoBackpack, shard::kDemoBackpackGump))
            .Send(shard::ContainerContents(shard::kDemoBackpackItems))
            .Send(shard::DemoSpellbookInPack());
        s.ServeUntilClosed();
        return s;
    }

    std::vector<Bytes> casts() {
        std::lock_guard<std::mutex> lock(castsMutex_);
        return casts_;
    }

    std::mutex castsMutex_;
    std::vector<Bytes> casts_;
};

std::string point(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

TEST_F(DemoSpellbookE2E, TheBookFromTheBackpackShowsItsIndexAndCastsASpellWithTheBooksSerial) {
    shard_->Start(script());
    startClient("e2e.spellbook." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    logInByKeys(1);
    ASSERT_TRUE(shardSaid("send 0x25")) << clientSaid();
    input("move 20 460\nframes 10\nclick " + point(kBookItemX, kBookItemY) + "\nclick " +
          point(kBookItemX, kBookItemY) + "\nframes 2\n");
    ASSERT_TRUE(shardSaid("send 0x24", 2)) << clientSaid();
    ASSERT_TRUE(shardSaid("send 0x3C", 2)) << clientSaid();
    input("move 20 460\nframes 10\n");
    const vhtest::ScreenFrame open = frame("open");
    ASSERT_EQ(open.width, 640) << clientSaid();
    vhtest::expectScreenGolden("spellbook_index",
                               vhtest::cropScreen(open, kBookLeft, kBookTop, kBookWidth, kBookHeight), {});

    // The first circle's first line: Clumsy.
    const std::string line = point(kBookLeft + 75, kBookTop + 50);
    input("click " + line + "\nclick " + line + "\nframes 4\n");
    ASSERT_TRUE(shardSaid("recv 0x12")) << clientSaid();
    ASSERT_TRUE(shardSaid("send 0x70")) << clientSaid();
    input("move 20 460\nframes 4\n");
    const vhtest::ScreenFrame cast = frame("cast");
    ASSERT_EQ(cast.width, 640) << clientSaid();
    EXPECT_NE(vhtest::cropScreen(open, kBookLeft + 100, kBookTop + 60, 60, 60).rgb,
              vhtest::cropScreen(cast, kBookLeft + 100, kBookTop + 60, 60, 60).rgb)
        << "the book folds after the cast";
    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
    for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;

    Bytes expected{0x12, 0, 0, shard::kDemoCastFromBook};
    for (const char c : "1 " + std::to_string(shard::kDemoSpellbook))
        expected.push_back(static_cast<uint8_t>(c));
    expected.push_back(0);
    expected[2] = static_cast<uint8_t>(expected.size());
    const std::vector<Bytes> got = casts();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], expected);
}

} // namespace
