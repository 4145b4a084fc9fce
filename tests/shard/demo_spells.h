// The demo shard's spellbook: it lies in the backpack with six spells, opens as a spellbook, and
// every cast (from the book, an icon or a macro) is answered with a system line and a sparkle on
// the player.
#pragma once

#include "shard/demo.h"
#include "shard/messages.h"
#include "shard/server_messages.h"

#include <array>
#include <vector>

namespace shard {

constexpr uint32_t kDemoSpellbook = 0x40000A01;
constexpr uint16_t kDemoSpellbookGraphic = 3834;
// 0x24's gump type of a spellbook.
constexpr uint16_t kDemoSpellbookGump = 0xFFFF;
// The text commands a cast comes as: from the book ("spell serial"), or by number ("spell").
constexpr uint8_t kDemoCastFromBook = 0x27, kDemoCastByNumber = 0x56;
constexpr uint16_t kDemoSparkle = 14040;

// Each spell's amount is its number plus one: Clumsy, Heal, Magic Arrow, Fireball, Lightning and
// Flame Strike.
inline const std::array<ContainedItemData, 6> kDemoSpells = {{
    {0x40000A10, 0x1F2D, 0, 1, 0, 0, kDemoSpellbook, 0},
    {0x40000A11, 0x1F2D, 0, 4, 0, 0, kDemoSpellbook, 0},
    {0x40000A12, 0x1F2D, 0, 5, 0, 0, kDemoSpellbook, 0},
    {0x40000A13, 0x1F2D, 0, 18, 0, 0, kDemoSpellbook, 0},
    {0x40000A14, 0x1F2D, 0, 30, 0, 0, kDemoSpellbook, 0},
    {0x40000A15, 0x1F2D, 0, 51, 0, 0, kDemoSpellbook, 0},
}};

// 0x25: the spellbook into the backpack, sent after the backpack's contents.
Message DemoSpellbookInPack();
// The book used: 0x24 with the spellbook's type, then its spells.
std::vector<Message> DemoOpenSpellbook();
// 0x12: a cast of a spell the book holds gets "You cast <name>." and a sparkle on the player; any
// other text command, or a spell the book does not hold, gets nothing.
std::vector<Message> DemoCast(ClientMessage& m);

} // namespace shard
