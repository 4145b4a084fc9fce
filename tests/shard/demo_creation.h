// The demo's new characters: a created character enters the world at its start town's place on the
// meadow, with everything the demo sends at log-in.
#pragma once

#include "shard/demo.h"

#include <vector>

namespace shard {

// Where start location k puts a new character: spread along the meadow's north edge.
PlayerStart DemoStartPlace(uint8_t startLocation, uint16_t body);
// What entering the world sends: the confirmation at the player's place, the world and its texts.
std::vector<Message> DemoWorldEntry(const PlayerStart& player);
// The answer to 0x00: the new character plays at its town's place; the walker stands there.
std::vector<Message> DemoCreateCharacter(DemoWalker& walker, ClientMessage& create);

} // namespace shard
