// A macro key end to end: the real client, headless, on the demo world with its shipped macro
// files; F1 plays the macro "Say Hello" and the shard receives the speech.
#include "client_process_sandbox.h"
#include "shard/demo.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

shard::Script macroScript(std::shared_ptr<vhtest::Heard> heard) {
    shard::Script script;
    vhtest::DemoQuietAnswers(script);
    script.On(0xAD, [heard](shard::ClientMessage& m) {
        std::lock_guard<std::mutex> lock(heard->mutex);
        heard->texts.push_back(vhtest::SpeechText(m));
        return std::vector<shard::Message>{};
    });
    vhtest::DemoLogIn(script);
    script.ServeUntilClosed();
    return script;
}

class DemoMacroE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }
};

TEST_F(DemoMacroE2E, F1SaysHelloToTheShard) {
    auto heard = std::make_shared<vhtest::Heard>();
    shard_->Start(macroScript(heard));
    startClient("e2e.macro." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    logInByKeys();
    input("frames 20\nkey 58\nframes 20\n");
    bool said = false;
    for (int i = 0; i < 2000 && !said; ++i) {
        {
            std::lock_guard<std::mutex> lock(heard->mutex);
            said = std::find(heard->texts.begin(), heard->texts.end(), "Hello") != heard->texts.end();
        }
        if (!said) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(said) << clientSaid();
    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
    for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;
}

} // namespace
