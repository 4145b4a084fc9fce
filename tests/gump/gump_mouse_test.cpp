// The mouse manager: the cursor chosen for a pointer, the busy count, capture, drag, hover and the
// ticks, the pop-up help on a fake clock, and the cursor art drawn into the presented frame.
#include "core/config_file.h"
#include "core/core_test_hooks.h"
#include "gump/gump.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump_sandbox.h"
#include "net/outgoing.h"
#include "platform/test_hooks.h"
#include "render/render_display.h"
#include "render/render_pixels.h"
#include "session/login_confirm.h"
#include "support/app_sandbox.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_test_hooks.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Moves a fake pointer, presses fake buttons and advances a hand-set clock, then checks what
// MouseManager chose, sent or drew. A test sets the world state first, places the pointer, runs
// Update or DrawAllGumps where a pass is needed, and compares a cursor number, an event log, the
// sent requests or pixels. The world flag, the player, the outgoing sink and the screen pick are
// globals, so the fixture puts them back after each test.
class GumpMouse : public vhtest::GumpSandbox {
protected:
    // The recorder given to SetOutgoing is a local of the test body and is already gone here, so
    // the global pointer to it has to be cleared before the base class tears down the rest.
    void TearDown() override {
        g_pPlayerObject.reset();
        SetInWorldForTest(false);
        SetOutgoing(nullptr);
        CObjectManager::SetScreenPickForTests(nullptr);
        GumpSandbox::TearDown();
    }
    // Each call installs a fresh player with serial 1, so no state carries over from an earlier
    // row. The war mode comes last because it is set on the player just installed.
    static void enterWorld(bool war) {
        SetInWorldForTest(true);
        SetPlayerForTest(std::make_unique<CPlayerMobile>(1));
        g_pPlayerObject->SetWarMode(war ? 1 : 0);
    }
};

// The rows pair up: the peaceful shape is the war shape plus 23, as in 0 and 23 for the far arrow,
// 8 and 31 for the near one, 17 and 40 for the pointer.
TEST_F(GumpMouse, TheCursorFollowsDirectionDistanceWarModeAndTheRequest) {
    const struct {
        int32_t x, y;
        bool war;
        int request;
        bool busy;
        int row;
    } rows[] = {
        // Far from the centre (320, 240): the eight arrows of the war set, clockwise from up.
        {320, 10, true, 0, false, 0},
        {500, 60, true, 0, false, 1},
        {620, 240, true, 0, false, 2},
        {500, 420, true, 0, false, 3},
        {320, 470, true, 0, false, 4},
        {140, 420, true, 0, false, 5},
        {20, 240, true, 0, false, 6},
        {140, 60, true, 0, false, 7},
        // Inside the walking ellipse, at peace.
        {320, 202, false, 0, false, 31},
        {350, 210, false, 0, false, 32},
        {370, 240, false, 0, false, 33},
        {350, 270, false, 0, false, 34},
        {320, 278, false, 0, false, 35},
        {290, 270, false, 0, false, 36},
        {270, 240, false, 0, false, 37},
        {290, 210, false, 0, false, 38},
        {320, 202, true, 0, false, 8},
        {320, 10, false, 0, false, 23},
        // Off the game view: the ordinary pointer.
        {700, 300, true, 0, false, 17},
        {700, 300, false, 0, false, 40},
        // A target cursor, and the busy count over it.
        {320, 10, true, 19, false, 19},
        {320, 10, false, 19, false, 42},
        {320, 10, true, 19, true, 20},
        {320, 10, false, 0, true, 43},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y << (r.war ? " war" : " peace") << " request "
                                        << r.request << (r.busy ? " busy" : ""));
        enterWorld(r.war);
        // The busy count goes up before the request is made, so request 19 is decided with the
        // count already at 1 and gives 20 at war instead of 19.
        if (r.busy) MouseManager::PushWaitCursor();
        MouseManager::SetCursor(r.request);
        MouseManager::SetMousePos(r.x, r.y);
        EXPECT_EQ(MouseManager::GetCursorShape(), r.row);
        // Count and request outlive the row, so both go back to zero here; a leftover count would
        // turn the next row into a busy one.
        if (r.busy) MouseManager::PopWaitCursor();
        MouseManager::SetCursor(0);
    }
}

TEST_F(GumpMouse, TheBusyCountAndTheWorldDecideTheRequest) {
    enterWorld(true);
    MouseManager::SetCursor(20);
    // Asking for 20 again while it is already the cursor must not raise the count to 2.
    MouseManager::SetCursor(20);
    EXPECT_EQ(MouseManager::GetWaitCount(), 1);
    MouseManager::SetCursor(17);
    EXPECT_EQ(MouseManager::GetCursor(), 20) << "busy wins";
    MouseManager::PopWaitCursor();
    // The first pop takes the count from 1 to 0; this one checks that it stops there and does not
    // go to -1.
    MouseManager::PopWaitCursor();
    EXPECT_EQ(MouseManager::GetWaitCount(), 0);
    MouseManager::SetCursor(0);
    EXPECT_EQ(MouseManager::GetCursor(), 0);
    SetInWorldForTest(false);
    MouseManager::SetCursor(0);
    EXPECT_EQ(MouseManager::GetCursor(), 17) << "outside the game only the ordinary pointer";
}

// Within one update the order is the drag for the holder of the capture, then away and move for
// the hover, then the ticks, the hovered gump before the captured one. A gump that is both, as a
// is at first, still ticks once.
TEST_F(GumpMouse, ThePressedGumpHoldsTheCaptureAndEachGumpTicksOncePerUpdate) {
    std::vector<std::string> log;
    auto* a = new vhtest::PlainGump(100, 100, 50, 50, 0x1111, &log, "a");
    auto* b = new vhtest::PlainGump(300, 100, 50, 50, 0x2222, &log, "b");
    CGumpManager::AddGump(a, nullptr, 0);
    CGumpManager::AddGump(b, nullptr, 0);

    pointAt(110, 120);
    MouseManager::OnLButtonDown(110, 120);
    MouseManager::Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a L down 10,20", "a drag 10,20", "a move 10,20", "a tick"}));
    log.clear();

    // Away over b with the button held: a still gets the drag, in its own coordinates.
    pointAt(320, 130);
    MouseManager::Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a drag 220,30", "a away", "b move 20,30", "b tick", "a tick"}));
    log.clear();
    MouseManager::OnLButtonUp(320, 130);
    EXPECT_EQ(log, (std::vector<std::string>{"a L up 220,30"}));
    EXPECT_EQ(MouseManager::GetCapture(), a) << "the gump releases the capture itself";
    // PlainGump only notes the release, so the test drops the capture by hand. After that a hears
    // nothing more, not even a tick.
    MouseManager::SetCapture(nullptr);
    log.clear();
    MouseManager::Update();
    EXPECT_EQ(log, (std::vector<std::string>{"b move 20,30", "b tick"}));
}

// Picked by its rectangle alone: the test has no art and no draw map.
class Shown : public CDynamicItem {
public:
    // The pick lambda captures nothing and reaches the object through shown_, which is set before
    // the hook is installed. Only one Shown can be picked at a time, since a second would
    // overwrite the pointer.
    explicit Shown(uint32_t serial) : CDynamicItem(serial, 0x0EED) {
        SetRect({200, 200, 260, 260});
        CObjectManager::AppendToGroundList(this);
        shown_ = this;
        CObjectManager::SetScreenPickForTests([](int32_t x, int32_t y) -> CObj* {
            const plat::Rect& r = shown_->GetRect();
            return x >= r.left && x < r.right && y >= r.top && y < r.bottom ? shown_ : nullptr;
        });
    }
    // The hook goes before the object does; otherwise a later pick would hand out a pointer to a
    // destroyed item.
    ~Shown() override { CObjectManager::SetScreenPickForTests(nullptr); }

private:
    static inline Shown* shown_ = nullptr;
};

TEST_F(GumpMouse, ARestingPointerAsksOnceAfterTheDelayAndAMovingOneNever) {
    vhtest::RecordingOutgoing sent;
    SetOutgoing(&sent);
    Shown object(0x40000007);
    // The clock advances before the update, so each step stands for one frame of the given length.
    const auto step = [](int32_t x, int32_t y, uint32_t ms) {
        vhtest::g_GumpTestNow += ms;
        pointAt(x, y);
        MouseManager::Update();
    };
    // Moving over the object for three seconds: no request.
    for (int i = 0; i < 90; ++i) step(210 + i % 30, 220, 33);
    // The 90 steps last 2970 ms, far beyond the delay, but x changes on each of them and the rest
    // starts over.
    EXPECT_TRUE(sent.sent.empty());
    // At rest: one request once the second has passed.
    for (int i = 0; i < 30; ++i) step(230, 230, 33);
    // Thirty steps of 33 ms make 990 ms, just short of the second.
    EXPECT_TRUE(sent.sent.empty()) << "not before the delay";
    for (int i = 0; i < 200; ++i) step(230, 230, 33);
    // 1073741831 is the serial 0x40000007 in decimal. The further 6600 ms of rest bring no second
    // request.
    EXPECT_EQ(sent.sent, (std::vector<std::string>{"0xB6 1073741831 0"}));
    // Off the object, and back: a second request after another rest.
    step(500, 400, 33);
    for (int i = 0; i < 100; ++i) step(230, 230, 33);
    EXPECT_EQ(sent.sent.size(), 2u);

    g_ConfigOptions.popupHelpStateEnabled = false;
    step(500, 400, 33);
    for (int i = 0; i < 100; ++i) step(230, 230, 33);
    EXPECT_EQ(sent.sent.size(), 2u) << "pop-up help off";
}

TEST_F(GumpMouse, TheHelpTextClosesWhenThePointerLeavesItOrARightClickFallsInIt) {
    const auto openHelp = [] {
        auto* help = new vhtest::PlainGump(100, 100, 200, 80, 0x1111);
        CGumpManager::AddGump(help, nullptr, 0);
        CGumpManager::helpTextGump = help;
        return help;
    };
    openHelp();
    pointAt(150, 150);
    MouseManager::Update();
    ASSERT_NE(CGumpManager::helpTextGump, nullptr);
    pointAt(400, 150);
    MouseManager::Update();
    EXPECT_EQ(CGumpManager::helpTextGump, nullptr);

    g_ConfigOptions.popupHelpStateSticky = true;
    openHelp();
    // The pointer is still at (400, 150), outside the gump, where the update closed the help text
    // that was not sticky.
    MouseManager::Update();
    ASSERT_NE(CGumpManager::helpTextGump, nullptr) << "sticky";
    MouseManager::OnRButtonDown(150, 150);
    MouseManager::OnRButtonUp(150, 150);
    EXPECT_EQ(CGumpManager::helpTextGump, nullptr);
}

// Cursor arts with their hot-spot markers: art k has its hot spot at (3 + k % 5, 4 + k % 7).
fixtures::IndexDataDescription cursorArts() {
    fixtures::IndexDataDescription art;
    // Row 0 and column 0 stay empty but for the markers: the one in row 0 gives the hot spot's x,
    // the one in column 0 its y. Image 32 gets (3 + 2, 4 + 4) = (5, 8).
    for (int k = 0; k < MouseManager::kCursorImages; ++k) {
        const int w = 13, h = 17;
        // The values filled in below are all different, as x stays under the 32 that each row
        // adds, so a picture drawn one pixel off is noticed.
        std::vector<uint16_t> pixels(static_cast<size_t>(w * h));
        for (int y = 1; y < h; ++y)
            for (int x = 1; x < w; ++x)
                pixels[static_cast<size_t>(y * w + x)] = static_cast<uint16_t>(0x4210 + x + y * 32);
        pixels[static_cast<size_t>(3 + k % 5)] = MouseManager::kHotSpotMarker;
        pixels[static_cast<size_t>((4 + k % 7) * w)] = MouseManager::kHotSpotMarker;
        art.items.push_back(fixtures::staticArtItem(
            static_cast<uint32_t>(MouseManager::kFirstCursorArt + k - 0x4000), w, h, pixels));
    }
    return art;
}

TEST_F(GumpMouse, TheCursorIsDrawnIntoTheFrameAtItsHotSpotAndTakenOutAgain) {
    startData({}, cursorArts());
    g_ConfigOptions.combatHueColor = 0x7C00;
    MouseManager::LoadCursors();
    EXPECT_EQ(MouseManager::GetCursorRow(40).hotX, 3 + 32 % 5);
    EXPECT_EQ(MouseManager::GetCursorRow(40).hotY, 4 + 32 % 7);
    EXPECT_EQ(MouseManager::GetCursorRow(0).width, 13);
    EXPECT_EQ(MouseManager::GetCursorRow(17).loaded, 1);
    MouseManager::EnableSoftwareCursor(true);

    const struct {
        const char* name;
        bool inWorld, war, use565;
        int32_t art;
    } rows[] = {{"the peaceful pointer", false, false, false, 24691},
                {"a war arrow, tinted", true, true, false, 24659},
                {"the peaceful pointer in 5-6-5", false, false, true, 24691}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The format changes before the resize and the reload, so that both run under this row's
        // setting.
        g_ConfigOptions.use565 = r.use565;
        CGumpManager::OnWindowResize();
        MouseManager::LoadCursors();
        if (r.inWorld) {
            enterWorld(r.war);
        } else {
            SetInWorldForTest(false);
            g_pPlayerObject.reset();
        }
        MouseManager::SetCursor(0);
        // In the world the pointer stands 220 pixels above the centre, which at war selects the up
        // arrow.
        const int32_t px = 320, py = r.inWorld ? 20 : 150;
        pointAt(px, py);
        const int k = r.art - MouseManager::kFirstCursorArt;
        // The picture's corner is the pointer less the hot spot: with k = 32 and the pointer at
        // (320, 150) it is (315, 142).
        const int32_t left = px - (3 + k % 5), top = py - (4 + k % 7);
        const size_t size = static_cast<size_t>(BackBufferWidth()) * BackBufferHeight();
        std::fill_n(BackBufferPixels(), size, uint16_t{0x0063});
        CGumpManager::DrawAllGumps({0, 0, BackBufferWidth(), BackBufferHeight()}, 1);
        const plat::test::Presented shown = plat::test::lastPresented();
        const auto at = [&](int32_t x, int32_t y) {
            return shown.pixels[static_cast<size_t>(y) * shown.w + x];
        };
        // (1, 1) is the first filled pixel, and (11, 16) lies in the last row and the last column
        // that is drawn.
        for (const auto& [x, y] : {std::pair{5, 6}, std::pair{11, 16}, std::pair{1, 1}}) {
            uint16_t p = static_cast<uint16_t>(0x4210 + x + y * 32);
            // The tint comes before the conversion to 5-6-5, since it works on the 5-5-5 value.
            // Only red is left.
            if (r.war) p = pixel::rgb(pixel::red(p) * 31 / 32, 0, 0);
            if (r.use565) p = pixel::to565(p);
            EXPECT_EQ(at(left + x, top + y), p) << x << "," << y;
        }
        EXPECT_EQ(at(left + 3 + k % 5, top), 0x0063) << "the hot-spot marker is not drawn";
        EXPECT_EQ(at(left - 1, top + 5), 0x0063);
        EXPECT_EQ(at(left + 12, top + 5), 0x0063) << "an odd width loses its last column";
        // The presented copy holds the cursor, while the live back buffer must be plain background
        // again in every pixel.
        EXPECT_EQ(std::count(BackBufferPixels(), BackBufferPixels() + size, uint16_t{0x0063}),
                  static_cast<ptrdiff_t>(size))
            << "the pixels under the cursor are back";
    }
}

} // namespace
