// Flat land tiles, and the art remap of land.
#include "scene/scene_land_tile.h"

#include "render/render_land.h"
#include "render/render_test_hooks.h"
#include "scene/scene_draw_manager.h"
#include "world/world_defs.h"
#include "world/world_object_manager.h"
#include "world/world_pool_blocks.h"

namespace {

// False as long as there is no player object, so land is then drawn in its normal colours.
bool playerIsGhost() {
    return g_pPlayerObject != nullptr && g_pPlayerObject->IsGhostBody();
}

} // namespace

uint16_t RemapLandArt(uint16_t landId) {
    // Without an art table the id comes back unchanged, so callers need no check of their own.
    const DefTable* art = DefManager::Table(kDefArt);
    return art == nullptr ? landId : art->Lookup(landId, 0);
}

void CLandTile::Init(uint16_t landId, uint32_t position, int16_t tileZ) {
    SetGraphic(landId);
    // The low half is x and the high half y: 0x00640032 gives x = 50, y = 100.
    SetPosition(static_cast<int16_t>(position & 0xFFFF), static_cast<int16_t>(position >> 16), tileZ);
}

bool CLandTile::IsHidden() const {
    // A tile in no draw list counts as hidden whatever its height, with the z-clip on or off.
    if (!IsLinked()) return true;
    return DrawManager::IsZClipOn() && z > DrawManager::GetZClipLevel();
}

void CLandTile::ComputeRect() {
    // World pixels, from which Draw takes the scroll. Column 10, row 20, z 5 gives left 198, top
    // 420, right 242, bottom 464.
    SetRect({22 * column - 22, 22 * row - 4 * z, 22 * column + 22, 22 * row - 4 * z + 44});
}

void CLandTile::Draw(const plat::Rect& clip) {
    const uint16_t art = RemapLandArt(graphic);
    if (art == kNoGroundArt) return;
    const int32_t left = GetRect().left - DrawManager::GetScrollX();
    const int32_t top = GetRect().top - DrawManager::GetScrollY();
    TellLandBlit(art, left, top, clip);
    if (playerIsGhost()) {
        DrawFlatLandGrey(art, left, top, clip);
    } else {
        DrawFlatLand(art, left, top, clip);
    }
}

namespace {

auto& landPool() {
    return PoolBlocks::pool<CLandTile, kLandTileBlock>();
}

} // namespace

CLandTile* NewLandTile(uint16_t landId, uint32_t position, int16_t tileZ) {
    CLandTile* const tile = landPool().Take();
    if (tile != nullptr) tile->Init(landId, position, tileZ);
    return tile;
}

void CLandTile::Release() {
    // It must leave the draw list first: the pool may hand the same memory out again, and the list
    // would then still point at it.
    if (IsLinked()) RemoveFromDrawList();
    landPool().Give(this);
}
