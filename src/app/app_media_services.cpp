/*
 * Fills one MediaServices table with callbacks that reach the player, the definition tables and
 * the main window, then hands it to the media code in a single SetMediaServices call. Each
 * callback reads its global when it is called, so a player that appears or goes later needs no new
 * install.
 */
#include "app/app_media_services.h"

#include "app/app_entry.h"
#include "app/app_main_window.h"
#include "gump/gump_mouse_manager.h"
#include "media/media_services.h"
#include "world/world_defs.h"
#include "world/world_map_manager.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"

namespace CApp {
namespace {

uint16_t remapBy(DefIndex table, uint16_t id) {
    const DefTable* defs = DefManager::Table(table);
    // An id passes through unchanged when there is no table or the table has no entry for it.
    return defs != nullptr && defs->Contains(id) ? defs->Lookup(id, 0) : id;
}

} // namespace

void InstallMediaServices() {
    MediaServices services;
    services.remapSound = [](uint16_t id) { return remapBy(kDefSound, id); };
    services.remapSong = [](uint16_t song) { return remapBy(kDefMusic, song); };
    services.playerPosition = [](int32_t* x, int32_t* y) {
        const CPlayerMobile* player = g_pPlayerObject.get();
        if (player == nullptr) return false;
        *x = player->GetX();
        *y = player->GetY();
        return true;
    };
    services.distanceFromPlayer = [](int32_t x, int32_t y) {
        const CPlayerMobile* player = g_pPlayerObject.get();
        // The typed zero matters: without a stated return type, both returns of a lambda must have
        // the same type.
        if (player == nullptr) return int32_t{0};
        const MapManager::Position at{static_cast<int16_t>(player->GetX()),
                                      static_cast<int16_t>(player->GetY()), 0};
        return MapManager::GetDistanceTo(at, x, y);
    };
    services.playerWarMode = [] {
        const CPlayerMobile* player = g_pPlayerObject.get();
        // -1 marks the absence of a player, distinct from 0 for peace.
        return player == nullptr ? -1 : (player->IsWarMode() ? 1 : 0);
    };
    services.shutdownStarted = [] { return g_ShutdownStarted != 0; };
    services.notifyWindow = [] { return g_hMainWnd; };
    services.enableSoftwareCursor = [](bool on) { MouseManager::EnableSoftwareCursor(on); };
    SetMediaServices(services);
}

} // namespace CApp
