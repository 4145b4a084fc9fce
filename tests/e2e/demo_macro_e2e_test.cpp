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

class DemoMacroE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }
};

TEST_F(DemoMacroE2E, F1SaysHelloToTheShard) {
    auto heard = std::make_shared<vhtest::Heard>();
    shard_->Start(vhtest::DemoSpeechScript(heard));
    startClient("e2e.macro." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    logInByKeys();
    input("frames 20\nkey 58\nframes 20\n");
    EXPECT_TRUE(vhtest::WaitForSpeech(*heard, "Hello")) << clientSaid();
    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
    for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;
}

} // namespace
