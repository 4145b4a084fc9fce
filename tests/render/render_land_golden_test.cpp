// The ground of a small fixture map drawn through the real renderer: the map manager loads it
// around the player, the draw pass paints it into the headless window's back buffer, and the middle
// of the screen is compared with a golden picture.
#include "core/data_cache.h"
#include "fixtures/le_writer.h"
#include "fixtures/map_files_writer.h"
#include "fixtures/texture_writer.h"
#include "fixtures/tiledata_writer.h"
#include "render_draw_sandbox.h"
#include "support/golden_picture.h"
#include "world/world_defs.h"
#include "world/world_object_manager.h"
#include "world/world_test_hooks.h"

#include <map>
#include <memory>

namespace {

constexpr int32_t kPlayerX = 1000, kPlayerY = 1000;

enum Land : uint16_t { kMeadow = 5, kPath = 8, kHill = 3, kPond = 6 };

// Colours of the art and the textures, 5-5-5.
constexpr uint16_t kMeadowGreen = 0x0140, kPathBrown = 0x2d06, kHillLight = 0x2e8a, kHillDark = 0x1d86,
                   kWater = 0x0935;

// The land and height of one map tile of the fixture: a meadow crossed by a path, a hill to the
// north-east and a pond with a sloped shore to the south-west.
fixtures::MapCell cellAt(int32_t x, int32_t y) {
    const int32_t hx = x - 1003, hy = y - 997, px = x - 997, py = y - 1003;
    if (hx * hx + hy * hy <= 5) return {kHill, static_cast<int8_t>(std::max(0, 8 - 3 * (hx * hx + hy * hy)))};
    if (px * px + py * py <= 5)
        return {kPond, static_cast<int8_t>(std::min(0, -8 + 3 * (px * px + py * py)))};
    if (x == kPlayerX) return {kPath, 0};
    return {kMeadow, 0};
}

std::vector<fixtures::PlacedMapBlock> fixtureMap() {
    std::vector<fixtures::PlacedMapBlock> blocks;
    for (int32_t bx = (kPlayerX - 24) >> 3; bx <= (kPlayerX + 24) >> 3; ++bx) {
        for (int32_t by = (kPlayerY - 24) >> 3; by <= (kPlayerY + 24) >> 3; ++by) {
            fixtures::PlacedMapBlock b{static_cast<uint32_t>(bx * 512 + by), {}};
            for (int32_t cy = 0; cy < 8; ++cy) {
                for (int32_t cx = 0; cx < 8; ++cx)
                    b.block.cells[static_cast<size_t>(cx + 8 * cy)] = cellAt(bx * 8 + cx, by * 8 + cy);
            }
            blocks.push_back(b);
        }
    }
    return blocks;
}

fixtures::IndexedItem landArt(uint16_t id, uint16_t colour) {
    std::array<uint16_t, 44 * 44> square;
    square.fill(colour);
    return {id, fixtures::encodeLandArt(square), 0};
}

// 8 x 8 squares of two colours.
fixtures::IndexedItem checker(uint32_t id, uint16_t a, uint16_t b) {
    std::vector<uint16_t> texels(64 * 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            texels[static_cast<size_t>(y * 64 + x)] = ((x / 8 + y / 8) % 2) != 0 ? a : b;
    }
    return fixtures::textureItem(id, 64, texels);
}

// A picture with its legend in front: one line "c rrrr" per colour in the order met, then a line
// per row, '.' for black.
std::string legendPicture(const std::vector<uint16_t>& screen, int32_t width, const plat::Rect& part) {
    static constexpr std::string_view kMarks =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+*#%&@$=<>";
    std::map<uint16_t, char> legend;
    std::string legendText, rows;
    for (int32_t y = part.top; y < part.bottom; ++y) {
        for (int32_t x = part.left; x < part.right; ++x) {
            const uint16_t p = screen[static_cast<size_t>(y * width + x)];
            if (p == 0) {
                rows += '.';
                continue;
            }
            auto it = legend.find(p);
            if (it == legend.end()) {
                const char mark = legend.size() < kMarks.size() ? kMarks[legend.size()] : '?';
                it = legend.emplace(p, mark).first;
                char line[16];
                std::snprintf(line, sizeof line, "%c %04x\n", mark, p);
                legendText += line;
            }
            rows += it->second;
        }
        rows += '\n';
    }
    return legendText + "\n" + rows;
}

class LandGolden : public vhtest::BackBufferSandbox {
protected:
    void TearDown() override {
        MapManager::ResetBlocks();
        ResetWorld();
        DefManager::Free();
        CDHDCache::shutdown();
        vhtest::BackBufferSandbox::TearDown();
    }
};

TEST_F(LandGolden, AMeadowAPathAHillAndAPondAroundThePlayer) {
    const std::filesystem::path hd = dir().path() / "hd";
    ASSERT_TRUE(fixtures::writeSparseMap(hd / "map0.mul", fixtureMap(), fixtures::kFirstFacetBlocks));
    fixtures::IndexDataDescription art;
    art.items = {landArt(kHill, kHillLight), landArt(kMeadow, kMeadowGreen), landArt(kPond, kWater),
                 landArt(kPath, kPathBrown)};
    ASSERT_TRUE(fixtures::writeArtFiles(hd, art));
    fixtures::IndexDataDescription textures;
    textures.items = {checker(1, kHillLight, kHillDark), checker(2, kWater, kWater | 0x0004),
                      checker(3, kMeadowGreen, kMeadowGreen | 0x0020), checker(4, kPathBrown, kPathBrown)};
    ASSERT_TRUE(fixtures::writeTextureFiles(hd, textures));
    fixtures::TileDataDescription tiles;
    tiles.land[kHill] = {0, 1, "hill"};
    tiles.land[kPond] = {0, 2, "water"};
    tiles.land[kMeadow] = {0, 3, "meadow"};
    tiles.land[kPath] = {0, 4, "path"};
    ASSERT_TRUE(fixtures::writeBytes(hd / "tiledata.mul", fixtures::buildTileData(tiles)));
    g_ConfigOptions.hdUsage = 1;
    g_ConfigOptions.useVerData = false;
    CDHDCache::startup();
    CDHDCache::Init();
    CObjectManager::startup();
    ASSERT_TRUE(DefManager::Load());
    MapManager::startup();

    SetPlayerForTest(std::make_unique<CPlayerMobile>(1, 400));
    g_pPlayerObject->PlaceInWorld(kPlayerX, kPlayerY, 0);
    const int32_t w = GraphicManager::GetScreenWidth(), h = GraphicManager::GetScreenHeight();
    DrawManager::SetScroll(vhtest::worldColumnX(kPlayerX, kPlayerY) - w / 2,
                           vhtest::worldRowY(kPlayerX, kPlayerY, 0) - h / 2);
    MapManager::SetPlayerPosition(kPlayerX, kPlayerY, 0);
    DrawManager::InvalidateAll();
    DrawManager::RedrawDirty();

    const std::vector<uint16_t> picture = screen();
    // The hill beside the path: flat art, level and sloped textured ground.
    const int32_t cx = w / 2, cy = h / 2;
    vhtest::expectGolden("land_meadow_hill_pond",
                         legendPicture(picture, w, {cx - 20, cy - 80, cx + 200, cy + 90}));
}

} // namespace
