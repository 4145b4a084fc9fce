// Start-up, the facet, the player's position and its steps, the shift across the wrap seam, and
// lines of sight.
#include "core/report_log.h"
#include "render/render_dirty_rect.h"
#include "render/render_draw_item.h"
#include "world/world_gump_services.h"
#include "world/world_map_state.h"
#include "world/world_object_manager.h"
#include "world/world_scene_face.h"
#include "world/world_update_range.h"
#include "world/world_walk.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

uint8_t g_CurrentFacet = 0;

using namespace MapManager::detail;

namespace {

bool playerPlaced() {
    return g_pPlayerObject != nullptr && !g_pPlayerObject->IsFresh();
}

// Every draw item moves by (dx, dy) and is filed again, so that its rectangle follows. The wrap
// sizes are multiples of 64: every item stays in its cell.
void shiftDrawItems(int32_t dx, int32_t dy) {
    DrawManager::InvalidateAll();
    // Bands are left out: their owners' filing lets them go and builds them anew.
    std::vector<CDrawItem*> items;
    for (auto& cells : DrawMapThingie::table) {
        for (CDrawItem* head : cells) {
            for (CDrawItem* item = head; item != nullptr; item = item->GetNext()) {
                if (!item->IsBigMobComponent()) items.push_back(item);
            }
        }
    }
    for (CDrawItem* item : items) {
        item->RemoveFromDrawList();
        item->SetPosition(static_cast<int16_t>(item->GetX() + dx), static_cast<int16_t>(item->GetY() + dy),
                          item->GetZ());
    }
    for (CDrawItem* item : items) item->AddToDrawList();
}

// One coordinate of a step inside the wrapping area; the shift the draw items take across the seam.
int32_t wrapStep(int32_t& v, int32_t delta, int32_t size) {
    v += delta;
    if (v >= size) {
        v -= size;
        return -size;
    }
    if (v < 0) {
        v += size;
        return size;
    }
    return 0;
}

} // namespace

namespace MapManager {

void startup() {
    VHReport::message("MapManager::startup: begin.");
    State& s = state();
    s.position.x = 0;
    s.position.y = 0;
    s.position.z = 0;
    s.facet = 0;
    s.geometry = &FacetOf(0);
    EmptyStaticsWindow();
}

void SetFacet(int32_t facet) {
    if (facet < 0 || facet > 2) facet = 0;
    State& s = state();
    if (facet == s.facet) return;
    s.facet = facet;
    s.geometry = &FacetOf(facet);
    ResetBlocks();
    ResetWalkQueue();
}

void ResetBlocks() {
    EmptyStaticsWindow();
    SceneFace::PurgeAll();
}

void ResetStaticsWindow() {
    EmptyStaticsWindow();
}

void SetPlayerPosition(int32_t x, int32_t y, int32_t z, int32_t) {
    DrawManager::InvalidateAll();
    State& s = state();
    ++s.position.redraws;
    if (x == -1) return;
    s.position.x = x;
    s.position.y = y;
    s.position.z = z;
    if (!playerPlaced()) return;
    LoadAroundPlayer();
    WorldGumps().DeleteMissileGumps();
}

void MovePlayerBy(int32_t dx, int32_t dy, int32_t z) {
    State& s = state();
    const Facet& f = geometry();
    if (s.position.x < f.wrapWidth) {
        const int32_t shiftX = wrapStep(s.position.x, dx, f.wrapWidth);
        if (shiftX != 0) shiftDrawItems(shiftX, 0);
        const int32_t shiftY = wrapStep(s.position.y, dy, f.wrapHeight);
        if (shiftY != 0) shiftDrawItems(0, shiftY);
    } else {
        s.position.x += dx;
        s.position.y += dy;
    }
    s.position.z = z;
    if (!playerPlaced()) return;
    LoadAroundPlayer();
    UpdateRange::OnPlayerMoved();
}

bool IsLineClear(int32_t fromX, int32_t fromY, int32_t fromZ, int32_t toX, int32_t toY, int32_t toZ,
                 uint32_t flags) {
    if (fromX == toX && fromY == toY && fromZ == toZ) return true;
    const int32_t dx = toX - fromX, dy = toY - fromY, dz = toZ - fromZ;
    const int32_t n = std::max(std::abs(dx), std::abs(dy));
    if (n == 0) return true;
    // 16.16 fixed point; the steps truncate toward zero.
    const int64_t sx = (int64_t{dx} << 16) / n, sy = (int64_t{dy} << 16) / n, sz = (int64_t{dz} << 16) / n;
    int64_t x = int64_t{fromX} << 16, y = int64_t{fromY} << 16, zz = int64_t{fromZ} << 16;
    for (int32_t i = 1; i < n; ++i) {
        x += sx;
        y += sy;
        zz += sz;
        const CObj* obj = GetObjectAt(static_cast<int32_t>(x >> 16), static_cast<int32_t>(y >> 16),
                                      static_cast<int32_t>(zz >> 16));
        if (obj != nullptr && (obj->GetTileFlags() & flags) != 0) return false;
    }
    return true;
}

} // namespace MapManager

void ResetMapManager() {
    g_CurrentFacet = 0;
    State& s = state();
    s = State{};
    s.geometry = &FacetOf(0);
    EmptyStaticsWindow();
}
