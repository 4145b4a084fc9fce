// Reading end to end: the real client, headless, on the demo world, with the shard opening what is
// read once the player is in.
// - The tale on the shed's table (0x93 and both pages in one 0x66): a click on the next-page corner
//   turns to the second page, drawn as its golden crop shows; the book is held whole, so nothing is
//   asked of the shard, and closing it unchanged sends no page back.
// - The village board (0x71 sub-command 0 and its three messages as contents): the client asks for
//   each summary (sub-command 4) and the board lists the two threads, the reply folded under the
//   first; a double click on the second thread asks for its text (sub-command 3) and the message
//   window shows it. Both windows are drawn as their golden crops show.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/demo_boards.h"
#include "shard/demo_books.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The book window opens at the top left; art 510 is 380 x 230.
constexpr int kBookWidth = 380, kBookHeight = 230;
// The board (400 x 350) and the message window (300 x 300) are centred in the 640 x 480 game area.
constexpr int kBoardLeft = 120, kBoardTop = 65, kBoardWidth = 400, kBoardHeight = 350;
constexpr int kMessageLeft = 170, kMessageTop = 90, kMessageSize = 300;

class DemoReadingE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }

    // The player alone, then the opening messages; every client message of the id is noted and
    // answered.
    shard::Script script(uint8_t id, std::function<std::vector<shard::Message>(shard::ClientMessage&)> answer,
                         std::vector<shard::Message> opening) {
        shard::Script s;
        for (const uint8_t quiet : {0x01, 0x02, 0x06, 0x09, 0x34, 0xA4, 0xA7, 0xB6, 0xBB, 0xBD, 0xBF, 0xC8})
            s.Ignore(quiet);
        s.On(0x73, [](shard::ClientMessage& m) {
            return std::vector<shard::Message>{shard::KeepAliveAnswer(m.U8(1))};
        });
        s.On(id, [this, answer](shard::ClientMessage& m) {
            {
                std::lock_guard<std::mutex> lock(notedMutex_);
                noted_.emplace_back(m.Bytes().begin(), m.Bytes().end());
            }
            return answer(m);
        });
        vhtest::DemoLogIn(s, shard::kDemoPlayerWorn);
        for (shard::Message& m : opening) s.Send(std::move(m));
        s.ServeUntilClosed();
        return s;
    }

    std::vector<Bytes> noted() {
        std::lock_guard<std::mutex> lock(notedMutex_);
        return noted_;
    }

    std::mutex notedMutex_;
    std::vector<Bytes> noted_;
};

Bytes request(uint8_t sub, uint32_t message) {
    Bytes b{0x71, 0, 12, sub};
    for (const uint32_t v : {shard::kDemoBoard, message})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
    return b;
}

TEST_F(DemoReadingE2E, TheTaleOpensAndItsCornerTurnsToTheSecondPage) {
    auto book = std::make_shared<shard::DemoBook>();
    std::vector<shard::Message> opening{shard::WorldItem(shard::DemoBookItem())};
    for (shard::Message& m : shard::DemoOpenBook(*book)) opening.push_back(std::move(m));
    shard_->Start(script(
        0x66, [book](shard::ClientMessage& m) { return shard::DemoBookChange(*book, m); },
        std::move(opening)));
    startClient("e2e.book." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    logInByKeys(1);
    ASSERT_TRUE(shardSaid("send 0x66")) << clientSaid();
    input("move 600 460\nframes 10\nclick 370 8\nframes 4\nmove 600 460\nframes 4\n");
    const vhtest::ScreenFrame turned = frame("turned");
    ASSERT_EQ(turned.width, 640) << clientSaid();
    vhtest::expectScreenGolden("book_second_page", vhtest::cropScreen(turned, 0, 0, kBookWidth, kBookHeight),
                               {});
    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
    for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;
    EXPECT_TRUE(noted().empty()) << "an unchanged book held whole sends and asks nothing";
}

TEST_F(DemoReadingE2E, TheBoardListsItsThreadsAndADoubleClickShowsAMessage) {
    auto board = std::make_shared<shard::DemoBoard>();
    std::vector<shard::Message> opening{shard::WorldItem(shard::DemoBoardItem())};
    for (shard::Message& m : shard::DemoOpenBoard(*board)) opening.push_back(std::move(m));
    shard_->Start(script(
        0x71, [board](shard::ClientMessage& m) { return shard::DemoBoardRequest(*board, m); },
        std::move(opening)));
    startClient("e2e.board." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    logInByKeys(1);
    ASSERT_TRUE(shardSaid("send 0x71", 4)) << clientSaid();
    input("move 20 460\nframes 10\n");
    const vhtest::ScreenFrame listed = frame("listed");
    ASSERT_EQ(listed.width, 640) << clientSaid();
    vhtest::expectScreenGolden(
        "board_threads", vhtest::cropScreen(listed, kBoardLeft, kBoardTop, kBoardWidth, kBoardHeight), {});

    // The second shown line: the lost sheep.
    const std::string line =
        std::to_string(kBoardLeft + 109 + 60) + " " + std::to_string(kBoardTop + 159 + 18 + 9);
    input("click " + line + "\nclick " + line + "\nframes 4\n");
    ASSERT_TRUE(shardSaid("send 0x71", 5)) << clientSaid();
    input("move 20 460\nframes 6\n");
    const vhtest::ScreenFrame shown = frame("shown");
    ASSERT_EQ(shown.width, 640) << clientSaid();
    vhtest::expectScreenGolden(
        "board_message", vhtest::cropScreen(shown, kMessageLeft, kMessageTop, kMessageSize, kMessageSize),
        {});
    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
    for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;

    const std::vector<Bytes> asked = noted();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0], request(4, 0x40000A90));
    EXPECT_EQ(asked[1], request(4, 0x40000A91));
    EXPECT_EQ(asked[2], request(4, 0x40000A92));
    EXPECT_EQ(asked[3], request(3, 0x40000A92));
}

} // namespace
