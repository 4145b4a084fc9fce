#include "shard/demo.h"

namespace shard {

namespace {

constexpr uint8_t kLabelSpeech = 6;
constexpr uint16_t kNameHue = 0x3B2;
constexpr uint16_t kNameFont = 3;

} // namespace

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
    // What the client tells a server that this one has no use for.
    for (const uint8_t id : {0x01, 0x34, 0xA4, 0xA7, 0xBB, 0xBD, 0xBF}) script.Ignore(id);
    script.On(0x73, [](ClientMessage& m) { return std::vector<Message>{KeepAliveAnswer(m.U8(1))}; });
    script.On(0x02, [](ClientMessage& m) { return std::vector<Message>{MoveAck(m.U8(2), kDemoNotoriety)}; });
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
        .Send(MobileIncoming({kDemoPlayer.serial, kDemoPlayer.body, kDemoPlayer.x, kDemoPlayer.y,
                              kDemoPlayer.z, kDemoPlayer.direction, 0, 0, kDemoNotoriety},
                             kDemoPlayerWorn));
    for (const WorldItemData& item : kDemoItems) script.Send(WorldItem(item));
    for (const DemoMobile& mobile : kDemoMobiles) script.Send(MobileIncoming(mobile.mobile, mobile.worn));
    script.ServeUntilClosed();
    return script;
}

} // namespace shard
