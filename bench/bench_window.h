// The client's main window, headless, with a back buffer of a given size: what the benchmarks of
// the draw pass draw into.
#pragma once

#include "app/app_main_loop.h"
#include "app/app_main_window.h"
#include "core/config_file.h"
#include "gump/gump_manager.h"
#include "platform/app.h"
#include "render/render_display.h"
#include "render/render_graphic_manager.h"
#include "render/render_test_hooks.h"

#include <cstdint>

namespace bench {

// The options as at start (no cursor thread), the headless backend and the window; true when the
// back buffer has the size. The draw map and the dirty list start empty.
inline bool openHeadlessWindow(int32_t width, int32_t height) {
    g_ConfigOptions = ConfigOptions{};
    g_ConfigOptions.mouseThread = false;
    if (!plat::init(plat::Backend::Headless)) return false;
    CreateMainWindow(nullptr, nullptr, "", plat::SW_SHOW);
    SetMainWindowPos(0, 0, width, height);
    PumpMessages(g_hMainWnd, MainAccelerators(), nullptr, nullptr);
    GraphicManager::SetScreenSize(width, height);
    if (BackBufferWidth() != width || BackBufferHeight() != height) return false;
    ResetDrawMapForTests();
    return true;
}

// The renderer, the backend and the options back to their start.
inline void closeHeadlessWindow() {
    ResetDrawMapForTests();
    ResetDisplayForTests();
    CGumpManager::shutdown();
    GraphicManager::shutdown();
    plat::shutdown();
    g_hMainWnd = nullptr;
    g_ConfigOptions = ConfigOptions{};
}

} // namespace bench
