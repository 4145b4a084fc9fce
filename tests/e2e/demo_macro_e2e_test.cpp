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

struct Heard {
    std::mutex mutex;
    std::vector<std::string> texts;
};

// The text of a unicode speech request in its plain form: UTF-16 big-endian from byte 12 on.
std::string speechText(shard::ClientMessage& m) {
    const std::span<const uint8_t> bytes = m.Bytes();
    std::string text;
    for (size_t i = 12; i + 1 < bytes.size(); i += 2) {
        const uint16_t unit = static_cast<uint16_t>(bytes[i] << 8 | bytes[i + 1]);
        if (unit == 0) break;
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return text;
}

shard::Script macroScript(std::shared_ptr<Heard> heard) {
    shard::Script script;
    vhtest::DemoQuietAnswers(script);
    script.On(0xAD, [heard](shard::ClientMessage& m) {
        std::lock_guard<std::mutex> lock(heard->mutex);
        heard->texts.push_back(speechText(m));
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
    auto heard = std::make_shared<Heard>();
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
