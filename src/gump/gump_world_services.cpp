/*
 * Implements the world's gump interface by passing its calls on to the gump manager, the game view
 * and the mouse manager; one of them only clears a flag.
 */
#include "gump/gump_world_services.h"

#include "gump/gump_game_view.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "world/world_gump_services.h"

namespace {

class GumpsForWorld final : public WorldGumpServices {
public:
    void OffsetMissileGumps(int32_t dx, int32_t dy) override { CGumpManager::OffsetMissileGumps(dx, dy); }
    void RestackBarks() override { CGumpManager::RestackBarks(); }
    void DeleteMissileGumps() override { CGumpManager::DeleteMissileGumps(); }
    bool WalkPathTo(int32_t x, int32_t y, int32_t z) override { return GameView::WalkPathTo(x, y, z); }
    void ClearHoveredObject() override { GameView::ClearHoveredObject(); }
    bool IsMouseInWalkEllipse() override { return MouseManager::IsMouseInWalkEllipse(); }
    void OddNotorietySeen() override { g_GameViewWarningText = false; }
};

// The world is given this object's address, so it has static storage and outlives the call that
// installs it.
GumpsForWorld g_GumpsForWorld;

} // namespace

void InstallWorldGumpServices() {
    SetWorldGumpServices(&g_GumpsForWorld);
}
