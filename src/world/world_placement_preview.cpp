// The placement preview's lists and the preview objects of each redraw, and the marked mobiles.
#include "world/world_placement_preview.h"

#include "world/world_items.h"
#include "world/world_mobile.h"
#include "world/world_multi.h"
#include "world/world_object_manager.h"

std::unique_ptr<PlacementPreview> g_pPlacementPreview;

PlacementPreview::PlacementPreview() = default;
PlacementPreview::~PlacementPreview() = default;

// The earlier list is freed here, so a pointer from GetList must not be kept across this call.
// Clearing the built flag makes LastBuilt answer false until BuildAt has run with the new list.
void PlacementPreview::setList(std::unique_ptr<List> list) {
    list_ = std::move(list);
    active_ = 1;
    built_ = false;
}

bool PlacementPreview::LastBuilt(int32_t* x, int32_t* y, int32_t* z) const {
    if (!built_) return false;
    *x = builtX_;
    *y = builtY_;
    *z = builtZ_;
    return true;
}

// The records are fetched before anything is replaced, so a failed lookup leaves the earlier
// preview running.
int PlacementPreview::SetMulti(int32_t multiId, int32_t x, int32_t y, int32_t z) {
    std::vector<MultiRecord> records;
    if (!GetMultiRecords(multiId, &records)) return 0;
    auto list = std::make_unique<List>();
    list->name = "multi";
    list->entries.reserve(records.size());
    // Entries hold offsets from the anchor: a record at x 3 with anchor 1 gives 2, and BuildAt at
    // tile 100 then places it at 102.
    for (const MultiRecord& r : records)
        list->entries.push_back({static_cast<int16_t>(r.x - x), static_cast<int16_t>(r.y - y),
                                 static_cast<int16_t>(r.z - z), r.graphic});
    setList(std::move(list));
    return 1;
}

// The unsigned subtraction wraps and the cast to 16 bits restores the sign: 998 - 1000 becomes
// 0xFFFFFFFE, stored as -2. The hue, r[1], is not kept. An empty span still installs a list, so
// HasList turns true.
void PlacementPreview::SetObjectList(std::span<const ObjectRecord> records, int32_t x, int32_t y, int32_t z) {
    auto list = std::make_unique<List>();
    list->name = "objlist";
    list->entries.reserve(records.size());
    for (const ObjectRecord& r : records)
        list->entries.push_back({static_cast<int16_t>(r[2] - static_cast<uint32_t>(x)),
                                 static_cast<int16_t>(r[3] - static_cast<uint32_t>(y)),
                                 static_cast<int16_t>(r[4] - static_cast<uint32_t>(z)),
                                 static_cast<uint16_t>(r[0])});
    setList(std::move(list));
}

// Only the list goes: preview objects already made stay until DeleteObjects.
bool PlacementPreview::Cancel() {
    if (list_ == nullptr) return false;
    if (active_ == 0) return true;
    list_.reset();
    active_ = 0;
    currentZ_ = 0;
    return false;
}

void PlacementPreview::DeleteObjects() {
    while (CPreviewObj* preview = CObjectManager::PreviewListHead()) {
        // Invalidated while the object is still ours; after Release it must not be used as a live
        // preview.
        preview->Invalidate();
        preview->Release();
        // One that could not leave the list would be met again and again.
        if (CObjectManager::PreviewListHead() == preview) {
            CObjectManager::UnlinkPreview(preview);
        }
    }
}

void PlacementPreview::BuildAt(int32_t tileX, int32_t tileY) {
    if (list_ == nullptr) return;
    // One height, taken at the pointer's tile, serves the whole list, so the parts keep their
    // relative heights on uneven ground.
    const int32_t z = GetTopItemZ(tileX, tileY);
    built_ = true;
    builtX_ = tileX;
    builtY_ = tileY;
    builtZ_ = z;
    for (const Entry& e : list_->entries) {
        // Must be set before the object is made: NewPreviewObj gets no height, and CurrentZ gives
        // it. With ground at 10 and an offset of 5 it is 15.
        currentZ_ = z + e.z;
        CPreviewObj* const obj =
            NewPreviewObj(e.graphic, static_cast<int16_t>(tileX + e.x), static_cast<int16_t>(tileY + e.y));
        // The remaining entries are skipped for this build; objects already made stay until
        // DeleteObjects.
        if (obj == nullptr) break;
        if (obj->IsLinked()) obj->Invalidate();
    }
}

namespace MarkedMobileList {
namespace {

Node* g_Head = nullptr;
Node* g_Tail = nullptr;

} // namespace

// Only resets the two ends and frees no node; Clear is what empties a filled list.
void Init() {
    g_Head = nullptr;
    g_Tail = nullptr;
}

Node* Head() {
    return g_Head;
}

Node* Find(const CMobile* mobile) {
    for (Node* n = g_Head; n != nullptr; n = n->next) {
        if (n->mobile == mobile) return n;
    }
    return nullptr;
}

// Accepts null. A missing neighbour means the node is at an end, so g_Head or g_Tail is moved
// instead; removing the sole node leaves both null.
void Remove(Node* node) {
    if (node == nullptr) return;
    if (CMobile* mobile = node->mobile) {
        // The mark is cleared before the redraw is asked for, so the mobile is drawn without it.
        mobile->SetMark(0);
        mobile->Invalidate();
    }
    (node->prev != nullptr ? node->prev->next : g_Head) = node->next;
    (node->next != nullptr ? node->next->prev : g_Tail) = node->prev;
    delete node;
}

void Clear() {
    while (g_Head != nullptr) Remove(g_Head);
}

} // namespace MarkedMobileList
