// The demo's status and combat: the status of the player and of the creatures (0x11) and the
// player's skills (0x3A) when the client asks, war mode said back, and a fight with the skeleton
// that swings back and loses health until it falls and leaves its corpse.
#include "shard/demo.h"
#include "shard/demo_shop.h"

namespace shard {

namespace {

constexpr uint8_t kStatusQuery = 4, kSkillQuery = 5;
constexpr uint32_t kSkeleton = 0x00000202;
constexpr uint16_t kSkeletonBody = 50;
constexpr uint32_t kSkeletonCorpse = 0x40000290;
constexpr uint16_t kCorpseGraphic = 0x2006;
constexpr uint16_t kCreatureHits = 100;
constexpr uint16_t kBlow = 25;
constexpr uint16_t kSwingAction = 4;

Message statusOf(uint32_t serial, const char* name, uint16_t hits, uint16_t maxHits, bool full,
                 uint32_t gold = 0) {
    Message m(0x11);
    m.U32(serial).Text(name, 30).U16(hits).U16(maxHits).U8(0).U8(full ? 1 : 0);
    // Sex, the three attributes, stamina, mana, gold, armour and weight.
    if (full) m.U8(0).U16(45).U16(35).U16(25).U16(70).U16(80).U16(20).U16(25).U32(gold).U16(12).U16(90);
    return m;
}

Message hitsOf(uint32_t serial, uint16_t hits) {
    return std::move(Message(0xA1).U32(serial).U16(kCreatureHits).U16(hits));
}

} // namespace

Message DemoPlayerStatus(uint32_t gold) {
    return statusOf(kDemoPlayer.serial, kDemoCharacter, 70, 70, true, gold);
}

uint32_t DemoBackpackGold(const DemoItemMoves& moves) {
    for (const ContainedItemData& item : moves.backpack)
        if (item.graphic == kDemoGoldGraphic) return item.amount;
    return 0;
}

std::vector<Message> DemoMobileQuery(const DemoFight& fight, const DemoItemMoves& moves, uint8_t type,
                                     uint32_t serial) {
    if (type == kSkillQuery && serial == kDemoPlayer.serial) {
        Message skills(0x3A);
        skills.U8(0);
        // Anatomy, healing, swordsmanship and tactics, then the list's end.
        for (const auto& [number, value] : {std::pair{2, 452}, {18, 310}, {41, 675}, {28, 588}})
            skills.U16(uint16_t(number)).U16(uint16_t(value)).U16(uint16_t(value)).U8(0);
        skills.U16(0);
        return {std::move(skills)};
    }
    if (type != kStatusQuery) return {};
    if (serial == kDemoPlayer.serial) return {DemoPlayerStatus(DemoBackpackGold(moves))};
    for (const DemoMobile& mobile : kDemoMobiles) {
        if (mobile.mobile.serial != serial) continue;
        if (serial == kSkeleton && fight.dead) return {};
        const uint16_t hits = serial == kSkeleton ? fight.skeletonHits : kCreatureHits;
        return {statusOf(serial, mobile.name, hits, kCreatureHits, false)};
    }
    return {};
}

std::vector<Message> DemoWarMode(ClientMessage& request) {
    return {std::move(Message(0x72).U8(request.U8(1)).U8(0).U8(0x32).U8(0))};
}

std::vector<Message> DemoAttack(DemoFight& fight, uint32_t serial) {
    if (serial != kSkeleton || fight.dead) return {std::move(Message(0xAA).U32(0))};
    std::vector<Message> out;
    if (!fight.fighting) out.push_back(std::move(Message(0xAA).U32(kSkeleton)));
    fight.fighting = true;
    fight.skeletonHits = fight.skeletonHits > kBlow ? uint16_t(fight.skeletonHits - kBlow) : 0;
    // The skeleton turns to the player and swings back.
    out.push_back(std::move(Message(0x2F).U32(kDemoPlayer.serial).U32(kSkeleton).U8(0)));
    out.push_back(std::move(Message(0x6E).U32(kSkeleton).U16(kSwingAction).U16(5).U16(1).U8(0).U8(0).U8(1)));
    out.push_back(hitsOf(kSkeleton, fight.skeletonHits));
    if (fight.skeletonHits > 0) return out;
    fight.dead = true;
    fight.fighting = false;
    WorldItemData corpse;
    corpse.serial = kSkeletonCorpse;
    corpse.graphic = kCorpseGraphic;
    corpse.amount = kSkeletonBody;
    corpse.x = kDemoMobiles[2].mobile.x;
    corpse.y = kDemoMobiles[2].mobile.y;
    out.push_back(WorldItem(corpse));
    out.push_back(std::move(Message(0x89).U32(kSkeletonCorpse).U8(0)));
    out.push_back(std::move(Message(0xAF).U32(kSkeleton).U32(kSkeletonCorpse).U32(0)));
    out.push_back(std::move(Message(0xAA).U32(0)));
    return out;
}

} // namespace shard
