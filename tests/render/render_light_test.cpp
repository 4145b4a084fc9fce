// Lighting: the darkness of the hour, the shade table and its 5-6-5 write-out, the colours and
// kernels of light sources, the light masks read from files of the fixture writer, and both passes
// over the back buffer.
#include "fixtures/light_writer.h"
#include "render/render_lighting.h"
#include "render/render_test_hooks.h"
#include "render_draw_sandbox.h"
#include "scene/scene_circle_trans.h"
#include "world/world_object_manager.h"
#include "world/world_test_hooks.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>

namespace {

// Checks lighting from the arithmetic up to finished pixels. The plain tests pin how the hour and
// a personal light give one darkness from 0 to 31, how that level scales a channel, and how much a
// light source takes off it. The fixture tests keep a fixed order: mask files written, masks
// loaded, sources placed, levels set, buffer filled, pass run. Expected pixels come from the same
// integer formula, channel * (32 - level) / 32, rounded down.
TEST(LightLevels, TheDarknessOfTheHour) {
    struct Case {
        int32_t global, personal;
        bool darkNights, ghost;
        int32_t darkness;
    };
    // Darkness is the hour's level less the personal light, so 20 and 5 give 15, and 40 is held at
    // 31, the last level. DarkNights acts on that difference, not on the hour: 12 stays 12 and 13
    // becomes 24, but 13 with a personal light of 10 stays at 3.
    const Case cases[] = {
        {0, 0, false, false, 0},
        {20, 5, false, false, 15},
        {20, 5, true, false, 24},
        {12, 0, true, false, 12},
        {13, 0, true, false, 24},
        {13, 10, true, false, 3},
        {14, 12, true, false, 2},
        {40, 0, false, false, 31},
        {20, 5, true, true, 0},
        // A personal light brighter than the hour: no darkness, and DarkNights makes none of it.
        {14, 20, true, false, 0},
        {5, 9, false, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LightDarkness(c.global, c.personal, c.darkNights, c.ghost), c.darkness)
            << c.global << " " << c.personal << " " << c.darkNights << " " << c.ghost;
}

TEST(LightLevels, ShadeTableFollowsItsFormulaToTheLastLevel) {
    for (int c = 0; c < 32; ++c) {
        EXPECT_EQ(ShadeTable[0][c], c);
        EXPECT_EQ(ShadeTable[15][c], c * 17 / 32);
        EXPECT_EQ(ShadeTable[31][c], 0) << "c / 32 is 0 for every channel";
    }
    // These tables are indexed the other way round, value first and level second, and hold the
    // result already shifted into its 5-5-5 place: red 31 at level 16 is 15 << 10.
    EXPECT_EQ(g_ChannelShade.red[31][16], (31 * 16 / 32) << 10);
    EXPECT_EQ(g_ChannelShade.green[31][16], (31 * 16 / 32) << 5);
    EXPECT_EQ(g_ChannelShade.blue[20][0], 20);
}

TEST(LightLevels, PixelsAreShadedChannelByChannelIn555And565) {
    // 5-5-5: red 31, green 10, blue 4; each by its own level.
    const uint16_t p555 = static_cast<uint16_t>(31 << 10 | 10 << 5 | 4);
    // Red 31 at level 16 gives 15, green 10 at level 0 is kept, and blue 4 at level 31 gives 4 /
    // 32 = 0.
    EXPECT_EQ(ShadePixel(p555, 16, 0, 31, false), (15 << 10 | 10 << 5 | 0));
    // 5-6-5: red at 11, the upper five bits of green at 6 (its low bit dropped), blue at 0.
    const uint16_t p565 = static_cast<uint16_t>(31 << 11 | (10 << 1 | 1) << 5 | 4);
    EXPECT_EQ(ShadePixel(p565, 16, 0, 0, true), (15 << 11 | 10 << 6 | 4));
    EXPECT_EQ(ShadePixel(0xFFFF, 15, 15, 15, true), (16 << 11 | 16 << 6 | 16));
    EXPECT_EQ(ShadePixel(p555, 0, 0, 0, false), p555);
}

TEST(LightColours, GraphicsShineInTheirColours) {
    const std::pair<uint16_t, int32_t> cases[] = {
        {0x100, 666}, {0xA15, 666}, {0xE31, 40}, {0xFAC, 30},  {0xFB1, 60},  {0x1647, 61},
        {0x19BB, 40}, {0xA00, 30},  {0xDE5, 31}, {0x1853, 61}, {0x19AB, 60}, {0x1ECD, 1},
        {0x1FD4, 2},  {0xF6C, 2},   {0xE2D, 62}, {0xE60, 6},   {0x3100, 31}, {0x3914, 1},
        {0x3970, 6},  {0x3990, 31}, {0x3E02, 1}, {0x3E30, 31}, {0x19BC, 666}};
    for (const auto& [graphic, colour] : cases)
        EXPECT_EQ(LightColour(graphic), colour) << std::hex << graphic;
}

// The three bytes are darkness, so a light subtracts and a smaller result is brighter. Colour 40
// takes m from red alone, 20 - 10 = 10; colour 2 takes half of m from red and green and all of it
// from blue. The result must stop at 0: 20 - 31 kept in a byte would wrap to 245, far beyond the
// last level.
TEST(LightColours, KernelsTakeTheirShareOffEachChannel) {
    struct Case {
        int32_t colour, m;
        std::array<uint8_t, 3> after;
    };
    // From darkness 20 in every channel.
    const Case cases[] = {
        {1, 20, {20, 14, 20}},  {2, 20, {10, 10, 0}},   {6, 31, {12, 20, 0}}, {30, 5, {12, 16, 20}},
        {31, 24, {6, 13, 20}},  {40, 10, {10, 20, 20}}, {60, 31, {0, 0, 20}}, {61, 24, {7, 7, 20}},
        {62, 16, {15, 15, 15}}, {666, 7, {13, 13, 13}}, {666, 31, {0, 0, 0}}, {30, 31, {0, 5, 20}},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 3> rgb{20, 20, 20};
        ApplyLightKernel(c.colour, c.m, rgb.data());
        EXPECT_EQ(rgb, c.after) << c.colour << " m " << c.m;
    }
}

constexpr int32_t kW = 640;
constexpr int32_t kH = 480;
constexpr int16_t kCentre = 1000;

class LightPassTest : public vhtest::BackBufferSandbox {
protected:
    // The scroll puts the origin of tile (1000, 1000) at z 0 on screen pixel (320, 240); the mask
    // positions expected below count from there.
    void SetUp() override {
        BackBufferSandbox::SetUp();
        CObjectManager::AllocateTileData();
        MapManager::SetPlayerPosition(kCentre, kCentre, 0);
        DrawManager::Recentre();
        DrawManager::SetScroll(vhtest::worldColumnX(kCentre, kCentre) - kW / 2,
                               vhtest::worldRowY(kCentre, kCentre, 0) - kH / 2);
    }
    // Sources leave the light list while they still exist, because the list was handed bare
    // pointers to objects that sources_ owns. The levels are reset because they outlive the
    // fixture, and a darkness of 20 would carry over into the next test.
    void TearDown() override {
        for (auto& s : sources_) CObjectManager::LeaveLightList(s.get());
        sources_.clear();
        thelightthingie::shutdown();
        ResetLightLevels();
        CObjectManager::FreeTileData();
        BackBufferSandbox::TearDown();
    }
    void writeMasks(const fixtures::LightDescription& d) {
        const std::filesystem::path folder =
            std::filesystem::path(CApp::get_HDpath("lightidx.mul")).parent_path();
        ASSERT_TRUE(fixtures::writeLightFiles(folder, d));
        thelightthingie::startup();
    }
    // The direction byte of a light lying in the world names its mask, so the id goes into
    // SetDirection. The returned pointer is borrowed and holds until TearDown: a growing vector
    // moves the owners, not the objects.
    vhtest::TestObj* addSource(uint16_t graphic, uint8_t id) {
        auto s = std::make_unique<vhtest::TestObj>(graphic);
        s->SetPosition(kCentre, kCentre, 0);
        s->SetDirection(id);
        s->AddToDrawList();
        CObjectManager::JoinLightList(s.get());
        sources_.push_back(std::move(s));
        return sources_.back().get();
    }
    static fixtures::LightMask fullMask(uint32_t id, uint16_t w, uint16_t h, int8_t m) {
        return {id, w, h, std::vector<int8_t>(size_t{w} * h, m)};
    }

    std::vector<std::unique_ptr<vhtest::TestObj>> sources_;
};

// The two good masks hold 8 + 4 = 12 intensities, so a read of 64 from offset 4 runs far past the
// data. Entry 6 declares 4 x 4 = 16 pixels in a length of 2. Neither may disturb the good masks.
TEST_F(LightPassTest, MasksThatDoNotFitTheirFileAreSkipped) {
    fixtures::LightDescription d;
    d.masks.push_back(fullMask(3, 4, 2, 9));
    d.masks.push_back(fullMask(4, 2, 2, 1));
    // Entry 5 reaches past the end of the data file; entry 6 claims more pixels than its length.
    d.rawEntries.push_back({5, 4, 64, 8 | 8 << 16});
    d.rawEntries.push_back({6, 0, 2, 4 | 4 << 16});
    writeMasks(d);
    const LightMask three = GetLightMask(3);
    ASSERT_FALSE(three.empty());
    EXPECT_EQ(three.width, 4);
    EXPECT_EQ(three.height, 2);
    EXPECT_EQ(three.intensities[7], 9);
    EXPECT_EQ(GetLightMask(4).intensities[0], 1);
    EXPECT_TRUE(GetLightMask(5).empty());
    EXPECT_TRUE(GetLightMask(6).empty());
    EXPECT_TRUE(GetLightMask(7).empty()) << "absent";
    EXPECT_TRUE(GetLightMask(100).empty()) << "ids from 100 on are not used";
    thelightthingie::shutdown();
    EXPECT_TRUE(GetLightMask(3).empty());
}

TEST_F(LightPassTest, DaylightLeavesThePictureAndDarknessSparesTheMask) {
    fixtures::LightDescription d;
    d.masks.push_back(fullMask(1, 8, 8, 31));
    writeMasks(d);
    addSource(0x100, 1);
    constexpr uint16_t kWhite = 0x7FFF;
    const plat::Rect all{0, 0, kW, kH};
    fillBuffer(kWhite);
    LightPass(all);
    EXPECT_EQ(screenPixel(0, 0), kWhite);

    SetGlobalLightForTest(20);
    SetPersonalLightForTest(5);
    LightPass(all);
    // Darkness 20 - 5 = 15 leaves 17 of 32 parts, 16 in each channel. The mask's 31 exceeds 15, so
    // white under it stays white.
    const uint16_t dark = pixel::rgb(31 * 17 / 32, 31 * 17 / 32, 31 * 17 / 32);
    // The mask's centre is the tile's (320, 240 + 43); it stands 22 pixels higher.
    const int32_t left = kW / 2 - 4, top = kH / 2 + 43 - 4 - 22;
    EXPECT_EQ(screenPixel(0, 0), dark);
    EXPECT_EQ(screenPixel(kW - 1, kH - 1), dark);
    // The mask fills x 316 to 323 and y 257 to 264. The checks sit on two opposite corners and
    // just outside, so a shift by one pixel fails.
    EXPECT_EQ(screenPixel(left, top), kWhite);
    EXPECT_EQ(screenPixel(left + 7, top + 7), kWhite);
    EXPECT_EQ(screenPixel(left - 1, top), dark);
    EXPECT_EQ(screenPixel(left + 8, top + 7), dark);
    EXPECT_EQ(screenPixel(left, top + 8), dark);

    // A ghost sees no darkness.
    SetPlayerForTest(std::make_unique<CPlayerMobile>(1, 402));
    fillBuffer(kWhite);
    LightPass(all);
    EXPECT_EQ(screenPixel(0, 0), kWhite);
    g_pPlayerObject.reset();
}

TEST_F(LightPassTest, TheColouredPassLightsOnlyTheLightsChannelsIn555And565) {
    fixtures::LightDescription d;
    d.masks.push_back(fullMask(1, 8, 8, 20));
    writeMasks(d);
    addSource(0xE31, 1);
    SetGlobalLightForTest(20);
    const int32_t left = kW / 2 - 4, top = kH / 2 + 43 - 4 - 22;
    // Level 20 leaves 12 of 32 parts: 372 / 32 = 11. The mask's 20 cancels that darkness exactly,
    // so red returns to 31 while green and blue stay at 11.
    const uint32_t dark = 31 * 12 / 32;
    // 5-6-5 keeps each channel's own level too: the light stays red, it does not turn white.
    for (const bool is565 : {false, true}) {
        g_ConfigOptions.use565 = is565;
        const auto rgb = [is565](uint32_t r, uint32_t g, uint32_t b) {
            return static_cast<uint16_t>(is565 ? r << 11 | g << 6 | b : r << 10 | g << 5 | b);
        };
        fillBuffer(0xFFFF & (is565 ? 0xFFFF : 0x7FFF));
        // Across a block's edge, and in two rectangles as the redraw pass cuts them.
        ColoredLightPass({0, 0, 320, kH});
        // Right edges are exclusive, so the rectangles meet at 320 without sharing a column that
        // would be darkened twice. The mask spans 316 to 323, and the two red checks take one
        // pixel from each side.
        ColoredLightPass({320, 0, kW, kH});
        EXPECT_EQ(screenPixel(left, top), rgb(31, dark, dark)) << "colour 40 lights red alone, 565 " << is565;
        EXPECT_EQ(screenPixel(left + 7, top), rgb(31, dark, dark));
        EXPECT_EQ(screenPixel(0, 0), rgb(dark, dark, dark));
    }
    g_ConfigOptions.use565 = false;
}

TEST_F(LightPassTest, AWornLightShinesFromItsWearerWithTheShapeOfItsTileData) {
    fixtures::LightDescription d;
    d.masks.push_back(fullMask(3, 8, 8, 31));
    writeMasks(d);
    constexpr uint16_t kTorch = 0x500;
    ItemTileData* row = GetItemTileDataForUpdate(kTorch);
    row->flags = kTileLightSource;
    row->lightId = 3;
    vhtest::TestMobile wearer(2, 400);
    wearer.SetPosition(kCentre, kCentre, 0);
    wearer.AddToDrawList();
    // The wearer owns it from here on. Its direction byte names no mask: worn, the tile data's counts.
    auto* torch = new CDynamicItem(0x40000010u, kTorch);
    torch->SetDirection(7);
    ASSERT_TRUE(torch->Equip(&wearer, 2));
    ASSERT_TRUE(torch->inLightList);

    constexpr uint16_t kWhite = 0x7FFF;
    const plat::Rect all{0, 0, kW, kH};
    const uint16_t dark = pixel::rgb(31 * 12 / 32, 31 * 12 / 32, 31 * 12 / 32);
    SetGlobalLightForTest(20);
    fillBuffer(kWhite);
    LightPass(all);
    // The mobile's anchor: one pixel right of the tile's column, 20 below its row at z 0.
    const int32_t left = kW / 2 + 1 - 4, top = kH / 2 + 20 - 4 - 22;
    EXPECT_EQ(screenPixel(left, top), kWhite);
    EXPECT_EQ(screenPixel(left + 7, top + 7), kWhite);
    EXPECT_EQ(screenPixel(left - 1, top), dark);
    EXPECT_EQ(screenPixel(left, top + 8), dark);

    // Emptying the list first leaves only the light's own rectangle to compare, its right and
    // bottom one past the last lit pixel: 317, 234, 325, 242.
    ResetDirtyRectsForTests();
    wearer.RefreshLights();
    EXPECT_EQ(listed(), (std::vector<plat::Rect>{{left, top, left + 8, top + 8}}));

    // The player's refresh also redraws the circle of transparency while it is on.
    SetPlayerForTest(std::make_unique<CPlayerMobile>(1, 400));
    g_pPlayerObject->SetPosition(kCentre + 5, kCentre, 0);
    g_pPlayerObject->AddToDrawList();
    const CircleTrans::State& circle = CircleTrans::Get();
    for (const bool on : {false, true}) {
        g_ConfigOptions.useCircleTrans = on;
        ResetDirtyRectsForTests();
        g_pPlayerObject->RefreshLights();
        // Built after the refresh, through the reference, so it holds the circle's bounds as the
        // refresh left them. This player carries no light, so with the option off the list must
        // stay empty.
        const std::vector<plat::Rect> box{{circle.left, circle.top, circle.right, circle.bottom}};
        EXPECT_EQ(listed(), on ? box : std::vector<plat::Rect>{});
    }
    g_ConfigOptions.useCircleTrans = false;
    g_pPlayerObject.reset();

    // Off the draw map, the wearer neither lights nor refreshes.
    wearer.RemoveFromDrawList();
    ResetDirtyRectsForTests();
    wearer.RefreshLights();
    EXPECT_TRUE(listed().empty());
    // The torch is still equipped and the hour still dark, so a dark pixel where the mask stood
    // comes from the wearer having left the draw map.
    fillBuffer(kWhite);
    LightPass(all);
    EXPECT_EQ(screenPixel(left, top), dark);
}

} // namespace
