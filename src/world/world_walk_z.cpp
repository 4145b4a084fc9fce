// The height at which a walking mobile is drawn mid-step: on the surface under it, up a slope or a
// climbable item, or along its fall; for the player also the view that centres on it.
#include "render/render_draw_item.h"
#include "render/render_graphic_manager.h"
#include "world/world_map_manager.h"
#include "world/world_object_manager.h"
#include "world/world_scene_face.h"
#include "world/world_step_rules.h"
#include "world/world_tile_data.h"
#include "world/world_walk.h"

#include <algorithm>

namespace {

constexpr uint32_t kOrientedA = 0x40000000;
constexpr uint32_t kOrientedB = 0x80000000;

// Where a step's height is looked up: a tile, the height it stands at there, the direction it is
// judged in and how far along it is (0 ... 2).
struct HeightQuery {
    int32_t x = 0, y = 0;
    int32_t height = 0;
    int32_t direction = 0;
    int32_t offset = 0;
};

const CDrawItem* surfaceAt(const HeightQuery& q) {
    for (const CDrawItem* item = DrawMapThingie::Head(q.x, q.y); item != nullptr; item = item->GetNext()) {
        if ((item->IsObj() || item->IsLandTile()) && item->GetTopZ() == q.height) return item;
    }
    return nullptr;
}

// Up or down a climbable item by its orientation: the side it rises towards.
int32_t climbableZ(const CObj& item, uint32_t flags, int32_t direction, int32_t offset) {
    const int32_t b = item.GetZ();
    const int32_t h = item.GetHeight();
    int32_t turn = 0;
    if ((flags & kOrientedA) != 0 && (flags & kOrientedB) != 0)
        turn = -4;
    else if ((flags & kOrientedA) != 0)
        turn = -2;
    else if ((flags & kOrientedB) != 0)
        turn = 2;
    const int32_t r = (direction + turn) & 7;
    if (r == 0 || r == 1 || r == 7) {
        if (offset == 1) return b + h - (h >> 2);
        if (offset == 2) return b + h;
    } else if (r >= 3 && r <= 5) {
        if (offset == 1) return b + (h >> 2);
        if (offset == 2) return b;
    }
    return b + (h >> 1);
}

// fallingZ is the height along the fall while one is under way, else null. The offset is clamped, so
// a long step never asks the land for more than its edge.
int32_t drawnHeight(HeightQuery q, const int32_t* fallingZ) {
    q.offset = std::clamp(q.offset, 0, 2);
    const CDrawItem* found = surfaceAt(q);
    if (fallingZ != nullptr &&
        (found == nullptr || found->IsLandTile() || (found->GetTileFlags() & kTileHalfHeight) == 0))
        return *fallingZ;
    if (found == nullptr) return q.height;
    if (found->IsLandTile()) {
        const std::array<int8_t, 4> corners = LandCorners(*found);
        return GetZVal(corners, FlatterDiagonalIsFirst(corners), q.offset, q.direction);
    }
    const uint32_t flags = found->GetTileFlags();
    if ((flags & kTileHalfHeight) == 0) return found->GetTopZ();
    return climbableZ(static_cast<const CObj&>(*found), flags, q.direction, q.offset);
}

// From one height to another over the frames after the first two.
int32_t alongFall(int32_t from, int32_t to, int32_t elapsed, int32_t frames) {
    if (elapsed < 2) return from;
    if (frames <= 2) return to;
    return from + (to - from) * (elapsed - 2) / (frames - 2);
}

} // namespace

void CMobile::UpdateWalk() {
    const int32_t remaining = stepMovesLeft_;
    const int32_t facing = GetDirection() & 7;
    HeightQuery q{x, y, z, facing, 0};
    const int32_t frames = remaining != 0 ? std::max(GetStepMoves(), 1) : 1;
    const int32_t elapsed = frames - remaining;
    if (remaining != 0 && remaining > frames / 2) {
        q.x = x - kWalkDeltaX[static_cast<size_t>(facing)];
        q.y = y - kWalkDeltaY[static_cast<size_t>(facing)];
        q.height = stepFromZ_;
        q.offset = elapsed;
    } else if (remaining != 0) {
        q.direction = (facing + 4) & 7;
        q.offset = remaining;
    }
    const int32_t from = z + fallHeight_;
    const int32_t fall = alongFall(from, z, elapsed, frames);
    drawZ_ = drawnHeight(q, falling_ != 0 && remaining != 0 ? &fall : nullptr);
}

void CPlayerMobile::UpdateWalk() {
    const WalkState& w = GetWalkState();
    const int32_t facing = GetDirection() & 7;
    HeightQuery q{x, y, z, facing, w.progress};
    const bool animating = w.animatedIndex < w.count;
    if (animating && w.progress >= 3) {
        const WalkStep& step = w.queue[static_cast<size_t>(w.animatedIndex)];
        q.x = x + kWalkDeltaX[step.direction];
        q.y = y + kWalkDeltaY[step.direction];
        q.height = step.newZ;
        q.direction = (facing + 4) & 7;
        q.offset = 4 - w.progress;
    }
    const int32_t fall = alongFall(w.fallOldZ, w.fallNewZ, w.progress, w.framesPerStep);
    SetDrawZ(drawnHeight(q, w.falling ? &fall : nullptr));

    const int32_t column = x - y + MapManager::GetMapWidth();
    const int32_t row = x + y;
    SceneFace::SetScroll(column * 22 - (GraphicManager::GetScreenCenterX() - 1) + w.offsetX,
                         row * 22 - 4 * GetDrawZ() - (GraphicManager::GetScreenCenterY() - 23) + w.offsetY);
}
