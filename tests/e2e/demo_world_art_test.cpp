// The demo world's pictures and places as the client reads them: land, static and pointer art,
// textures, every gump picture the screens draw at the size their layouts need, and the meadow's
// map and statics.
#include "demo_world_sandbox.h"

#include "render/render_art.h"
#include "render/render_gump_art.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

constexpr uint16_t kRadarKey = 0x0421;
constexpr uint16_t kHotSpotMarker = 0x03E0;

class DemoWorldArt : public vhtest::DemoWorldSandbox {
protected:
    std::optional<Record> art(uint32_t id) { return record("artidx.mul", "art.mul", id); }

    // Every pixel of a static art record, transparent ones as 0.
    static std::vector<uint16_t> pixelsOf(const std::vector<uint8_t>& bytes) {
        int32_t w = 0, h = 0;
        GetStaticArtSize(bytes, &w, &h);
        std::vector<uint16_t> pixels;
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) pixels.push_back(GetArtPixel(bytes, x, y));
        }
        return pixels;
    }

    // The statics of the map, by cell.
    struct Placed {
        uint16_t graphic;
        int8_t z;
    };
    std::map<std::pair<int, int>, std::vector<Placed>> statics() {
        std::map<std::pair<int, int>, std::vector<Placed>> placed;
        for (uint32_t block = 0; block < 768 * 512; ++block) {
            const std::optional<Record> r = record("staidx0.mul", "statics0.mul", block);
            if (!r) continue;
            for (size_t at = 0; at + 7 <= r->bytes.size(); at += 7) {
                const auto& b = r->bytes;
                const int x = static_cast<int>(block / 512 * 8 + b[at + 2]),
                          y = static_cast<int>(block % 512 * 8 + b[at + 3]);
                placed[{x, y}].push_back(
                    {static_cast<uint16_t>(b[at] | b[at + 1] << 8), static_cast<int8_t>(b[at + 4])});
            }
        }
        return placed;
    }

    struct Cell {
        uint16_t land;
        int8_t z;
    };
    Cell cell(int x, int y) {
        const std::vector<uint8_t>& map = mapFile();
        const size_t at = (static_cast<size_t>(x / 8) * 512 + static_cast<size_t>(y / 8)) * 196 + 4 +
                          3 * static_cast<size_t>(x % 8 + 8 * (y % 8));
        return {static_cast<uint16_t>(map[at] | map[at + 1] << 8), static_cast<int8_t>(map[at + 2])};
    }

private:
    const std::vector<uint8_t>& mapFile() {
        if (map_.empty()) map_ = bytesOf("map0.mul");
        return map_;
    }
    std::vector<uint8_t> map_;
};

TEST_F(DemoWorldArt, EveryPlacedStaticHasArtAndATileDataRowAndThePointersTheirHotSpots) {
    CObjectManager::startup();
    for (uint32_t land = 0; land <= 14; ++land) {
        const std::optional<Record> r = art(land);
        // Land 2 is never drawn.
        ASSERT_EQ(r.has_value(), land != 2) << land;
        if (!r) continue;
        const uint16_t* pixels = DecodeLandArt(r->bytes);
        ASSERT_NE(pixels, nullptr) << land;
        for (int i = 0; i < kLandPixels; ++i)
            ASSERT_TRUE(pixels[i] != 0 && pixels[i] < 0x8000 && pixels[i] != kRadarKey);
    }

    std::map<uint16_t, int> placed;
    for (const auto& [at, list] : statics()) {
        for (const Placed& p : list) ++placed[p.graphic];
    }
    // The items the shard hands out are drawn too.
    for (uint16_t item : {1100, 1101, 1102, 1103, 1104, 3701, 3821, 3822, 3823}) placed[item] += 0;
    for (const auto& [graphic, count] : placed) {
        SCOPED_TRACE(graphic);
        const ItemTileData& row = GetItemTileData(graphic);
        EXPECT_TRUE(row.flags != 0 || row.height != 0 || row.name[0] != 0);
        const std::optional<Record> r = art(kStaticArtBase + graphic);
        ASSERT_TRUE(r);
        ASSERT_TRUE(DecodeStaticArt(r->bytes));
        const std::vector<uint16_t> pixels = pixelsOf(r->bytes);
        EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](uint16_t p) { return p != 0; }));
        for (uint16_t p : pixels) ASSERT_TRUE(p < 0x8000 && p != kRadarKey) << p;
    }
    EXPECT_GT(placed[1024], 1000) << "the forest rim";

    // The pointers: row 0 and column 0 clear but for one marker each, which gives the hot spot.
    const std::map<uint32_t, std::pair<int, int>> hotSpots = {
        {24659, {13, 2}},  {24661, {24, 13}}, {24665, {2, 13}}, {24668, {1, 1}},
        {24671, {13, 13}}, {24672, {13, 13}}, {24682, {13, 2}}, {24697, {1, 1}},
    };
    for (uint32_t id = 24659; id <= 24697; ++id) {
        SCOPED_TRACE(id);
        const std::optional<Record> r = art(id);
        ASSERT_TRUE(r);
        int32_t w = 0, h = 0;
        GetStaticArtSize(r->bytes, &w, &h);
        ASSERT_EQ(w, 26);
        ASSERT_EQ(h, 26);
        std::vector<int> inRow, inColumn;
        for (int i = 0; i < 26; ++i) {
            if (GetArtPixel(r->bytes, i, 0) != 0) inRow.push_back(i);
            if (GetArtPixel(r->bytes, 0, i) != 0) inColumn.push_back(i);
        }
        ASSERT_EQ(inRow.size(), 1u);
        ASSERT_EQ(inColumn.size(), 1u);
        EXPECT_EQ(GetArtPixel(r->bytes, inRow[0], 0), kHotSpotMarker);
        EXPECT_EQ(GetArtPixel(r->bytes, 0, inColumn[0]), kHotSpotMarker);
        // The hot spot is on the pointer.
        EXPECT_NE(GetArtPixel(r->bytes, inRow[0], inColumn[0]), 0);
        if (const auto found = hotSpots.find(id); found != hotSpots.end()) {
            EXPECT_EQ(std::make_pair(inRow[0], inColumn[0]), found->second);
        }
    }

    // Textures 1-5 at 64 x 64.
    EXPECT_FALSE(record("texidx.mul", "texmaps.mul", 0));
    for (uint32_t texture = 1; texture <= 5; ++texture) {
        const std::optional<Record> r = record("texidx.mul", "texmaps.mul", texture);
        ASSERT_TRUE(r) << texture;
        EXPECT_EQ(r->bytes.size(), 64u * 64 * 2);
        EXPECT_EQ(r->extra, 0u);
    }
}

struct GumpSize {
    uint32_t first;
    uint32_t last;
    int32_t width;
    int32_t height;
};

// Where the screens draw them, these sizes fit; the tool tips' frame must be exactly its size.
constexpr GumpSize kGumps[] = {
    {5500, 5500, 640, 480},   {5536, 5536, 640, 120},   {3604, 3604, 32, 32},     {1418, 1418, 68, 68},
    {5054, 5054, 12, 12},     {5055, 5055, 64, 12},     {5056, 5056, 12, 12},     {5057, 5057, 12, 64},
    {5058, 5058, 64, 64},     {5059, 5059, 12, 64},     {5060, 5060, 12, 12},     {5061, 5061, 64, 12},
    {5062, 5062, 12, 12},     {3000, 3000, 4, 4},       {3001, 3001, 245, 4},     {3002, 3002, 4, 4},
    {3003, 3003, 4, 244},     {3004, 3004, 240, 240},   {3005, 3005, 4, 244},     {3006, 3006, 4, 4},
    {3007, 3007, 245, 4},     {3008, 3008, 4, 4},       {210, 211, 16, 16},       {5537, 5542, 24, 24},
    {5507, 5512, 104, 22},    {5513, 5515, 72, 24},     {5516, 5527, 104, 22},    {2070, 2070, 180, 108},
    {2071, 2076, 44, 20},     {2600, 2600, 44, 44},     {2601, 2601, 64, 44},     {2602, 2602, 44, 44},
    {2603, 2603, 44, 64},     {2604, 2604, 64, 64},     {2605, 2605, 44, 64},     {2606, 2606, 44, 44},
    {2607, 2607, 64, 44},     {2608, 2608, 44, 44},     {1150, 1155, 60, 20},     {3500, 3500, 12, 12},
    {3501, 3501, 64, 12},     {3502, 3502, 12, 12},     {3503, 3503, 12, 64},     {3504, 3504, 64, 64},
    {3505, 3505, 12, 64},     {3506, 3506, 12, 12},     {3507, 3507, 64, 12},     {3508, 3508, 12, 12},
    {250, 254, 16, 16},       {255, 255, 16, 8},        {256, 256, 16, 16},       {257, 257, 16, 8},
    {2360, 2362, 12, 12},     {2363, 2371, 96, 20},     {1417, 1417, 80, 76},     {5608, 5610, 64, 36},
    {5530, 5535, 96, 24},     {1140, 1140, 320, 230},   {1141, 1143, 180, 24},    {1144, 1149, 70, 24},
    {2700, 2700, 32, 6},      {2701, 2701, 6, 32},      {2000, 2001, 262, 324},   {2006, 2029, 72, 22},
    {2031, 2033, 72, 22},     {2030, 2030, 120, 22},    {2002, 2002, 14, 14},     {4000, 4001, 24, 20},
    {60, 60, 230, 204},       {80, 80, 44, 30},         {2050, 2050, 264, 140},   {2051, 2052, 152, 52},
    {2055, 2055, 152, 52},    {2053, 2054, 109, 11},    {2056, 2057, 109, 11},    {5010, 5010, 150, 150},
    {5011, 5011, 250, 250},   {12, 12, 150, 236},       {50422, 50422, 150, 236}, {50430, 50430, 150, 236},
    {50450, 50450, 150, 236}, {50460, 50460, 150, 236},
};

TEST_F(DemoWorldArt, EveryGumpPictureHasTheSizeItsScreenNeeds) {
    for (const GumpSize& size : kGumps) {
        for (uint32_t id = size.first; id <= size.last; ++id) {
            SCOPED_TRACE(id);
            const std::optional<Record> r = record("gumpidx.mul", "gumpart.mul", id);
            ASSERT_TRUE(r);
            const GumpArt::Image image = GumpArt::Decode(r->bytes, r->extra);
            ASSERT_TRUE(image);
            EXPECT_EQ(image.width, size.width);
            EXPECT_EQ(image.height, size.height);
            std::vector<uint16_t> pixels(static_cast<size_t>(image.width) *
                                         static_cast<size_t>(image.height));
            const plat::Rect all{0, 0, image.width, image.height};
            GumpArt::drawImage(SpanCopy, image, all, 0, 0, pixels.data(), image.width, image.height);
            const bool radar = id == 5010 || id == 5011;
            size_t keyed = 0;
            for (uint16_t p : pixels) {
                ASSERT_EQ(p & 0x8000, 0);
                keyed += p == kRadarKey ? 1 : 0;
            }
            // The radar's key colour fills its map area and appears nowhere else.
            if (radar) {
                EXPECT_GT(keyed, pixels.size() / 3);
            } else {
                EXPECT_EQ(keyed, 0u);
            }
        }
    }
}

TEST_F(DemoWorldArt, TheMeadowLiesInsideItsRimWithTheHouseThePathThePondAndTheHill) {
    CObjectManager::startup();
    const auto placed = statics();
    const auto at = [&](int x, int y) {
        const auto found = placed.find({x, y});
        return found == placed.end() ? std::vector<Placed>{} : found->second;
    };
    const auto has = [&](int x, int y, uint16_t graphic) {
        const std::vector<Placed> list = at(x, y);
        return std::any_of(list.begin(), list.end(), [&](const Placed& p) { return p.graphic == graphic; });
    };

    // Beyond the demo area the map is land 0 at z 0, with nothing on it.
    for (const auto& [x, y] : {std::pair{15, 15}, {112, 64}, {64, 112}, {3000, 2000}}) {
        EXPECT_EQ(cell(x, y).land, 0) << x << "," << y;
        EXPECT_EQ(cell(x, y).z, 0);
        EXPECT_TRUE(at(x, y).empty());
    }
    // The rim cannot be crossed: every cell of it holds something solid.
    for (int k = 16; k < 112; ++k) {
        for (const auto& [x, y] : {std::pair{k, 16}, {k, 21}, {k, 106}, {k, 111}, {16, k}, {111, k}}) {
            const std::vector<Placed> list = at(x, y);
            EXPECT_TRUE(std::any_of(
                list.begin(), list.end(),
                [](const Placed& p) { return (GetItemTileData(p.graphic).flags & kTileImpassable) != 0; }))
                << x << "," << y;
        }
    }
    // The player starts on open ground at the edge of the campfire's clearing: within three cells
    // only the fire and its stones.
    EXPECT_TRUE(at(64, 64).empty());
    EXPECT_EQ(cell(64, 64).z, 0);
    for (int y = 61; y <= 67; ++y) {
        for (int x = 61; x <= 67; ++x) {
            for (const Placed& p : at(x, y))
                EXPECT_TRUE(p.graphic == 3555 || p.graphic == 1027) << x << "," << y;
        }
    }
    // Trees stand in the first view, a few cells from the start.
    for (const auto& [x, y] : {std::pair{66, 58}, {57, 65}, {63, 71}}) {
        EXPECT_TRUE(has(x, y, 1024) && has(x, y, 1025)) << x << "," << y;
    }
    // The house: a floor, walls with a door gap in the south, a roof over the ring, the table.
    for (int y = 53; y <= 56; ++y) {
        for (int x = 53; x <= 56; ++x) EXPECT_EQ(cell(x, y).land, 13);
    }
    EXPECT_EQ(cell(55, 57).land, 13);
    EXPECT_TRUE(has(54, 57, 1041));
    EXPECT_FALSE(has(55, 57, 1041));
    EXPECT_TRUE(has(52, 54, 1042));
    EXPECT_TRUE(has(57, 54, 1040));
    EXPECT_TRUE(has(54, 52, 1043));
    EXPECT_TRUE(has(52, 52, 1044));
    for (int y = 52; y <= 57; ++y) {
        for (int x = 52; x <= 57; ++x) {
            const std::vector<Placed> list = at(x, y);
            EXPECT_TRUE(std::any_of(list.begin(), list.end(),
                                    [](const Placed& p) { return p.graphic == 1050 && p.z == 20; }));
        }
    }
    EXPECT_TRUE(has(54, 54, 1062));
    EXPECT_TRUE(has(58, 58, 1060));
    // The path from the door to the campfire and the pond; the signpost beside it.
    EXPECT_GE(cell(55, 58).land, 7);
    EXPECT_LE(cell(55, 58).land, 8);
    EXPECT_GE(cell(70, 60).land, 7);
    EXPECT_TRUE(has(62, 66, 3555));
    EXPECT_TRUE(has(60, 70, 1030));
    // The pond sinks below its shore; the hill rises to 14.
    EXPECT_GE(cell(76, 56).land, 11);
    EXPECT_LE(cell(76, 56).land, 12);
    EXPECT_EQ(cell(76, 56).z, -3);
    EXPECT_EQ(cell(76, 61).z, -1);
    EXPECT_GE(cell(76, 61).land, 9);
    EXPECT_LE(cell(76, 61).land, 10);
    EXPECT_EQ(cell(76, 62).z, 0);
    EXPECT_EQ(cell(48, 76).z, 14);
    EXPECT_EQ(cell(57, 76).z, 0);
    EXPECT_GT(cell(52, 76).z, 0);

    // Statics stand on their ground (the roof above it), and a canopy follows its trunk.
    for (const auto& [where, list] : placed) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].graphic != 1050) {
                EXPECT_EQ(list[i].z, cell(where.first, where.second).z) << where.first << "," << where.second;
            }
            if (list[i].graphic == 1025) {
                EXPECT_TRUE(i > 0 && list[i - 1].graphic == 1024);
            }
        }
    }
}

// A land tile is drawn stretched where the ground around it is not level, and a stretched tile
// without a texture is not drawn at all: the pond's shore left black wedges at its corners.
TEST_F(DemoWorldArt, EveryLandTheMeadowDrawsStretchedHasItsTexture) {
    CObjectManager::startup();
    std::set<uint16_t> stretched;
    for (int y = 16; y < 112; ++y) {
        for (int x = 16; x < 112; ++x) {
            bool level = true;
            for (int ny = y - 1; ny <= y + 2; ++ny) {
                for (int nx = x - 1; nx <= x + 2; ++nx) level = level && cell(nx, ny).z == cell(x, y).z;
            }
            if (!level) stretched.insert(cell(x, y).land);
        }
    }
    // The pond's water, its sand shore and the hill's grass and rock among them.
    for (uint16_t land : {3, 9, 11, 12, 14}) EXPECT_TRUE(stretched.count(land)) << land;
    for (uint16_t land : stretched) {
        const uint16_t texture = GetLandTileData(land).textureId;
        EXPECT_NE(texture, 0) << "land " << land;
        const std::optional<Record> r = record("texidx.mul", "texmaps.mul", texture);
        ASSERT_TRUE(r) << "land " << land << ", texture " << texture;
        EXPECT_EQ(r->bytes.size(), 64u * 64 * 2);
    }
}

} // namespace
