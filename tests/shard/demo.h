// The demo shard's scenario: any account is let in (the game masters' one finds a call waiting on
// Heath), the shards "Demo" and "Heath" are offered (Heath in demo_heath.h); on Demo the client is
// relayed to this same shard, one character plays and enters the world at evening light, where the
// shard dresses it and places the demo's items, the garden shed and three creatures; then, until the
// client goes, its walk requests are acknowledged inside the demo area and refused into the forest
// rim, every keep-alive is answered, the player's speech is said back and the slime wanders by the
// pond. Now and then a fireball flies, sparks rise from the campfire, lightning strikes the skeleton
// and a rain shower passes; a double click on the deed offers the shed's placement, and the
// second shed goes where the player clicks. "/add" and a click on the villager make her a party
// member, who speaks in party chat now and then until "/quit".
#pragma once

#include "shard/server_messages.h"
#include "shard/shard.h"

#include <array>
#include <chrono>
#include <memory>
#include <vector>

namespace shard {

constexpr uint8_t kDemoLoginKey = 0x01;
constexpr uint16_t kDemoShardIndex = 0;
constexpr uint32_t kDemoRelayKey = 0x0D3E0C0D;
constexpr const char* kDemoShardName = "Demo";
constexpr const char* kDemoCharacter = "Wanderer";
constexpr uint8_t kDemoNotoriety = 1;
// Evening: dark enough that the campfire and the lamp glow, light enough to see the meadow.
constexpr uint8_t kDemoEveningLight = 12;
// A human (body 400) at the demo start, facing east.
constexpr PlayerStart kDemoPlayer = {0x00000100, 400, 64, 64, 0, 2, 0};

// One start a town of the creation map, in the map's order.
inline const std::array<StartLocation, 9> kDemoStarts = {{
    {0, "Solmarch", "The Harbour Inn"},
    {1, "Solmarch", "The North Gate"},
    {2, "Calder", "The Market"},
    {3, "Sablewick", "The Mill"},
    {4, "Ostrane", "The Ford"},
    {5, "Pellomar", "The Bridge"},
    {6, "Vardun", "The Keep"},
    {7, "Tolmere", "The Lake"},
    {8, "Gellory", "The Orchard"},
}};

// The garden shed's multi id: its item's graphic is 0x4000 + the id.
constexpr uint16_t kDemoShedMulti = 0;

// What the player wears: a backpack, hair, a red tunic and a sword.
inline const std::array<WornItemData, 4> kDemoPlayerWorn = {{
    {0x40000101, 3701, 21, 0},
    {0x40000102, 1104, 11, 0},
    {0x40000103, 1103, 5, 38},
    {0x40000104, 1102, 1, 0},
}};

// The deed to a second shed: a double click asks where it goes.
constexpr uint32_t kDemoDeed = 0x40000205;
constexpr uint16_t kDemoDeedGraphic = 1105;
constexpr uint32_t kDemoPlacementCursor = 0x00D3ED01;

// The notice at the foot of the signpost: a double click opens a server gump of two pages.
constexpr uint32_t kDemoNoticeScroll = 0x40000207;
constexpr uint16_t kDemoNoticeX = 100, kDemoNoticeY = 80;
constexpr uint32_t kDemoNoticeSerial = 0x00D3E0B0;
constexpr uint32_t kDemoNoticeType = 0x0000B0B1;

// On the meadow: apples, a potion, a pile of gold, the shed, the deed, and the notice's scroll.
inline const std::array<WorldItemData, 6> kDemoItems = {{
    {0x40000201, 1100, 0, 3, 63, 62, 0, 0, 0, 0},
    {0x40000202, 1101, 0, 1, 66, 64, 0, 0, 90, 0},
    {0x40000203, 3821, 0, 12, 65, 66, 0, 0, 0, 0},
    {0x40000204, 0x4000 + kDemoShedMulti, 0, 1, 70, 72, 0, 0, 0, 0},
    {kDemoDeed, kDemoDeedGraphic, 0, 1, 62, 63, 0, 0, 0, 0},
    {kDemoNoticeScroll, kDemoDeedGraphic, 0, 1, 59, 70, 0, 0, 0, 0},
}};

struct DemoMobile {
    MobileData mobile;
    std::vector<WornItemData> worn;
    // What a single click on it shows.
    const char* name;
};

// A villager in a green tunic by the path, the slime at the edge of its patch by the pond, and the
// skeleton come down from the hill by the signpost: all in the first view from the start.
inline const std::array<DemoMobile, 3> kDemoMobiles = {{
    {{0x00000200, 400, 60, 65, 0, 4, 0, 0, 1}, {{0x40000301, 1103, 5, 1109}}, "Edda the villager"},
    {{0x00000201, 51, 69, 63, 0, 6, 0, 0, 3}, {}, "a slime"},
    {{0x00000202, 50, 58, 68, 0, 2, 0, 0, 6}, {}, "a skeleton"},
}};

// The sky's pulse, every few seconds: one step of a cycle of a fireball between the villager and the
// slime, a rain shower starting, sparks at the campfire, lightning on the skeleton, a fireball from
// the campfire towards the pond, the shower ending.
constexpr std::chrono::milliseconds kDemoSkyPace{3000};
constexpr uint32_t kDemoSkyCycle = 20;
struct DemoSky {
    uint32_t pulse = 0;
};
std::vector<Message> DemoSkyPulse(DemoSky& sky);
// The notice (0xB0), and the system line that answers its reply (0xB1): what was chosen and typed,
// or that it was put away.
Message DemoNotice();
std::vector<Message> DemoNoticeReply(ClientMessage& reply);
// A double click: the deed's offers the shed's placement, the scroll's opens the notice; any other
// is the client's own business.
std::vector<Message> DemoUse(uint32_t serial);
// The second shed, once the deed's placement is answered.
constexpr uint32_t kDemoSecondShed = 0x40000206;
// A target answer (0x6C): the deed's placement puts the second shed where the player clicked; a
// cancel or any other answer builds nothing.
std::vector<Message> DemoTargetAnswer(ClientMessage& answer);

// Where the player may walk: inside the forest rim, tiles [22, 106) in x and y.
constexpr int32_t kDemoAreaFirst = 22;
constexpr int32_t kDemoAreaEnd = 106;

// The player as the shard follows its walk.
struct DemoWalker {
    int32_t x = kDemoPlayer.x;
    int32_t y = kDemoPlayer.y;
    int8_t z = kDemoPlayer.z;
    uint8_t facing = kDemoPlayer.direction;
};
// The answer to a walk request (direction with the running bit, sequence): a turn or a step inside
// the area is acknowledged and followed, a step into the rim refused where the player stands.
std::vector<Message> DemoWalk(DemoWalker& walker, uint8_t direction, uint8_t sequence);

// The backpack's inside: a pile of 100 gold, two apples and a potion.
constexpr uint32_t kDemoBackpack = 0x40000101;
constexpr uint16_t kDemoBackpackGump = 60;
inline const std::array<ContainedItemData, 4> kDemoBackpackItems = {{
    {0x40000111, 3821, 0, 100, 60, 80, kDemoBackpack, 0},
    {0x40000112, 1100, 0, 1, 100, 90, kDemoBackpack, 0},
    {0x40000113, 1100, 0, 1, 125, 100, kDemoBackpack, 0},
    {0x40000114, 1101, 0, 1, 150, 80, kDemoBackpack, 90},
}};
// What the shard knows of the items the player moves: the lifted one and where each ends.
struct DemoItemMoves {
    std::vector<ContainedItemData> backpack{kDemoBackpackItems.begin(), kDemoBackpackItems.end()};
    std::vector<WorldItemData> ground;
    std::vector<WornItemData> worn{kDemoPlayerWorn.begin(), kDemoPlayerWorn.end()};
    ContainedItemData lifted;
    bool holding = false;
    // The serial of the next pile split off by a partial lift.
    uint32_t nextSerial = 0x40000180;
};
constexpr uint8_t kDemoHairLayer = 11, kDemoBackpackLayer = 21;
// The title under the player's paperdoll.
constexpr const char* kDemoPaperdollTitle = "Wanderer the Wayfarer";
// The player's profile: 0xB8 requests for the player are answered with his profile, updates
// replace it.
constexpr const char16_t* kDemoFirstProfile = u"Walks the heath road from dawn to dusk.";
std::vector<Message> DemoProfile(std::u16string& profile, ClientMessage& request);
// 0xA7: the tip after (flag 1) or before (flag 0) the one named; the first for none (0xFFFF).
std::vector<Message> DemoTip(ClientMessage& request);
// 0x06 on the player with bit 31, or on the villager: the paperdoll (0x88); nothing for the rest.
std::vector<Message> DemoPaperdoll(uint32_t serial);
// A lift of what the player wears (neither hair nor backpack): it leaves the player.
std::vector<Message> DemoLiftWorn(DemoItemMoves& moves, uint32_t serial);
// The equip request (0x13) of the lifted item on a free layer of the player: worn (0x2E, then
// 0x29); anything else is refused (0x27).
std::vector<Message> DemoEquip(DemoItemMoves& moves, ClientMessage& equip);
// The lift (0x07): the item leaves the backpack or the ground; nothing is said back, except the
// rest of a pile lifted in part, which stays in the backpack under a new serial (0x25).
std::vector<Message> DemoLift(DemoItemMoves& moves, uint32_t serial, uint16_t amount);
// The drop (0x08): into the backpack or onto the ground within two tiles of the player it is done
// (0x25 or 0x1A, then 0x29); farther away it is refused (0x27, "That is too far away.").
std::vector<Message> DemoDrop(DemoItemMoves& moves, const DemoWalker& walker, ClientMessage& drop);

// The slime's wander: one step a pulse, in a direction of its own choosing, inside its patch of
// [68, 80] x [62, 70] by the pond.
constexpr int32_t kSlimeFirstX = 68, kSlimeLastX = 80, kSlimeFirstY = 62, kSlimeLastY = 70;
constexpr std::chrono::milliseconds kSlimePace{1500};
struct DemoWanderer {
    MobileData mobile = kDemoMobiles[1].mobile;
    // The shard's own generator (x = x * 214013 + 2531011), so a run can be replayed.
    uint32_t state = 0x5EED;
};
std::vector<Message> DemoWander(DemoWanderer& wanderer);

// What a server says back to the player's speech request (0xAD, plain or with keywords): the same
// text, over the player, in the type, hue and font asked for. Nothing for a request it cannot read.
std::vector<Message> DemoSpeechEcho(std::span<const uint8_t> request);

// The name label a single click on the serial shows; none for a serial the demo does not know.
std::vector<Message> DemoNameOf(uint32_t serial);

// The fight with the skeleton: its health, whether it fights back, and whether it has fallen.
struct DemoFight {
    uint16_t skeletonHits = 100;
    bool fighting = false;
    bool dead = false;
};
// A mobile query (0x34): the status (type 4) of the player or a creature, the player's skills
// (type 5); nothing for the others.
// The player's gold is the backpack's pile.
std::vector<Message> DemoMobileQuery(const DemoFight& fight, const DemoItemMoves& moves, uint8_t type,
                                     uint32_t serial);
// The player's full status (0x11) with that gold.
Message DemoPlayerStatus(uint32_t gold);
// The gold of the backpack's pile; 0 when there is none.
uint32_t DemoBackpackGold(const DemoItemMoves& moves);
// The war-mode request (0x72) said back.
std::vector<Message> DemoWarMode(ClientMessage& request);
// An attack request (0x05): the skeleton swings back and loses a quarter of its health a blow, and
// at none falls, leaving its corpse; any other mobile is not fought.
std::vector<Message> DemoAttack(DemoFight& fight, uint32_t serial);

// A text command (0x12): a skill use (type 0x24) is answered with a system line naming the skill.
std::vector<Message> DemoTextCommand(ClientMessage& command);

Script DemoScenario();

} // namespace shard
