// The start the shop and trade end-to-end tests share: a shard script that ignores what they do
// not test, answers keep-alives, lets the demo character in, and places the player with its worn
// items and the villager beside it. The test adds its handlers and what the shard sends next.
#pragma once

#include "shard/demo.h"
#include "shard/shard.h"

#include <string>
#include <vector>

namespace vhtest {

inline shard::Script& VillagerScriptStart(shard::Script& s) {
    static const shard::ShardEntry demo{0, "Demo", 0, 0, shard::kLoopback};
    static const std::string characters[] = {shard::kDemoCharacter};
    for (const uint8_t id :
         {0x01, 0x02, 0x03, 0x06, 0x09, 0x34, 0xA4, 0xA7, 0xAD, 0xB6, 0xBB, 0xBD, 0xBF, 0xC8})
        s.Ignore(id);
    s.On(0x73, [](shard::ClientMessage& m) {
        return std::vector<shard::Message>{shard::KeepAliveAnswer(m.U8(1))};
    });
    const shard::PlayerStart& p = shard::kDemoPlayer;
    return s.AcceptLogin()
        .Expect(0x80)
        .Send(shard::ServerList(1, std::span(&demo, 1)))
        .Expect(0xA0)
        .Relay(shard::kDemoRelayKey)
        .RelayedGame()
        .Expect(0x91)
        .Send(shard::CharacterList(characters, shard::kDemoStarts))
        .Expect(0x5D)
        .Send(shard::LoginConfirm(p))
        .Send(shard::LoginComplete())
        .Send(shard::MobileIncoming({p.serial, p.body, p.x, p.y, p.z, p.direction, 0, 0, 1},
                                    shard::kDemoPlayerWorn))
        .Send(shard::MobileIncoming(shard::kDemoMobiles[0].mobile, shard::kDemoMobiles[0].worn));
}

} // namespace vhtest
