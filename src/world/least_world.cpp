// The least forms of the world's managers that start-up, the main loop, the application state and
// the gump framework call. Each does nothing, or keeps just the state its callers read back; the
// managers' own code replaces them here.
#include "render/dirty_rect.h"
#include "render/render_draw_manager.h"
#include "render/render_graphic_manager.h"
#include "world/animated_set.h"
#include "world/bark_stash.h"
#include "world/map_manager.h"
#include "world/object_manager.h"
#include "world/placement_preview.h"
#include "world/seasons.h"
#include "world/update_range.h"
#include "world/walk_queue.h"
#include "world/world_anim_data.h"
#include "world/world_mobile.h"
#include "world/world_object.h"
#include "world/world_test_hooks.h"

void ResetWorld() {
    // Every object goes before the player, whose worn items they may be.
    CObjectManager::shutdown();
    g_pPlayerObject.reset();
    g_Season = 1;
    g_pPlacementPreview.reset();
    ResetMapManager();
    UpdateRange::SetRangeColor(true);
    CObjectManager::SetScreenPickForTests(nullptr);
}
