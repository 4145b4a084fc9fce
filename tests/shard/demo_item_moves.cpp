// The demo shard's side of moving items: lifts out of the backpack or off the ground, drops into
// the backpack or onto the ground near the player.
#include "shard/demo.h"

#include <algorithm>
#include <cstdlib>

namespace shard {

namespace {

constexpr uint32_t kGround = 0xFFFFFFFF;
constexpr int32_t kDropReach = 2;
constexpr uint8_t kTooFarAway = 1;

} // namespace

std::vector<Message> DemoLift(DemoItemMoves& moves, uint32_t serial, uint16_t amount) {
    auto inPack = std::find_if(moves.backpack.begin(), moves.backpack.end(),
                               [serial](const ContainedItemData& i) { return i.serial == serial; });
    if (inPack != moves.backpack.end()) {
        moves.lifted = *inPack;
        moves.backpack.erase(inPack);
        moves.holding = true;
        if (amount == 0 || amount >= moves.lifted.amount) return {};
        // Part of a pile: the lifted part keeps the serial, the rest stays as a pile of its own.
        ContainedItemData rest = moves.lifted;
        rest.serial = moves.nextSerial++;
        rest.amount = static_cast<uint16_t>(moves.lifted.amount - amount);
        moves.lifted.amount = amount;
        moves.backpack.push_back(rest);
        return {AddToContainer(rest)};
    }
    auto onGround = std::find_if(moves.ground.begin(), moves.ground.end(),
                                 [serial](const WorldItemData& i) { return i.serial == serial; });
    if (onGround != moves.ground.end()) {
        moves.lifted = {onGround->serial, onGround->graphic, 0, onGround->amount, 0, 0, 0, onGround->hue};
        moves.ground.erase(onGround);
        moves.holding = true;
        return {};
    }
    return DemoLiftWorn(moves, serial);
}

std::vector<Message> DemoDrop(DemoItemMoves& moves, const DemoWalker& walker, ClientMessage& drop) {
    const uint32_t serial = drop.U32(1);
    const uint16_t x = drop.U16(5), y = drop.U16(7);
    const auto z = static_cast<int8_t>(drop.U8(9));
    const uint32_t container = drop.U32(10);
    if (!moves.holding || moves.lifted.serial != serial) return {RejectMoveItem(0)};
    ContainedItemData item = moves.lifted;
    if (container == kDemoBackpack) {
        item.x = x;
        item.y = y;
        item.container = kDemoBackpack;
        moves.backpack.push_back(item);
        moves.holding = false;
        return {AddToContainer(item), PickUpDone()};
    }
    if (container != kGround || std::abs(int32_t{x} - walker.x) > kDropReach ||
        std::abs(int32_t{y} - walker.y) > kDropReach) {
        // The item goes back where it was; the client rebuilds it there itself.
        if (moves.lifted.container == kDemoBackpack) moves.backpack.push_back(moves.lifted);
        moves.holding = false;
        return {RejectMoveItem(kTooFarAway)};
    }
    const WorldItemData placed{item.serial, item.graphic, 0, item.amount, x, y, z, 0, item.hue, 0};
    moves.ground.push_back(placed);
    moves.holding = false;
    return {WorldItem(placed), PickUpDone()};
}

} // namespace shard
