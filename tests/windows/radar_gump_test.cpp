// The radar over a fixture map: a 32 x 32 frame of the key colour shows 16 x 16 cells around the
// player; near x 0 the cells left of the centre come from the east edge; a static lower than its
// land stays hidden, one as high shows; the centre lights at a rebuild and toggles every fifth
// update; without "radarcol.mul" the map is black and the warning names the file.
#include "windows/windows_radar_gump.h"

#include "core/report_log.h"
#include "fixtures/gump_art_writer.h"
#include "fixtures/map_picture_writer.h"
#include "gump/gump_manager.h"
#include "render/render_hues.h"
#include "render/render_lighting.h"
#include "world/world_map_sandbox.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t kKey = 0x0421;
constexpr int32_t kSide = 32;
constexpr uint16_t kEastTile = 20, kWestTile = 21, kTreeGraphic = 300, kRockGraphic = 301;
constexpr uint16_t kRed = 0x7C01, kGreen = 0x03E1, kBlue = 0x001F, kGrey = 0x4211;
// The player stands near the west edge: four of the cells left of it lie across the seam.
constexpr int32_t kPlayerX = 4, kPlayerY = 20;

class Radar : public vhtest::MapSandbox {
protected:
    void SetUp() override {
        MapSandbox::SetUp();
        fixtures::IndexDataDescription arts;
        arts.entryCount = 5100;
        arts.items.push_back(
            fixtures::gumpArtItem(5010, kSide, kSide, std::vector<uint16_t>(kSide * kSide, kKey)));
        ASSERT_TRUE(fixtures::writeGumpArtFiles(hd(), arts));
        std::vector<fixtures::PlacedMapBlock> blocks;
        // The last column of blocks west of the seam, and the first two east of x 0.
        for (uint32_t by = 1; by <= 4; ++by) {
            blocks.push_back(vhtest::placedBlock(639 * 512 + by, kEastTile, 0));
            blocks.push_back(vhtest::placedBlock(0 * 512 + by, kWestTile, 0));
            blocks.push_back(vhtest::placedBlock(1 * 512 + by, kWestTile, 0));
        }
        writeMap(blocks);
        // In block (0, 2): a tree below the land at (6, 20), a rock level with it at (7, 20), and two
        // hued rocks at (1, 20) and (2, 20), the second hue past what statics may carry.
        writeStatics({{2,
                       {{kTreeGraphic, 6, 4, -5, 0},
                        {kRockGraphic, 7, 4, 0, 0},
                        {kRockGraphic, 1, 4, 0, 10},
                        {kRockGraphic, 2, 4, 0, 2000}}}});
    }
    void TearDown() override {
        g_GlobalLightLevel = 0;
        CGumpManager::shutdown();
        MapSandbox::TearDown();
    }

    void writeColours() {
        const fixtures::RadarColour colours[] = {{kEastTile, kRed},
                                                 {kWestTile, kGreen},
                                                 {0x4000 + kTreeGraphic, kBlue},
                                                 {0x4000 + kRockGraphic, kGrey}};
        ASSERT_TRUE(fixtures::writeBytes(hd() / "radarcol.mul", fixtures::buildRadarColours(colours)));
    }

    // The display pixel the turn puts cell (i, j) on.
    static uint16_t shown(const CRadarGump& radar, int32_t i, int32_t j) {
        return radar.display[static_cast<size_t>((j + i) * kSide + kSide / 2 - 1 - j + i)];
    }
    static uint16_t cell(const CRadarGump& radar, int32_t i, int32_t j) {
        return radar.cells[static_cast<size_t>(j * radar.cellsX + i)];
    }
};

TEST_F(Radar, ShowsTheCellsAroundThePlayerAcrossTheSeamWithLowStaticsHidden) {
    writeColours();
    startInWorld(kPlayerX, kPlayerY, 0);
    g_GlobalLightLevel = 0;
    g_PersonalLightLevel = 0;
    CRadarGump radar(0, 0, 5010);
    ASSERT_EQ(radar.cellsX, 16);
    EXPECT_EQ(radar.topLeftX, kPlayerX - 8);
    EXPECT_EQ(radar.topLeftY, kPlayerY - 8);
    // Columns 0-3 are x -4 ... -1: the east edge, 5116 ... 5119.
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(cell(radar, i, 3), i < 4 ? kRed : kGreen) << "column " << i;
    // Row 8 is y 20: the tree at x 6 (column 10) is lower than the land, the rock at x 7 is not.
    EXPECT_EQ(cell(radar, 10, 8), kGreen);
    EXPECT_EQ(cell(radar, 11, 8), kGrey);
    EXPECT_EQ(shown(radar, 11, 8), kGrey);
    EXPECT_EQ(shown(radar, 5, 3), kGreen);
    // Column 0 is not drawn.
    EXPECT_EQ(radar.display[static_cast<size_t>(3 * kSide + kSide / 2 - 1 - 3)], kKey);
}

TEST_F(Radar, TheCentreLightsAtARebuildAndTogglesEveryFifthUpdate) {
    writeColours();
    startInWorld(kPlayerX, kPlayerY, 0);
    CRadarGump radar(0, 0, 5010);
    const size_t centre = (kSide / 2) * kSide + kSide / 2;
    EXPECT_EQ(radar.display[centre], 0x7FFF);
    for (int k = 0; k < 4; ++k) radar.BlinkCenter();
    EXPECT_EQ(radar.display[centre], 0x7FFF);
    radar.BlinkCenter();
    EXPECT_NE(radar.display[centre], 0x7FFF);
    for (int k = 0; k < 5; ++k) radar.BlinkCenter();
    EXPECT_EQ(radar.display[centre], 0x7FFF);
    radar.Rebuild();
    EXPECT_EQ(radar.display[centre], 0x7FFF);
}

TEST_F(Radar, DarknessShadesTheCells) {
    writeColours();
    startInWorld(kPlayerX, kPlayerY, 0);
    g_GlobalLightLevel = 16;
    g_PersonalLightLevel = 0;
    CRadarGump radar(0, 0, 5010);
    // Green 31 at half light is 15.
    EXPECT_EQ(cell(radar, 8, 3), (15 << 5) | 1);
}

TEST_F(Radar, AHuedStaticTakesTheHuesColourOfItsBrightness) {
    writeColours();
    startInWorld(kPlayerX, kPlayerY, 0);
    HueManager::CHueManager hues;
    HueManager::HueEntry entry;
    for (size_t i = 0; i < entry.colours.size(); ++i) entry.colours[i] = static_cast<uint16_t>(0x100 + 2 * i);
    HueManager::ReplaceEntries(9, std::span(&entry, 1));
    CRadarGump radar(0, 0, 5010);
    // The grey's channels 16, 16, 17 pick colour 16 of hue 10.
    EXPECT_EQ(cell(radar, 5, 8), (0x100 + 32) | 1);
    EXPECT_EQ(cell(radar, 6, 8), kGrey);
}

TEST_F(Radar, WithoutItsColourFileTheMapIsBlackAndTheFileNamed) {
    startInWorld(kPlayerX, kPlayerY, 0);
    CRadarGump radar(0, 0, 5010);
    EXPECT_EQ(cell(radar, 8, 3), 1);
    EXPECT_EQ(shown(radar, 8, 3), 1);
    EXPECT_NE(std::string(VHReport::lastText()).find("cannot open file 'radarcol.mul'"), std::string::npos)
        << VHReport::lastText();
}

} // namespace
