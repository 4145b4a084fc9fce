// The book, end to end: the real client, headless, on the demo world. The shard opens the tale on
// the shed's table (0x93 and both pages in one 0x66); a click on the next-page corner turns to the
// second page, which is drawn as its golden crop shows; the book is held whole, so nothing is asked
// of the shard, and closing it unchanged sends no page back.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/demo_books.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The book window opens at the top left; art 510 is 380 x 230.
constexpr int kBookWidth = 380, kBookHeight = 230;

class DemoBookE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }

    shard::Script script() {
        shard::Script s;
        for (const uint8_t id : {0x01, 0x02, 0x06, 0x09, 0x34, 0xA4, 0xA7, 0xB6, 0xBB, 0xBD, 0xBF, 0xC8})
            s.Ignore(id);
        s.On(0x73, [](shard::ClientMessage& m) {
            return std::vector<shard::Message>{shard::KeepAliveAnswer(m.U8(1))};
        });
        auto book = std::make_shared<shard::DemoBook>();
        s.On(0x66, [this, book](shard::ClientMessage& m) {
            ++bookMessages_;
            return shard::DemoBookChange(*book, m);
        });
        vhtest::DemoLogIn(s, shard::kDemoPlayerWorn).Send(shard::WorldItem(shard::DemoBookItem()));
        for (shard::Message& m : shard::DemoOpenBook(*book)) s.Send(std::move(m));
        s.ServeUntilClosed();
        return s;
    }

    std::atomic<int> bookMessages_{0};
};

TEST_F(DemoBookE2E, TheTaleOpensAndItsCornerTurnsToTheSecondPage) {
    shard_->Start(script());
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
    EXPECT_EQ(bookMessages_.load(), 0) << "an unchanged book held whole sends and asks nothing";
}

} // namespace
