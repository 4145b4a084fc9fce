// The fighting style window on the demo world's arts: how it opens from the stored values, the
// style switches as a pair, the slider arrows at the ends of their tracks, the war-mode message
// that Apply and OK send, moving and the double click that restores it, and the desktop opening it.
#include "windows/windows_fighting_gump.h"

#include "core/time_source.h"
#include "gump/gump_button.h"
#include "gump/gump_controls_sandbox.h"
#include "gump/gump_desktop.h"
#include "gump/gump_manager.h"
#include "mkworld_gumps.h"
#include "net/outgoing.h"
#include "platform/input.h"
#include "render/render_display.h"
#include "support/app_sandbox.h"
#include "support/golden_picture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Backs the read and write services installed in SetUp, in the order style, first slider, second
// slider. Style 1 opens the window on the second style with its sliders showing, while 0 and 4
// both open it on the first.
FightingValues g_stored{4, 0, 0};
// The clock that g_TimeSource hands out. It stands still unless a test adds to it, so presses made
// without touching it happen at the same instant.
uint32_t g_now = 1000;

class Fighting : public vhtest::ControlsSandbox {
protected:
    void SetUp() override {
        ControlsSandbox::SetUp();
        mkworld::GumpPictures pictures;
        mkworld::addFightingGumps(pictures, 1);
        // The thumbs' art comes with the hue window's.
        mkworld::addPickerGumps(pictures, 1);
        std::vector<fixtures::IndexedItem> arts;
        for (const mkworld::GumpPicture& p : pictures)
            arts.push_back(fixtures::gumpArtItem(p.id, p.image.width, p.image.height, p.image.pixels));
        startWith(std::move(arts));
        g_stored = {4, 0, 0};
        // The services work on g_stored at the moment they are called, so a test can change it
        // after opening a window and later see whether the window wrote to it.
        SetFightingValueServices({[] { return g_stored; }, [](FightingValues v) { g_stored = v; }});
        SetOutgoing(&sent_);
        g_now = 1000;
        g_TimeSource = [] { return g_now; };
    }
    void TearDown() override {
        ResetGump();
        // The recorder is a member of this fixture, so the global pointer to it must be cleared
        // before the fixture dies.
        SetOutgoing(nullptr);
        SetFightingValueServices({});
        SetDesktopWindowMakers({});
        ResetDesktop();
        // The time source is a global that outlives the test. Left as it is, later tests would run
        // on the stopped clock.
        g_TimeSource = SystemTickCount;
        ControlsSandbox::TearDown();
    }

    // The values go into the store before the window is built, because the window reads its style
    // and slider values from there as it opens. The pointer returned must not be used once a test
    // has closed the window, which is why closing is checked through FightingGumpPtr.
    static CFightingGump* open(FightingValues values, int32_t x = 40, int32_t y = 30) {
        g_stored = values;
        auto* window = new CFightingGump(x, y);
        CGumpManager::AddGump(window, nullptr, 0);
        return window;
    }
    // The window's control that stands at (x, y).
    static CButtonGump* control(CGump* window, int32_t x, int32_t y) {
        // Child positions are relative to the window, so the same coordinates find a control
        // wherever the window was opened. The IsButtonGump test comes first because it is what
        // makes the cast valid.
        for (CGump* c = window->firstChild; c != nullptr; c = c->next)
            if (c->IsButtonGump() && c->x == x && c->y == y) return static_cast<CButtonGump*>(c);
        // ADD_FAILURE marks the test as failed but does not stop it, so the function still has to
        // return, and gives null.
        ADD_FAILURE() << "no control at " << x << "," << y;
        return nullptr;
    }
    // Both halves are needed: an arrow moves its slider on the press, and the release ends the
    // hold that would otherwise repeat with each later Tick.
    static void press(CButtonGump* button) {
        button->HandleLButtonDown(0, 0);
        button->HandleLButtonUp(0, 0);
    }
    // Hands over the messages recorded so far and leaves the log empty, so each check sees only
    // what was sent since the one before.
    std::vector<std::string> take() { return std::exchange(sent_.sent, {}); }

    vhtest::RecordingOutgoing sent_;
};

// A thumb travels from x 92 to 185. Value 50 gives 92 + 94 * 50 / 100 = 139; for 100 the same sum
// would be 186, but the thumb is expected on the last place, 185.
TEST_F(Fighting, OpensWithTheStoredStyleAndValues) {
    const struct {
        const char* name;
        FightingValues values;
        bool second;
        int32_t firstX, secondX;
    } cases[] = {
        {"the start-up style is the first", {4, 0, 0}, false, 92, 92},
        {"the second style shows both sliders", {1, 0, 100}, true, 92, 197 - 12},
        {"a middle value lies between", {1, 50, 100}, true, 92 + 94 * 50 / 100, 185},
        {"style 0", {0, 100, 0}, false, 185, 92},
    };
    for (const auto& c : cases) {
        CFightingGump* window = open(c.values);
        EXPECT_EQ(FightingGumpPtr, window) << c.name;
        // Frame 1 is the switch that is down. Exactly one of the two is down in each case, and the
        // sliders are visible only with styleOneToggle.
        EXPECT_EQ(window->styleOneToggle->currentFrame, c.second ? 1 : 0) << c.name;
        EXPECT_EQ(window->styleZeroToggle->currentFrame, c.second ? 0 : 1) << c.name;
        EXPECT_EQ(window->firstSlider->IsVisible(), c.second ? 1 : 0) << c.name;
        EXPECT_EQ(window->secondSlider->IsVisible(), c.second ? 1 : 0) << c.name;
        // The thumbs are placed from the stored values even while they are hidden: style 0 with a
        // first value of 100 still puts the first thumb at 185.
        EXPECT_EQ(window->firstSlider->x, c.firstX) << c.name;
        EXPECT_EQ(window->secondSlider->x, c.secondX) << c.name;
        // Deleting the window clears FightingGumpPtr, so the next case opens with no window left
        // over.
        delete window;
        EXPECT_EQ(FightingGumpPtr, nullptr) << c.name;
    }
}

TEST_F(Fighting, SliderValuesComeBackAtTheEnds) {
    CFightingGump* window = open({1, 0, 100});
    EXPECT_EQ(CFightingGump::SliderValue(window->firstSlider), 0);
    EXPECT_EQ(CFightingGump::SliderValue(window->secondSlider), 100);
    // The thumb at the middle of its 93 places: (138 - 92) * 100 / 93.
    window->firstSlider->x = 138;
    // 46 * 100 / 93 is 49 with the remainder dropped. Opening scales by 94 and reading back
    // divides by 93, yet 50 survives the trip: it opens at 139, and 47 * 100 / 93 is 50.
    EXPECT_EQ(CFightingGump::SliderValue(window->firstSlider), 49);
}

TEST_F(Fighting, StyleSwitchesActAsAPair) {
    CFightingGump* window = open({4, 0, 0});
    press(window->styleZeroToggle);
    EXPECT_EQ(window->styleZeroToggle->currentFrame, 1) << "the style that is down stays down";
    EXPECT_EQ(window->firstSlider->IsVisible(), 0);
    press(window->styleOneToggle);
    EXPECT_EQ(window->styleOneToggle->currentFrame, 1);
    EXPECT_EQ(window->styleZeroToggle->currentFrame, 0) << "the other comes up";
    EXPECT_EQ(window->firstSlider->IsVisible(), 1);
    EXPECT_EQ(window->secondSlider->IsVisible(), 1);
    press(window->styleZeroToggle);
    EXPECT_EQ(window->styleOneToggle->currentFrame, 0);
    EXPECT_EQ(window->secondSlider->IsVisible(), 0);
    // The log is read only here, so this covers all three presses above.
    EXPECT_TRUE(take().empty()) << "choosing sends nothing";
}

// The arrows at y 108 drive the first slider and those at y 150 the second, with less at x 81 and
// more at x 198. Each case checks both thumbs, so an arrow that moved the wrong slider would be
// noticed.
TEST_F(Fighting, SliderArrowsStopAtTheEndsOfTheTrack) {
    const struct {
        const char* name;
        FightingValues values;
        int32_t arrowX, arrowY;
        int32_t steps;
        int32_t wantFirst, wantSecond;
    } cases[] = {
        {"less at the start stays", {1, 0, 0}, 81, 108, 3, 92, 92},
        {"more moves a pixel each", {1, 0, 0}, 198, 108, 3, 95, 92},
        {"more at the end stays", {1, 100, 0}, 198, 108, 2, 185, 92},
        {"second less from the end", {1, 0, 100}, 81, 150, 2, 92, 183},
        {"second more at the end stays", {1, 0, 100}, 198, 150, 1, 92, 185},
        {"a hidden slider's arrows do nothing", {0, 0, 0}, 198, 108, 3, 92, 92},
    };
    for (const auto& c : cases) {
        CFightingGump* window = open(c.values);
        CButtonGump* arrow = control(window, c.arrowX, c.arrowY);
        ASSERT_NE(arrow, nullptr) << c.name;
        // No Tick runs between press and release, so each round is worth one pixel at most: three
        // presses take the thumb from 92 to 95.
        for (int k = 0; k < c.steps; ++k) press(arrow);
        EXPECT_EQ(window->firstSlider->x, c.wantFirst) << c.name;
        EXPECT_EQ(window->secondSlider->x, c.wantSecond) << c.name;
        delete window;
    }

    // Held: a pixel on the press, then one each tick from the sixth on.
    CFightingGump* window = open({1, 0, 0});
    CButtonGump* more = control(window, 198, 108);
    more->HandleLButtonDown(0, 0);
    EXPECT_EQ(window->firstSlider->x, 93);
    // The first five ticks are the delay before repeating and leave the thumb at 93. The sixth and
    // seventh below move it one pixel each, to 95.
    for (int tick = 1; tick <= 5; ++tick) more->Tick();
    EXPECT_EQ(window->firstSlider->x, 93);
    more->Tick();
    more->Tick();
    EXPECT_EQ(window->firstSlider->x, 95);
    more->HandleLButtonUp(0, 0);
}

// The text after 0x72 0 is the style, then the first and second slider values. Thumbs at 138 and
// 120 give 46 * 100 / 93 = 49 and 28 * 100 / 93 = 30.
TEST_F(Fighting, ApplyAndOkSendTheWarModeMessage) {
    const struct {
        const char* name;
        FightingValues values;
        int32_t firstX, secondX;
        bool chooseFirstStyle;
        const char* want;
    } cases[] = {
        {"second style at the left ends", {1, 50, 50}, 92, 92, false, "0x72 0 1 0 0"},
        {"second style at the right ends", {1, 0, 0}, 185, 185, false, "0x72 0 1 100 100"},
        {"a point between", {1, 0, 0}, 138, 120, false, "0x72 0 1 49 30"},
        {"the first style sends the hidden thumbs' values", {1, 0, 0}, 185, 92, true, "0x72 0 0 100 0"},
    };
    for (const auto& c : cases) {
        CFightingGump* window = open(c.values);
        // The thumbs are moved after opening and differ from the stored values, so the message can
        // only match if Apply reads the thumbs and not the store.
        window->firstSlider->x = c.firstX;
        window->secondSlider->x = c.secondX;
        if (c.chooseFirstStyle) {
            press(control(window, 151, 177));
            EXPECT_EQ(window->firstSlider->IsVisible(), 0) << c.name;
            // Taking the log here also empties it, so the check after Apply expects exactly one
            // message.
            EXPECT_TRUE(take().empty()) << c.name << ": choosing the first style sends nothing";
        }
        press(control(window, 88, 178));
        EXPECT_EQ(take(), std::vector<std::string>{c.want}) << c.name;
        EXPECT_EQ(FightingGumpPtr, window) << c.name << ": Apply leaves the window open";
        // Writes the store in the same form as the message, so one expected text checks both what
        // was sent and what was kept.
        const std::string stored = "0x72 0 " + std::to_string(g_stored[0]) + " " +
                                   std::to_string(g_stored[1]) + " " + std::to_string(g_stored[2]);
        EXPECT_EQ(stored, c.want) << c.name << ": the values are kept for later war-mode messages";
        delete window;
    }

    CFightingGump* window = open({1, 0, 100});
    // OK, at (213, 177), sends as Apply does and then closes, so the window pointer is dead after
    // this press.
    press(control(window, 213, 177));
    EXPECT_EQ(take(), std::vector<std::string>{"0x72 0 1 0 100"});
    EXPECT_EQ(FightingGumpPtr, nullptr) << "OK closes the window";

    window = open({1, 0, 0});
    // The store is changed behind the open window. If closing wrote back the values it opened
    // with, {1, 0, 0}, the last check of this test would find them.
    g_stored = {1, 7, 8};
    press(control(window, 25, 177));
    EXPECT_EQ(FightingGumpPtr, nullptr);
    window = open({1, 7, 8});
    // With the thumb at the right end, a right click that stored the sliders would leave 100 in
    // place of 7.
    window->firstSlider->x = 185;
    window->HandleRButtonUp(10, 10);
    EXPECT_EQ(FightingGumpPtr, nullptr);
    EXPECT_TRUE(take().empty()) << "closing sends nothing";
    EXPECT_EQ(g_stored, (FightingValues{1, 7, 8})) << "and stores nothing";
}

TEST_F(Fighting, MinimisedItRestoresOnADoubleClickAndADragCancelsIt) {
    CFightingGump* window = open({4, 0, 0}, 100, 80);
    press(control(window, 254, 20));
    ASSERT_EQ(window->minimized, 1);
    // Columns count from 0, so x equal to minimizedWidth is the first one past the small picture.
    EXPECT_FALSE(window->IsPointInGump(window->minimizedWidth, 0)) << "only the small picture is hit";
    EXPECT_TRUE(window->IsPointInGump(2, 2));

    // A press, a drag of 5 pixels, a release and a second press: the drag cancels the double click.
    window->HandleLButtonDown(5, 5);
    window->HandleMouseDrag(10, 5);
    EXPECT_EQ(window->dragging, 1);
    window->HandleLButtonUp(5, 5);
    // The clock has not moved since the first press, so time alone would allow a double click
    // here. Only the drag in between rules it out.
    window->HandleLButtonDown(5, 5);
    window->HandleLButtonUp(5, 5);
    EXPECT_EQ(window->minimized, 1);

    // Two presses in the double-click time restore it on the second release.
    g_now += 10 * plat::doubleClickTime();
    // The clock has jumped far past the double-click time. The Tick lets the window notice that,
    // so the next press counts as a first one.
    window->Tick();
    window->HandleLButtonDown(5, 5);
    window->HandleLButtonUp(5, 5);
    g_now += 10;
    window->HandleLButtonDown(5, 5);
    // The second press alone changes nothing; the window is restored when the button comes up.
    EXPECT_EQ(window->minimized, 1);
    window->HandleLButtonUp(5, 5);
    EXPECT_EQ(window->minimized, 0);
    EXPECT_EQ(window->x, 100);
    EXPECT_EQ(window->y, 80);

    // A press held past the double-click time becomes a drag that moves the window.
    window->HandleLButtonDown(20, 20);
    g_now += plat::doubleClickTime() + 1;
    // No mouse event arrives while the button is simply held, so it is the Tick that finds the
    // time has run out and starts the drag.
    window->Tick();
    EXPECT_EQ(window->dragging, 1);
    // The window follows the pointer from where it was grabbed: (22, 23) less (20, 20) moves it by
    // 2 and 3, from (100, 80) to (102, 83).
    window->HandleMouseDrag(22, 23);
    EXPECT_EQ(window->x, 102);
    EXPECT_EQ(window->y, 83);
    window->HandleLButtonUp(22, 23);
    EXPECT_EQ(window->dragging, 0);
}

TEST_F(Fighting, TheDesktopOpensItOnce) {
    // Gives the desktop loader the means to build this window. TearDown removes it again with an
    // empty set of makers.
    InstallFightingWindow();
    // Serial 0, then two fighting records (tag 7: x, y, minimised) little-endian.
    const std::string record = std::string("\x07\x50\x00\x00\x00\x3C\x00\x00\x00\x01", 10);
    // The strings are built with explicit lengths because they contain zero bytes, which would end
    // a plain literal early. In each record 0x50 and 0x3C are x 80 and y 60, and the last byte, 1,
    // asks for the minimised form.
    CGumpManager::LoadDesktop(std::string(4, '\0') + record + record, "test desktop");
    ASSERT_NE(FightingGumpPtr, nullptr);
    EXPECT_TRUE(FightingGumpPtr->IsFightingGump());
    EXPECT_EQ(FightingGumpPtr->minimized, 1);
    EXPECT_EQ(FightingGumpPtr->x, 80);
    EXPECT_EQ(FightingGumpPtr->y, 60);
    int windows = 0;
    // IsFightingGump counts as 0 or 1, so the sum is the number of fighting windows in the list.
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) windows += g->IsFightingGump();
    EXPECT_EQ(windows, 1) << "a second record does not open a second window";
}

TEST_F(Fighting, Picture) {
    if (BackBufferPixels() == nullptr) CreateBackBuffer();
    ASSERT_NE(BackBufferPixels(), nullptr);
    const int32_t w = BackBufferWidth();
    // Opened at (0, 0) so that window coordinates are also back buffer coordinates, as the copying
    // loop below relies on.
    CFightingGump* window = open({1, 30, 100}, 0, 0);
    // A known background colour replaces whatever an earlier drawing left, so pixels the window
    // does not cover are the same on every run.
    std::fill_n(BackBufferPixels(), w * BackBufferHeight(), uint16_t{0x0010});
    window->Draw({0, 0, w, BackBufferHeight()});
    std::vector<uint16_t> shown;
    for (int32_t y = 0; y < window->height; ++y)
        for (int32_t x = 0; x < window->width; ++x) shown.push_back(BackBufferPixels()[y * w + x]);
    vhtest::expectGoldenImage("fighting_window", shown, window->width, window->height);

    window->Minimize();
    // Puts the small picture in the corner, so the pixel indexes below are again counted from the
    // window's own origin.
    window->SetPosition(0, 0);
    std::fill_n(BackBufferPixels(), w * BackBufferHeight(), uint16_t{0x0010});
    window->Draw({0, 0, w, BackBufferHeight()});
    // This index lies in row 0, just right of the small picture, and must keep the background. The
    // index w + 1 below is row 1, column 1, inside the picture.
    EXPECT_EQ(BackBufferPixels()[window->minimizedWidth + 1], 0x0010) << "only the small picture is drawn";
    EXPECT_NE(BackBufferPixels()[w + 1], 0x0010);
}

} // namespace
