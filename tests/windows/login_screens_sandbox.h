// A test of the log-in screens in their own install: the demo world's log-in arts, fonts 0 to 9 and
// hues written and started, the log-in flow reset with the packet handlers installed, and every gump
// gone before and after.
#pragma once

#include "app/app_state.h"
#include "gump/gump_controls_sandbox.h"
#include "gump/gump_manager.h"
#include "mkworld_gumps.h"
#include "net/net_test_hooks.h"
#include "platform/net.h"
#include "session/handlers_catalogue.h"
#include "session/login_flow.h"
#include "session/session_test_hooks.h"
#include "windows/windows_main_menu.h"

#include <gtest/gtest.h>

namespace vhtest {

class LoginScreensSandbox : public ControlsSandbox {
protected:
    void SetUp() override {
        ControlsSandbox::SetUp();
        fontSlots = 10;
        mkworld::GumpPictures pictures;
        mkworld::addLoginGumps(pictures, 1);
        std::vector<fixtures::IndexedItem> arts;
        for (const mkworld::GumpPicture& p : pictures)
            arts.push_back(fixtures::gumpArtItem(p.id, p.image.width, p.image.height, p.image.pixels));
        startWith(std::move(arts));
        ASSERT_EQ(plat::wsaStartup(), 0);
        ResetNet();
        ResetSession();
        Login::Reset();
        Login::InstallLoginScreenServices();
        CApp::InstallSessionServices();
        PacketManager::startup();
    }

    void TearDown() override {
        ResetGump();
        Login::Reset();
        ResetNet();
        ResetSession();
        while (plat::wsaStartupCount() > 0) plat::wsaCleanup();
        ControlsSandbox::TearDown();
    }

    // The start-up gump set: the main menu with its account log-in panel.
    static CMainMenuGump* openMainMenu() {
        auto* menu = new CMainMenuGump();
        CGumpManager::AddGump(menu, nullptr, 0);
        return menu;
    }
};

} // namespace vhtest
