/*
 * Sets two gump globals directly for tests; the window's ownership moves into its global.
 */
#include "gump/gump_test_hooks.h"

#include "gump/gump_game_view.h"
#include "gump/gump_input_window.h"

void SetInputWindowForTest(std::unique_ptr<CInputWindow> window) {
    g_pInputWindow = std::move(window);
}

void SetGameViewWarningForTest(bool shown) {
    g_GameViewWarningText = shown;
}
