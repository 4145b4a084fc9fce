// The demo world's log-in arts of the controls, read back through the client's gump art and drawn by
// the controls that use them.
#include "gump/gump_button.h"
#include "gump/gump_helpers.h"
#include "gump/gump_text_input.h"
#include "gump_controls_sandbox.h"
#include "mkworld_gumps.h"
#include "render/render_gump_art.h"

#include <gtest/gtest.h>

namespace {

class DemoArt : public vhtest::ControlsSandbox {
protected:
    void SetUp() override {
        ControlsSandbox::SetUp();
        mkworld::GumpPictures pictures;
        mkworld::addLoginGumps(pictures, 1);
        std::vector<fixtures::IndexedItem> arts;
        for (const mkworld::GumpPicture& p : pictures)
            arts.push_back(fixtures::gumpArtItem(p.id, p.image.width, p.image.height, p.image.pixels));
        startWith(std::move(arts));
        window = new vhtest::TestWindow(0, 0, 400, 300);
        CGumpManager::AddGump(window, nullptr, 0);
    }

    vhtest::TestWindow* window = nullptr;
};

TEST_F(DemoArt, TheLogInControlsHaveTheirArtsAtTheirSizes) {
    const struct {
        uint32_t first, last;
        int32_t w, h;
    } sizes[] = {
        {3000, 3000, 4, 4},     {3001, 3001, 245, 4}, {3002, 3002, 4, 4},   {3003, 3003, 4, 244},
        {3004, 3004, 240, 240}, {3005, 3005, 4, 244}, {3006, 3006, 4, 4},   {3007, 3007, 245, 4},
        {3008, 3008, 4, 4},     {210, 211, 16, 16},   {250, 254, 16, 16},   {255, 255, 16, 8},
        {256, 256, 16, 16},     {257, 257, 16, 8},    {5537, 5542, 24, 24},
    };
    for (const auto& s : sizes) {
        for (uint32_t id = s.first; id <= s.last; ++id) {
            int32_t w = 0, h = 0;
            GumpArt::GetSize(id, &w, &h);
            EXPECT_EQ(w, s.w) << id;
            EXPECT_EQ(h, s.h) << id;
        }
    }
    // The round buttons are round: their corners are transparent, their centres not.
    EXPECT_EQ(GumpArt::GetPixel(5537, 0, 0), 0);
    EXPECT_NE(GumpArt::GetPixel(5537, 12, 12), 0);
    // The ticked box differs from the clear one where the tick is.
    EXPECT_NE(GumpArt::GetPixel(210, 5, 9), GumpArt::GetPixel(211, 5, 9));
}

TEST_F(DemoArt, TheControlsDrawWithThem) {
    // A log-in field on its stone box: opaque all over, lit at the top left, shadowed at the foot.
    auto* field =
        new CLoginInputControlGump(10, 10, window, InputControlSize{200, 24}, 0, 30, 0, 0, true, false, 0);
    CGumpManager::AddGump(field, window, 0);
    const BitmapBuf box = GumpFrameBitmap(field);
    for (uint16_t p : box.pixels) ASSERT_NE(p, 0);
    EXPECT_GT(box.pixels[0] & 0x1F, box.pixels[box.pixels.size() - 1] & 0x1F);

    // The options scroll bar's track is the width of its caps and opaque from top to foot.
    auto* bar = new OptScrollBar(window);
    bar->Layout(300, 10, 120);
    const BitmapBuf track = GumpFrameBitmap(bar);
    EXPECT_EQ(track.width, 16);
    for (int32_t y = 0; y < 120; ++y) ASSERT_NE(track.pixels[static_cast<size_t>(y * 16 + 8)], 0) << y;
    EXPECT_EQ(bar->thumb->maxY, 120 - 16 - 16);

    auto* box2 = new CToggleControlGump(10, 50, window, 210, 211, 0, 0, "Remember", true, 210, 211);
    CGumpManager::AddGump(box2, window, 0);
    EXPECT_EQ(box2->height, 16);
}

} // namespace
