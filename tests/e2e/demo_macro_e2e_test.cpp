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
    const shard::ShardEntry demo{0, "Demo", 0, 0, shard::kLoopback};
    const std::string characters[] = {shard::kDemoCharacter};
    shard::Script script;
    for (const uint8_t id : {0x01, 0x02, 0x06, 0x09, 0x34, 0xA4, 0xA7, 0xB6, 0xBB, 0xBD, 0xBF, 0xC8})
        script.Ignore(id);
    script.On(0x73, [](shard::ClientMessage& m) {
        return std::vector<shard::Message>{shard::KeepAliveAnswer(m.U8(1))};
    });
    script.On(0xAD, [heard](shard::ClientMessage& m) {
        std::lock_guard<std::mutex> lock(heard->mutex);
        heard->texts.push_back(speechText(m));
        return std::vector<shard::Message>{};
    });
    // The demo's log-in, the player alone in the world.
    const shard::PlayerStart& p = shard::kDemoPlayer;
    const shard::Message steps[] = {
        shard::ServerList(1, std::span(&demo, 1)), shard::CharacterList(characters, shard::kDemoStarts),
        shard::LoginConfirm(p), shard::LoginComplete(),
        shard::MobileIncoming({p.serial, p.body, p.x, p.y, p.z, p.direction, 0, 0, 1}, {})};
    script.AcceptLogin().Expect(0x80).Send(steps[0]).Expect(0xA0).Relay(shard::kDemoRelayKey).RelayedGame();
    script.Expect(0x91).Send(steps[1]).Expect(0x5D).Send(steps[2]).Send(steps[3]).Send(steps[4]);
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
