// Server objects as far as the draw map needs them: each leaves the draw map by its own rule while
// it is still of its own class, and a container lets go of the sprite parts that remain.
#include "world/world_mobile.h"

#include "world/player_mobile.h"

CContainerObj::~CContainerObj() {
    while (CBigMobComponent* part = GetSpriteParts()) {
        part->Release();
        if (GetSpriteParts() == part) {
            SetSpriteParts(nullptr);
            break;
        }
    }
}

CCorpse::~CCorpse() {
    if (IsLinked()) RemoveFromDrawList();
}

CMobile::~CMobile() {
    if (IsLinked()) RemoveFromDrawList();
}

CPlayerMobile::~CPlayerMobile() {
    if (IsLinked()) RemoveFromDrawList();
}

CObj* CMobile::GetLayer(int32_t layer) const {
    return layer >= 0 && layer < kLayerSlots ? layers_[static_cast<size_t>(layer)] : nullptr;
}

void CMobile::SetLayer(int32_t layer, CObj* item) {
    if (layer >= 0 && layer < kLayerSlots) layers_[static_cast<size_t>(layer)] = item;
}
