// The death records: while a mobile plays its death, the corpse that takes its place waits hidden.
#include "world/world_items.h"
#include "world/world_object_manager.h"

#include <vector>

namespace {

constexpr uint8_t kUprightBit = 0x80;

struct DeathRecord {
    uint32_t corpseSerial;
    uint32_t mobileSerial;
    uint32_t direction;
    uint32_t flag;
};

// Made before main: it outlives the exit operations that reset it, however late it is first used.
std::vector<DeathRecord> g_Records;

std::vector<DeathRecord>& records() {
    return g_Records;
}

} // namespace

namespace DeathAnimList {

// A corpse has at most one record and the first one stays: a second call with the same corpse
// changes nothing, even with another mobile or direction.
void Add(uint32_t corpseSerial, uint32_t mobileSerial, uint32_t direction, uint32_t flag) {
    for (const DeathRecord& r : records()) {
        if (r.corpseSerial == corpseSerial) return;
    }
    records().push_back({corpseSerial, mobileSerial, direction, flag});
}

// One matching serial is enough; the two need not come from the same record.
bool Contains(uint32_t corpseSerial, uint32_t mobileSerial) {
    for (const DeathRecord& r : records()) {
        if (r.corpseSerial == corpseSerial || r.mobileSerial == mobileSerial) return true;
    }
    return false;
}

CDynamicItem* FindCorpse(uint32_t mobileSerial) {
    for (const DeathRecord& r : records()) {
        if (r.mobileSerial == mobileSerial) return CObjectManager::FindObject(r.corpseSerial);
    }
    return nullptr;
}

// Either serial may be passed as 0 when the caller knows just the other, as RemoveAnimated does
// with the corpse.
void Remove(uint32_t corpseSerial, uint32_t mobileSerial, int keepMobile) {
    std::vector<DeathRecord> removed;
    std::vector<DeathRecord>& all = records();
    for (auto it = all.begin(); it != all.end();) {
        if (it->corpseSerial != corpseSerial && it->mobileSerial != mobileSerial) {
            ++it;
            continue;
        }
        // The record fills in the serial the caller left out. Called with a corpse and 0, the walk
        // goes on with both serials, and the release at the end finds the mobile.
        corpseSerial = it->corpseSerial;
        mobileSerial = it->mobileSerial;
        removed.push_back(*it);
        it = all.erase(it);
    }
    // The records are erased before the corpses are drawn, so none of these corpses is still
    // listed when it joins the draw list.
    for (const DeathRecord& r : removed) {
        CDynamicItem* const corpse = CObjectManager::FindObject(r.corpseSerial);
        if (corpse == nullptr) continue;
        // Direction 3 becomes 0x83 when the flag is 0 and stays 3 otherwise; the mask drops all
        // but the low three bits.
        corpse->SetDirection(static_cast<uint8_t>((r.flag == 0 ? kUprightBit : 0) | (r.direction & 7)));
        if (corpse->IsLinked()) corpse->AddToDrawList();
    }
    if (keepMobile != 0) return;
    // Reached even when no record matched, so the mobile passed in is still looked up for release.
    CObjectManager::ReleaseObject(CObjectManager::FindObject(mobileSerial));
}

int32_t Count() {
    return static_cast<int32_t>(records().size());
}

void Clear() {
    records().clear();
}

} // namespace DeathAnimList
