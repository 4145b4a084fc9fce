// The graphic manager: screen sizes and colour packing, the grey table, "palette.mul" and
// "animinfo.mul", land art and the server's art updates through the data cache.
#include "core/data_cache_sandbox.h"
#include "fixtures/art_writer.h"
#include "platform/msgbox.h"
#include "render/render_art.h"
#include "render/render_graphic_manager.h"
#include "scene/scene_draw_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Checks screen state, colour conversion and file-backed tables through direct calls, and art
// updates through what the data cache holds afterwards. Where a test needs its own file, it writes
// it into the sandbox's HD directory before the load that reads it, then compares the result with
// values worked out by hand. ArtUpdate extends the same fixture with a small set of art records,
// so its tests start from known contents. GraphicManager's state is global, so the fixture shuts
// it down before the sandbox is taken apart.
class GraphicManagerFiles : public vhtest::DataCacheSandbox {
protected:
    void TearDown() override {
        GraphicManager::shutdown();
        vhtest::DataCacheSandbox::TearDown();
    }
    // ASSERT_TRUE returns from this helper alone: a failed write marks the test as failed, but the
    // calling test runs on.
    void writeHd(const char* name, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(fixtures::writeBytes(hd() / name, bytes));
    }
    static std::vector<plat::MessageBoxRecord> boxes() { return plat::recordedMessageBoxes(); }
};

// Of these four sizes only 800 x 600 is taken as given. The others give 640 x 480, also 800 x 480,
// where the width alone matches, and the larger 1024 x 768.
TEST(GraphicManager, ScreenSizesAndChannels) {
    const struct {
        int w, h, wantW, wantH;
    } sizes[] = {{800, 480, 640, 480}, {800, 600, 800, 600}, {1024, 768, 640, 480}, {640, 480, 640, 480}};
    for (const auto& s : sizes) {
        GraphicManager::SetScreenSize(s.w, s.h);
        EXPECT_EQ(GraphicManager::GetScreenWidth(), s.wantW) << s.w << "x" << s.h;
        EXPECT_EQ(GraphicManager::GetScreenHeight(), s.wantH) << s.w << "x" << s.h;
        EXPECT_EQ(GraphicManager::GetScreenCenterX(), s.wantW / 2);
        EXPECT_EQ(GraphicManager::GetScreenCenterY(), s.wantH / 2);
    }
    GraphicManager::shutdown();
    EXPECT_EQ(GraphicManager::GetScreenWidth(), 640) << "shutdown leaves the start size behind";

    EXPECT_EQ(GraphicManager::RGBto16(255, 255, 255), 0x7FFF);
    // Each channel keeps its top five bits: 8, 16, 24 become 1, 2, 3, packed as 1 << 10 | 2 << 5 |
    // 3 = 0x0443. Anything below 8 is lost, as the next check shows.
    EXPECT_EQ(GraphicManager::RGBto16(8, 16, 24), 0x0443);
    EXPECT_EQ(GraphicManager::RGBto16(7, 7, 7), 0);
}

TEST(GraphicManager, ATileMapsToTheScreenAtHeightZero) {
    int32_t sx = 0, sy = 0;
    TileToScreen(10, 4, &sx, &sy);
    // Facet 0 is 6144 tiles wide; the scroll is 0 until the view moves.
    EXPECT_EQ(sx, 22 * (10 - 4 + 6144));
    // The column goes with x - y, the row with x + y: 22 * 14 + 20 = 328.
    EXPECT_EQ(sy, 22 * 14 + 20);
}

TEST_F(GraphicManagerFiles, TheGreyOfEveryColour) {
    FileManager::startup();
    GraphicManager::startup();
    // By hand: pure red 536 * 31 / 100 = 166, / 8 = 20; green 104 * 31 / 100 = 32 -> 4; blue
    // 160 * 31 / 100 = 49 -> 6; white 24800 / 100 / 8 = 31.
    const struct {
        uint16_t colour, grey;
    } greys[] = {{0, 0},           {0x7C00, 0x5294}, {0x03E0, 0x1084}, {0x001F, 0x18C6},
                 {0x7FFF, 0x7FFF}, {0x0001, 0},      {0xFC00, 0x5294}};
    // The grey level fills all three channels, so 20 becomes 0x5294. Blue 1 gives 160 / 100 = 1,
    // then 1 / 8 = 0, hence black. 0xFC00 is pure red with bit 15 set and must give the same grey
    // as 0x7C00.
    for (const auto& g : greys) EXPECT_EQ(GraphicManager::GreyOf(g.colour), g.grey) << std::hex << g.colour;
    EXPECT_EQ(GraphicManager::GreyTable()[0x7C00], 0x5294);
}

TEST_F(GraphicManagerFiles, AnimationInfoDefaultsRepairsAndOneBox) {
    FileManager::startup();
    GraphicManager::startup();
    EXPECT_EQ(GetAnimInfo(7).walkSteps, 4);
    EXPECT_EQ(GetAnimInfo(7).runSteps, 2);
    EXPECT_TRUE(boxes().empty()) << "a missing file is no error";

    // 1000 records of two signed bytes, walk count first, so record n starts at byte 2 * n.
    std::vector<uint8_t> file(2000, 3);
    file[10] = 0;    // record 5 = (0, 3)
    file[20] = 0xFE; // record 10 walks -2 steps
    // The last byte of the file is record 999's run count, -127 as a signed byte; it is raised to
    // 1 like the negative walk count.
    file[1999] = 0x81;
    writeHd("animinfo.mul", file);
    // Startup ran while the file was missing, so the table has to be loaded again to pick it up.
    LoadAnimInfo();
    // A walk count of 0 discards the whole record: the run count comes back as the default 2, not
    // the 3 in the file.
    EXPECT_EQ(GetAnimInfo(5).walkSteps, 4);
    EXPECT_EQ(GetAnimInfo(5).runSteps, 2);
    EXPECT_EQ(GetAnimInfo(6).walkSteps, 3);
    EXPECT_EQ(GetAnimInfo(10).walkSteps, 1) << "a negative count is raised to 1";
    EXPECT_EQ(GetAnimInfo(10).runSteps, 3);
    EXPECT_EQ(GetAnimInfo(999).runSteps, 1);
    // Ids on either side of 0..999 get the default pair instead of reading outside the table.
    EXPECT_EQ(GetAnimInfo(-1).walkSteps, 4);
    EXPECT_EQ(GetAnimInfo(1000).runSteps, 2);
    // The box belongs to the load, not to a record, so several odd records still give one.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].caption, "File Error");
    EXPECT_EQ(boxes()[0].text,
              "Your \"animinfo.mul\" file is corrupted!\nYou will need to recopy it from the "
              "original CD.\n\nDefaulting settings temporarily...");
    EXPECT_EQ(boxes()[0].flags & 0xF0, plat::MB_ICONEXCLAMATION);

    plat::clearRecordedMessageBoxes();
    // A short file: the records it lacks are damaged, the ones it holds are kept.
    writeHd("animinfo.mul", std::vector<uint8_t>(11, 5));
    // Eleven bytes hold records 0 to 4 and half of record 5. The half record is not used: its walk
    // count is the default 4, not 5.
    LoadAnimInfo();
    EXPECT_EQ(GetAnimInfo(4).walkSteps, 5);
    EXPECT_EQ(GetAnimInfo(5).walkSteps, 4);
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(GraphicManagerFiles, ThePaletteIsReadOnlyWhole) {
    std::vector<uint8_t> palette(768);
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i * 7);
    // The file has to be in place before startup, and the second part of the test restarts the
    // manager so that it reads the replacement.
    writeHd("palette.mul", palette);
    FileManager::startup();
    GraphicManager::startup();
    EXPECT_EQ(std::vector<uint8_t>(GraphicManager::Palette().begin(), GraphicManager::Palette().end()),
              palette);
    GraphicManager::shutdown();

    writeHd("palette.mul", std::vector<uint8_t>(100, 9));
    GraphicManager::startup();
    // A partly accepted file would show 9 here.
    EXPECT_EQ(GraphicManager::Palette()[0], 0);
}

class ArtUpdate : public GraphicManagerFiles {
protected:
    void SetUp() override {
        GraphicManagerFiles::SetUp();
        installRequired(Where::HD);
        fixtures::IndexDataDescription d;
        std::array<uint16_t, 44 * 44> land{};
        land.fill(0x1234);
        d.items.push_back({0, fixtures::encodeLandArt(land), 0});
        d.items.push_back({5, std::vector<uint8_t>(2048, 0x55), 0});
        const std::vector<uint16_t> dot = {0x7FFF};
        d.items.push_back(fixtures::staticArtItem(1, 1, 1, dot));
        // Room for ids up to 0x400F, so the updates to 3 and 0x4001 fall inside the index.
        d.entryCount = 0x4010;
        ASSERT_TRUE(fixtures::writeArtFiles(hd(), d));
        start();
    }
    static std::string art(uint32_t id) { return item(kArtIndexFile, kArtDataFile, id); }
};

// A static image whose header says run-data length 100 and height 10: 100 + 2 * 10 + 8 bytes.
std::vector<uint8_t> staticImage(size_t sent) {
    // The header is written without a length check, so sent must be at least 8.
    std::vector<uint8_t> image(sent, 0xAB);
    image[0] = 100, image[1] = 0, image[2] = 0, image[3] = 0;
    image[4] = 3, image[5] = 0, image[6] = 10, image[7] = 0;
    return image;
}

TEST_F(ArtUpdate, ImagesAreStoredAtTheLengthTheirKindNeeds) {
    const std::vector<uint8_t> image = staticImage(200);
    // 200 bytes are sent but 100 + 20 + 8 = 128 are stored: the length comes from the header, and
    // the surplus is dropped.
    GraphicManager::UpdateArt(image.data(), 0x4001, static_cast<uint32_t>(image.size()), 7);
    EXPECT_EQ(art(0x4001), std::string(image.begin(), image.begin() + 128));

    const std::vector<uint8_t> land(2100, 0x66);
    GraphicManager::UpdateArt(land.data(), 3, static_cast<uint32_t>(land.size()), 0);
    EXPECT_EQ(art(3), std::string(2048, '\x66'));

    // A null image with length 0xFFFFFFFF removes the record; the fixture had stored one under id
    // 5.
    GraphicManager::UpdateArt(nullptr, 5, 0xFFFFFFFF, 0);
    EXPECT_EQ(art(5), "(none)");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ArtUpdate, WhatTheMessageCannotHoldOrAnIdOutOfRangeStoresNothing) {
    const std::string before = art(0x4001);
    // The header asks for 128 bytes; the message brought 127.
    const std::vector<uint8_t> image = staticImage(127);
    GraphicManager::UpdateArt(image.data(), 0x4001, static_cast<uint32_t>(image.size()), 0);
    // Seven bytes do not even cover the eight-byte header, so the lengths in it cannot be used.
    GraphicManager::UpdateArt(image.data(), 0x4001, 7, 0);
    const std::vector<uint8_t> land(2047, 0x66);
    GraphicManager::UpdateArt(land.data(), 5, static_cast<uint32_t>(land.size()), 0);
    // Null with an ordinary length is not a removal: record 5 must survive it.
    GraphicManager::UpdateArt(nullptr, 5, 2048, 0);
    EXPECT_EQ(art(0x4001), before);
    EXPECT_EQ(art(5), std::string(2048, '\x55'));
    EXPECT_TRUE(boxes().empty());

    for (int32_t id : {-1, 65536}) {
        // Cleared on each turn so that the count of one belongs to this id alone.
        plat::clearRecordedMessageBoxes();
        GraphicManager::UpdateArt(land.data(), id, 2048, 0);
        ASSERT_EQ(boxes().size(), 1u) << id;
        EXPECT_EQ(boxes()[0].text, "Tried to update art less than 0 or greater then 65535.");
        EXPECT_EQ(boxes()[0].caption, "damn art bug");
    }
}

TEST_F(ArtUpdate, LandArtFallsBackToTileZero) {
    const ArtRecord zero = GetArtGraphic(0);
    ASSERT_FALSE(zero.empty());
    EXPECT_EQ(GetLandArt(5).data(), GetArtGraphic(5).data());
    EXPECT_EQ(GetLandArt(0x8005).data(), GetArtGraphic(5).data()) << "bit 15 is not part of the id";
    // Id 9 has no art in the fixture. Comparing data pointers proves that the fallback hands out
    // tile 0's own record, not merely equal pixels.
    EXPECT_EQ(GetLandArt(9).data(), zero.data());
}

} // namespace
