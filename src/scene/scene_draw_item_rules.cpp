// The filing rules of each kind of draw item: the sort keys, the walking rules of mobiles and the
// player, the cell shift of containers and the sprite bands of tall creatures and corpses.
#include "core/pointer_registry.h"
#include "core/report_log.h"
#include "render/render_draw_item.h"
#include "scene/scene_land_tile.h"
#include "world/world_mobile.h"
#include "world/world_player_mobile.h"
#include "world/world_tile_data.h"
#include "world/world_walk.h"

#include <algorithm>

namespace {

// One band per tile row of the sprite below its anchor.
constexpr int32_t kBandHeight = 44;
// Bodies from here on are drawn whole: they are people, not creatures.
constexpr uint16_t kFirstUnbandedBody = 400;

constexpr const char* kCorpseDamagedParts =
    "CCorpse::RemoveFromDrawList: bigMobComponents == reinterpret_cast<CBigMobComponent*>(0xdddddddd). "
    "code would have crashed. continuing...\n";
constexpr const char* kMobileDamagedParts =
    "CMobile::RemoveFromDrawList(): bigMobComponents == reinterpret_cast<CBigMobComponent*>(0xdddddddd). "
    "code would have crashed. continuing...\n";
constexpr const char* kCorpseWrongHead =
    "CCorpse::RemoveFromDrawList: code would have asserted because "
    "'DrawMapThingie::table[locY][locX] == this' evaluates to 0. The corpse is unlinked from every cell "
    "that had it as head.\n";
constexpr const char* kMobileWrongHead = "CMobile::RemoveFromDrawList(): code would have asserted because "
                                         "'DrawMapThingie::table[locY][locX] == this' evaluates to 0\n";

} // namespace

// Coordinates are only ever raised, so a walking mobile's cell stays or moves nearer the front:
// direction 7 takes (10, 20) to (11, 21).
void MobileWalkingCell(uint8_t direction, int32_t* cellX, int32_t* cellY) {
    switch (direction) {
    case 0:
    case 1:
        ++*cellY;
        break;
    case 5:
    case 6:
        ++*cellX;
        break;
    case 7:
        ++*cellX;
        ++*cellY;
        break;
    default:
        break;
    }
}

// The table of MobileWalkingCell turned by four directions: 7 there matches 3 here, and 0 and 1
// match 4 and 5.
void PlayerWalkingCell(uint8_t direction, int32_t* cellX, int32_t* cellY) {
    switch (direction) {
    case 1:
    case 2:
        ++*cellX;
        break;
    case 3:
        ++*cellX;
        ++*cellY;
        break;
    case 4:
    case 5:
        ++*cellY;
        break;
    default:
        break;
    }
}

// --- land --------------------------------------------------------------------------------------------

void CLandTile::AddToDrawList() {
    // At z 5 the key is 4, below the 5 of an object there with neither height nor background flag.
    FileByKey(z - 1);
}

void CStretchedLand::AddToDrawList() {
    // The cast reads the low 16 bits as signed: 0xFFFB counts as -5 and gives key -6.
    FileByKey(static_cast<int16_t>(GetTopZ()) - 1);
}

// --- objects -----------------------------------------------------------------------------------------

int32_t CObj::ObjectSortKey() const {
    // From z 10, background without height gives 9, height alone 11, and both together 10 again.
    int32_t key = z;
    if ((GetTileFlags() & kTileBackground) != 0) --key;
    if (GetHeight() > 0) ++key;
    return key;
}

void CObj::AddToDrawList() {
    if (!IsDrawable()) return;
    FileByKey(ObjectSortKey());
}

// --- containers with bands: corpses, mobiles and the player ------------------------------------------

void CContainerObj::ChooseBaseCell(int32_t* cellX, int32_t* cellY) const {
    *cellX = x;
    *cellY = y;
}

// The key, column and rectangle must be set before the bands are built, because each band copies
// them from its owner.
void CContainerObj::FileBanded(int32_t key, bool withBands) {
    if (linked != 0) RemoveFromDrawList();
    SetKeyColumnRow(key);
    int32_t baseX = 0, baseY = 0;
    ChooseBaseCell(&baseX, &baseY);
    linked = 1;
    ComputeRect();
    // The shift keeps the row: with 1, (10, 20) becomes (11, 19). The bands start from the
    // unshifted base cell.
    const int32_t shift = GetCellShift();
    InsertIntoCell(baseX + shift, baseY - shift, false);
    if (!IsHidden()) Invalidate();
    if (!withBands) return;
    const int32_t anchor = GetScreenAnchor();
    // With anchor 100 and bottom 210 the bands are 100 to 144, 144 to 188 and 188 to 210; k = 4
    // would start at 232 and ends the loop. Each step of one cell in x and y is 44 pixels down the
    // screen, the height of a band.
    for (int32_t k = 1; anchor + kBandHeight * (k - 1) < GetRect().bottom; ++k) {
        const int32_t top = anchor + kBandHeight * (k - 1);
        const int32_t bottom = std::min(anchor + kBandHeight * k, GetRect().bottom);
        // The constructor hands the band to the owner's list, through which ReleaseSpriteParts
        // later deletes it.
        auto* part = new CBigMobComponent(static_cast<int16_t>(baseX + k), static_cast<int16_t>(baseY + k),
                                          top, bottom, this);
        part->FileUnderOwnerKey();
    }
}

void CContainerObj::ReleaseSpriteParts(const char* damaged) {
    // The head is read afresh each turn, since releasing a band deletes it and its destructor
    // moves the head on.
    for (CBigMobComponent* part = GetSpriteParts(); part != nullptr; part = GetSpriteParts()) {
        if (!PointerRegistry::IsValidPtr(part)) {
            VHReport::warning("%s", damaged);
            SetSpriteParts(nullptr);
            break;
        }
        part->Release();
        // A part that could not go would be met again and again.
        if (GetSpriteParts() == part) break;
    }
}

// The cell is worked out again, not remembered, so position, walking state and shift should still
// be those the item was filed with.
void CContainerObj::UnlinkBanded(const char* damaged, const char* wrongHead) {
    ReleaseSpriteParts(damaged);
    int32_t baseX = 0, baseY = 0;
    ChooseBaseCell(&baseX, &baseY);
    const int32_t shift = GetCellShift();
    UnlinkFromCell(baseX + shift, baseY - shift, wrongHead);
}

void CCorpse::AddToDrawList() {
    FileBanded(z + 1, true);
}

void CCorpse::RemoveFromDrawList() {
    UnlinkBanded(kCorpseDamagedParts, kCorpseWrongHead);
}

void CMobile::ChooseBaseCell(int32_t* cellX, int32_t* cellY) const {
    *cellX = x;
    *cellY = y;
    if (GetStepMovesLeft() != 0) MobileWalkingCell(GetDirection(), cellX, cellY);
}

void CMobile::AddToDrawList() {
    // Bodies below 400 get bands; 400 and above are filed as a single item.
    FileBanded(GetHeight() > 0 ? z + 1 : z, GetBody() < kFirstUnbandedBody);
    UpdateAnimation();
}

void CMobile::RemoveFromDrawList() {
    // Without this, an unfiled mobile would be looked for in a cell that does not hold it.
    if (linked == 0) return;
    UnlinkBanded(kMobileDamagedParts, kMobileWrongHead);
}

void CPlayerMobile::ChooseBaseCell(int32_t* cellX, int32_t* cellY) const {
    *cellX = x;
    *cellY = y;
    if (IsWalkInProgress()) PlayerWalkingCell(GetDirection(), cellX, cellY);
}
