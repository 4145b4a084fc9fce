// The least forms of the world's managers that start-up, the main loop, the application state and
// the gump framework call. Each does nothing, or keeps just the state its callers read back; the
// managers' own code replaces them here.
#include "render/render_dirty_rect.h"
#include "render/render_graphic_manager.h"
#include "world/world_anim_data.h"
#include "world/world_animated_set.h"
#include "world/world_bark_stash.h"
#include "world/world_map_manager.h"
#include "world/world_mobile.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_placement_preview.h"
#include "world/world_seasons.h"
#include "world/world_test_hooks.h"
#include "world/world_update_range.h"
#include "world/world_walk.h"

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
