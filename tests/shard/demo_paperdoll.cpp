// The demo shard's side of the paperdoll: the player's own (a use request with bit 31) and the
// villager's open with 0x88; an item lifted off the player can be worn again with 0x13.
#include "shard/demo.h"

#include <algorithm>

namespace shard {

namespace {

constexpr uint32_t kOwnPaperdollBit = 0x80000000u;
constexpr size_t kTitleWidth = 60;

// The title goes out at the fixed width of 60, not at its own length, so the byte after it keeps
// its place in the message.
Message paperdoll(uint32_t serial, const char* title) {
    Message m(0x88);
    m.U32(serial).Text(title, kTitleWidth).U8(0);
    return m;
}

} // namespace

std::vector<Message> DemoPaperdoll(uint32_t serial) {
    // The player's serial must carry bit 31 to match. Without the bit it gets no paperdoll here,
    // and the reply carries the serial without it.
    if (serial == (kDemoPlayer.serial | kOwnPaperdollBit))
        return {paperdoll(kDemoPlayer.serial, kDemoPaperdollTitle)};
    if (serial == kDemoMobiles[0].mobile.serial) return {paperdoll(serial, kDemoMobiles[0].name)};
    return {};
}

// DemoLift comes here last, once the serial is found neither in the backpack nor on the ground.
// The result is empty on success and on failure alike, so moves.holding is what tells them apart.
std::vector<Message> DemoLiftWorn(DemoItemMoves& moves, uint32_t serial) {
    auto worn = std::find_if(moves.worn.begin(), moves.worn.end(), [serial](const WornItemData& w) {
        return w.serial == serial && w.layer != kDemoBackpackLayer && w.layer != kDemoHairLayer;
    });
    if (worn == moves.worn.end()) return {};
    // A worn item has no amount, so it counts as one. Its container is 0, which keeps DemoEquip
    // and DemoDrop from pushing it into the backpack if they refuse it.
    moves.lifted = {worn->serial, worn->graphic, 0, 1, 0, 0, 0, worn->hue};
    moves.worn.erase(worn);
    moves.holding = true;
    return {};
}

std::vector<Message> DemoEquip(DemoItemMoves& moves, ClientMessage& equip) {
    const uint32_t serial = equip.U32(1);
    const uint8_t layer = equip.U8(5);
    const uint32_t mobile = equip.U32(6);
    // The layer must be free: an occupied one refuses the item instead of swapping the two.
    if (!moves.holding || moves.lifted.serial != serial || mobile != kDemoPlayer.serial || layer == 0 ||
        layer == kDemoBackpackLayer || layer == kDemoHairLayer ||
        std::any_of(moves.worn.begin(), moves.worn.end(),
                    [layer](const WornItemData& w) { return w.layer == layer; })) {
        if (moves.holding && moves.lifted.container == kDemoBackpack) moves.backpack.push_back(moves.lifted);
        moves.holding = false;
        return {RejectMoveItem(0)};
    }
    // Graphic and hue come from the item in hand; the request chooses just the layer.
    const WornItemData worn{serial, moves.lifted.graphic, layer, moves.lifted.hue};
    moves.worn.push_back(worn);
    moves.holding = false;
    Message m(0x2E);
    m.U32(worn.serial).U16(worn.graphic).U8(0).U8(worn.layer).U32(kDemoPlayer.serial).U16(worn.hue);
    return {m, PickUpDone()};
}

} // namespace shard
