// The members of the draw item base whose bodies need the world, so that the base itself stays in
// the drawing kit: the column and row of the projection from the map's width, and the ranges from
// the player. The projection of a map tile to the screen shares the column.
#include "render/render_draw_item.h"
#include "render/render_view.h"
#include "scene/scene_draw_manager.h"
#include "world/world_map_manager.h"
#include "world/world_object_manager.h"

namespace {

int32_t projectedColumn(int32_t tileX, int32_t tileY) {
    return tileX - tileY + MapManager::GetMapWidth();
}

} // namespace

bool CDrawItem::InRangeOfPlayer(int32_t range) const {
    const CPlayerMobile* player = g_pPlayerObject.get();
    return player == nullptr || InRange(range, player->GetX(), player->GetY());
}

bool CDrawItem::InUpdateRange() const {
    const CPlayerMobile* player = g_pPlayerObject.get();
    return InRangeOfPlayer(player != nullptr ? player->GetUpdateRange() : CPlayerMobile::kDefaultUpdateRange);
}

void CDrawItem::SetKeyColumnRow(int32_t key) {
    sortKey = key;
    column = projectedColumn(x, y);
    row = x + y;
}

void TileToScreen(int32_t tileX, int32_t tileY, int32_t* screenX, int32_t* screenY) {
    if (screenX != nullptr) *screenX = 22 * projectedColumn(tileX, tileY) - RenderView::GetScrollX();
    if (screenY != nullptr) *screenY = 22 * (tileX + tileY) - RenderView::GetScrollY() + 20;
}
