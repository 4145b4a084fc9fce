// Start-up, the facet, the player's position and its steps.
#include "core/report_log.h"
#include "render/dirty_rect.h"
#include "world/walk_queue.h"
#include "world/world_map_state.h"

uint8_t g_CurrentFacet = 0;

using namespace MapManager::detail;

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
}

void SetPlayerPosition(int32_t x, int32_t y, int32_t z, int32_t) {
    DrawManager::InvalidateAll();
    State& s = state();
    ++s.position.redraws;
    if (x == -1) return;
    s.position.x = x;
    s.position.y = y;
    s.position.z = z;
}

} // namespace MapManager

void ResetMapManager() {
    g_CurrentFacet = 0;
    State& s = state();
    s = State{};
    s.geometry = &FacetOf(0);
    EmptyStaticsWindow();
}
