// The bands of tall creature and corpse sprites: each stands in a cell in front of its owner and
// draws the owner clipped to its rows.
#include "core/memory_manager.h"
#include "core/pointer_registry.h"
#include "core/report_log.h"
#include "render/render_draw_item.h"
#include "scene/scene_draw_manager.h"
#include "world/world_mobile.h"

// Keeps an owner's bands in a doubly linked list whose head the owner holds, and files each band
// in the draw map as an item of its own. The constructor joins the list and copies the owner's
// sort key, column and horizontal extent, so those must be set first; FileUnderOwnerKey then files
// the band. Drawing is passed back to the owner, with this flag at 1 meanwhile. Release deletes
// the band, and the destructor takes it out of cell and list.
uint32_t g_DrawingSpritePart = 0;

CBigMobComponent::CBigMobComponent(int16_t cellX, int16_t cellY, int32_t top, int32_t bottom,
                                   CContainerObj* owner)
    : top_(top), bottom_(bottom), owner_(owner) {
    if (owner == nullptr) VHReport::fatal("CBigMobComponent::CBigMobComponent: myOwner == NULL\n");
    x = cellX;
    y = cellY;
    z = owner->GetZ();
    // Pushed at the front, so the band built last is the head.
    nextPart_ = owner->GetSpriteParts();
    if (nextPart_ != nullptr) nextPart_->prevPart_ = this;
    owner->SetSpriteParts(this);
    const plat::Rect& o = owner->GetRect();
    SetRect({o.left, top, o.right, bottom});
    sortKey = owner->GetSortKey();
    column = owner->GetColumn();
    // The row comes from the band's own cell: at (12, 22) it is 34, against 30 for an owner at
    // (10, 20).
    row = x + y;
}

CBigMobComponent::~CBigMobComponent() {
    if (linked != 0) RemoveFromDrawList();
    if (nextPart_ != nullptr) {
        if (PointerRegistry::IsValidPtr(nextPart_)) {
            nextPart_->prevPart_ = prevPart_;
        } else {
            VHReport::warning("CBigMobComponent::~CBigMobComponent: nextMobComp == "
                              "reinterpret_cast<CBigMobComponent*>(0xdddddddd) ... code would have "
                              "crashed. continuing...\n");
        }
    }
    if (prevPart_ == nullptr) {
        if (!PointerRegistry::IsValidPtr(owner_)) {
            VHReport::warning("CBigMobComponent::~CBigMobComponent: owner == "
                              "reinterpret_cast<CContainerObj*>(0xdddddddd) ... code would have crashed. "
                              "continuing...\n");
        } else if (owner_->GetSpriteParts() == this) {
            owner_->SetSpriteParts(nextPart_);
        }
    } else if (PointerRegistry::IsValidPtr(prevPart_)) {
        prevPart_->nextPart_ = nextPart_;
    } else {
        VHReport::warning("CBigMobComponent::~CBigMobComponent: prevMobComp == "
                          "reinterpret_cast<CBigMobComponent*>(0xdddddddd) ... code would have crashed. "
                          "continuing...\n");
    }
    owner_ = nullptr;
    nextPart_ = nullptr;
    prevPart_ = nullptr;
}

void CBigMobComponent::FileUnderOwnerKey() {
    InsertIntoCell(x, y, false);
    linked = 1;
    if (!IsHidden()) Invalidate();
}

void CBigMobComponent::Release() {
    if (!PointerRegistry::IsValidPtr(owner_)) {
        VHReport::warning("CBigMobComponent::Release: owner == reinterpret_cast<CContainerObj*>(0xdddddddd) "
                          "... code would have crashed. continuing...\n");
        // The band stays undeleted here; ReleaseSpriteParts sees the unchanged head and stops.
        return;
    }
    delete this;
}

bool CBigMobComponent::IsHidden() const {
    return owner_ == nullptr || owner_->IsHidden();
}

void CBigMobComponent::DrawClip(const plat::Rect& clip) {
    plat::Rect band = clip;
    const int32_t scrollY = DrawManager::GetScrollY();
    // Taking off the scroll turns world rows into screen rows: band 500 to 544 at scroll 300 cuts
    // a clip of 0 to 600 down to 200 to 244.
    if (band.top < top_ - scrollY) band.top = top_ - scrollY;
    if (band.bottom > bottom_ - scrollY) band.bottom = bottom_ - scrollY;
    g_DrawingSpritePart = 1;
    owner_->Draw(band);
    g_DrawingSpritePart = 0;
}
