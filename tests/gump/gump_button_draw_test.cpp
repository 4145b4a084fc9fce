// Buttons and thumbs drawn over the world with the other gumps: their arts land where they stand on
// the screen wherever the back buffer's ring wraps, a disabled button in its hue, a thumb one pixel
// right of its place.
#include "fixtures/hues_writer.h"
#include "fixtures/le_writer.h"
#include "gump/gump_button.h"
#include "gump_sandbox.h"
#include "platform/test_hooks.h"
#include "render/render_display.h"
#include "render/render_hues.h"
#include "render/render_test_hooks.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr uint32_t kUp = 100, kOver = 101, kThumb = 110;
constexpr uint16_t kWorld = 0x0007;

class ButtonDraw : public vhtest::GumpSandbox {
protected:
    void SetUp() override {
        GumpSandbox::SetUp();
        std::vector<uint16_t> up(20 * 10, 0x1111);
        up[0] = 0;
        fixtures::IndexDataDescription gumps;
        gumps.items = {fixtures::gumpArtItem(kUp, 20, 10, up),
                       fixtures::gumpArtItem(kOver, 20, 10, std::vector<uint16_t>(200, 0x3333)),
                       fixtures::gumpArtItem(kThumb, 8, 12, std::vector<uint16_t>(96, 0x5555))};
        startData(gumps, {});
        std::vector<fixtures::HueRecord> hues;
        for (uint16_t k = 0; k < HueManager::kHueCount; ++k)
            hues.push_back(fixtures::rampHue(static_cast<uint16_t>(k)));
        ASSERT_TRUE(fixtures::writeBytes(dir().path() / "hd" / "hues.mul", fixtures::buildHuesFile(hues)));
        MakeHueManagerForTest();
    }
    void TearDown() override {
        HueManager::g_pHueManager.reset();
        GumpSandbox::TearDown();
    }

    // The back-buffer pixel that shows at client point (x, y).
    static uint16_t shown(int32_t x, int32_t y) {
        const int32_t w = BackBufferWidth(), h = BackBufferHeight();
        const int32_t b = RingWindowStart(g_RingOffset, g_GameAreaOffsetX, g_GameAreaOffsetY, w, h);
        return BackBufferPixels()[static_cast<size_t>((b + y * w + x) % (w * h))];
    }
};

TEST_F(ButtonDraw, ArtsLandWhereTheControlsStand) {
    // A window whose own frame is transparent, so that only its controls show over the world.
    auto* window = new vhtest::PlainGump(100, 100, 200, 100, 0);
    CGumpManager::AddGump(window, nullptr, 0);
    auto* plain = new CButtonGump(10, 10, window, CButtonGump::kPush, 0, nullptr, kUp, 0, 0);
    auto* disabled = new CButtonGump(40, 10, window, CButtonGump::kPush, 0, nullptr, kUp, 0, 0);
    disabled->disabled = true;
    auto* hovered = new CButtonGump(10, 40, window, CButtonGump::kPush, 0, nullptr, kUp, 0, 0);
    hovered->artOver = kOver;
    hovered->hover = true;
    auto* hidden = new CButtonGump(40, 40, window, CButtonGump::kPush, 0, nullptr, kUp, 0, 0);
    hidden->visible = 0;
    auto* thumb = new CThumbGump(70, 10, true, 90, window, kThumb);
    for (CGump* g : std::initializer_list<CGump*>{plain, disabled, hovered, hidden, thumb})
        CGumpManager::AddGump(g, window, 0);

    for (const int32_t ring : {0, 115 * 640 + 125}) {
        SCOPED_TRACE(ring);
        SetRingOffsetForTest(ring);
        std::fill_n(BackBufferPixels(), BackBufferWidth() * BackBufferHeight(), kWorld);
        CGumpManager::DrawAllGumps({0, 0, 640, 480}, 0);
        EXPECT_EQ(shown(110, 110), kWorld) << "the up art's hole";
        EXPECT_EQ(shown(111, 110), 0x1111);
        EXPECT_EQ(shown(129, 119), 0x1111);
        EXPECT_EQ(shown(130, 110), kWorld);
        // Hue 960 is row 959: colour number red(0x1111) = 4 of the ramp 959, 960, ...
        EXPECT_EQ(shown(145, 115), 959 + 4);
        EXPECT_EQ(shown(115, 145), 0x3333) << "the hover art";
        EXPECT_EQ(shown(145, 145), kWorld) << "hidden";
        EXPECT_EQ(shown(170, 110), kWorld);
        EXPECT_EQ(shown(171, 110), 0x5555);
        EXPECT_EQ(shown(178, 121), 0x5555);
        EXPECT_EQ(shown(179, 110), kWorld);
    }
    // A clip that cuts the button draws only its part.
    const int32_t hueRow = g_CurrentHueRow;
    SetRingOffsetForTest(0);
    std::fill_n(BackBufferPixels(), BackBufferWidth() * BackBufferHeight(), kWorld);
    CGumpManager::DrawAllGumps({0, 0, 120, 480}, 0);
    EXPECT_EQ(shown(119, 115), 0x1111);
    EXPECT_EQ(shown(120, 115), kWorld);
    EXPECT_EQ(g_CurrentHueRow, hueRow) << "the disabled hue leaves the shared row as it was";
}

// A scroll bar's thumb at its window's right edge: its art's last column stands past the window,
// and once the frame is shown the world is back there too, so a window that closes leaves no stripe.
TEST_F(ButtonDraw, AThumbAtItsWindowsEdgeLeavesTheWorldAsItWas) {
    auto* window = new vhtest::PlainGump(100, 100, 100, 100, 0);
    CGumpManager::AddGump(window, nullptr, 0);
    CGumpManager::AddGump(new CThumbGump(92, 10, true, 90, window, kThumb), window, 0);
    for (const int32_t ring : {0, 115 * 640 + 125}) {
        SCOPED_TRACE(ring);
        SetRingOffsetForTest(ring);
        std::fill_n(BackBufferPixels(), BackBufferWidth() * BackBufferHeight(), kWorld);
        CGumpManager::DrawAllGumps({0, 0, 640, 480}, 1);
        const plat::test::Presented frame = plat::test::lastPresented();
        ASSERT_EQ(frame.pixels.size(), size_t{640 * 480});
        EXPECT_EQ(frame.pixels[110 * 640 + 200], 0x5555) << "the art's last column, past the window";
        EXPECT_EQ(frame.pixels[110 * 640 + 201], kWorld);
        EXPECT_EQ(std::count(BackBufferPixels(), BackBufferPixels() + 640 * 480, kWorld), 640 * 480)
            << "the thumb's column is left in the world";
    }
}

} // namespace
