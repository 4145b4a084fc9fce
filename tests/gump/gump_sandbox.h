// A gump test: the main window on the headless backend with its back buffer, the gump and mouse
// managers started, a clock the test sets, and gumps of plain colours that record what reaches them.
#pragma once

#include "app/app_main_window.h"
#include "core/data_cache.h"
#include "core/time_source.h"
#include "fixtures/art_writer.h"
#include "fixtures/gump_art_writer.h"
#include "gump/gump.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_test_hooks.h"
#include "platform/test_hooks.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_test_hooks.h"
#include "support/window_sandbox.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vhtest {

inline uint32_t g_GumpTestNow = 100000;

// A gump of one colour, with the transparent key where asked; it notes every event it gets.
class PlainGump : public CGump {
public:
    PlainGump(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour,
              std::vector<std::string>* log = nullptr, const char* name = "")
        : CGump(x, y, 0, nullptr, 1, w, h), log_(log), name_(name) {
        uint16_t* frame = AllocateFrame(0, "framedata for a test gump");
        std::fill_n(FramePixels(frame), static_cast<size_t>(pitch) * h, colour);
    }
    // A hole of the transparent key.
    void Clear(int32_t px, int32_t py) { FramePixels(frames[0])[static_cast<size_t>(py) * pitch + px] = 0; }
    uint16_t At(int32_t px, int32_t py) const {
        return FramePixels(frames[0])[static_cast<size_t>(py) * pitch + px];
    }

    void HandleLButtonDown(int32_t x_, int32_t y_) override { note("L down", x_, y_); }
    void HandleLButtonUp(int32_t x_, int32_t y_) override { note("L up", x_, y_); }
    void HandleRButtonDown(int32_t x_, int32_t y_) override { note("R down", x_, y_); }
    void HandleRButtonUp(int32_t x_, int32_t y_) override { note("R up", x_, y_); }
    void HandleMouseDrag(int32_t x_, int32_t y_) override { note("drag", x_, y_); }
    void HandleMouseMove(int32_t x_, int32_t y_) override { note("move", x_, y_); }
    void HandleMouseMoveAway() override { note("away"); }
    void Tick() override { note("tick"); }
    void OnChar(int32_t key) override { note("char", key); }
    void OnChildKey(CGump*) override { note("child key"); }

protected:
    void note(const char* what, int32_t a = -1, int32_t b = -1) {
        if (log_ == nullptr) return;
        std::string line = std::string(name_) + " " + what;
        if (a != -1) line += " " + std::to_string(a);
        if (b != -1) line += "," + std::to_string(b);
        log_->push_back(line);
    }

private:
    std::vector<std::string>* log_;
    const char* name_;
};

class GumpSandbox : public WindowSandbox {
protected:
    void SetUp() override {
        WindowSandbox::SetUp();
        g_GumpTestNow = 100000;
        g_TimeSource = [] { return g_GumpTestNow; };
        CGumpManager::startup();
        MouseManager::startup();
        // The manager's start disables presentation until the window's next size.
        CGumpManager::OnWindowResize();
    }
    void TearDown() override {
        ResetGump();
        MouseManager::shutdown();
        CDHDCache::shutdown();
        g_TimeSource = SystemTickCount;
        SetRingOffsetForTest(0);
        SetGameAreaOffsetForTest(0, 0);
        WindowSandbox::TearDown();
    }

    // Gump art and static art written into the install, then the data cache started on them.
    void startData(fixtures::IndexDataDescription gumpArt, fixtures::IndexDataDescription art) {
        const std::filesystem::path hd = dir().path() / "hd";
        // An empty file cannot be mapped.
        for (fixtures::IndexDataDescription* d : {&gumpArt, &art}) {
            d->leadingBytes = 4;
            d->entryCount = std::max<uint32_t>(d->entryCount, 1);
        }
        ASSERT_TRUE(fixtures::writeGumpArtFiles(hd, gumpArt));
        ASSERT_TRUE(fixtures::writeArtFiles(hd, art));
        CDHDCache::startup();
        CDHDCache::Init();
    }

    // The system pointer and the manager's both, as a move of the mouse leaves them.
    static void pointAt(int32_t x, int32_t y) {
        plat::test::mouseMove(x, y);
        MouseManager::SetMousePos(x, y);
    }
};

} // namespace vhtest
