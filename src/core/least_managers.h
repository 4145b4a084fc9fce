// Managers whose own code is still to come, declared as their callers use them, and the option
// values that start-up, the main loop and the main window read. Each group names the header it will
// move to; the bodies are all in least_managers.cpp and do the least their callers rely on.
#pragma once

#include "core/app_state.h"
#include "core/browser.h"
#include "core/config_file.h"
#include "core/data_cache.h"
#include "core/file_manager.h"
#include "core/journal.h"
#include "core/language_manager.h"
#include "core/option_tables.h"
#include "core/speech_filter.h"
#include "core/speech_throttle.h"
#include "core/translation_client.h"
#include "core/version_patch.h"
#include "core/version_text.h"
#include "net/client_sock.h"
#include "net/incoming_catalogue.h"
#include "net/login_confirm.h"
#include "net/socket_lib.h"
#include "platform/types.h"
#include "render/dirty_rect.h"
#include "render/render_display.h"
#include "render/render_draw_manager.h"
#include "render/render_graphic_manager.h"
#include "render/render_hues.h"
#include "render/render_sprites.h"
#include "world/bark_stash.h"
#include "world/map_manager.h"
#include "world/multis.h"
#include "world/object_manager.h"
#include "world/placement_preview.h"
#include "world/player_mobile.h"
#include "world/world_anim_data.h"
#include "world/world_body_types.h"
#include "world/world_defs.h"
#include "world/world_regions.h"

#include <cstdint>
#include <string>

// --- world (world/*.h) ----------------------------------------------------------------------------


namespace PathManager {
void startup();
void shutdown();
} // namespace PathManager

namespace MarkedMobileList {
void Init();
} // namespace MarkedMobileList

namespace WeatherManager {
void startup();
void shutdown();
void Update();
// The weather's particles go.
void Clear();
} // namespace WeatherManager

namespace UpdateRange {
void Update();
} // namespace UpdateRange

void UpdatePlayerWalk();

// --- rendering (render/*.h) -----------------------------------------------------------------------

// The screen area a light source's mask covers is drawn again (render/lighting.h).
void DirtyLightArea(const CObj* source);

namespace thelightthingie {
void startup();
void shutdown();
} // namespace thelightthingie

// --- network (net/*.h) ----------------------------------------------------------------------------

namespace PacketManager {
void SendTargetCancel();
} // namespace PacketManager

class CGMSSock {
public:
    void SelectPoll();
};
extern CGMSSock* g_pGMSSock;
