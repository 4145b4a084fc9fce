// Land drawing: flat diamonds tile the ground exactly, sloped meshes leave no holes, the shading and
// the split of stretched tiles, the back-facing rule, the art remap, the ghost's grey, and the
// texture records that are refused.
#include "core/config_file.h"
#include "render_land_sandbox.h"
#include "world/world_player_mobile.h"
#include "world/world_test_hooks.h"

#include <climits>
#include <memory>
#include <random>

namespace {

using LandDrawing = vhtest::LandSandbox;

constexpr uint16_t kColour = 0x1234;
// All three channels at 31, so a shaded or greyed pixel differs from it and the dimming can be
// worked out by hand.
constexpr uint16_t kWhite = 0x7FFF;

// Where a world point lies in the grid of tiles whose top corner of tile (0, 0) is at origin: tile
// (x, y) covers x <= a < x + 1, y <= b < y + 1.
struct GridPoint {
    double a, b;
};
// Inverts the tile layout: corner (x, y) sits at origin + (22 (x - y), 22 (x + y)), so u is a - b
// and v is a + b. With the origin at (200, 20), the point (222, 42) gives u = v = 1 and so a = 1,
// b = 0, the top corner of tile (1, 0).
GridPoint gridPoint(double sx, double sy, int32_t originX, int32_t originY) {
    const double u = (sx - originX) / 22.0, v = (sy - originY) / 22.0;
    return {(u + v) / 2, (v - u) / 2};
}

TEST_F(LandDrawing, FlatDiamondsPaintEveryInteriorPixelExactlyOnce) {
    writeArt({vhtest::uniformLandArt(3, kColour)});
    start();
    constexpr int32_t kTiles = 6, kOriginX = 200, kOriginY = 20;
    std::vector<int> count(pixels_.size(), 0);
    for (int32_t y = 0; y < kTiles; ++y) {
        for (int32_t x = 0; x < kTiles; ++x) {
            // Each tile is drawn alone on a cleared target and its pixels are added to count.
            // Drawn together, a pixel painted by two tiles would look the same as one painted
            // once.
            clear();
            // The art's box starts 22 pixels left of the diamond's top corner, hence the last -
            // 22.
            DrawFlatLand(3, kOriginX + 22 * (x - y) - 22, kOriginY + 22 * (x + y), whole());
            for (size_t i = 0; i < pixels_.size(); ++i) count[i] += pixels_[i] != 0 ? 1 : 0;
        }
    }
    int interior = 0;
    for (int32_t py = 0; py < kHeight; ++py) {
        for (int32_t px = 0; px < kWidth; ++px) {
            const int n = count[static_cast<size_t>(py * kWidth + px)];
            // Overlap is refused over the whole target, but gaps only in the interior: pixels at
            // the outer edge of the 6 x 6 block may belong to tiles that are not drawn here.
            ASSERT_LE(n, 1) << "painted twice at " << px << "," << py;
            const GridPoint g = gridPoint(px + 0.5, py + 0.5, kOriginX, kOriginY);
            constexpr double kMargin = 1.5 / 22;
            if (g.a > kMargin && g.a < kTiles - kMargin && g.b > kMargin && g.b < kTiles - kMargin) {
                ++interior;
                ASSERT_EQ(n, 1) << "a gap at " << px << "," << py;
            }
        }
    }
    // Keeps the gap check from passing on too few pixels. A diamond covers 44 * 22 = 968 pixels;
    // the block less its margin is about 34 diamonds, so 30 is a cautious floor.
    EXPECT_GT(interior, 30 * 44 * 22);
}

TEST_F(LandDrawing, AClippedFlatTileDrawsOnlyInsideTheClipAndNeverItsLastArtRow) {
    std::array<uint16_t, 44 * 44> square;
    // Values 1 to 1936: none is 0, which means unpainted here, and no two are equal, so a pixel
    // read back tells which art pixel it came from.
    for (size_t i = 0; i < square.size(); ++i) square[i] = static_cast<uint16_t>(1 + i);
    writeArt({{3, fixtures::encodeLandArt(square), 0}});
    start();
    constexpr int32_t kLeft = 50, kTop = 40;
    DrawFlatLand(3, kLeft, kTop, whole());
    const std::vector<uint16_t> full = pixels_;
    for (int32_t x = 0; x < kWidth; ++x)
        EXPECT_EQ(at(x, kTop + 43), 0) << "the 44th row belongs to the tile below";
    // The upper half whole; the lower half one pixel in on each side.
    EXPECT_EQ(at(kLeft + 0, kTop + 21), square[21 * 44]);
    EXPECT_EQ(at(kLeft + 43, kTop + 21), square[21 * 44 + 43]);
    EXPECT_EQ(at(kLeft + 0, kTop + 22), 0);
    EXPECT_EQ(at(kLeft + 1, kTop + 22), square[22 * 44 + 1]);
    EXPECT_EQ(at(kLeft + 43, kTop + 22), 0);

    // A dirty rectangle that starts inside the lower half.
    const plat::Rect clip{kLeft + 5, kTop + 30, kLeft + 40, kTop + 60};
    clear();
    DrawFlatLand(3, kLeft, kTop, clip);
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
            ASSERT_EQ(at(x, y), inside ? full[static_cast<size_t>(y * kWidth + x)] : 0) << x << "," << y;
        }
    }
}

// A tile filed in the draw map with the view scrolled so that its box's top-left is at (left, top).
template <class Tile> void showAt(Tile* tile, int32_t left, int32_t top) {
    tile->AddToDrawList();
    // The scroll is the box's world position less the wanted screen position: a box at x = 500 to
    // be shown at 100 needs a scroll of 400.
    DrawManager::SetScroll(tile->GetRect().left - left, tile->GetRect().top - top);
}

TEST_F(LandDrawing, RemappedToNoGroundNothingIsDrawnAndAGhostSeesGrey) {
    writeArt({vhtest::uniformLandArt(3, kColour), vhtest::uniformLandArt(5, kWhite)});
    fixtures::DefFilesDescription defs;
    // Land 5 has white art of its own, so an empty result shows that the remap to 2 wins over it.
    // Land 6 is given no art by this test, so its colour has to come from 3.
    defs.lines["art.def"] = {"5 {2} 0", "6 {3} 0"};
    writeDefs(defs);
    start();
    const struct {
        uint16_t land;
        bool ghost;
        uint16_t expected;
    } rows[] = {
        {3, false, kColour},
        {5, false, 0},
        {6, false, kColour},
        {3, true, GraphicManager::GreyOf(kColour)},
    };
    for (const auto& r : rows) {
        // Body 402 makes the player a ghost and 400 a living one. The player is replaced before
        // the tile is drawn, because the grey depends on it.
        SetPlayerForTest(std::make_unique<CPlayerMobile>(1, r.ghost ? 402 : 400));
        CLandTile* tile = NewLandTile(r.land, 10 | 12 << 16, 0);
        ASSERT_NE(tile, nullptr);
        showAt(tile, 100, 100);
        clear();
        tile->Draw(whole());
        EXPECT_EQ(at(100 + 22, 100 + 20), r.expected) << "land " << r.land;
        tile->Release();
    }
}

// The corner heights of tile (x, y) of a height field of grid points.
std::array<int8_t, 4> cornersOf(const std::vector<std::vector<int8_t>>& h, int x, int y) {
    // Points outside the field take the nearest edge height, so tiles beyond the mesh continue it
    // level. With 7 points a side, px = 7 reads column 6 and px = -1 reads column 0. Both axes are
    // clamped by h.size(), so the field must be square.
    const auto z = [&](int px, int py) {
        const int cx = std::clamp(px, 0, static_cast<int>(h.size()) - 1);
        const int cy = std::clamp(py, 0, static_cast<int>(h.size()) - 1);
        return h[static_cast<size_t>(cx)][static_cast<size_t>(cy)];
    };
    // Corner order used throughout: 0 top, 1 right, 2 bottom, 3 left as seen on the screen, which
    // is clockwise from the tile's own grid point.
    return {z(x, y), z(x + 1, y), z(x + 1, y + 1), z(x, y + 1)};
}

// Indexed row first, [dy + 1][dx + 1], with the tile itself at [1][1]. As the corners come from
// one shared field, adjoining tiles agree on the heights where they meet.
LandNeighbourhood neighbourhoodOf(const std::vector<std::vector<int8_t>>& h, int x, int y) {
    LandNeighbourhood n{};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx)
            n[static_cast<size_t>(dy + 1)][static_cast<size_t>(dx + 1)] = cornersOf(h, x + dx, y + dy);
    }
    return n;
}

// Nine copies of one tile's corners. The copies need not join into a surface, so this suits checks
// that depend on the tile's own corners or on level ground.
LandNeighbourhood uniform(std::array<int8_t, 4> corners) {
    LandNeighbourhood n{};
    for (auto& row : n) row.fill(corners);
    return n;
}

TEST(LandShape, ShadesFollowTheSlopeAgainstTheLight) {
    // A height field rising by step per tile eastwards: every face has the same normal.
    const auto slope = [](int step) {
        LandNeighbourhood n{};
        for (int dy = 0; dy < 3; ++dy) {
            for (int dx = 0; dx < 3; ++dx) {
                const int8_t x = static_cast<int8_t>(step * dx);
                // Corners 1 and 2 lie one tile further east than 0 and 3, so they are one step
                // higher. At dx = 1 and step 10 the corners are 10, 20, 20, 10.
                n[static_cast<size_t>(dy)][static_cast<size_t>(dx)] = {x, static_cast<int8_t>(x + step),
                                                                       static_cast<int8_t>(x + step), x};
            }
        }
        return n;
    };
    // Normal (-88s, -88s, 968) scaled to 256, against (100, -30, 23) / 1000.
    const struct {
        int step;
        int32_t shade;
    } rows[] = {{0, 5}, {1, 4}, {-1, 7}, {10, 0}, {-10, 13}};
    for (const auto& r : rows) {
        const LandShape s = ComputeLandShape(slope(r.step));
        EXPECT_EQ(s.shade, (std::array<int32_t, 4>{r.shade, r.shade, r.shade, r.shade})) << "step " << r.step;
    }
}

TEST(LandShape, BackFacingFromElevenUpAndTheFlatterDiagonalSplits) {
    // What counts is corner 2 less corner 0. One unit of z is 4 pixels, so a rise of 11 lifts the
    // bottom corner by 44 pixels, level with the top one. The second case shows that the
    // difference matters and not the height itself; the last, that a raised corner 0 does not turn
    // the tile away.
    EXPECT_EQ(ComputeLandShape(uniform({0, 0, 11, 0})).backFacing, 1u);
    EXPECT_EQ(ComputeLandShape(uniform({-5, 0, 6, 0})).backFacing, 1u);
    EXPECT_EQ(ComputeLandShape(uniform({0, 0, 10, 0})).backFacing, 0u);
    EXPECT_EQ(ComputeLandShape(uniform({20, 0, 0, 0})).backFacing, 0u);

    const struct {
        std::array<int8_t, 4> z;
        std::array<int32_t, 3> a, b;
        int32_t highestA, highestB;
    } rows[] = {
        {{0, 4, 4, 0}, {0, 1, 2}, {2, 3, 0}, 1, 2}, // equal diagonals: the split through 0 and 2
        {{3, 3, 3, 3}, {0, 1, 2}, {2, 3, 0}, 0, 2}, // level: the corner held stays
        {{0, 5, 9, 1}, {0, 1, 3}, {1, 2, 3}, 1, 2}, // the split through 1 and 3
        {{7, 3, 0, 5}, {0, 1, 3}, {1, 2, 3}, 0, 3}, {{2, 2, 1, 9}, {0, 1, 2}, {2, 3, 0}, 0, 3},
    };
    // The split joins the opposite corners whose heights differ less: {0, 5, 9, 1} has 9 between 0
    // and 2 but 4 between 1 and 3, so it runs through 1 and 3. highestA and highestB are corner
    // numbers, not places within the triangle; on a tie the corner listed first stays, as in {0,
    // 4, 4, 0}, where A keeps 1 over 2.
    for (const auto& r : rows) {
        const LandShape s = ComputeLandShape(uniform(r.z));
        EXPECT_EQ(s.triangleA, r.a);
        EXPECT_EQ(s.triangleB, r.b);
        EXPECT_EQ(s.highestA, r.highestA);
        EXPECT_EQ(s.highestB, r.highestB);
    }
}

// A point inside or on the triangle.
bool inside(double px, double py, const std::array<std::array<double, 2>, 3>& t) {
    // Twice the signed area of the edge i-j with the point: its sign tells on which side of the
    // edge the point lies, and 0 means on the line.
    const auto side = [&](int i, int j) {
        return (t[j][0] - t[i][0]) * (py - t[i][1]) - (t[j][1] - t[i][1]) * (px - t[i][0]);
    };
    const double d0 = side(0, 1), d1 = side(1, 2), d2 = side(2, 0);
    // A triangle without area covers nothing.
    if (d0 + d1 + d2 == 0) return false;
    // The point is outside only if the signs are mixed. This accepts both windings, which matters
    // because a steep slope can turn a triangle over on the screen, and it counts points on an
    // edge as inside.
    const bool negative = d0 < 0 || d1 < 0 || d2<0, positive = d0> 0 || d1 > 0 || d2 > 0;
    return !(negative && positive);
}

class StretchedLandDrawing : public vhtest::LandSandbox {
protected:
    void SetUp() override {
        vhtest::LandSandbox::SetUp();
        writeArt({vhtest::uniformLandArt(3, kColour), vhtest::uniformLandArt(4, kColour),
                  vhtest::uniformLandArt(9, kColour)});
        fixtures::TileDataDescription tiles;
        tiles.land[3] = {0, 7, "ground"};
        tiles.land[4] = {0, 8, "short"};
        tiles.land[9] = {0, 9, "unknown size"};
        writeTileData(tiles);
        // extra is the size selector: 0 stands for 64 x 64 and 1 for 128 x 128. Both records hold
        // only 64 x 64 texels, so 8 is shorter than its selector says and 9 has a selector that is
        // refused.
        fixtures::IndexedItem small = fixtures::uniformTexture(8, 64, kWhite);
        small.extra = 1;
        fixtures::IndexedItem odd = fixtures::uniformTexture(9, 64, kWhite);
        odd.extra = 2;
        writeTextures({fixtures::uniformTexture(7, 64, kWhite), small, odd});
        // Comes last, since the caches and tables are loaded from the files written above.
        start();
    }
    void TearDown() override {
        // Tiles go back before the base class takes down the draw map, the tile data and the
        // caches.
        for (CStretchedLand* tile : tiles_) tile->Release();
        g_ConfigOptions.colorOutOfRange = true;
        vhtest::LandSandbox::TearDown();
    }

    // Makes a tile with a chosen neighbourhood and files it in the draw map. The tile stays in
    // tiles_ and is released by TearDown, so a test that releases tiles itself must also empty the
    // list.
    CStretchedLand* make(uint16_t land, int32_t x, int32_t y, const LandNeighbourhood& n) {
        const uint32_t position = static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 16;
        CStretchedLand* tile = NewStretchedLand(land, position, n[1][1]);
        // The neighbours' corners the test chose, not the map's.
        tile->Init(land, position, n);
        tiles_.push_back(tile);
        tile->AddToDrawList();
        return tile;
    }

    std::vector<CStretchedLand*> tiles_;
};

TEST_F(StretchedLandDrawing, ASlopedMeshLeavesNoHoles) {
    constexpr int kTiles = 6, kBaseX = 100, kBaseY = 100;
    for (const uint32_t seed : {1902u, 7u, 2024u, 31337u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Heights span at most 9, below the rise of 11 at which a tile faces away, so each tile of
        // the mesh has to be drawn.
        std::uniform_int_distribution<int> height(-3, 6);
        std::vector<std::vector<int8_t>> h(kTiles + 1, std::vector<int8_t>(kTiles + 1));
        for (auto& column : h) {
            for (int8_t& z : column) z = static_cast<int8_t>(height(random));
        }
        // Back to front, as the draw pass goes.
        for (int sum = 0; sum <= 2 * (kTiles - 1); ++sum) {
            for (int x = 0; x < kTiles; ++x) {
                const int y = sum - x;
                if (y >= 0 && y < kTiles) make(3, kBaseX + x, kBaseY + y, neighbourhoodOf(h, x, y));
            }
        }
        // The mesh's box 20 pixels in from the left and 15 from the top.
        int32_t left = INT32_MAX, top = INT32_MAX;
        for (const CStretchedLand* tile : tiles_) {
            left = std::min(left, tile->GetRect().left);
            top = std::min(top, tile->GetRect().top);
        }
        const int32_t scrollX = left - 20, scrollY = top - 15;
        DrawManager::SetScroll(scrollX, scrollY);
        clear();
        // The whole mesh is drawn before any pixel is checked, because a nearer tile may cover
        // part of a farther one; a hole is a pixel that no tile painted.
        for (CStretchedLand* tile : tiles_) tile->Draw(whole());

        int covered = 0;
        // Every tile that has neighbours all round: on the mesh's outer edge nothing closes the seam.
        for (const CStretchedLand* tile : tiles_) {
            ASSERT_EQ(tile->GetShape().backFacing, 0u);
            const int32_t x = tile->GetX() - kBaseX, y = tile->GetY() - kBaseY;
            if (x == 0 || y == 0 || x == kTiles - 1 || y == kTiles - 1) continue;
            const auto& c = tile->GetCorners();
            // Screen position of the tile's corner 0 at height 0. Columns and rows are 22 pixels
            // apart, and each unit of z lifts a corner by 4 pixels: with c[2] = 3 the bottom
            // corner lies at ry + 32 instead of ry + 44.
            const double cx = 22.0 * tile->GetColumn() - scrollX, ry = 22.0 * tile->GetRow() - scrollY;
            const std::array<std::array<double, 2>, 4> corner = {{{cx, ry - 4 * c[0]},
                                                                  {cx + 22, ry + 22 - 4 * c[1]},
                                                                  {cx, ry + 44 - 4 * c[2]},
                                                                  {cx - 22, ry + 22 - 4 * c[3]}}};
            for (const auto& triangle : {tile->GetShape().triangleA, tile->GetShape().triangleB}) {
                const std::array<std::array<double, 2>, 3> t = {corner[static_cast<size_t>(triangle[0])],
                                                                corner[static_cast<size_t>(triangle[1])],
                                                                corner[static_cast<size_t>(triangle[2])]};
                for (int32_t py = 0; py < kHeight; ++py) {
                    for (int32_t px = 0; px < kWidth; ++px) {
                        // Tested at the pixel's centre, so a pixel belongs to a triangle when its
                        // middle does.
                        if (!inside(px + 0.5, py + 0.5, t)) continue;
                        ++covered;
                        ASSERT_NE(at(px, py), 0) << "a hole at " << px << "," << py << " in tile "
                                                 << tile->GetX() << "," << tile->GetY();
                    }
                }
            }
        }
        // Guards against a pass with nothing checked. Sixteen inner tiles of about 968 pixels each
        // make some 15,500, and 900 a tile leaves room for the slopes.
        EXPECT_GT(covered, (kTiles - 2) * (kTiles - 2) * 900);
        for (CStretchedLand* tile : tiles_) tile->Release();
        // Without this TearDown would release the same tiles a second time, and the next seed
        // would draw them again.
        tiles_.clear();
    }
}

TEST_F(StretchedLandDrawing, LevelGroundIsShadedFiveAndAGhostOrTheOutOfRangeSeeGrey) {
    // Shade 5 leaves 27 of 32 parts of each channel: 31 * 27 / 32 = 26.
    constexpr uint16_t kShadedWhite = 26 << 10 | 26 << 5 | 26;
    const struct {
        bool ghost;
        bool outOfRange;
        // 0 stands for the shaded grey, which is worked out below from the grey table.
        uint16_t expected;
    } rows[] = {
        {false, false, kShadedWhite},
        {true, false, 0},
        {false, true, 0},
    };
    for (const auto& r : rows) {
        SetPlayerForTest(std::make_unique<CPlayerMobile>(1, r.ghost ? 402 : 400));
        // The tile stands at x = 20, so 100 puts the player 80 tiles away.
        const int32_t playerX = r.outOfRange ? 100 : 20;
        g_pPlayerObject->PlaceInWorld(static_cast<uint16_t>(playerX), 20, 0);
        CStretchedLand* tile = make(3, 20, 20, uniform({0, 0, 0, 0}));
        EXPECT_EQ(tile->GetShape().shade, (std::array<int32_t, 4>{5, 5, 5, 5}));
        showAt(tile, 100, 100);
        clear();
        tile->Draw(whole());
        const uint16_t grey = GraphicManager::GreyOf(kWhite);
        const auto dim = [](int c) { return c * (32 - 5) / 32; };
        // The grey is taken first and then dimmed channel by channel, just as the white is. The
        // integer division drops the fraction in each channel.
        const uint16_t shadedGrey =
            static_cast<uint16_t>(dim(grey >> 10 & 31) << 10 | dim(grey >> 5 & 31) << 5 | dim(grey & 31));
        EXPECT_EQ(at(100 + 22, 100 + 22), r.expected != 0 ? r.expected : shadedGrey)
            << "ghost " << r.ghost << " out of range " << r.outOfRange;
    }
}

TEST_F(StretchedLandDrawing, BackFacingTilesAreNotDrawn) {
    // The two sides of the limit: at 10 the bottom corner still lies 4 pixels below the top one
    // and the tile is drawn; at 11 the two meet.
    for (int8_t rise : {int8_t{10}, int8_t{11}}) {
        CStretchedLand* tile = make(3, 20, 20, uniform({0, 0, rise, 0}));
        showAt(tile, 100, 100);
        clear();
        tile->Draw(whole());
        const bool drawn = std::any_of(pixels_.begin(), pixels_.end(), [](uint16_t p) { return p != 0; });
        EXPECT_EQ(drawn, rise == 10) << "corner 2 " << int{rise} << " above corner 0";
    }
}

TEST_F(StretchedLandDrawing, ATextureShorterThanItsSelectorSaysGivesTheFlatArt) {
    // Sizes are in bytes, two for each texel. One byte short is refused, and selector 2 is refused
    // even with enough data for 128 x 128.
    EXPECT_TRUE(IsUsableTexture(64 * 64 * 2, 0));
    EXPECT_TRUE(IsUsableTexture(128 * 128 * 2, 1));
    EXPECT_FALSE(IsUsableTexture(64 * 64 * 2 - 1, 0));
    EXPECT_FALSE(IsUsableTexture(64 * 64 * 2, 1));
    EXPECT_FALSE(IsUsableTexture(128 * 128 * 2, 2));

    for (uint16_t land : {uint16_t{4}, uint16_t{9}}) {
        CStretchedLand* tile = make(land, 20, 20, uniform({2, 2, 2, 2}));
        showAt(tile, 100, 100);
        clear();
        tile->Draw(whole());
        const std::vector<uint16_t> stretched = pixels_;
        clear();
        // At the tile's z, where a flat tile of those corners would stand.
        DrawFlatLand(land, 100, 100, whole());
        // The whole target is compared, so a stray textured pixel would show. The check after it
        // rules out two empty pictures and shows the art's colour, not the white of the texture.
        EXPECT_EQ(stretched, pixels_) << "land " << land;
        EXPECT_EQ(at(122, 120), kColour);
    }
}

} // namespace
