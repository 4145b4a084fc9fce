// The fixed rules of figure drawing, each against its own transcription: the highlight order, the
// notoriety hues, the span an item is drawn with, the seated layer order, the bodies without a
// shadow, and where images and frames are placed.
#include "core/config_file.h"
#include "scene/scene_figure.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

// Calls the rule functions of figure drawing directly and compares their results with tables and
// worked rectangles, so no install, canvas or object has to be set up. The tables are written out
// here instead of being computed, which makes a changed rule show up as a failing row. The one
// state shared with other tests is the global configuration, which the notoriety test changes and
// puts back.
TEST(FigureRules, EachHighlightThatAppliesReplacesTheOnesBefore) {
    // The facts are a flag, the hue that goes with it, and three more flags. In {true, 34, true,
    // true, false} the 34 gives way to 995 and that to 8. The last flag wins over the rest with
    // 53, or with 368 if the flag before it is set too.
    const struct {
        HighlightFacts facts;
        uint16_t hue;
    } cases[] = {
        {{}, 0},
        {{true, 34, false, false, false}, 34},
        {{true, 0, false, false, false}, 0},
        {{true, 34, true, false, false}, 995},
        {{true, 34, true, true, false}, 8},
        {{false, 34, false, true, true}, 368},
        {{true, 34, false, false, true}, 53},
        {{false, 0, true, false, true}, 53},
        {{false, 0, false, true, false}, 8},
    };
    for (const auto& c : cases) EXPECT_EQ(ChooseHighlightHue(c.facts), c.hue) << c.hue;
}

TEST(FigureRules, NotorietyCodesTakeTheConfiguredHighlightHues) {
    // Codes 3 and 4 share 946, so the defaults alone do not fully show which entry a code reads.
    const std::vector<uint16_t> defaults = {0, 89, 63, 946, 946, 144, 34, 0, 0};
    for (int code = 0; code < 9; ++code)
        EXPECT_EQ(NotorietyCodeHue(code), defaults[static_cast<size_t>(code)]) << code;
    // The configuration is global. The expectation between here and the restore does not leave the
    // test when it fails, so the old hues come back either way.
    const auto saved = g_ConfigOptions.highlightHues;
    // Code n reads entry n - 1: changing entry 5 has to show in code 6.
    g_ConfigOptions.highlightHues[5] = 1234;
    EXPECT_EQ(NotorietyCodeHue(6), 1234);
    g_ConfigOptions.highlightHues = saved;
}

TEST(FigureRules, TheItemSpanFollowsTheModeBits) {
    // By partial hue, foliage, translucent, hued.
    struct Row {
        bool p, f, t, h;
        SpanFunction span;
    };
    // All sixteen combinations of the four bits. Partial hue changes nothing without a hue, and
    // foliage with translucent and a hue falls back to a plain copy.
    const std::vector<Row> rows = {
        {false, false, false, false, SpanCopy},
        {false, false, false, true, SpanHue},
        {false, true, false, true, SpanHue},
        {true, false, false, true, SpanPartialHue},
        {true, true, false, true, SpanPartialHue},
        {false, false, true, false, SpanTranslucentTrans},
        {true, false, true, false, SpanTranslucentTrans},
        {false, false, true, true, SpanHueTranslucent},
        {true, false, true, true, SpanPartialHueTranslucent},
        {false, true, true, false, SpanTranslucent},
        {true, true, true, false, SpanTranslucent},
        {false, true, false, false, SpanCopy},
        {true, false, false, false, SpanCopy},
        {true, true, false, false, SpanCopy},
        {false, true, true, true, SpanCopy},
        {true, true, true, true, SpanCopy},
    };
    for (const Row& r : rows) {
        ItemSpanFacts facts{r.p, r.f, r.t, r.h, false};
        EXPECT_EQ(ItemSpanFunction(facts), r.span) << r.p << r.f << r.t << r.h;
        // Censored blood overrides whatever the other four bits would choose, so it is tried with
        // each row.
        facts.censoredBlood = true;
        EXPECT_EQ(ItemSpanFunction(facts), SpanTintRed);
    }
    EXPECT_TRUE(IsLightTranslucentSpan(SpanTranslucent));
    EXPECT_FALSE(IsLightTranslucentSpan(SpanTranslucentTrans));
    // Hue 10 is row 9, and the 0x8000 bit is dropped before the subtraction. Hue 0 has no row and
    // gives -1, unless the second argument asks for row 53.
    EXPECT_EQ(ItemHueRow(10, false), 9);
    EXPECT_EQ(ItemHueRow(0x8000 | 10, false), 9);
    EXPECT_EQ(ItemHueRow(0, true), 53);
    EXPECT_EQ(ItemHueRow(0, false), -1);
}

TEST(FigureRules, SeatedLayersHaveTheirOwnOrder) {
    // Indexed by direction. The rows differ in where layers 2, 6 and 20 stand; direction 3 alone
    // draws 20 right after 25.
    const std::vector<std::vector<int>> order = {
        {25, 5, 4, 3, 24, 19, 13, 8, 9, 14, 15, 7, 23, 17, 22, 12, 10, 11, 16, 18, 1, 2, 21, 20, 6},
        {25, 5, 4, 3, 24, 19, 13, 8, 9, 14, 15, 7, 23, 17, 22, 12, 10, 11, 16, 18, 1, 21, 20, 2, 6},
        {25, 5, 4, 3, 24, 19, 13, 8, 9, 14, 15, 7, 23, 17, 22, 12, 10, 11, 16, 18, 1, 21, 20, 2, 6},
        {25, 20, 5, 4, 3, 24, 19, 13, 8, 9, 14, 15, 7, 23, 17, 22, 12, 10, 11, 16, 18, 6, 1, 2, 21},
        {25, 5, 4, 3, 24, 19, 13, 8, 9, 14, 15, 7, 23, 17, 22, 12, 10, 11, 16, 18, 1, 21, 20, 6, 2},
        {25, 5, 4, 3, 24, 19, 13, 8, 9, 14, 15, 7, 23, 17, 22, 12, 10, 11, 16, 18, 1, 21, 20, 6, 2},
        {25, 5, 4, 3, 24, 19, 13, 8, 9, 14, 15, 7, 23, 17, 22, 12, 10, 11, 16, 18, 1, 2, 21, 20, 6},
        {25, 5, 4, 3, 24, 19, 13, 8, 9, 14, 15, 7, 23, 17, 22, 12, 10, 11, 16, 18, 1, 2, 21, 20, 6},
    };
    for (uint8_t d = 0; d < 8; ++d) {
        const std::span<const uint8_t> got = SitEquipmentDrawOrder(d);
        EXPECT_EQ(std::vector<int>(got.begin(), got.end()), order[d]) << int{d};
        // Also guards the table above: a layer typed twice would leave fewer than 25 in the set.
        EXPECT_EQ(std::set<int>(got.begin(), got.end()).size(), 25u) << "every layer once";
    }
}

TEST(FigureRules, SomeBodiesCastNoShadow) {
    const std::set<int> none = {21, 52, 95, 150, 151, 221};
    // The whole range is tried, so a body that loses its shadow by mistake is found as well as one
    // that gains it.
    for (int body = 0; body < 1000; ++body) EXPECT_EQ(BodyCastsShadow(body), none.count(body) == 0) << body;
}

TEST(FigureRules, ImagesStandOnTheirTileAndFramesOnTheirAnchor) {
    // Tile column 10, row 20 at z 2: the diamond's top corner is (220, 432).
    EXPECT_EQ(ItemRect(10, 20, 2, false, 0, 0, false), (plat::Rect{220, 432, 264, 476}));
    // The bottom is 432 + 43 = 475 and the left edge 220 - 21 / 2 = 210.
    EXPECT_EQ(ItemRect(10, 20, 2, true, 21, 30, false), (plat::Rect{210, 445, 231, 475}));
    // A pile is 5 larger each way, 26 x 35, and is centred anew: 220 - 13 = 207.
    EXPECT_EQ(ItemRect(10, 20, 2, true, 21, 30, true), (plat::Rect{207, 440, 233, 475}));

    AnimFrame f;
    f.centreX = 10;
    f.centreY = 4;
    f.width = 30;
    f.height = 40;
    int32_t full = 0;
    // The top is 200 - 4 - 40 = 156, and the rectangle reaches down to the anchor, 44 rows in
    // full.
    EXPECT_EQ(AnchoredFrameRect(f, false, 100, 200, &full), (plat::Rect{90, 156, 120, 200}));
    EXPECT_EQ(full, 44);
    // Mirrored, the 20 columns right of the centre lie to its left: 100 - 20 = 80.
    EXPECT_EQ(AnchoredFrameRect(f, true, 100, 200, &full), (plat::Rect{80, 156, 110, 200}));
    // The placed rectangle covers just the image, so it ends at 196, 4 rows above the anchor.
    EXPECT_EQ(PlacedFrameRect(f, false, 100, 200), (plat::Rect{90, 156, 120, 196}));
    // A negative centre lets the frame hang below the anchor, from 166 to 206, and the full height
    // is then the image's own 40.
    f.centreY = -6;
    EXPECT_EQ(AnchoredFrameRect(f, false, 100, 200, &full), (plat::Rect{90, 166, 120, 206}));
    EXPECT_EQ(full, 40);

    // What counts is how far the right edge lies beyond x = 100: 22 is still no shift, 23 is one
    // cell and 90 is two.
    EXPECT_EQ(FigureCellShift({0, 0, 122, 0}, 100), 0);
    EXPECT_EQ(FigureCellShift({0, 0, 123, 0}, 100), 1);
    EXPECT_EQ(FigureCellShift({0, 0, 190, 0}, 100), 2);
}

} // namespace
