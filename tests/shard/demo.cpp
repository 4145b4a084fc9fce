#include "shard/demo.h"

namespace shard {

namespace {

constexpr uint8_t kLabelSpeech = 6;
constexpr uint16_t kNameHue = 0x3B2;
constexpr uint16_t kNameFont = 3;
constexpr uint8_t kRunningBit = 0x80;

// Directions 0 ... 7 clockwise from north.
constexpr int32_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

bool insideDemoArea(int32_t x, int32_t y) {
    return x >= kDemoAreaFirst && x < kDemoAreaEnd && y >= kDemoAreaFirst && y < kDemoAreaEnd;
}

} // namespace

std::vector<Message> DemoWalk(DemoWalker& walker, uint8_t direction, uint8_t sequence) {
    const uint8_t d = direction & 7;
    if ((direction & ~(kRunningBit | 7)) != 0)
        return {MoveReject(sequence, uint16_t(walker.x), uint16_t(walker.y), walker.facing, walker.z)};
    if (d != walker.facing) {
        walker.facing = d;
        return {MoveAck(sequence, kDemoNotoriety)};
    }
    const int32_t x = walker.x + kStepX[d], y = walker.y + kStepY[d];
    if (!insideDemoArea(x, y))
        return {MoveReject(sequence, uint16_t(walker.x), uint16_t(walker.y), walker.facing, walker.z)};
    walker.x = x;
    walker.y = y;
    return {MoveAck(sequence, kDemoNotoriety)};
}

std::vector<Message> DemoWander(DemoWanderer& wanderer) {
    wanderer.state = wanderer.state * 214013 + 2531011;
    const uint8_t d = static_cast<uint8_t>(((wanderer.state >> 16) & 0x7FFF) % 8);
    MobileData& m = wanderer.mobile;
    const int32_t x = m.x + kStepX[d], y = m.y + kStepY[d];
    m.direction = d;
    // At the edge of its patch it only turns.
    if (x >= kSlimeFirstX && x <= kSlimeLastX && y >= kSlimeFirstY && y <= kSlimeLastY) {
        m.x = static_cast<uint16_t>(x);
        m.y = static_cast<uint16_t>(y);
    }
    return {MobileMoving(m)};
}

std::vector<Message> DemoNameOf(uint32_t serial) {
    for (const DemoMobile& mobile : kDemoMobiles) {
        if (mobile.mobile.serial == serial)
            return {AsciiSpeech(serial, mobile.mobile.body, kLabelSpeech, kNameHue, kNameFont, mobile.name,
                                mobile.name)};
    }
    return {};
}

Script DemoScenario() {
    const ShardEntry demo{kDemoShardIndex, kDemoShardName, 0, 0, kLoopback};
    const std::string character = kDemoCharacter;

    Script script;
    // What the client tells a server that this one has no use for. The update range is not
    // answered: the demo sends its whole world at once and keeps to it.
    for (const uint8_t id : {0x01, 0x34, 0xA4, 0xA7, 0xB6, 0xBB, 0xBD, 0xBF, 0xC8}) script.Ignore(id);
    script.On(0x73, [](ClientMessage& m) { return std::vector<Message>{KeepAliveAnswer(m.U8(1))}; });
    auto walker = std::make_shared<DemoWalker>();
    script.On(0x02, [walker](ClientMessage& m) { return DemoWalk(*walker, m.U8(1), m.U8(2)); });
    auto slime = std::make_shared<DemoWanderer>();
    script.Every(kSlimePace, [slime] { return DemoWander(*slime); });
    script.On(0x09, [](ClientMessage& m) { return DemoNameOf(m.U32(1)); });

    script.AcceptLogin()
        .Expect(0x80)
        .Send(ServerList(kDemoLoginKey, std::span(&demo, 1)))
        .Expect(0xA0, [](ClientMessage& m) { m.ExpectU16(1, kDemoShardIndex); })
        .Relay(kDemoRelayKey)
        .RelayedGame()
        .Expect(0x91, [](ClientMessage& m) { m.ExpectU32(1, kDemoRelayKey); })
        .Send(CharacterList(std::span(&character, 1), kDemoStarts))
        .Expect(0x5D,
                [](ClientMessage& m) {
                    m.ExpectText(5, 30, kDemoCharacter);
                    m.ExpectU32(65, 0);
                })
        .Send(LoginConfirm(kDemoPlayer))
        .Send(LoginComplete())
        .Send(GlobalLight(kDemoEveningLight))
        .Send(MobileIncoming({kDemoPlayer.serial, kDemoPlayer.body, kDemoPlayer.x, kDemoPlayer.y,
                              kDemoPlayer.z, kDemoPlayer.direction, 0, 0, kDemoNotoriety},
                             kDemoPlayerWorn));
    for (const WorldItemData& item : kDemoItems) script.Send(WorldItem(item));
    for (const DemoMobile& mobile : kDemoMobiles) script.Send(MobileIncoming(mobile.mobile, mobile.worn));
    script.ServeUntilClosed();
    return script;
}

} // namespace shard
