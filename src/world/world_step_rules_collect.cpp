// The step rules over the world: the surface records of a tile's draw-map cell and of the mobiles on
// it, the walk mode of the player, and the height of an object's top.
#include "core/version_text.h"
#include "world/world_map_manager.h"
#include "world/world_object_manager.h"
#include "world/world_scene_face.h"
#include "world/world_step_rules.h"
#include "world/world_tile_data.h"

namespace {

constexpr uint16_t kGhostDeveloperBody = 987;
constexpr uint16_t kSeaMountGraphic = 16051;
constexpr uint32_t kTileWet = 0x80;
constexpr uint32_t kTileGhostPassable = 0x20000000;
constexpr int16_t kMobileHeight = 16;

// Land the walk never stands on.
bool isSkippedLand(uint16_t id) {
    return id == 2 || (id >= 430 && id <= 437) || id == 475;
}

// Ghosts pass through these.
bool isGhostPassableGraphic(uint16_t graphic) {
    return graphic == 0x846 || graphic == 0x692 || graphic == 0x6F5 || graphic == 0x6F6 || graphic == 0x873;
}

// Never solid when dynamic.
bool isNeverSolidGraphic(uint16_t graphic) {
    return (graphic >= 0x3946 && graphic <= 0x3964) || graphic == 0x82;
}

// Gives false for land that leaves no record at all. Other land is at least solid, so water or
// rock still blocks; kind 7 sets all three bits, which makes it standable and climbable as well.
// Sea mode turns to the wet flag and ignores the impassable one, so dry land only blocks there.
bool landSurface(const CDrawItem& item, WalkMode mode, WalkSurface* surface) {
    const uint16_t id = item.GetGraphic();
    if (isSkippedLand(id)) return false;
    const uint32_t flags = GetLandTileData(id).flags;
    if (mode == WalkMode::Sea)
        surface->kind = (flags & kTileWet) != 0 ? 7 : kSurfaceSolid;
    else
        surface->kind = (flags & kTileImpassable) != 0 ? kSurfaceSolid : 7;
    surface->base = static_cast<int16_t>(item.GetLowZ());
    surface->top = static_cast<int16_t>(item.GetTopZ());
    surface->height = static_cast<int16_t>(surface->top - surface->base);
    surface->land = true;
    surface->corners = LandCorners(item);
    return true;
}

// Returns 0 for an item that plays no part in walking. A surface with the half-height flag (0x600)
// gives 7, while an impassable surface (0x240) gives only solid: it blocks and acts as a roof, but
// cannot be stood on. In sea mode wet items are standable without being solid, and the rest give
// 0.
uint8_t itemKind(const CObj& obj, WalkMode mode) {
    const uint32_t flags = obj.GetTileFlags();
    if (mode == WalkMode::Sea) return (flags & kTileWet) != 0 ? kSurfaceStandable | kSurfaceClimbable : 0;
    uint8_t kind = (flags & (kTileImpassable | kTileSurface)) != 0 ? kSurfaceSolid : 0;
    if ((flags & kTileImpassable) == 0) {
        if ((flags & kTileSurface) != 0) kind |= kSurfaceStandable;
        if ((flags & kTileHalfHeight) != 0) kind |= kSurfaceClimbable;
    }
    const uint16_t graphic = obj.GetGraphic();
    // Only the solid bit goes, so a ghost can still stand on such an item if it is a surface, but
    // the item no longer closes a gap above or below.
    if (mode == WalkMode::Ghost && (isGhostPassableGraphic(graphic) || (obj.IsDynamic() && obj.CanLift()) ||
                                    (flags & kTileGhostPassable) != 0))
        kind &= static_cast<uint8_t>(~kSurfaceSolid);
    if (obj.IsDynamic() && isNeverSolidGraphic(graphic)) kind &= static_cast<uint8_t>(~kSurfaceSolid);
    return kind;
}

// Without a player this is false, so mobiles are then collected as obstacles.
bool playerStaminaFull() {
    const CPlayerMobile* player = g_pPlayerObject.get();
    return player != nullptr && player->GetStamina() == player->GetMaxStamina();
}

// Mobiles block only while the player's stamina is below its maximum. One at 0 on flat land at 0
// fills 0 to 16 and is never standable; ChooseWalkZ then finds the land below the highest solid
// top and refuses the tile.
void collectMobiles(WalkSurfaceSet& records, int32_t x, int32_t y) {
    if (playerStaminaFull()) return;
    for (const CMobile* mobile = CObjectManager::MobileListHead(); mobile != nullptr && !records.Full();
         mobile = mobile->mobileLinks.next) {
        // The player never stands in its own way.
        if (mobile->IsPlayer() || mobile->IsGhostBody()) continue;
        if (mobile->GetX() != x || mobile->GetY() != y) continue;
        const int16_t z = mobile->GetZ();
        records.Add(
            {kSurfaceSolid, z, static_cast<int16_t>(z + kMobileHeight), kMobileHeight, mobile, false, {}});
    }
}

} // namespace

std::array<int8_t, 4> LandCorners(const CDrawItem& land) {
    // The odd directions name the corners themselves: 7 the top, 1 the right, 3 the bottom, 5 the left.
    return {static_cast<int8_t>(land.GetCornerZ(7)), static_cast<int8_t>(land.GetCornerZ(1)),
            static_cast<int8_t>(land.GetCornerZ(3)), static_cast<int8_t>(land.GetCornerZ(5))};
}

// Half-height items are stood on halfway up, rounded toward zero: height 5 at z 10 gives 12. The
// surface record keeps the full height beside this top, and GetStepStartZ needs both to let a
// mover climb from the middle of a stair to its upper end.
int32_t CObj::GetTopZ() const {
    const int32_t height = GetHeight();
    return z + ((GetTileFlags() & kTileHalfHeight) != 0 ? height / 2 : height);
}

WalkMode GetWalkMode() {
    const CPlayerMobile* player = g_pPlayerObject.get();
    if (player == nullptr) return WalkMode::Normal;
    // The ghost test comes first, so a ghost on the sea mount still walks as a ghost.
    if (player->IsGhostBody() || (player->GetBody() == kGhostDeveloperBody && !IsPrivilegedClient()))
        return WalkMode::Ghost;
    const CDynamicItem* mount = player->GetLayer(CMobile::kMountLayer);
    if (mount != nullptr && mount->GetGraphic() == kSeaMountGraphic) return WalkMode::Sea;
    return WalkMode::Normal;
}

int32_t CollectWalkSurfaces(WalkSurfaceSet& records, int32_t x, int32_t y, WalkMode mode) {
    // Starting from zero lets a set be used again and makes its uninitialised buffer usable.
    // Collecting stops quietly once the set is full.
    records.count = 0;
    for (const CDrawItem* item = SceneFace::GetCellTail(x, y); item != nullptr && !records.Full();
         item = item->GetPrev()) {
        if (item->IsEffect()) continue;
        WalkSurface surface{};
        surface.item = item;
        if (item->IsLandTile()) {
            if (landSurface(*item, mode, &surface)) records.Add(surface);
            continue;
        }
        // Mobiles in the cell are passed over here, since collectMobiles takes them from the
        // mobile list under its own conditions.
        if (!item->IsObj() || item->IsPlayer() || item->IsMobile()) continue;
        const CObj& obj = static_cast<const CObj&>(*item);
        surface.kind = itemKind(obj, mode);
        if (surface.kind == 0) continue;
        surface.base = obj.GetZ();
        surface.top = static_cast<int16_t>(obj.GetTopZ());
        surface.height = static_cast<int16_t>(obj.GetHeight());
        records.Add(surface);
    }
    // Mobiles are obstacles only on facet 0 and in normal mode; ghosts and sea riders pass them.
    if (g_CurrentFacet == 0 && mode == WalkMode::Normal) collectMobiles(records, x, y);
    return records.count;
}

StepStart GetStepStartZ(int32_t x, int32_t y, int32_t z, int32_t direction, WalkMode mode) {
    // The tile left lies opposite to the direction of travel: direction 7 gives 3, whose deltas
    // are +1 and +1.
    const size_t back = static_cast<size_t>((direction + 4) & 7);
    WalkSurfaceSet left;
    CollectWalkSurfaces(left, x + kWalkDeltaX[back], y + kWalkDeltaY[back], mode);
    return GetStepStartZ(left.Collected(), z, direction);
}

bool CalcWalkZ(int32_t x, int32_t y, int32_t z, int32_t direction, int32_t* newZ) {
    // The mode is read once, so both tiles are judged by the same rules. The tile behind gives
    // floor and reach, and the tile at (x, y) then supplies the surfaces to choose from.
    const WalkMode mode = GetWalkMode();
    const StepStart start = GetStepStartZ(x, y, z, direction, mode);
    WalkSurfaceSet entered;
    CollectWalkSurfaces(entered, x, y, mode);
    return ChooseWalkZ(entered, start, z, newZ);
}
