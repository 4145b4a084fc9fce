// The demo world's tables as the client reads them: tile data rows, the animated campfire, the
// region, the remaps, the hues and the fonts.
#include "demo_world_sandbox.h"
#include "render/render_test_hooks.h"

#include <cstring>
#include <sstream>

namespace {

// Checks the demo world's tables by reading them back through the client's own loaders and
// comparing them with expected values held here. The base fixture writes the world and starts the
// file manager before each test body, so a test only has to run the loader of a table before
// looking anything up in it. The hue and region checks also take raw bytes from the files. Font
// and hue state is global to the client, and the fixture drops it again after each test.
struct LandRow {
    int id;
    uint32_t flags;
    uint16_t texture;
    const char* name;
};

// The rows the world's land and statics need, as the world means them.
constexpr LandRow kLand[] = {
    {0, kTileImpassable, 0, "forest floor"},
    {1, kTileImpassable, 0, "forest floor"},
    {3, 0, 1, "grass"},
    {6, 0, 1, "grass"},
    {7, 0, 2, "dirt"},
    {8, 0, 2, "dirt"},
    {9, 0, 3, "sand"},
    {10, 0, 3, "sand"},
    {11, kTileImpassable | 0x80, 5, "water"},
    {12, kTileImpassable | 0x80, 5, "water"},
    {13, 0, 0, "wooden floor"},
    {14, 0, 4, "rock"},
};

// One expected row of item tile data. The column names differ from the client's in two places:
// light is compared with lightId, and layer with quality, so the backpack's 21 is its quality and
// 422 its animation.
struct ItemRow {
    int graphic;
    uint32_t flags;
    uint8_t height;
    uint16_t light;
    uint8_t layer;
    uint16_t animation;
    const char* name;
};

// A sample looked up by graphic, so order does not matter. The %s% in a name is compared as
// stored, without any plural being worked out.
constexpr ItemRow kItems[] = {
    {1024, kTileImpassable, 20, 0, 0, 0, "tree"},
    {1025, kTileFoliage, 20, 0, 0, 0, "leaves"},
    {1026, kTileImpassable, 8, 0, 0, 0, "bush"},
    {1027, kTileImpassable, 4, 0, 0, 0, "rock"},
    {1028, kTileBackground, 0, 0, 0, 0, ""},
    {1029, kTileBackground, 0, 0, 0, 0, ""},
    {1030, kTileImpassable, 15, 0, 0, 0, ""},
    {1031, kTileImpassable, 10, 0, 0, 0, ""},
    {1032, kTileImpassable, 10, 0, 0, 0, ""},
    {1040, kTileImpassable, 20, 0, 0, 0, "wall"},
    {1044, kTileImpassable, 20, 0, 0, 0, "wall"},
    {1050, kTileRoof, 0, 0, 0, 0, "roof"},
    {1060, kTileImpassable | kTileLightSource, 20, 2, 0, 0, "lamp post"},
    {1062, kTileSurface | kTileImpassable, 6, 0, 0, 0, "table"},
    {3555, kTileAnimated | kTileLightSource, 2, 1, 0, 0, "campfire"},
    {3558, kTileAnimated | kTileLightSource, 2, 1, 0, 0, "campfire"},
    {3701, kTileContainer | kTileWearable, 0, 0, 21, 422, "backpack"},
    {3821, kTileStackable | kTileArticleA, 0, 0, 0, 0, "gold coin%s%"},
    {3823, kTileStackable | kTileArticleA, 0, 0, 0, 0, "gold coin%s%"},
    {1100, kTileStackable | kTileArticleAn, 0, 0, 0, 0, "apple%s%"},
    {1101, kTilePartialHue | kTileArticleA, 0, 0, 0, 0, "potion"},
    {1102, kTileWearable, 0, 0, 1, 460, "sword"},
    {1103, kTileWearable | kTilePartialHue, 0, 0, 5, 430, "tunic"},
    {1104, kTileWearable, 0, 0, 11, 450, "hair"},
    // Rows the world does not use stay empty.
    {1033, 0, 0, 0, 0, 0, ""},
    {3559, 0, 0, 0, 0, 0, ""},
};

class DemoWorldTables : public vhtest::DemoWorldSandbox {};

TEST_F(DemoWorldTables, TileDataAnimationsRegionsAndRemapsHoldTheWorldsRows) {
    CObjectManager::startup();
    for (const LandRow& row : kLand) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(GetLandTileData(row.id).flags, row.flags);
        EXPECT_EQ(GetLandTileData(row.id).textureId, row.texture);
        EXPECT_STREQ(GetLandTileData(row.id).name, row.name);
    }
    // Land 2 lies between the listed rows 1 and 3 and must carry no flags, although its neighbours
    // 0 and 1 are impassable.
    EXPECT_EQ(GetLandTileData(2).flags, 0u);
    for (const ItemRow& row : kItems) {
        SCOPED_TRACE(row.graphic);
        const ItemTileData& d = GetItemTileData(row.graphic);
        EXPECT_EQ(d.flags, row.flags);
        EXPECT_EQ(d.height, row.height);
        EXPECT_EQ(d.lightId, row.light);
        EXPECT_EQ(d.quality, row.layer);
        EXPECT_EQ(d.animation, row.animation);
        EXPECT_STREQ(d.name, row.name);
    }
    // Weight has no column in ItemRow, so it is checked here for the backpack alone.
    EXPECT_EQ(GetItemTileData(3701).weight, 3);

    // The campfire steps through its four graphics.
    LoadAnimData();
    const AnimDataRecord& fire = GetAnimData(3555);
    EXPECT_EQ(fire.frameCount, 4);
    EXPECT_EQ(fire.interval, 2);
    EXPECT_EQ(fire.startDelay, 0);
    // Offsets 0 to 3 counted from 3555 give 3555 to 3558, the last campfire row in kItems.
    for (int8_t k = 0; k < 4; ++k) EXPECT_EQ(fire.frameOffsets[static_cast<size_t>(k)], k);
    // A graphic that is a later step of the campfire has no frames of its own.
    EXPECT_EQ(GetAnimData(3556).frameCount, 0);

    // Starts as a layout other than the expected one, so the check for C passes only if
    // ParseRegions sets it.
    RegionLayout layout = RegionLayout::A;
    const std::vector<ParsedRegion> regions = ParseRegions(bytesOf("regions.mul"), &layout);
    EXPECT_EQ(layout, RegionLayout::C);
    // Has to stop the test on a wrong count, because the lines below index the first region.
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].number, 0);
    EXPECT_EQ(regions[0].record.FirstText(), "Demo Meadow");
    EXPECT_EQ(regions[0].record.values, (std::array<uint16_t, 6>{16, 16, 112, 112, 0, 0}));

    // Every line of the nine files parses; only the songs are remapped.
    ASSERT_TRUE(DefManager::Load());
    for (int t = 0; t < kDefTableCount; ++t) {
        SCOPED_TRACE(DefManager::kFileNames[t]);
        std::istringstream lines(vhtest::readFile(hd() / DefManager::kFileNames[t]));
        for (std::string line; std::getline(lines, line);) {
            uint16_t id = 0;
            DefRecord parsed;
            EXPECT_TRUE(DefTable::ParseLine(line, &id, &parsed)) << line;
        }
        // The ten accepted music lines agree with the look-ups below: songs 0 to 7 give 8, and 39
        // and 40 give 38. The targets 8 and 38 give themselves.
        EXPECT_EQ(DefManager::Table(static_cast<DefIndex>(t))->AcceptedLines(), t == kDefMusic ? 10 : 0);
    }
    const DefTable& music = *DefManager::Table(kDefMusic);
    for (uint16_t song = 0; song < 8; ++song) EXPECT_EQ(music.Lookup(song, 1), 8) << song;
    EXPECT_EQ(music.Lookup(8, 1), 8);
    EXPECT_EQ(music.Lookup(39, 1), 38);
    EXPECT_EQ(music.Lookup(40, 1), 38);
    EXPECT_EQ(music.Lookup(38, 1), 38);
}

// Sum of the three five-bit channels, from 0 to 93 for 0x7FFF. The top bit is left out.
int brightness(uint16_t colour) {
    return (colour >> 10 & 31) + (colour >> 5 & 31) + (colour & 31);
}

TEST_F(DemoWorldTables, HuesAreRampsFromDarkToBrightWithTheNamedColours) {
    const std::vector<uint8_t> file = bytesOf("hues.mul");
    // 375 groups of a 4-byte head and eight 88-byte entries make 3000 entries. The exact size also
    // keeps every offset computed by colour within the file.
    ASSERT_EQ(file.size(), 375u * (4 + 8 * 88));
    // Reads a little-endian colour of a zero-based entry; i is 0 to 31 for the ramp, then 32 and
    // 33 for the range. Entry 901 is the sixth in group 112, so its colour 31 is at 112 * 708 + 4
    // + 5 * 88 + 62 = 79802.
    const auto colour = [&](int entry, int i) {
        const size_t at =
            static_cast<size_t>(entry / 8) * (4 + 8 * 88) + 4 + static_cast<size_t>(entry % 8) * 88 + 2 * i;
        return static_cast<uint16_t>(file[at] | file[at + 1] << 8);
    };
    for (int entry = 0; entry < 3000; ++entry) {
        for (int i = 0; i < 32; ++i) {
            ASSERT_NE(colour(entry, i), 0) << entry;
            ASSERT_EQ(colour(entry, i) & 0x8000, 0) << entry;
            if (i > 0) {
                // Equal neighbours pass, so a ramp may stay level but never darken.
                ASSERT_LE(brightness(colour(entry, i - 1)), brightness(colour(entry, i))) << entry;
            }
        }
        // The range is the ramp's own ends.
        ASSERT_EQ(colour(entry, 32), colour(entry, 0));
        ASSERT_EQ(colour(entry, 33), colour(entry, 31));
    }

    MakeHueManagerForTest();
    // Hue h is row h - 1; its brightest colour is the named one.
    const std::pair<int, uint16_t> named[] = {
        {902, static_cast<uint16_t>(30 << 10 | 30 << 5 | 28)},
        {1153, 0x7FFF},
        {34, static_cast<uint16_t>(31 << 10 | 5 << 5 | 5)},
        {995, static_cast<uint16_t>(16 << 10 | 16 << 5 | 16)},
    };
    for (const auto& [hue, top] : named) EXPECT_EQ(HueManager::HueRow(hue - 1)[31], top) << hue;
    // GetEntry counts from 0 as HueRow does, so entry 901 is hue 902, while entry 0 carries the
    // name "hue 1".
    EXPECT_STREQ(HueManager::GetEntry(901).name.data(), "parchment white");
    EXPECT_STREQ(HueManager::GetEntry(0).name.data(), "hue 1");
}

// True when the three channels are equal, which includes 0. The near-black 0x0001 has only blue
// set and is not grey, so the font test allows it separately.
bool isGrey(uint16_t p) {
    return (p >> 10 & 31) == (p >> 5 & 31) && (p >> 5 & 31) == (p & 31);
}

TEST_F(DemoWorldTables, TenBitmapFontsAndThreeUnicodeFontsCoverLatin1) {
    FontManager::startup();
    constexpr int kModes[] = {1, 1, 1, 1, 0, 0, 0, 1, 0, 0};
    for (int font = 0; font < 25; ++font) {
        SCOPED_TRACE(font);
        ASSERT_EQ(FontManager::IsFontLoaded(font), font < 10);
        // Fonts 10 to 24 need only be reported as not loaded; there is no font to dereference for
        // them.
        if (font >= 10) continue;
        const CFont& f = *FontManager::GetFont(font);
        EXPECT_EQ(f.hueMode, kModes[font]);
        for (int code = 32; code <= 255; ++code) {
            // Codes 33 to 126 and 161 to 255 have ink. 32 and 160 have a glyph that is blank, and
            // 127 to 159 have none.
            const bool drawn = (code > 32 && code < 127) || code > 160;
            ASSERT_EQ(FontManager::HasGlyph(font, code), drawn || code == 32 || code == 160) << code;
            // The pixel loop runs before codes without a glyph are skipped, so this pointer must
            // be valid for 127 to 159 as well.
            const CFont::Glyph* g = f.GetGlyph(code);
            for (uint16_t p : g->pixels) {
                // Grey takes the hue; the outline of a font that hues only grey stays black.
                ASSERT_TRUE(p == 0 || (p & 0x8000) == 0) << code;
                if (p != 0) {
                    ASSERT_TRUE(isGrey(p) || (f.hueMode == 1 && p == 0x0001)) << code << " " << p;
                }
            }
            if (!drawn && code != 32 && code != 160) continue;
            const bool clear =
                std::all_of(g->pixels.begin(), g->pixels.end(), [](uint16_t p) { return p == 0; });
            // Works both ways: a drawn code needs at least one set pixel, and the two spaces must
            // have none.
            ASSERT_EQ(clear, !drawn) << code;
        }
        // Descenders hang below the line.
        EXPECT_GT(f.GetBaseline('g'), f.GetBaseline('a'));
        EXPECT_GE(FontManager::GetCharWidth(font, ' '), 3);
        EXPECT_LE(FontManager::GetCharWidth(font, ' '), 4);
    }

    LoadUnicodeFont();
    // Big, normal and small, by their capitals.
    constexpr int kCapitals[] = {14, 9, 7};
    for (int font = 0; font < 3; ++font) {
        SCOPED_TRACE(font);
        // Selects the font that the glyph look-ups below read, since they take no font argument.
        // The test sets it back to 0 at its end.
        UnicodeSetFont(font);
        ASSERT_EQ(UnicodeGetFont(), font);
        for (char16_t unit = 0x20; unit <= 0xFF; ++unit) {
            const bool drawn = (unit > 0x20 && unit < 0x7F) || unit > 0xA0;
            int x = 0, y = 0, w = 0, h = 0;
            // Unlike the bitmap fonts, the two spaces give no glyph at all here.
            ASSERT_EQ(UnicodeGetGlyph(unit, &x, &y, &w, &h) != nullptr, drawn) << int{unit};
        }
        int x = 0, y = 0, w = 0, h = 0;
        UnicodeGetGlyph(u'A', &x, &y, &w, &h);
        EXPECT_EQ(h, kCapitals[font]);
        // The last row is y + h - 1, so capitals 14, 9 and 7 high must start at rows 0, 5 and 7 to
        // share one baseline.
        EXPECT_EQ(y + h - 1, 13) << "the capital stands on row 13";
    }
    UnicodeSetFont(0);
}

} // namespace
