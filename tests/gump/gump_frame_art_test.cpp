// Frame art painted into bitmaps from synthetic gump arts: tiling, the nine-piece box with its
// seeded decorations (golden pictures), the tall scroll box, the strip, the shaded band and the
// inversion of selections.
#include "core/config_file.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_helpers.h"
#include "gump_controls_sandbox.h"
#include "platform/app.h"
#include "support/golden_picture.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>

namespace {

using vhtest::artFromRows;
using vhtest::Bitmap;
using vhtest::solidArt;

// Ends the test program when a drawing has not finished in time, since a hung loop cannot be
// stopped from inside.
class TimeLimit {
public:
    explicit TimeLimit(std::chrono::seconds limit)
        : thread_([this, limit] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_cv_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "the drawing did not finish within its time limit\n");
                  std::_Exit(1);
              }
          }) {}
    ~TimeLimit() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        done_cv_.notify_all();
        thread_.join();
    }
    TimeLimit(const TimeLimit&) = delete;
    TimeLimit& operator=(const TimeLimit&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    std::thread thread_;
};

// A nine-piece set at base 200: corners 3 x 3, edges 3 thick and 4 long, a 5 x 5 centre with a dot,
// and decoration pairs of 1 x 1 (A) and 2 x 1 (B) pieces, along the side edges 1 x 1 and 1 x 2.
constexpr uint32_t kBox = 200;
// The same pieces, with top decorations 20 and 10 wide.
constexpr uint32_t kWideDecorations = 400;
// Corners only, no top edge.
constexpr uint32_t kNoTopEdge = 500;
// Top decorations of 100 and 1 pixels.
constexpr uint32_t kCrowded = 600;

constexpr uint16_t kCornerColour = 0x0421, kTopColour = 0x0842, kLeftColour = 0x0C63, kCentreColour = 0x1084,
                   kDotColour = 0x14A5, kRightColour = 0x18C6, kBottomColour = 0x1CE7, kDecorationA = 0x2108,
                   kDecorationB = 0x2529;

const std::map<uint16_t, char> kBoxLegend = {
    {kCornerColour, '+'}, {kTopColour, '-'},    {kLeftColour, '['},  {kCentreColour, ' '}, {kDotColour, 'o'},
    {kRightColour, ']'},  {kBottomColour, '_'}, {kDecorationA, 'A'}, {kDecorationB, 'B'},
};

void addNinePieces(std::map<uint32_t, vhtest::Art>& arts, uint32_t base, bool topEdge = true) {
    arts[base + 0] = solidArt(3, 3, kCornerColour);
    if (topEdge) arts[base + 1] = solidArt(4, 3, kTopColour);
    arts[base + 2] = solidArt(3, 3, kCornerColour);
    arts[base + 3] = solidArt(3, 4, kLeftColour);
    arts[base + 4] =
        artFromRows({"     ", "     ", "  o  ", "     ", "     "}, {{' ', kCentreColour}, {'o', kDotColour}});
    arts[base + 5] = solidArt(3, 4, kRightColour);
    arts[base + 6] = solidArt(3, 3, kCornerColour);
    arts[base + 7] = solidArt(4, 3, kBottomColour);
    arts[base + 8] = solidArt(3, 3, kCornerColour);
}

// The first column of each run of a colour along row y.
std::vector<int32_t> runsOf(const Bitmap& b, int32_t y, uint16_t colour) {
    std::vector<int32_t> starts;
    for (int32_t x = 0; x < b.width(); ++x)
        if (b.at(x, y) == colour && (x == 0 || b.at(x - 1, y) != colour)) starts.push_back(x);
    return starts;
}

class FrameArt : public vhtest::ControlsSandbox {
protected:
    void SetUp() override {
        ControlsSandbox::SetUp();
        std::map<uint32_t, vhtest::Art> arts;
        // 30 x 30, each pixel telling its place.
        vhtest::Art tile{30, 30, {}};
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) tile.pixels.push_back(static_cast<uint16_t>(1 + x + 32 * y));
        arts[10] = tile;

        addNinePieces(arts, kBox);
        // A transparent pixel in A shows that decorations are copied whole.
        arts[kBox + 11] = solidArt(1, 1, kDecorationA);
        arts[kBox + 12] = solidArt(2, 1, kDecorationB);
        arts[kBox + 13] = solidArt(1, 1, kDecorationA);
        arts[kBox + 14] = solidArt(1, 2, kDecorationB);
        arts[kBox + 15] = solidArt(1, 1, kDecorationA);
        arts[kBox + 16] = solidArt(1, 2, kDecorationB);
        arts[kBox + 17] = artFromRows({"A."}, {{'A', kDecorationA}});
        arts[kBox + 18] = solidArt(2, 1, kDecorationB);

        addNinePieces(arts, kWideDecorations);
        arts[kWideDecorations + 11] = solidArt(20, 1, kDecorationA);
        arts[kWideDecorations + 12] = solidArt(10, 1, kDecorationB);
        addNinePieces(arts, kNoTopEdge, false);
        addNinePieces(arts, kCrowded);
        arts[kCrowded + 11] = solidArt(100, 1, kDecorationA);
        arts[kCrowded + 12] = solidArt(1, 1, kDecorationB);

        // The tall scroll box: a 12 x 4 top, middles of 8 x 5 and 8 x 3, a 12 x 4 bottom; and a
        // narrower bottom (10 x 4) for the centred case.
        arts[300] = solidArt(12, 4, kTopColour);
        arts[301] = artFromRows({"[[[[[[[[", "[[[[[[[[", "[[[[[[[[", "[[[[[[[[", "oooooooo"},
                                {{'[', kLeftColour}, {'o', kDotColour}});
        arts[302] = solidArt(8, 3, kRightColour);
        arts[303] = artFromRows({"____________", "_.........._", "_.........._", "____________"},
                                {{'_', kBottomColour}});
        arts[310] = solidArt(12, 4, kTopColour);
        arts[311] = solidArt(8, 5, kLeftColour);
        arts[312] = solidArt(10, 4, kBottomColour);
        arts[320] = solidArt(12, 4, kTopColour);

        // A strip and the caps of a band.
        arts[700] = solidArt(3, 4, kCornerColour);
        arts[701] = solidArt(5, 4, kTopColour);
        arts[702] = solidArt(2, 4, kCornerColour);
        arts[710] = artFromRows({".#", "##"}, {{'#', 1}});
        arts[711] = artFromRows({"#.", "##"}, {{'#', 1}});
        startWith(arts);
    }
};

TEST_F(FrameArt, TilingCutsTheLastColumnAndRow) {
    Bitmap b(100, 70, 0x7FFF);
    TileGumpArt(10, b.buf());
    for (int32_t y = 0; y < 70; ++y)
        for (int32_t x = 0; x < 100; ++x) ASSERT_EQ(b.at(x, y), 1 + x % 30 + 32 * (y % 30)) << x << "," << y;
    Bitmap untouched(10, 10, 7);
    TileGumpArt(11, untouched.buf());
    EXPECT_EQ(untouched.at(5, 5), 7) << "a missing art draws nothing";
}

TEST_F(FrameArt, NinePieceBoxesAreGolden) {
    plat::crtSrand(7);
    Bitmap whole(90, 86);
    FillFrameWithGumpArtBox(kBox, whole.buf(), false);
    vhtest::expectGolden("box_decorated", vhtest::picture(whole.buf(), kBoxLegend));

    // In a rectangle of a larger bitmap, without decorations; the bitmap around it stays.
    Bitmap part(24, 16, 1);
    DrawGumpArtBoxInFrame(2, 3, 19, 12, kBox, part.buf(), true);
    vhtest::expectGolden("box_in_rectangle",
                         vhtest::picture(part.buf(), {{1, '#'}}) + vhtest::picture(part.buf(), kBoxLegend));

    Bitmap corner(20, 20);
    FillFrameWithGumpArtBox(kNoTopEdge, corner.buf(), false);
    vhtest::expectGolden("box_no_top_edge", vhtest::picture(corner.buf(), kBoxLegend));
}

TEST_F(FrameArt, DecorationsNeedTheirEdgeLongerThanBothAnd80) {
    // 20 + 10 + 80 = 110 < 120: both; 110 is not below 110: none.
    Bitmap wide(120, 10), narrow(110, 10);
    FillFrameWithGumpArtBox(kWideDecorations, wide.buf(), false);
    FillFrameWithGumpArtBox(kWideDecorations, narrow.buf(), false);
    EXPECT_EQ(runsOf(wide, 0, kDecorationA).size(), 1u);
    EXPECT_EQ(runsOf(wide, 0, kDecorationB).size(), 1u);
    EXPECT_TRUE(runsOf(narrow, 0, kDecorationA).empty());
    EXPECT_TRUE(runsOf(narrow, 0, kDecorationB).empty());
    Bitmap plain(120, 10);
    FillFrameWithGumpArtBox(kWideDecorations, plain.buf(), true);
    EXPECT_TRUE(runsOf(plain, 0, kDecorationA).empty()) << "no decorations asked for";
}

TEST_F(FrameArt, TheSameDecoratedBoxMovesItsDecorationsEachTime) {
    std::set<std::vector<int32_t>> places;
    for (int i = 0; i < 5; ++i) {
        Bitmap b(120, 10);
        FillFrameWithGumpArtBox(kWideDecorations, b.buf(), false);
        std::vector<int32_t> at = runsOf(b, 0, kDecorationA);
        const std::vector<int32_t> bAt = runsOf(b, 0, kDecorationB);
        at.insert(at.end(), bAt.begin(), bAt.end());
        ASSERT_EQ(at.size(), 2u);
        EXPECT_GE(std::abs(at[0] - at[1]), 30) << "B keeps clear of A";
        places.insert(at);
    }
    EXPECT_GT(places.size(), 1u);
}

TEST_F(FrameArt, ABPieceWithNoRoomBesideAIsLeftOut) {
    // A is 100 wide on a 182-wide box: from A's offset 61 on, no offset of B keeps 110 away from A.
    // Drawing again until one does would never end.
    const TimeLimit limit(std::chrono::seconds(20));
    int withB = 0, withoutB = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        plat::crtSrand(seed);
        Bitmap b(182, 10);
        FillFrameWithGumpArtBox(kCrowded, b.buf(), false);
        const std::vector<int32_t> a = runsOf(b, 0, kDecorationA);
        const std::vector<int32_t> bAt = runsOf(b, 0, kDecorationB);
        ASSERT_EQ(a.size(), 1u) << seed;
        ASSERT_GE(a[0], 10);
        ASSERT_LT(a[0], 72);
        if (bAt.empty()) {
            EXPECT_GE(a[0], 61) << seed;
            ++withoutB;
        } else {
            ASSERT_EQ(bAt.size(), 1u);
            EXPECT_GE(std::abs(a[0] - bAt[0]), 110) << seed;
            EXPECT_LT(bAt[0], 171) << seed;
            ++withB;
        }
    }
    EXPECT_GT(withB, 0);
    EXPECT_GT(withoutB, 0);
}

TEST_F(FrameArt, TheTallScrollBoxIsGolden) {
    // Middle pieces alternate and the last is cut at row bottomY; the bottom art is drawn from
    // bottomY - 1 over it, and its transparent inside shows the middle beneath.
    Bitmap box(14, 30);
    DrawGumpArtBox(300, 2, box.buf(), 0, 1);
    // A narrower bottom art stands at the middle pieces' x.
    Bitmap centred(14, 20);
    DrawGumpArtBox(310, 1, centred.buf(), 1, 0);
    const std::map<uint16_t, char> legend = {
        {kTopColour, '-'}, {kLeftColour, '['}, {kDotColour, 'o'}, {kRightColour, ']'}, {kBottomColour, '_'}};
    vhtest::expectGolden("scroll_box",
                         vhtest::picture(box.buf(), legend) + "\n" + vhtest::picture(centred.buf(), legend));

    Bitmap topOnly(14, 20);
    DrawGumpArtBox(320, 2, topOnly.buf(), 0, 0);
    EXPECT_EQ(topOnly.at(0, 3), kTopColour);
    EXPECT_EQ(topOnly.at(0, 4), 0) << "without a first middle art, only the top";
}

TEST_F(FrameArt, StripsAndShadedBands) {
    Bitmap strip(16, 5);
    DrawGumpArtStrip(700, strip.buf());
    EXPECT_EQ(vhtest::picture(strip.buf(), kBoxLegend), "+++-----------++\n"
                                                        "+++-----------++\n"
                                                        "+++-----------++\n"
                                                        "+++-----------++\n"
                                                        "................\n");
    Bitmap none(16, 5);
    DrawGumpArtStrip(701, none.buf());
    EXPECT_EQ(none.at(0, 0), 0) << "a strip with a missing piece draws nothing";

    // A band 7 wide at (1, 1): caps 2 wide, a middle of 3; the right cap starts one column early.
    Bitmap band(10, 4, 0x7FFF);
    ShadeGumpArtStrip(1, 1, 7, 710, band.buf());
    EXPECT_EQ(vhtest::picture(band.buf(), {{0x7FFF, '#'}, {0x7BDE, '-'}}), "##########\n"
                                                                           "##----####\n"
                                                                           "#------###\n"
                                                                           "##########\n");
}

TEST_F(FrameArt, AnInvertedPixelIsNeverTransparent) {
    const struct {
        uint16_t pixel;
        bool use565;
        uint16_t inverted;
    } cases[] = {{0x7FFF, false, 1}, {0, false, 1}, {0x1234, false, 0x6DCB}, {0x0001, false, 0x7FFE},
                 {0xFFFF, true, 1},  {0, true, 1},  {0x1234, true, 0xEDCB}};
    for (const auto& c : cases) {
        g_ConfigOptions.use565 = c.use565;
        EXPECT_EQ(InvertPixel(c.pixel), c.inverted) << std::hex << c.pixel << " " << c.use565;
    }
    g_ConfigOptions.use565 = false;
    Bitmap b(4, 2, 0x7FFF);
    InvertBitmapRect(b.buf(), {1, 0, 9, 1});
    EXPECT_EQ(vhtest::picture(b.buf(), {{0x7FFF, '#'}, {1, 'x'}}), "#xxx\n####\n");
}

} // namespace
