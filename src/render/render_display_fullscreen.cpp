// Exclusive full screen: the mode's size becomes the game area, and the frame is presented into the
// display's surface, which the platform scales onto the desktop's own mode.
#include "core/config_file.h"
#include "core/game_flags.h"
#include "platform/msgbox.h"
#include "render/render_display.h"
#include "render/render_display_state.h"
#include "render/render_test_hooks.h"

#include <charconv>
#include <string_view>

namespace {

plat::Fullscreen g_Fullscreen;

constexpr int32_t kFallbackWidth = 640;
constexpr int32_t kFallbackHeight = 480;

// One %d: leading blanks, a sign, digits; false (and value untouched) when there is no number.
bool scanInt(std::string_view& text, int32_t& value) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    int32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), parsed);
    if (error != std::errc{}) return false;
    value = parsed;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return true;
}

} // namespace

// "%dx%d" as the scanf family reads it: what parses is taken, the rest keeps its value.
void parseFullScreenRes(std::string_view text, int32_t* width, int32_t* height) {
    if (!scanInt(text, *width) || text.empty() || text.front() != 'x') return;
    text.remove_prefix(1);
    scanInt(text, *height);
}

plat::Fullscreen& displayFullscreen() {
    return g_Fullscreen;
}

void EnterFullScreen() {
    std::lock_guard lock(plat::displayLock());
    const DisplayServices& services = displayServices();
    const plat::HWND window = services.mainWindow();
    int32_t width = kFallbackWidth, height = kFallbackHeight;
    if (g_bInWorld) parseFullScreenRes(g_ConfigOptions.fullScreenRes, &width, &height);
    plat::FsResult entered = g_Fullscreen.enter(window, width, height, g_ConfigOptions.pageFlip);
    if (entered == plat::FsResult::ModeFailed && g_bInWorld) {
        width = kFallbackWidth;
        height = kFallbackHeight;
        entered = g_Fullscreen.enter(window, width, height, g_ConfigOptions.pageFlip);
    }
    if (entered == plat::FsResult::PrimaryFailed) {
        plat::messageBox(window, "Failed to create primary surface.", "Note!", plat::MB_OK);
        return;
    }
    if (entered != plat::FsResult::Ok) return;
    g_GameAreaWidth = width;
    g_GameAreaHeight = height;
    g_GameAreaOffsetX = 0;
    g_GameAreaOffsetY = 0;
    services.gameAreaResized();
}

void LeaveFullScreen() {
    std::lock_guard lock(plat::displayLock());
    g_Fullscreen.leave();
}

bool IsFullScreenActive() {
    return g_Fullscreen.active();
}

void ResetDisplayForTests() {
    LeaveFullScreen();
    ResetBackBufferForTests();
    ResetPresentationForTests();
    ResetDeathFadeForTests();
}
