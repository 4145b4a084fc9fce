// The display on the headless backend: the ring presented as the logical image in every way of
// presenting, full screen's rules, lost surfaces, the frame with the death fade, the cursor refresh
// and the back buffer's life with the window.
#include "app/app_main_loop.h"
#include "app/app_main_window.h"
#include "core/config_file.h"
#include "core/core_test_hooks.h"
#include "core/file_manager.h"
#include "core/report_log.h"
#include "gump/gump.h"
#include "gump/gump_game_view_state.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "net/client_sock.h"
#include "net/outgoing.h"
#include "platform/app.h"
#include "platform/test_hooks.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_graphic_manager.h"
#include "render/render_test_hooks.h"
#include "session/login_confirm.h"
#include "support/silent_outgoing.h"
#include "support/test_support.h"
#include "support/window_sandbox.h"
#include "windows/windows_journal.h"
#include "windows/windows_main_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using plat::PixelFormat;

// Keeps the death actions in the order they are sent, so a test can check both how many there were
// and their values. The other outgoing calls stay with the silent base class.
class RecordingOutgoing : public vhtest::SilentOutgoing {
public:
    void DeathAction(uint8_t action) override { deathActions.push_back(action); }
    std::vector<uint8_t> deathActions;
};

// Runs the display inside a sandboxed window and puts the shared display state back afterwards.
// The ring offset, the main connection, the outgoing sink and the full-screen faults are set
// through global functions, so a value left behind would leak into the next test.
class Display : public vhtest::WindowSandbox {
protected:
    void SetUp() override {
        // The base comes first because the window's first size is what makes the back buffer. The
        // fatal assertion after it keeps a test body from running on a null buffer.
        WindowSandbox::SetUp();
        ASSERT_NE(BackBufferPixels(), nullptr) << "the first size of the window makes the back buffer";
    }
    void TearDown() override {
        // Tests register the addresses of their own local objects, and those are gone once the
        // test body returns. The pointers are cleared before the base class takes the window down.
        SetOutgoing(nullptr);
        SetMainConnection(nullptr);
        SetInWorldForTest(false);
        SetRingOffsetForTest(0);
        GraphicManager::shutdown();
        plat::test::setFullscreenFaults({});
        WindowSandbox::TearDown();
    }
    // Counts the frames presented so far. Tests compare it with a value taken earlier, so frames
    // shown during set-up do not matter.
    static uint64_t presented() { return plat::test::lastPresented().count; }

    // A new back buffer for the options as they are now.
    void remakeBackBuffer() {
        CGumpManager::OnWindowResize();
        ASSERT_NE(BackBufferPixels(), nullptr);
    }

    // What window pixel (x, y) shows: distinct along rows and columns, in the buffer's format.
    static uint16_t logical(int32_t x, int32_t y, PixelFormat format) {
        // Neighbouring pixels of a row differ by 37 before the exclusive or, so a picture shifted
        // by one column cannot match. Over 640 columns the sum grows by at most 639 * 37 = 23643,
        // which is below 32768, so the values within a row stay distinct in 15 bits too. Pixel (1,
        // 1) gives 1050 ^ 512 = 0x061A.
        const uint32_t v = static_cast<uint32_t>(x * 37 + y * 1013) ^ static_cast<uint32_t>(y << 9);
        // In 5-5-5 the top bit carries no colour, so it is left clear and comparisons look at
        // colour bits alone.
        return static_cast<uint16_t>(format == PixelFormat::Rgb565 ? v & 0xFFFF : v & 0x7FFF);
    }
    // The window's picture laid into the ring so that it starts at the ring offset.
    static void fillRing() {
        // The index runs on linearly and wraps at the end of the buffer, not at the end of a row.
        // With offset 640 * 300 + 17 in a 640 x 480 buffer, window pixel (0, 180) lands on 192017
        // + 115200 = 307217, which wraps to index 17.
        const plat::Surface16 s = BackBufferSurface();
        const int64_t size = int64_t{s.w} * s.h;
        for (int32_t y = 0; y < s.h; ++y) {
            for (int32_t x = 0; x < s.w; ++x)
                s.pixels[(g_RingOffset + int64_t{y} * s.w + x) % size] = logical(x, y, s.format);
        }
    }
    // Every buffer index of the game view's pixels, walked as the view is laid out.
    static std::vector<bool> viewIndexes() {
        // The rows of the view are a buffer width apart, not a view width, because the buffer may
        // be wider than the view. The result depends on the ring offset at the time of the call,
        // so set the offset first.
        const plat::Surface16 s = BackBufferSurface();
        const int64_t size = int64_t{s.w} * s.h;
        std::vector<bool> in(static_cast<size_t>(size));
        for (int32_t y = 0; y < GraphicManager::GetScreenHeight(); ++y) {
            for (int32_t x = 0; x < GraphicManager::GetScreenWidth(); ++x)
                in[static_cast<size_t>((g_RingOffset + int64_t{y} * s.w + x) % size)] = true;
        }
        return in;
    }
    static void fillBuffer(uint16_t colour) {
        const plat::Surface16 s = BackBufferSurface();
        std::fill_n(s.pixels, size_t(s.w) * size_t(s.h), colour);
    }
};

TEST(DisplayRing, WindowStartPiecesAndDarkening) {
    EXPECT_EQ(RingWindowStart(0, 5, 2, 10, 4), 15);
    EXPECT_EQ(RingWindowStart(33, 0, 0, 10, 4), 33);
    // The ring here is 10 x 4, so starts are brought into 0..39: -1 comes back as 39. A width of
    // zero has no pixels to wrap around and gives 0.
    EXPECT_EQ(RingWindowStart(-1, 0, 0, 10, 4), 39);
    EXPECT_EQ(RingWindowStart(7, 0, 0, 0, 4), 0);

    // The start b splits the window where the ring wraps. In a ring 10 wide, b = 20 is row 2,
    // column 0, so only the rows split and two pieces do. b = 23 is row 2, column 3, which splits
    // rows and columns and needs four.
    const struct {
        int32_t b;
        int pieces;
    } rows[] = {{0, 1}, {3, 3}, {20, 2}, {23, 4}, {39, 4}};
    for (const auto& r : rows) {
        RingPiece pieces[4];
        const int n = RingPieces(r.b, 10, 4, pieces);
        EXPECT_EQ(n, r.pieces) << r.b;
        int32_t area = 0;
        for (int i = 0; i < n; ++i) area += pieces[i].width * pieces[i].height;
        EXPECT_EQ(area, 40) << "the pieces tile the window, b = " << r.b;
    }
    RingPiece pieces[4];
    // Start 3 is row 0, column 3. The left 7 columns come from one block, while the right 3 come
    // from the next buffer row down and wrap to the top on the last window row, which makes three
    // pieces.
    ASSERT_EQ(RingPieces(3, 10, 4, pieces), 3);
    // r = 0, c = 3: the last window row's right 3 pixels come from buffer row 0.
    EXPECT_EQ(pieces[2].toY + pieces[2].height, 4);
    EXPECT_EQ(pieces[2].fromY, 0);
    EXPECT_EQ(pieces[2].width, 3);

    // Each colour channel drops by one 5-bit step and stops at zero. White 0x7FFF has three
    // channels of 31 that become 30, giving 0x7BDE. In 5-6-5 the green loses its lowest bit as
    // well, so 63 becomes 60 and a lone 0x0020 goes straight to black. The unused top bit of 5-5-5
    // is cleared.
    const struct {
        PixelFormat format;
        uint16_t in, out;
    } darken[] = {
        {PixelFormat::Rgb555, 0x7FFF, 0x7BDE}, {PixelFormat::Rgb555, 0x0421, 0x0000},
        {PixelFormat::Rgb555, 0x4210, 0x3DEF}, {PixelFormat::Rgb555, 0x8000, 0x0000},
        {PixelFormat::Rgb565, 0xFFFF, 0xF79E}, {PixelFormat::Rgb565, 0x0020, 0x0000},
        {PixelFormat::Rgb565, 0x07E0, 0x0780}, {PixelFormat::Rgb565, 0x0801, 0x0000},
    };
    for (const auto& d : darken) {
        uint16_t p = d.in;
        DarkenPixels(&p, 1, d.format);
        EXPECT_EQ(p, d.out) << std::hex << d.in;
    }
    uint16_t white[2] = {0x7FFF, 0xFFFF};
    // A full channel holds 31, so 31 steps take white to black in both formats. After 30 steps the
    // 5-5-5 pixel has 1 left in each channel, 0x0421. The death fade relies on this when it runs
    // for 31 frames.
    for (int step = 1; step <= 31; ++step) {
        DarkenPixels(&white[0], 1, PixelFormat::Rgb555);
        DarkenPixels(&white[1], 1, PixelFormat::Rgb565);
        if (step == 30) {
            EXPECT_EQ(white[0], 0x0421);
        }
    }
    EXPECT_EQ(white[0], 0);
    EXPECT_EQ(white[1], 0);
}

TEST(DisplayRing, FullScreenResReadsAsScanfDoes) {
    // The text is read as number, x, number, and reading stops at the first thing that does not
    // fit. Blanks before a number are skipped, but a blank before the x ends the reading, so "800
    // x600" sets the width alone. A number too large for 32 bits is not taken.
    const struct {
        const char* text;
        int32_t w, h;
    } rows[] = {{"800x600", 800, 600},       {"1024", 1024, 480},    {"x600", 640, 480},
                {" 800x 600", 800, 600},     {"800 x600", 800, 480}, {"-8x+6", -8, 6},
                {"99999999999x5", 640, 480}, {"", 640, 480}};
    for (const auto& r : rows) {
        // These are the values the caller presets. A part of the text that cannot be read leaves
        // its preset in place.
        int32_t w = 640, h = 480;
        parseFullScreenRes(r.text, &w, &h);
        EXPECT_EQ(w, r.w) << r.text;
        EXPECT_EQ(h, r.h) << r.text;
    }
}

TEST_F(Display, TheRingIsPresentedAsTheWindowsPicture) {
    struct Row {
        const char* name;
        bool fullScreen, gdi, pageFlip, use565;
        PixelFormat surface; // of the full-screen display
    };
    const Row rows[] = {
        {"window 5-5-5", false, false, true, false, PixelFormat::Rgb565},
        {"window 5-6-5", false, false, true, true, PixelFormat::Rgb565},
        {"full screen, 5-6-5 surface", true, false, true, false, PixelFormat::Rgb565},
        {"full screen, 5-5-5 surface, no flipping", true, false, false, false, PixelFormat::Rgb555},
        {"full screen, both 5-6-5", true, false, true, true, PixelFormat::Rgb565},
        {"full screen through GDI, flipping", true, true, true, false, PixelFormat::Rgb565},
        {"full screen through GDI", true, true, false, true, PixelFormat::Rgb555},
    };
    // The fixed seed makes the extra offsets the same on each run, so a failure can be repeated.
    std::mt19937 random(19);
    // The chosen offsets cover no wrap, a start inside the first row, a start at the beginning of
    // a row, a start inside a later row, and the last pixel, where the window's first pixel is the
    // end of the buffer and the rest follows from index 0.
    std::vector<int32_t> offsets = {0, 123, 640 * 7, 640 * 300 + 17, 640 * 480 - 1};
    for (int i = 0; i < 3; ++i) offsets.push_back(static_cast<int32_t>(random() % (640 * 480)));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The options and the display's format are set before the buffer is made, because the
        // buffer takes its format from the options at that moment.
        g_ConfigOptions.use565 = r.use565;
        g_ConfigOptions.gdiFullScreen = r.gdi;
        g_ConfigOptions.pageFlip = r.pageFlip;
        plat::setPresentFormat(r.surface);
        if (r.fullScreen) {
            EnterFullScreen();
            ASSERT_TRUE(IsFullScreenActive());
        } else {
            // A window row has no mode change that would remake the buffer, so it is remade here
            // to pick up the 5-6-5 option.
            remakeBackBuffer();
        }
        pump();
        const PixelFormat buffer = BackBufferFormat();
        ASSERT_EQ(buffer, r.use565 ? PixelFormat::Rgb565 : PixelFormat::Rgb555);
        ASSERT_EQ(BackBufferWidth(), 640);
        ASSERT_EQ(BackBufferHeight(), 480);
        for (int32_t offset : offsets) {
            SCOPED_TRACE(offset);
            SetRingOffsetForTest(offset);
            fillRing();
            const uint64_t before = presented();
            PresentFrame();
            const plat::test::Presented p = plat::test::lastPresented();
            ASSERT_EQ(p.count, before + 1);
            ASSERT_EQ(p.w, 640);
            ASSERT_EQ(p.h, 480);
            // A window shows the buffer's own format; a full-screen surface has the display's.
            EXPECT_EQ(p.format, r.fullScreen ? r.surface : buffer);
            int wrong = 0;
            for (int32_t y = 0; y < 480; ++y) {
                for (int32_t x = 0; x < 640; ++x) {
                    // The expected pixel goes through the same conversion from the buffer's format
                    // to the presented one, so this checks where pixels land and that the
                    // conversion took place. The conversion's own values are checked with fixed
                    // numbers in the white test.
                    const uint16_t want = plat::convertPixel(logical(x, y, buffer), buffer, p.format);
                    // Every mismatch is counted but only the first three are named, since a wrong
                    // offset could make all 307200 pixels fail.
                    if (p.pixels[size_t(y) * 640 + x] != want && wrong++ < 3)
                        ADD_FAILURE() << "pixel " << x << "," << y;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
        // Leaving here lets the next row start from a window again.
        if (r.fullScreen) LeaveFullScreen();
        pump();
    }
    // The present format is not reset by the fixture, so it goes back to 5-6-5 here.
    plat::setPresentFormat(PixelFormat::Rgb565);
}

TEST_F(Display, White555BecomesFFDFOnA565Surface) {
    plat::setPresentFormat(PixelFormat::Rgb565);
    EnterFullScreen();
    ASSERT_TRUE(IsFullScreenActive());
    // Green widens from 5 to 6 bits by a shift without filling the new low bit: 31 becomes 62, not
    // 63. White is therefore 0xF800 + 0x07C0 + 0x001F = 0xFFDF.
    fillBuffer(0x7FFF);
    PresentFrame();
    const plat::test::Presented p = plat::test::lastPresented();
    ASSERT_EQ(p.format, PixelFormat::Rgb565);
    EXPECT_EQ(p.pixels.front(), 0xFFDF);
    EXPECT_EQ(p.pixels.back(), 0xFFDF);
}

TEST_F(Display, FullScreenTakesItsModeByTheRules) {
    struct Row {
        const char* name;
        bool inWorld;
        const char* res;
        // Going by the rows, the five flags in order make these fail: the display object,
        // exclusive use, setting the mode, the flipping chain and the primary surface.
        plat::test::FullscreenFaults faults;
        bool active;
        int32_t w, h;
        // Set for the missing primary surface, the one failure here that shows the player a
        // message box. The others stay windowed silently, and a missing flipping chain still gives
        // a working full screen.
        bool box;
    };
    const Row rows[] = {
        {"before the world always 640x480", false, "1024x768", {}, true, 640, 480, false},
        {"in the world FullScreenRes", true, "800x600", {}, true, 800, 600, false},
        {"an unreadable size", true, "large", {}, true, 640, 480, false},
        {"a rejected size falls back", true, "0x0", {}, true, 640, 480, false},
        {"a size past any surface falls back", true, "99999x99999", {}, true, 640, 480, false},
        {"no mode at all stays windowed",
         true,
         "800x600",
         {false, false, true, false, false},
         false,
         640,
         480,
         false},
        {"no display object", false, "", {true, false, false, false, false}, false, 640, 480, false},
        {"no exclusive use", false, "", {false, true, false, false, false}, false, 640, 480, false},
        {"no primary surface", false, "", {false, false, false, false, true}, false, 640, 480, true},
        {"no flipping chain", false, "", {false, false, false, true, false}, true, 640, 480, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Boxes recorded by an earlier row are dropped so that the count below belongs to this
        // row.
        plat::clearRecordedMessageBoxes();
        SetInWorldForTest(r.inWorld);
        g_ConfigOptions.fullScreenRes = r.res;
        plat::test::setFullscreenFaults(r.faults);
        EnterFullScreen();
        pump();
        EXPECT_EQ(IsFullScreenActive(), r.active);
        // The size is checked for failed rows as well: a failed entry must leave a usable 640 x
        // 480 buffer for the window.
        EXPECT_EQ(BackBufferWidth(), r.w);
        EXPECT_EQ(BackBufferHeight(), r.h);
        const auto boxes = plat::recordedMessageBoxes();
        ASSERT_EQ(boxes.size(), r.box ? 1u : 0u);
        if (r.box) {
            EXPECT_EQ(boxes[0].text, "Failed to create primary surface.");
            EXPECT_EQ(boxes[0].caption, "Note!");
        }
        if (r.active) {
            const uint64_t before = presented();
            PresentFrame();
            EXPECT_EQ(presented(), before + 1);
            EXPECT_EQ(plat::test::lastPresented().w, r.w);
        }
        // The faults go before leaving, so that neither the way back nor the next row meets them.
        // Leaving is also called for rows that never became active and must still end with the
        // window's 640 x 480 buffer.
        plat::test::setFullscreenFaults({});
        LeaveFullScreen();
        pump();
        EXPECT_FALSE(IsFullScreenActive());
        EXPECT_EQ(BackBufferWidth(), 640) << "the window's size comes back";
    }
}

TEST_F(Display, ABackBufferOfAnotherSizeThanTheSurfaceIsCopiedClipped) {
    // The window's size rule rounds the game area up to a multiple of 4: 1366 becomes 1368, wider
    // than the full-screen surface.
    SetInWorldForTest(true);
    g_ConfigOptions.fullScreenRes = "1366x768";
    EnterFullScreen();
    pump();
    ASSERT_TRUE(IsFullScreenActive());
    ASSERT_EQ(BackBufferWidth(), 1368);
    fillBuffer(0x7FFF);
    // This marks the last column of row 0 that the 1366-wide surface can show; buffer columns 1366
    // and 1367 are cut off. Pure blue is 0x001F in both formats, so it survives the conversion
    // unchanged.
    BackBufferPixels()[1365] = 0x001F;
    const uint64_t before = presented();
    PresentFrame();
    const plat::test::Presented p = plat::test::lastPresented();
    ASSERT_EQ(p.count, before + 1);
    EXPECT_EQ(p.w, 1366);
    EXPECT_EQ(p.pixels[1365], 0x001F) << "row 0 stays row 0";
    // Index 1366 is the first pixel of row 1 on the surface, although row 1 starts at index 1368
    // in the buffer.
    EXPECT_EQ(p.pixels[1366], 0xFFDF);
}

TEST_F(Display, ALostSurfaceSkipsOneFrameAndIsReportedOnce) {
    EnterFullScreen();
    ASSERT_TRUE(IsFullScreenActive());
    const uint64_t before = presented();
    PresentFrame();
    ASSERT_EQ(presented(), before + 1);

    plat::test::loseFullscreenSurface();
    PresentFrame();
    EXPECT_EQ(presented(), before + 1) << "the lost frame is not shown";
    EXPECT_NE(std::string(VHReport::lastText()).find("lost"), std::string::npos) << VHReport::lastText();
    PresentFrame();
    EXPECT_EQ(presented(), before + 2) << "the next frame shows on the restored surface";

    // Clearing the log empties the last text but does not make the display forget that it reported
    // this failure. The second loss again costs one frame, so two calls add a single presented
    // frame.
    VHReport::resetForTests();
    plat::test::loseFullscreenSurface();
    PresentFrame();
    PresentFrame();
    EXPECT_EQ(presented(), before + 3);
    EXPECT_EQ(VHReport::lastText(), "") << "the same failure is not reported again";
}

TEST_F(Display, AFrameNeedsAGameConnection) {
    const uint64_t before = presented();
    RenderFrame();
    EXPECT_EQ(presented(), before) << "no connection: nothing is drawn or presented";
    CClientSock connection;
    SetMainConnection(&connection);
    RenderFrame();
    EXPECT_EQ(presented(), before + 1);
}

TEST_F(Display, TheDeathFadeDarkensThe31FramesThenRedrawsOnce) {
    // The fade adds a line of text halfway through, so the text manager has to be running before
    // the first frame.
    TextManager::startup();
    CClientSock connection;
    SetMainConnection(&connection);
    RecordingOutgoing outgoing;
    SetOutgoing(&outgoing);
    fillBuffer(0x7FFF);
    StartDeathFade();
    const uint64_t before = presented();
    bool textShown = false;
    for (int frame = 1; frame <= 31; ++frame) {
        SCOPED_TRACE(frame);
        RenderFrame();
        EXPECT_EQ(presented(), before + static_cast<uint64_t>(frame)) << "every fading frame is shown";
        if (frame == 1) {
            EXPECT_EQ(BackBufferPixels()[0], 0x7BDE);
        }
        const bool text = TextManager::Newest() != nullptr && TextManager::Newest()->text == "You are dead.";
        EXPECT_EQ(text, frame >= 15) << "the text comes on the frame the counter reaches 16";
        textShown |= text;
        EXPECT_EQ(outgoing.deathActions.size(), frame == 31 ? 1u : 0u);
        // The counter is one ahead of the frames drawn: 2 after the first frame and 16 after the
        // fifteenth, when the text appears. The 31st frame sends the death action and puts the
        // counter back to 0, which ends the fade.
        EXPECT_EQ(DeathFadeCounter(), frame == 31 ? 0 : frame + 1);
    }
    EXPECT_TRUE(textShown);
    EXPECT_EQ(outgoing.deathActions, std::vector<uint8_t>{2});
    // The middle of the screen started as white, 31 in each channel, so 31 darkening steps bring
    // it exactly to black.
    EXPECT_EQ(BackBufferPixels()[640 * 240 + 320], 0);
    RenderFrame();
    EXPECT_EQ(outgoing.deathActions.size(), 1u) << "one death action only";
    TextManager::shutdown();
}

TEST_F(Display, TheFadeAndTheRingClearTouchOnlyTheGameViewThroughTheRing) {
    // The buffer is made larger than its usual 640 x 480 so that pixels outside the game view can
    // exist and be checked for staying untouched.
    plat::test::resize(700, 500);
    pump();
    ASSERT_EQ(BackBufferWidth(), 700);
    ASSERT_EQ(BackBufferHeight(), 500);
    CClientSock connection;
    SetMainConnection(&connection);
    const int32_t size = 700 * 500;
    // The starts are the first pixel, the middle of the last row, the last pixel, and a point 50
    // pixels before the end of a row, so view rows cross both the row ends and the end of the
    // buffer.
    for (int32_t offset : {0, 700 * 499 + 300, size - 1, 700 * 20 + 650}) {
        SCOPED_TRACE(offset);
        SetRingOffsetForTest(offset);
        // This has to follow the setting of the offset, because the indexes are worked out from
        // it.
        const std::vector<bool> view = viewIndexes();
        struct Step {
            const char* name;
            void (*run)();
            uint16_t inView;
        };
        const Step steps[] = {{"fade",
                               [] {
                                   StartDeathFade();
                                   RenderFrame();
                               },
                               0x7BDE},
                              {"ring clear", [] { CApp::ClearScreenRing(); }, 0}};
        for (const Step& s : steps) {
            SCOPED_TRACE(s.name);
            fillBuffer(0x7FFF);
            s.run();
            int wrong = 0;
            for (int32_t i = 0; i < size; ++i) {
                const uint16_t want = view[size_t(i)] ? s.inView : 0x7FFF;
                if (BackBufferPixels()[i] != want) ++wrong;
            }
            EXPECT_EQ(wrong, 0);
        }
        // The fade step has run just one of its 31 frames. The display is reset and the buffer
        // made again, so the next offset does not start in the middle of a fade.
        ResetDisplayForTests();
        CGumpManager::OnWindowResize();
    }
    fillBuffer(0x1234);
    CApp::ClearScreen();
    EXPECT_EQ(BackBufferPixels()[size - 1], 0);
}

TEST_F(Display, ThePointerAsksTheMainThreadForACursorRefresh) {
    MouseManager::startup();
    MouseManager::EnableSoftwareCursor(true);
    MouseManager::SetMousePos(10, 10);
    const uint64_t before = presented();
    // Drawing the cursor from another thread may only leave a request, which the main thread meets
    // later. Joining before the check makes the result independent of timing.
    std::thread timer([] { MouseManager::DrawCursor(true); });
    timer.join();
    EXPECT_EQ(presented(), before) << "nothing is presented from the timer's thread";
    PresentCursorRefresh();
    EXPECT_EQ(presented(), before + 1);
    PresentCursorRefresh();
    EXPECT_EQ(presented(), before + 1) << "one refresh per request";

    // The presented frame accounts for the one added count. The refresh call after it finds the
    // request already met and shows nothing.
    RequestCursorRefresh();
    PresentFrame();
    PresentCursorRefresh();
    EXPECT_EQ(presented(), before + 2) << "a frame shows the cursor where it is, so the request is met";
    MouseManager::shutdown();
}

TEST_F(Display, TheBackBufferFollowsTheWindowAndKeepsALargeEnoughSaveBuffer) {
    EXPECT_EQ(GumpSaveBuffer().size(), 640u * 480 * 2);
    EXPECT_EQ(plat::test::windowFramebuffer().format, PixelFormat::Rgb555)
        << "the window takes the buffer's format, so a frame needs no conversion";
    plat::test::resize(700, 500);
    pump();
    EXPECT_EQ(BackBufferWidth(), 700);
    // The address is kept to show that shrinking the window does not allocate again. Pixels take
    // two bytes, so the buffer grows from 614400 to 700000 bytes here.
    const uint8_t* large = GumpSaveBuffer().data();
    EXPECT_EQ(GumpSaveBuffer().size(), 700u * 500 * 2);
    plat::test::resize(640, 480);
    pump();
    EXPECT_EQ(BackBufferWidth(), 640);
    EXPECT_EQ(GumpSaveBuffer().data(), large) << "a smaller buffer keeps the larger save buffer";

    g_ConfigOptions.use565 = true;
    // Changing the option alone does not touch the existing buffer; it has to be made again. The
    // window's framebuffer and newly created bitmaps then use 5-6-5 too.
    remakeBackBuffer();
    EXPECT_EQ(BackBufferFormat(), PixelFormat::Rgb565);
    EXPECT_EQ(plat::test::windowFramebuffer().format, PixelFormat::Rgb565);
    EXPECT_EQ(CreateDIB16(32, 32).surface().format, PixelFormat::Rgb565);
    EXPECT_FALSE(CreateDIB16(0, 32).valid());

    // Presenting and drawing gumps must both cope with a missing buffer, as neither makes a new
    // one here.
    DeleteBackBuffer();
    const uint64_t before = presented();
    PresentFrame();
    CGumpManager::DrawAllGumps(plat::Rect{0, 0, 640, 480}, 1);
    EXPECT_EQ(presented(), before) << "nothing is presented without a back buffer";
}

TEST_F(Display, StartUpMakesTheGameViewAndTheMainMenu) {
    GraphicManager::startup();
    // The buffer from set-up is deleted first, so finding one at the end proves that making the
    // gumps created it.
    DeleteBackBuffer();
    CreateInitialGumps();
    ASSERT_NE(GameViewGump(), nullptr);
    EXPECT_EQ(GameViewGump()->IsVisible(), 0);
    EXPECT_NE(MainMenuGump(), nullptr);
    EXPECT_NE(BackBufferPixels(), nullptr) << "the gumps' resize makes the back buffer";
}

TEST_F(Display, BeforeTheApplicationsServicesNoGumpIsMadeAndNoFrameIsShown) {
    // Empty services stand for the time before the application has set the display up. Making
    // gumps and presenting must then do nothing instead of failing.
    SetDisplayServices({});
    GraphicManager::startup();
    CreateInitialGumps();
    EXPECT_EQ(GameViewGump(), nullptr);
    EXPECT_EQ(MainMenuGump(), nullptr);
    const uint64_t before = presented();
    PresentFrame();
    RequestCursorRefresh();
    PresentCursorRefresh();
    EXPECT_EQ(presented(), before) << "there is no main window to present into";
    // The request must not stay pending when there is no window, or it would wait for a refresh
    // that cannot be shown.
    EXPECT_FALSE(CursorRefreshPending());
}

TEST(DisplayDump, AFrameIsWrittenAsAPortablePixmap) {
    vhtest::TempDir dir;
    plat::test::Presented frame;
    frame.w = 3;
    frame.h = 1;
    frame.format = PixelFormat::Rgb555;
    frame.pixels = {0x7FFF, 0x7C00, 0x0010};
    const std::string path = (dir.path() / "frame.ppm").string();
    ASSERT_TRUE(plat::test::writePpm(frame, path));
    // The length is given because the text holds zero bytes that would end a plain string: 11
    // header bytes and 3 pixels of 3 bytes make 20. Five-bit channels widen by repeating their
    // high bits, so blue 16 becomes 128 + 4 = 0x84.
    EXPECT_EQ(vhtest::readFile(path), std::string("P6\n3 1\n255\n\xFF\xFF\xFF\xFF\x00\x00\x00\x00\x84", 20));
    frame.format = PixelFormat::Rgb565;
    frame.pixels = {0xF800, 0x07E0, 0xFFFF};
    ASSERT_TRUE(plat::test::writePpm(frame, path));
    EXPECT_EQ(vhtest::readFile(path), std::string("P6\n3 1\n255\n\xFF\x00\x00\x00\xFF\x00\xFF\xFF\xFF", 20));
    // Two pixels no longer fill the 3 x 1 frame, and a frame with too few pixels is refused.
    frame.pixels.pop_back();
    EXPECT_FALSE(plat::test::writePpm(frame, path));
}

} // namespace
