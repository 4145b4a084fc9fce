// Distances with wrap-around, and lines of sight through the objects on the ground.
#include "world/world_map_state.h"

#include <algorithm>
#include <cstdlib>

using namespace MapManager::detail;

namespace MapManager {

int32_t GetDistance(const Position& a, const Position& b) {
    const int32_t wrapWidth = GetWrapWidth();
    const bool aInside = a.x < wrapWidth;
    if (aInside != (b.x < wrapWidth)) return kFarDistance;
    int32_t dx = std::abs(a.x - b.x);
    int32_t dy = std::abs(a.y - b.y);
    if (aInside) {
        dx = std::min(dx, wrapWidth - dx);
        dy = std::min(dy, GetWrapHeight() - dy);
    }
    return std::max(dx, dy);
}

int32_t GetDistanceTo(const Position& a, int32_t x, int32_t y) {
    return GetDistance(a, Position{static_cast<int16_t>(x), static_cast<int16_t>(y), 0});
}

} // namespace MapManager
