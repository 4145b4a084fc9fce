// The hue cache: a sprite drawn by a plain hue span through the cache equals the same sprite hued
// pixel by pixel, and the cache never hands out a picture whose record or hue row has changed.
#include "fixtures/art_writer.h"
#include "render/render_hue_cache.h"
#include "render/render_sprites.h"
#include "render/render_test_hooks.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

constexpr int kPitch = 96;
constexpr int kHeight = 80;

// Colours, greys (which the partial hue takes) and transparent gaps.
std::vector<uint16_t> picture(int width, int height, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint16_t> pixels(static_cast<size_t>(width * height));
    for (uint16_t& p : pixels) {
        const uint32_t r = random();
        const uint16_t g = static_cast<uint16_t>(r >> 8 & 31);
        p = r % 5 == 0   ? 0
            : r % 3 == 0 ? static_cast<uint16_t>(g << 10 | g << 5 | g)
                         : static_cast<uint16_t>(r >> 12 & 0x7FFF);
    }
    return pixels;
}

std::vector<uint16_t> background() {
    std::vector<uint16_t> target(kPitch * kHeight);
    for (size_t i = 0; i < target.size(); ++i) target[i] = static_cast<uint16_t>((i * 7919) & 0x7FFF);
    return target;
}

void fillHueTable() {
    std::vector<HueManager::HueEntry> entries(HueManager::kHueCount);
    for (size_t k = 0; k < entries.size(); ++k)
        for (size_t i = 0; i < 32; ++i) entries[k].colours[i] = static_cast<uint16_t>(1 + k * 11 + i * 997);
    HueManager::ReplaceEntries(0, entries);
}

struct HuedSpan {
    const char* name;
    SpanFunction function;
    // The same span's pixels computed directly, without the cache.
    void (*direct)(const StaticArtImage&, const plat::Rect&, int32_t, int32_t);
};

const HuedSpan kSpans[] = {
    {"hue", SpanHue,
     [](const StaticArtImage& a, const plat::Rect& c, int32_t x, int32_t y) {
         drawRleSprite(spans::hue(), a, c, x, y);
     }},
    {"hue keyed", SpanHueTrans,
     [](const StaticArtImage& a, const plat::Rect& c, int32_t x, int32_t y) {
         drawRleSprite(spans::hueTrans(), a, c, x, y);
     }},
    {"partial hue", SpanPartialHue,
     [](const StaticArtImage& a, const plat::Rect& c, int32_t x, int32_t y) {
         drawRleSprite(spans::partialHue(), a, c, x, y);
     }},
    {"partial hue keyed", SpanPartialHueTrans,
     [](const StaticArtImage& a, const plat::Rect& c, int32_t x, int32_t y) {
         drawRleSprite(spans::partialHueTrans(), a, c, x, y);
     }},
};

class HueCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        fillHueTable();
        HueCache::Clear();
        target_ = background();
        SetDrawTarget(target_.data(), kPitch);
    }
    void TearDown() override {
        HueCache::Clear();
        ResetSpanState();
    }
    void reset() {
        const std::vector<uint16_t> fresh = background();
        std::copy(fresh.begin(), fresh.end(), target_.begin());
    }
    // What the direct span draws, then what the cache draws the first and the second time.
    void expectSame(const HuedSpan& s, std::span<const uint8_t> record, const plat::Rect& clip, int x, int y,
                    const std::string& what) {
        reset();
        s.direct(DecodeStaticArt(record), clip, x, y);
        const std::vector<uint16_t> expected = target_;
        for (int draw = 0; draw < 2; ++draw) {
            reset();
            DrawRleSprite(s.function, record, clip, x, y);
            ASSERT_EQ(target_, expected) << what << ", " << s.name << ", draw " << draw;
        }
    }
    std::vector<uint16_t> target_;
};

TEST_F(HueCacheTest, EverySpanAndRowDrawsAsTheDirectHue) {
    const std::vector<uint8_t> record = fixtures::encodeStaticArt(40, 30, picture(40, 30, 5));
    const struct {
        const char* name;
        int32_t row;
    } rows[] = {{"row 0", 0},
                {"a middle row", 1234},
                {"the last row", HueManager::kHueCount - 1},
                {"past the table", HueManager::kHueCount},
                {"negative", -7}};
    const plat::Rect whole{0, 0, kPitch, kHeight}, cut{15, 12, 50, 33};
    for (const auto& r : rows) {
        SetHueRowForTest(r.row);
        for (const HuedSpan& s : kSpans) {
            expectSame(s, record, whole, 10, 20, r.name);
            expectSame(s, record, cut, 4, 5, std::string(r.name) + " clipped");
            // The unclipped blitter takes the same cached picture.
            reset();
            s.direct(DecodeStaticArt(record), whole, 30, 40);
            const std::vector<uint16_t> expected = target_;
            reset();
            DrawRleSpriteNoClip(s.function, record, 30, 40);
            ASSERT_EQ(target_, expected) << r.name << ", " << s.name << ", unclipped";
        }
    }
}

TEST_F(HueCacheTest, ChangedRecordOrHueRowIsHuedAgain) {
    std::vector<uint8_t> record = fixtures::encodeStaticArt(20, 10, picture(20, 10, 1));
    SetHueRowForTest(300);
    const plat::Rect whole{0, 0, kPitch, kHeight};
    for (const HuedSpan& s : kSpans) expectSame(s, record, whole, 3, 3, "first picture");

    // Other pixels at the same address and size, as when the data cache reuses memory.
    std::vector<uint16_t> recoloured = picture(20, 10, 1);
    for (uint16_t& px : recoloured)
        if (px != 0) px = px == 0x1234 ? 1 : static_cast<uint16_t>((px ^ 0x1234) & 0x7FFF);
    const std::vector<uint8_t> other = fixtures::encodeStaticArt(20, 10, recoloured);
    ASSERT_EQ(other.size(), record.size());
    std::copy(other.begin(), other.end(), record.begin());
    for (const HuedSpan& s : kSpans) expectSame(s, record, whole, 3, 3, "same address, new pixels");

    // The server replaces the row.
    std::vector<HueManager::HueEntry> entry(1);
    for (size_t i = 0; i < 32; ++i) entry[0].colours[i] = static_cast<uint16_t>(0x7000 + i);
    HueManager::ReplaceEntries(300, entry);
    for (const HuedSpan& s : kSpans) expectSame(s, record, whole, 3, 3, "replaced row");
}

TEST_F(HueCacheTest, RowsSharingRunsAreHuedOnce) {
    // Two rows of one run each; then the second row's offset is pointed at the first row's run.
    std::vector<uint16_t> pixels(8 * 2, 0);
    for (int x = 1; x < 7; ++x) pixels[static_cast<size_t>(x)] = static_cast<uint16_t>(x * 3 << 10 | x << 5);
    std::vector<uint8_t> record = fixtures::encodeStaticArt(8, 2, pixels);
    // Header of 8 bytes, then the row offsets (words from the run data).
    record[10] = record[8];
    record[11] = record[9];
    SetHueRowForTest(42);
    for (const HuedSpan& s : kSpans) expectSame(s, record, {0, 0, kPitch, kHeight}, 0, 0, "shared run");
}

TEST_F(HueCacheTest, ARowWithColourZeroIsNotCachedAndStaysBounded) {
    // Only an unloaded table holds 0: a keyed copy would take it for transparent.
    const std::vector<uint8_t> record = fixtures::encodeStaticArt(12, 12, picture(12, 12, 9));
    HueManager::detail::g_Table[77].colours.fill(0);
    SetHueRowForTest(77);
    for (const HuedSpan& s : kSpans) expectSame(s, record, {0, 0, kPitch, kHeight}, 5, 5, "colour 0");
    EXPECT_EQ(HueCache::HeldBytes(), 0u);

    // Many rows of a big picture: the cache starts over instead of growing.
    const std::vector<uint8_t> big = fixtures::encodeStaticArt(90, 70, picture(90, 70, 3));
    for (int32_t row = 0; row < HueManager::kHueCount; ++row) {
        SetHueRowForTest(row);
        DrawRleSprite(SpanHueTrans, big, {0, 0, kPitch, kHeight}, 0, 0);
    }
    EXPECT_LE(HueCache::HeldBytes(), size_t{8} << 20);
    EXPECT_GT(HueCache::HeldBytes(), 0u);
}

} // namespace
