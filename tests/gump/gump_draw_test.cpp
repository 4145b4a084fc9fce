// Drawing the gumps over the world: the frame shows every gump where it stands, and afterwards the
// back buffer holds the world alone again, byte for byte, wherever the ring wraps and however full
// the save log gets.
#include "core/language_manager.h"
#include "fixtures/iff_writer.h"
#include "fixtures/langcode_writer.h"
#include "gump/gump.h"
#include "gump/gump_manager.h"
#include "gump_sandbox.h"
#include "platform/test_hooks.h"
#include "render/render_display.h"
#include "render/render_test_hooks.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The drawing tests compare each presented frame with a picture worked out here without the
// drawing code. fillWorld puts a known pattern into the back buffer, which is a ring;
// expectedWindow unrolls that ring and paints the open gumps over it. After DrawAllGumps the frame
// must match that picture and the back buffer must hold the pattern again. The tool tip tests
// build on the same fixture and add language files and a clock they move by hand. The gump
// declared here follows the game area, so its place on screen depends on the offset.
class AreaGump : public vhtest::PlainGump {
public:
    using PlainGump::PlainGump;
    bool IsGameAreaRelative() const override { return true; }
};

class GumpDraw : public vhtest::GumpSandbox {
protected:
    // Gives each position of the ring a colour that differs from its neighbours across and down,
    // so pixels restored one place off are noticed. Setting the lowest bit keeps it from being 0,
    // the transparent value: position 0 gives 13 and position 1 gives 7933.
    static uint16_t world(size_t i) { return static_cast<uint16_t>(((i * 7919u + 13u) & 0x7FFF) | 1); }

    static void fillWorld() {
        const size_t size = static_cast<size_t>(BackBufferWidth()) * BackBufferHeight();
        for (size_t i = 0; i < size; ++i) BackBufferPixels()[i] = world(i);
    }

    // Counts the pixels of the back buffer that no longer hold the pattern, so a failure shows how
    // much was damaged.
    static int worldDifferences() {
        const size_t size = static_cast<size_t>(BackBufferWidth()) * BackBufferHeight();
        int wrong = 0;
        for (size_t i = 0; i < size; ++i) wrong += BackBufferPixels()[i] != world(i);
        return wrong;
    }

    // Where a gump's top-left corner stands in the window, worked out apart from the framework.
    static void origin(const CGump& g, int32_t* x, int32_t* y) {
        // One relative gump anywhere in the chain of parents is enough, and the offset is added
        // once however many there are.
        bool area = false;
        *x = *y = 0;
        for (const CGump* p = &g; p != nullptr; p = p->parent) {
            *x += p->x;
            *y += p->y;
            area = area || p->IsGameAreaRelative();
        }
        if (area) {
            *x += g_GameAreaOffsetX;
            *y += g_GameAreaOffsetY;
        }
    }

    // Paints a gump and then its children over it. A hidden gump returns before its children, so
    // they are hidden with it. Children are clipped by the window and the clip alone, not by their
    // parent, and may stand out of it.
    static void paint(const CGump& g, const plat::Rect& clip, std::vector<uint16_t>& window) {
        if (!g.visible) return;
        const int32_t w = BackBufferWidth(), h = BackBufferHeight();
        int32_t ox = 0, oy = 0;
        origin(g, &ox, &oy);
        for (int32_t y = 0; y < g.height; ++y) {
            for (int32_t x = 0; x < g.width; ++x) {
                const int32_t wx = ox + x, wy = oy + y;
                // The clip is cut down to the window, and its right and bottom edges are
                // exclusive.
                if (wx < std::max(0, clip.left) || wx >= std::min(w, clip.right) ||
                    wy < std::max(0, clip.top) || wy >= std::min(h, clip.bottom))
                    continue;
                // Rows lie pitch pixels apart, which need not equal the width. A pixel of 0 is a
                // hole that leaves what is below it visible.
                const uint16_t p = FramePixels(g.frames[0])[static_cast<size_t>(y) * g.pitch + x];
                if (p != 0) window[static_cast<size_t>(wy) * w + wx] = p;
            }
        }
        for (const CGump* child = g.lastChild; child != nullptr; child = child->prev)
            paint(*child, clip, window);
    }

    // The window's picture: the ring as the window sees it, then the gumps bottom to top.
    static std::vector<uint16_t> expectedWindow(const plat::Rect& clip) {
        const int32_t w = BackBufferWidth(), h = BackBufferHeight();
        const size_t size = static_cast<size_t>(w) * h;
        // The position in the ring that appears in the top left corner of the window.
        const int32_t b = RingWindowStart(g_RingOffset, g_GameAreaOffsetX, g_GameAreaOffsetY, w, h);
        std::vector<uint16_t> window(size);
        // The ring wraps at its end. With 307200 pixels and a start of 128000, window pixel
        // 179200, the first of row 280, shows ring position 0.
        for (size_t i = 0; i < size; ++i) window[i] = world((b + i) % size);
        // The walk begins at the bottom and follows prev upward, so later gumps cover earlier ones
        // as on the screen.
        for (const CGump* g = CGumpManager::GetBottomGump(); g != nullptr; g = g->prev)
            paint(*g, clip, window);
        return window;
    }

    static int windowDifferences(const std::vector<uint16_t>& expected) {
        const plat::test::Presented shown = plat::test::lastPresented();
        // A frame of the wrong size gives -1, which fails the comparison with 0 just as a wrong
        // pixel does.
        if (shown.pixels.size() != expected.size()) return -1;
        int wrong = 0;
        for (size_t i = 0; i < expected.size(); ++i) wrong += shown.pixels[i] != expected[i];
        return wrong;
    }

    // Overlapping windows, one with a hole, a child standing out of its parent, one hidden, and
    // some hanging off the edges.
    static void openWindows() {
        auto* a = new vhtest::PlainGump(40, 30, 200, 150, 0x1111);
        a->Clear(5, 5);
        CGumpManager::AddGump(a, nullptr, 0);
        auto* b = new vhtest::PlainGump(150, 100, 300, 200, 0x2222);
        CGumpManager::AddGump(b, nullptr, 0);
        // The child reaches to 370 by 230 inside a parent of 300 by 200, so it stands out by 70 to
        // the right and 30 below.
        CGumpManager::AddGump(new vhtest::PlainGump(250, 150, 120, 80, 0x3333), b, 0);
        auto* hidden = new vhtest::PlainGump(10, 10, 50, 50, 0x4444);
        hidden->visible = 0;
        CGumpManager::AddGump(hidden, nullptr, 0);
        // This window passes the right edge by 60 pixels and the lower edge by 20. The next one
        // begins outside the upper left corner and shows only 40 by 30 of its 60 by 40.
        CGumpManager::AddGump(new vhtest::PlainGump(600, 400, 100, 100, 0x5555), nullptr, 0);
        CGumpManager::AddGump(new vhtest::PlainGump(-20, -10, 60, 40, 0x6666), nullptr, 0);
        CGumpManager::AddGump(new AreaGump(500, 20, 90, 60, 0x7777), nullptr, 0);
    }
};

TEST_F(GumpDraw, TheFrameShowsTheGumpsAndTheBackBufferKeepsTheWorld) {
    const int32_t w = BackBufferWidth(), h = BackBufferHeight();
    // The cases are written in numbers for a window of 640 by 480, so another size ends the test
    // here.
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    const struct {
        const char* name;
        int32_t ring;
        int32_t offX, offY;
        plat::Rect clip;
        int tinyGumps;
    } cases[] = {
        {"no wrap", 0, 0, 0, {0, 0, 640, 480}, 0},
        {"the ring's wrap row", 200 * 640, 0, 0, {0, 0, 640, 480}, 0},
        {"its wrap column", 37, 0, 0, {0, 0, 640, 470}, 0},
        {"a clip crossing both", 150 * 640 + 91, 5, 3, {100, 100, 600, 420}, 0},
        {"a clip reaching past the window", 150 * 640 + 91, 0, 0, {-50, -50, 900, 700}, 0},
        // Each small gump at the ring's corner is saved once in each of the four pieces.
        {"a full save log", 150 * 640 + 91, 0, 0, {0, 0, 640, 480}, 8200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetRingOffsetForTest(c.ring);
        SetGameAreaOffsetForTest(c.offX, c.offY);
        fillWorld();
        openWindows();
        // With the ring starting at row 150 and column 91, its end falls at window position (549,
        // 329). A gump of 3 by 4 at (548, 327) covers that corner and touches all four pieces, so
        // 8200 of them ask for 32800 saves.
        for (int i = 0; i < c.tinyGumps; ++i)
            CGumpManager::AddGump(
                new vhtest::PlainGump(548, 327, 3, 4, static_cast<uint16_t>(0x0100 + i % 64)), nullptr, 0);
        // Saved last (in the last piece of the ring), so after the log is full, where no other gump
        // stands.
        CGumpManager::AddGump(new vhtest::PlainGump(580, 400, 30, 30, 0x0777), nullptr, 0);
        // Worked out while the gumps are still open, from the pattern's formula and not from the
        // back buffer.
        const std::vector<uint16_t> expected = expectedWindow(c.clip);
        const uint64_t before = plat::test::lastPresented().count;
        CGumpManager::DrawAllGumps(c.clip, 1);
        EXPECT_EQ(plat::test::lastPresented().count, before + 1) << "one presentation, however many pieces";
        EXPECT_EQ(windowDifferences(expected), 0);
        EXPECT_EQ(worldDifferences(), 0);
        // The next case opens the windows anew and must not find these.
        CGumpManager::CloseAllGumps();
    }
}

TEST_F(GumpDraw, AnEmptyClipDrawsNothingButStillPresents) {
    fillWorld();
    CGumpManager::AddGump(new vhtest::PlainGump(10, 10, 40, 40, 0x1234), nullptr, 0);
    const uint64_t before = plat::test::lastPresented().count;
    // Left and right are both 50, so the clip has no width although it is 30 high. The pixel at
    // (20, 20) lies inside the gump and must still show the world.
    CGumpManager::DrawAllGumps({50, 50, 50, 80}, 1);
    EXPECT_EQ(plat::test::lastPresented().count, before + 1);
    EXPECT_EQ(plat::test::lastPresented().pixels[20 * 640 + 20], world(20 * 640 + 20));
    EXPECT_EQ(worldDifferences(), 0);
}

TEST_F(GumpDraw, ACursorRefreshBetweenFramesStillShowsTheGumps) {
    fillWorld();
    CGumpManager::AddGump(new vhtest::PlainGump(10, 10, 40, 40, 0x1234), nullptr, 0);
    CGumpManager::DrawAllGumps({0, 0, 640, 480}, 1);
    const uint64_t before = plat::test::lastPresented().count;
    RequestCursorRefresh();
    // After the frame the back buffer holds the world alone, so a refresh taken straight from it
    // would lose the gump.
    PresentCursorRefresh();
    EXPECT_EQ(plat::test::lastPresented().count, before + 1);
    EXPECT_EQ(plat::test::lastPresented().pixels[20 * 640 + 20], 0x1234);
    EXPECT_EQ(worldDifferences(), 0);
}

// Adds a language with two small sections to the drawing fixture. The position of a text in its
// section makes its id: "Close" is the second text of gt_0000 and answers to 1, while "Far" is the
// first of tooltips and answers to 100000.
class GumpToolTips : public GumpDraw {
protected:
    void SetUp() override {
        GumpDraw::SetUp();
        // The locale is fixed before the language manager starts, so the result does not depend on
        // the machine's own setting.
        setenv("LC_ALL", "C", 1);
        const std::filesystem::path language = dir().path() / "hd" / "language";
        std::filesystem::create_directories(language);
        const std::vector<fixtures::LanguageCodeEntry> codes = {{"enu", 'e', "English", "United States"}};
        writeFile(language / "langcode.iff", fixtures::writeLanguageCodes(codes));
        section(language, "gt_0000", {u"zero", u"Close"});
        section(language, "tooltips", {u"Far"});
        LanguageManager::startup();
    }
    void TearDown() override {
        LanguageManager::shutdown();
        unsetenv("LC_ALL");
        GumpDraw::TearDown();
    }
    static void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        vhtest::writeFile(path, std::string(bytes.begin(), bytes.end()));
    }
    static void section(const std::filesystem::path& folder, const char* name,
                        std::vector<std::u16string> strings) {
        fixtures::SectionDescription d;
        d.language = "enu";
        d.name = name;
        d.charSize = 2;
        d.strings = std::move(strings);
        writeFile(folder / (std::string(name) + ".enu"), fixtures::writeLanguageSection(d));
    }
    // Two frames with the pointer resting on the gump, the delay passed between them.
    static void restOn(int32_t x, int32_t y) {
        // The first frame finds the pointer at its new place, and the second comes 1001 later on
        // the test's clock, past the delay. No real time has to pass.
        pointAt(x, y);
        CGumpManager::DrawAllGumps({0, 0, 640, 480}, 1);
        vhtest::g_GumpTestNow += 1001;
        CGumpManager::DrawAllGumps({0, 0, 640, 480}, 1);
    }
    static uint16_t shownAt(int32_t x, int32_t y) {
        return plat::test::lastPresented().pixels[static_cast<size_t>(y) * 640 + x];
    }
};

TEST_F(GumpToolTips, TheTextComesFromTheSectionsByIdAndTheTipOpensAwayFromTheEdges) {
    EXPECT_EQ(std::u16string(GetToolTipText(1)), u"Close");
    EXPECT_EQ(std::u16string(GetToolTipText(100000)), u"Far");
    EXPECT_EQ(GetToolTipText(2), nullptr);
    EXPECT_EQ(GetToolTipText(-1), nullptr);

    fillWorld();
    // The gump fills the window, so the pointer rests on it wherever it goes, and a pixel that is
    // not part of the tip shows 0x1234.
    auto* button = new vhtest::PlainGump(0, 0, 640, 480, 0x1234);
    button->toolTipId = 1;
    CGumpManager::AddGump(button, nullptr, 0);
    constexpr uint16_t kTip = 0x0842;
    // On the right half it opens to the left of the pointer, on the lower half above it.
    restOn(500, 400);
    // The pointer is right of the middle at 320 and below the middle at 240, so the tip covers the
    // pixel 3 to the left and 3 above, but neither of the two on the other sides.
    EXPECT_EQ(shownAt(497, 397), kTip);
    EXPECT_EQ(shownAt(503, 397), 0x1234);
    EXPECT_EQ(shownAt(497, 403), 0x1234);
    restOn(100, 100);
    // In the upper left quarter the directions turn round: the tip opens to the right of the
    // pointer and below it.
    EXPECT_EQ(shownAt(103, 103), kTip);
    EXPECT_EQ(shownAt(97, 103), 0x1234);
    EXPECT_EQ(CGumpManager::GetTopGump(), button) << "the tip lives for one frame only";
    EXPECT_EQ(worldDifferences(), 0);

    // Not before the delay, and none for a gump without a text.
    pointAt(300, 300);
    CGumpManager::DrawAllGumps({0, 0, 640, 480}, 1);
    // The pointer has just moved, so the wait began again, and 500 is not enough to end it.
    vhtest::g_GumpTestNow += 500;
    CGumpManager::DrawAllGumps({0, 0, 640, 480}, 1);
    EXPECT_EQ(shownAt(303, 303), 0x1234);
    // The section for low ids holds two texts, so 7 finds none, and no tip appears even after the
    // full delay.
    button->toolTipId = 7;
    restOn(300, 300);
    EXPECT_EQ(shownAt(303, 303), 0x1234);
}

} // namespace
