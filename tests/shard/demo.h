// The demo shard's scenario: any account is let in, one shard "Demo" is offered, the client is
// relayed to this same shard, one character plays, enters the world, and then every walk request
// is acknowledged and every keep-alive answered until the client goes.
#pragma once

#include "shard/server_messages.h"
#include "shard/shard.h"

#include <array>

namespace shard {

constexpr uint8_t kDemoLoginKey = 0x01;
constexpr uint16_t kDemoShardIndex = 0;
constexpr uint32_t kDemoRelayKey = 0x0D3E0C0D;
constexpr const char* kDemoShardName = "Demo";
constexpr const char* kDemoCharacter = "Wanderer";
constexpr uint8_t kDemoNotoriety = 1;
// A human (body 400) at the demo start, facing east.
constexpr PlayerStart kDemoPlayer = {0x00000100, 400, 64, 64, 0, 2, 0};

inline const std::array<StartLocation, 2> kDemoStarts = {{
    {0, "Solmarch", "The Harbour Inn"},
    {1, "Solmarch", "The North Gate"},
}};

Script DemoScenario();

} // namespace shard
