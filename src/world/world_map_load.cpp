// The world around the player: the land tiles of the 37 x 37 tiles around the position, the 6 x 6
// window of statics blocks, and the z-clip of land over the player.
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_draw_item.h"
#include "world/world_items.h"
#include "world/world_map_state.h"
#include "world/world_object_manager.h"
#include "world/world_object_windows.h"
#include "world/world_pools.h"
#include "world/world_scene_face.h"
#include "world/world_tile_data.h"

#include <algorithm>

using namespace MapManager::detail;

namespace {

constexpr int32_t kZClipHeadroom = 16;

int32_t wrapOnce(int32_t v, int32_t size) {
    if (v < 0) return v + size;
    if (v >= size) return v - size;
    return v;
}

// Inside the wrapping area a tile shows the one it wraps to; beyond it, itself.
bool wrapsAroundPlayer() {
    return state().position.x < geometry().wrapWidth;
}

struct SourceTile {
    int32_t x, y;
};
SourceTile sourceOf(int32_t x, int32_t y) {
    if (!wrapsAroundPlayer()) return {x, y};
    return {wrapOnce(x, geometry().wrapWidth), wrapOnce(y, geometry().wrapHeight)};
}

// The land id shown at (x, y), bit 15 dropped.
uint16_t landIdAt(int32_t x, int32_t y, SourceTile s) {
    const Facet& f = geometry();
    uint16_t id = 0;
    if (wrapsAroundPlayer()) {
        id = InsideMap(s.x, s.y) ? SeasonTileAt(s.x, s.y) : MapManager::kOutsideMapTile;
    } else {
        const bool inStrip = x >= f.wrapWidth && x < f.width && y >= 0 && y < f.wrapHeight;
        id = inStrip ? SeasonTileAt(x, y) : MapManager::kOutsideStripTile;
    }
    return static_cast<uint16_t>(id & 0x7FFF);
}

// Flat unless the corners differ, or a neighbour of the 4 x 4 around differs from corner 0; a
// neighbour outside the map makes it flat.
bool stretched(SourceTile s, const std::array<int8_t, 4>& c) {
    if (c[0] != c[1] || c[0] != c[2] || c[0] != c[3]) return true;
    for (int32_t nx = s.x - 1; nx <= s.x + 2; ++nx) {
        for (int32_t ny = s.y - 1; ny <= s.y + 2; ++ny) {
            if (!InsideMap(nx, ny)) return false;
            if (CellZAt(nx, ny) != c[0]) return true;
        }
    }
    return false;
}

void makeLandTile(int32_t x, int32_t y) {
    const SourceTile s = sourceOf(x, y);
    const uint16_t id = landIdAt(x, y, s);
    const std::array<int8_t, 4> corners =
        InsideMap(s.x, s.y) ? MapManager::GetCornerZ(s.x, s.y) : std::array<int8_t, 4>{};
    const uint32_t position = static_cast<uint16_t>(x) | static_cast<uint32_t>(static_cast<uint16_t>(y))
                                                             << 16;
    CDrawItem* const tile = SceneFace::NewLandDrawItem(
        id, position, corners, GetLandTileData(id).textureId != 0 && stretched(s, corners));
    if (tile != nullptr) tile->AddToDrawList();
}

bool hasLandTileAt(int32_t x, int32_t y) {
    for (const CDrawItem* item = DrawMapThingie::Head(x, y); item != nullptr; item = item->GetNext()) {
        if (item->IsLandTile() && item->GetX() == x && item->GetY() == y) return true;
    }
    return false;
}

bool insideWindow(int32_t bx, int32_t by, int32_t baseX, int32_t baseY) {
    return bx >= baseX && bx < baseX + MapManager::kStaticsWindowBlocks && by >= baseY &&
           by < baseY + MapManager::kStaticsWindowBlocks;
}

// Statics that left the window go. The placement preview's objects are not ours to let go of.
void releaseStaticsOutside(int32_t baseX, int32_t baseY) {
    for (CObj* obj = CObjectManager::GroundListOldest(); obj != nullptr;) {
        CObj* const next = obj->ground.next;
        if (!obj->IsDynamic() && !obj->IsMultiPart() && dynamic_cast<const CPreviewObj*>(obj) == nullptr &&
            !insideWindow(obj->GetX() >> 3, obj->GetY() >> 3, baseX, baseY))
            obj->Release();
        obj = next;
    }
}

void placeStatics(uint32_t block, int32_t bx, int32_t by) {
    const std::span<const uint8_t> records = MapManager::GetStaticsBlock(block);
    for (size_t at = 0; at + MapManager::kStaticsRecordBytes <= records.size();
         at += MapManager::kStaticsRecordBytes) {
        const uint8_t* r = records.data() + at;
        uint16_t graphic = static_cast<uint16_t>(r[0] | r[1] << 8);
        if (graphic >= 0x4000) graphic = 1;
        const uint16_t hue = static_cast<uint16_t>(r[5] | r[6] << 8);
        CObj* obj = NewStaticObj(graphic);
        if (obj == nullptr) return;
        const ItemTileData& tile = GetItemTileData(obj->GetGraphic());
        // A light's shape rides in the direction byte; one beyond it stays an unused id, not a
        // smaller one that would be.
        if ((tile.flags & kTileLightSource) != 0)
            obj->SetDirection(static_cast<uint8_t>(std::min<uint16_t>(tile.lightId, 255)));
        obj->SetHue(hue);
        if (hue != 0) obj->SetDrawHue(hue);
        obj->PlaceInWorld(static_cast<int16_t>(bx * 8 + r[2]), static_cast<int16_t>(by * 8 + r[3]),
                          static_cast<int8_t>(r[4]));
    }
}

void loadStaticsWindow() {
    State& s = state();
    MapManager::StaticsWindow& w = s.window;
    const int32_t baseX = (s.position.x - MapManager::kLandRadius) >> 3;
    const int32_t baseY = (s.position.y - MapManager::kLandRadius) >> 3;
    if (baseX == w.baseX && baseY == w.baseY) return;
    releaseStaticsOutside(baseX, baseY);
    const int32_t high = MapManager::GetBlocksHigh(), wide = MapManager::GetBlocksWide();
    for (int32_t& slot : w.slots) {
        if (slot >= 0 && !insideWindow(slot / high, slot % high, baseX, baseY)) slot = -1;
    }
    for (int32_t by = baseY; by < baseY + MapManager::kStaticsWindowBlocks; ++by) {
        for (int32_t bx = baseX; bx < baseX + MapManager::kStaticsWindowBlocks; ++bx) {
            if (bx < 0 || by < 0 || bx >= wide || by >= high) continue;
            const int32_t block = bx * high + by;
            if (std::find(w.slots.begin(), w.slots.end(), block) != w.slots.end()) continue;
            placeStatics(static_cast<uint32_t>(block), bx, by);
            const auto freeSlot = std::find(w.slots.begin(), w.slots.end(), -1);
            if (freeSlot != w.slots.end()) *freeSlot = block;
        }
    }
    w.baseX = baseX;
    w.baseY = baseY;
}

// While the land under the player rises above the player's head, what is above the head level is
// hidden and the view is cleared to black first.
void updateZClip() {
    const MapManager::PlayerPosition& p = state().position;
    int32_t land = 0;
    for (const CDrawItem* item = DrawMapThingie::Head(p.x, p.y); item != nullptr; item = item->GetNext()) {
        if (item->IsLandTile()) {
            land = item->GetZ();
            break;
        }
    }
    const int32_t level = p.z + kZClipHeadroom;
    if (level < land) {
        if (!SceneFace::IsZClipOn()) {
            CApp::ClearScreen();
            SceneFace::SetZClip(true, level);
            DrawManager::InvalidateAll();
        } else if (SceneFace::GetZClipLevel() != level) {
            SceneFace::SetZClip(true, level);
            DrawManager::InvalidateAll();
        }
    } else if (SceneFace::IsZClipOn()) {
        SceneFace::SetZClip(false, SceneFace::GetZClipLevel());
        DrawManager::InvalidateAll();
    }
}

} // namespace

namespace MapManager {

std::array<int8_t, 4> GetLandCornerZ(int32_t x, int32_t y) {
    const SourceTile s = sourceOf(x, y);
    return GetCornerZ(s.x, s.y);
}

void LoadAroundPlayer() {
    SceneFace::Recentre();
    loadStaticsWindow();
    const PlayerPosition& p = state().position;
    for (int32_t y = p.y - kLandRadius; y <= p.y + kLandRadius; ++y) {
        for (int32_t x = p.x - kLandRadius; x <= p.x + kLandRadius; ++x) {
            if (!hasLandTileAt(x, y)) makeLandTile(x, y);
        }
    }
    WorldObjectWindows().RebuildRadar();
    updateZClip();
}

} // namespace MapManager
