// The least forms of the game windows that the application state, the journal, the log-in flow and
// the gump framework call. The rest does nothing. The
// windows' own code replaces them here.
#include "core/config_file.h"
#include "gump/gump_manager.h"
#include "render/render_pixels.h"
#include "render/render_text.h"
#include "windows/windows_journal.h"
#include "windows/windows_login_screens.h"
#include "windows/windows_object_windows.h"
#include "windows/windows_options_gump.h"
#include "windows/windows_paperdoll_links.h"
#include "windows/windows_player_windows.h"
#include "windows/windows_radar_gump.h"
#include "windows/windows_skill_gump.h"
#include "world/world_object.h"
#include "world/world_text_services.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>
