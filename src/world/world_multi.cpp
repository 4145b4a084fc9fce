// Multis: the part lists built from the multi data, placing a multi item with its parts, and the
// server's replacement records.
#include "world/world_multi.h"

#include "core/byte_reader.h"
#include "core/data_cache.h"
#include "core/report_log.h"
#include "world/world_items.h"
#include "world/world_object_manager.h"
#include "world/world_pools.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr DataFileId kMultiIndex = 13;
constexpr DataFileId kMultiData = 14;
constexpr uint32_t kRecordSize = 12;
// Compared as a whole value, not tested as a bit: a record with flags 3 gives no part.
constexpr uint32_t kPartFlag = 1;

int32_t distanceFromItem(int16_t offsetX, int16_t offsetY) {
    // The larger of the two axis distances, so (-3, 5) gives 5. Widening before abs keeps -32768
    // valid, which has no positive counterpart in 16 bits.
    return std::max(std::abs(int32_t{offsetX}), std::abs(int32_t{offsetY}));
}

} // namespace

std::vector<MultiRecord> ParseMultiRecords(std::span<const uint8_t> bytes) {
    std::vector<MultiRecord> records;
    records.reserve(bytes.size() / kRecordSize);
    ByteReader reader(bytes);
    // One check per record covers its six reads, 2 + 2 + 2 + 2 + 4 = 12 bytes. With 30 bytes two
    // records are read and the loop ends with 6 left.
    while (reader.Remaining() >= kRecordSize) {
        MultiRecord r;
        r.graphic = reader.ReadU16LE();
        r.x = static_cast<int16_t>(reader.ReadU16LE());
        r.y = static_cast<int16_t>(reader.ReadU16LE());
        r.z = static_cast<int16_t>(reader.ReadU16LE());
        r.flags = reader.ReadU32LE();
        records.push_back(r);
    }
    return records;
}

// Turns big-endian fields into the little-endian layout that ParseMultiRecords reads: a graphic
// sent as 01 23 is stored as 23 01. A null source gives a buffer of zeros, since make_unique
// clears the array.
std::unique_ptr<uint8_t[]> DecodeMultiData(const uint8_t* bytes, uint32_t size) {
    auto out = std::make_unique<uint8_t[]>(size);
    if (bytes == nullptr) return out;
    ByteReader reader({bytes, size});
    for (uint32_t at = 0; at + kRecordSize <= size; at += kRecordSize) {
        const uint16_t fields[4] = {reader.ReadU16BE(), reader.ReadU16BE(), reader.ReadU16BE(),
                                    reader.ReadU16BE()};
        const uint32_t flags = reader.ReadU32BE();
        for (int i = 0; i < 4; ++i) {
            out[at + 2 * i] = static_cast<uint8_t>(fields[i]);
            out[at + 2 * i + 1] = static_cast<uint8_t>(fields[i] >> 8);
        }
        for (int i = 0; i < 4; ++i) out[at + 8 + i] = static_cast<uint8_t>(flags >> (8 * i));
    }
    return out;
}

MultiCompList::~MultiCompList() {
    Clear();
}

void MultiCompList::Append(CObj* part, int16_t offsetX, int16_t offsetY, int16_t offsetZ) {
    // The list takes the part over: Clear releases it unless no-release is set. The radius only
    // grows here and goes back to 0 in Clear.
    nodes_.push_back({part, offsetX, offsetY, offsetZ});
    radius_ = std::max(radius_, distanceFromItem(offsetX, offsetY));
}

void MultiCompList::Clear() {
    // Taken first, so that nothing reaches a part twice while the parts go.
    std::vector<Node> nodes = std::move(nodes_);
    // A moved-from vector is valid but its contents are unspecified, so it is emptied explicitly.
    nodes_.clear();
    if (noRelease_ == 0) {
        for (const Node& node : nodes) {
            if (node.part != nullptr) node.part->Release();
        }
    }
    // The no-release setting is not reset here, so it also holds for parts appended after a clear.
    multiId_ = -1;
    placed_ = 0;
    radius_ = 0;
}

void MultiCompList::PlaceParts(int16_t placeX, int16_t placeY, int16_t placeZ) {
    for (const Node& node : nodes_) {
        if (node.part == nullptr) continue;
        // A part already in the world leaves it first, or it would be filed twice. This makes the
        // call repeatable when the item moves.
        if (!node.part->IsFresh()) node.part->RemoveFromWorld();
        node.part->PlaceInWorld(static_cast<int16_t>(placeX + node.x), static_cast<int16_t>(placeY + node.y),
                                static_cast<int16_t>(placeZ + node.z));
    }
    placed_ = 1;
}

bool GetMultiRecords(int32_t multiId, std::vector<MultiRecord>* records) {
    // On each failure the caller's vector is left untouched. Data that is found but shorter than
    // one record still counts as success and gives an empty list.
    if (multiId < 0 || records == nullptr) return false;
    uint32_t length = 0, extra = 0;
    const uint8_t* data =
        CDHDCache::GetCacheItem(kMultiIndex, kMultiData, static_cast<uint32_t>(multiId), &length, &extra);
    if (data == nullptr) return false;
    // Copied at once: the cache may hand the space to the next request.
    *records = ParseMultiRecords({data, length});
    return true;
}

namespace MultiParts {

void startup() {
    VHReport::message("MultiParts::startup: begin.\n");
}

int BuildParts(int32_t multiId, CDynamicItem* item) {
    if (item == nullptr) return 0;
    std::vector<MultiRecord> records;
    // Read before the old parts are freed, so an item whose new multi has no data keeps what it
    // had.
    if (!GetMultiRecords(multiId, &records)) return 0;
    item->FreeMultiParts();
    auto list = std::make_unique<MultiCompList>(multiId);
    for (size_t i = 0; i < records.size(); ++i) {
        const MultiRecord& r = records[i];
        // Record 0 describes the item itself, whatever its flags, and never becomes a part.
        if (i == 0) {
            item->SetGraphicRemapped(r.graphic);
            item->SetDrawHue(0);
            continue;
        }
        if (r.flags != kPartFlag) continue;
        CObj* const part = NewMultiPartObj(r.graphic);
        // When no further object is to be had, the multi keeps the parts built so far and the call
        // still reports success.
        if (part == nullptr) break;
        part->SetDrawHue(0);
        part->SetMultiPart();
        // Files the part in the list of multi parts; CObj::LeaveWorldModel takes it out again.
        AddMultiComp(part);
        list->Append(part, r.x, r.y, r.z);
    }
    item->SetMultiParts(std::move(list));
    return 1;
}

} // namespace MultiParts

bool CObj::EnsureMultiParts(int32_t multiId) {
    if (!IsDynamic()) return false;
    auto& item = static_cast<CDynamicItem&>(*this);
    // Parts of any multi satisfy this, whatever id was asked for. PlaceMulti therefore frees parts
    // of another id before it calls.
    if (item.GetMultiParts() != nullptr) return true;
    return MultiParts::BuildParts(multiId, &item) != 0;
}

void CObj::PlaceMulti(int16_t placeX, int16_t placeY, int16_t placeZ, int32_t multiId) {
    if (!IsDynamic()) return;
    auto& item = static_cast<CDynamicItem&>(*this);
    if (const MultiCompList* parts = item.GetMultiParts(); parts != nullptr && parts->GetMultiId() != multiId)
        item.FreeMultiParts();
    if (!EnsureMultiParts(multiId)) {
        MoveTo(placeX, placeY, placeZ);
        return;
    }
    MultiCompList* const parts = item.GetMultiParts();
    // A repeated placing at the same spot changes nothing, which saves taking every part out of
    // the world and filing it again. All conditions are needed: an item that has dropped out of a
    // list must be placed anew even if its coordinates match.
    if (parts->IsPlaced() && IsLinked() && inGroundList && x == placeX && y == placeY && z == placeZ) return;
    MoveTo(placeX, placeY, placeZ);
    parts->PlaceParts(placeX, placeY, placeZ);
}
