// Gump art and raw 16-bit images: the blitters against a naive decode-then-clip reference, the
// size refusals, damaged records, the 5-6-5 conversion and the pixel test.
#include "core/config_file.h"
#include "fixtures/gump_art_writer.h"
#include "render/render_gump_art.h"
#include "render/render_pixels.h"
#include "render_reference.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Draws pictures through the blitters and compares the entire target buffer with the expected
// pixels, so a stray write outside the clip fails a test just as a wrong colour does. Gump
// pictures are encoded to records, decoded together with a size word and passed to drawImage; raw
// pixel arrays go straight to the BlitBuffer16 functions. The randomised tests compute their
// expectation with referenceDraw on an identical background and use fixed seeds, so a reported
// round can be repeated. The others use small built inputs for edges, size limits and damaged
// records.
constexpr int kPitch = 150;
constexpr int kHeight = 100;

// The multiplier is odd and the default target has 15000 pixels, fewer than the 32768 possible
// values, so no two pixels start out equal and a shifted copy cannot pass unnoticed. The pattern
// is the same on every call, which lets a test compare against a fresh background to prove that
// nothing was drawn.
std::vector<uint16_t> background(int pitch = kPitch, int height = kHeight) {
    std::vector<uint16_t> target(static_cast<size_t>(pitch * height));
    for (size_t i = 0; i < target.size(); ++i) target[i] = static_cast<uint16_t>((i * 40503) & 0x7FFF);
    return target;
}

// Runs of repeated colours, some of them 0.
std::vector<uint16_t> blockyPicture(std::mt19937& random, int width, int height) {
    std::vector<uint16_t> pixels(static_cast<size_t>(width * height));
    std::uniform_int_distribution<int> colour(0, 0x7FFF), length(1, 9);
    std::bernoulli_distribution transparent(0.3);
    for (size_t i = 0; i < pixels.size();) {
        const uint16_t c = transparent(random) ? 0 : static_cast<uint16_t>(colour(random));
        // Runs are at least one pixel long, so the outer loop ends. They count through the flat
        // array and may continue into the next row; the last one is cut at the end of the picture.
        for (int n = length(random); n > 0 && i < pixels.size(); --n) pixels[i++] = c;
    }
    return pixels;
}

std::vector<uint16_t> referenceDraw(const ref::Picture& picture, ref::Span span, int x, int y, ref::Rect clip,
                                    bool to565) {
    std::vector<uint16_t> target = background();
    ref::drawPicture(picture, x, y, clip, target, kPitch, kHeight, [&](uint16_t& d, uint16_t s) {
        // No value from the span means that the pixel stays as it was.
        d = ref::spanPixel(span, ref::SpanContext{}, d, s).value_or(d);
        // The conversion comes after the span, so a blended result is converted as a whole. Red
        // and green move up one bit and blue stays: 0x7FFF becomes 0xFFC0 | 0x1F = 0xFFDF. Where
        // the source is 0 the target is left unconverted.
        if (to565 && s != 0) d = static_cast<uint16_t>(((d & 0x7FE0) << 1) | (d & 0x1F));
    });
    return target;
}

class GumpArtTest : public ::testing::Test {
protected:
    // The option is global, and a test can stop at a failed assertion while it is on, so it is
    // reset here and not at the end of the test.
    void TearDown() override { g_ConfigOptions.use565 = false; }
};

TEST_F(GumpArtTest, ClippedDrawsEqualTheNaiveReference) {
    std::mt19937 random(4242);
    // Pictures reach 90 pixels and positions run from -100 to 170, so some lie across an edge of
    // the 150 x 100 target and some miss it entirely.
    std::uniform_int_distribution<int> size(1, 90), position(-100, 170);
    const struct {
        SpanFunction function;
        ref::Span span;
    } spans[] = {{SpanCopyTrans, ref::Span::CopyTrans},
                 {SpanCopy, ref::Span::Copy},
                 {SpanTranslucent, ref::Span::Translucent}};
    for (int round = 0; round < 300; ++round) {
        const int w = size(random), h = size(random);
        const std::vector<uint16_t> pixels = blockyPicture(random, w, h);
        const std::vector<uint8_t> record = fixtures::encodeGumpArt(w, h, pixels);
        const uint32_t extra = fixtures::gumpArtExtra(w, h);
        const ref::Rect clip = ref::randomRect(random, -40, 190, 190);
        const int x = position(random), y = position(random);
        const auto& s = spans[round % 3];
        // The span changes with a period of 3 and this option with a period of 4. They share no
        // factor, so within twelve rounds each span is drawn both with and without the conversion.
        g_ConfigOptions.use565 = round % 4 == 1;
        std::vector<uint16_t> target = background();
        GumpArt::drawImage(s.function, GumpArt::Decode(record, extra),
                           {clip.left, clip.top, clip.right, clip.bottom}, x, y, target.data(), kPitch,
                           kHeight);
        const ref::Picture picture{w, h, pixels};
        ASSERT_EQ(target, referenceDraw(picture, s.span, x, y, clip, g_ConfigOptions.use565))
            << "round " << round << ": " << w << "x" << h << " at " << x << "," << y;
    }
}

TEST_F(GumpArtTest, TargetEdges) {
    // 700 wide at x = -10 on a 640 pitch: 640 pixels from image column 10.
    std::vector<uint16_t> wide(700 * 2);
    // Each pixel holds its column plus 1, so a value read from the target tells which image column
    // landed there: 11 is column 10, and 650 is column 649. No pixel is 0, which lets the later
    // count of zeros find the untouched ones.
    for (size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<uint16_t>(1 + i % 700);
    const std::vector<uint8_t> wideRecord = fixtures::encodeGumpArt(700, 2, wide);
    const GumpArt::Image image = GumpArt::Decode(wideRecord, fixtures::gumpArtExtra(700, 2));
    std::vector<uint16_t> target(640 * 4, 0);
    GumpArt::drawImage(SpanCopy, image, {0, 0, 640, 4}, -10, 2, target.data(), 640, 4);
    EXPECT_EQ(target[2 * 640], 11);
    EXPECT_EQ(target[2 * 640 + 639], 650);
    EXPECT_EQ(target[3 * 640], 11) << "the last row lies on the target's last row";
    std::fill(target.begin(), target.end(), 0);
    GumpArt::drawImage(SpanCopy, image, {0, 0, 640, 4}, -10, 3, target.data(), 640, 4);
    EXPECT_EQ(target[3 * 640], 11);
    // Only the image's first row fits at y = 3, so the three rows above it stay 0.
    EXPECT_EQ(std::count(target.begin(), target.end(), 0), 3 * 640) << "one row lower, that row is cut";

    // x + width = left: nothing; one column further left, one column.
    const std::vector<uint16_t> ten(10, 0x2345);
    const std::vector<uint8_t> smallRecord = fixtures::encodeGumpArt(10, 1, ten);
    const GumpArt::Image small = GumpArt::Decode(smallRecord, fixtures::gumpArtExtra(10, 1));
    std::vector<uint16_t> line(40, 0);
    // At x = 5 the ten columns cover 5 to 14. A clip starting at 15 misses them, and one starting
    // at 14 keeps the last.
    GumpArt::drawImage(SpanCopy, small, {15, 0, 40, 1}, 5, 0, line.data(), 40, 1);
    EXPECT_EQ(std::count(line.begin(), line.end(), 0x2345), 0);
    GumpArt::drawImage(SpanCopy, small, {14, 0, 40, 1}, 5, 0, line.data(), 40, 1);
    EXPECT_EQ(std::count(line.begin(), line.end(), 0x2345), 1);
}

TEST_F(GumpArtTest, WidthsOutsideTheLineBufferAreRefused) {
    const std::vector<uint16_t> pixels(1025 * 2, 0x1111);
    // The size word holds the width in its upper half, read as signed, and the height in its lower
    // half: 0x80000002 is width -32768 and 0xFFFF0002 is width -1, both with height 2. 1024 is the
    // widest picture that is drawn.
    const struct {
        uint32_t extra;
        bool drawn;
    } rows[] = {
        {fixtures::gumpArtExtra(1024, 2), true},
        {fixtures::gumpArtExtra(1025, 2), false},
        {fixtures::gumpArtExtra(0, 2), false},
        {0x80000002u, false},
        {0xFFFF0002u, false},
        {fixtures::gumpArtExtra(1, 0), false},
    };
    for (const auto& r : rows) {
        // Shifting the signed value keeps the sign of the width. The clamp below gives the encoder
        // a usable width even where the size word has none, so the refusal depends on that word
        // alone.
        const int width = static_cast<int32_t>(r.extra) >> 16;
        const std::vector<uint8_t> record =
            fixtures::encodeGumpArt(std::clamp(width, 1, 1025), static_cast<int>(r.extra & 0xFFFF), pixels);
        std::vector<uint16_t> target(1100 * 2, 0);
        // The target is wider than 1025, so clipping cannot be what keeps the wide picture out. A
        // full draw sets 1024 * 2 = 2048 pixels.
        GumpArt::drawImage(SpanCopy, GumpArt::Decode(record, r.extra), {0, 0, 1100, 2}, 0, 0, target.data(),
                           1100, 2);
        EXPECT_EQ(std::count(target.begin(), target.end(), 0x1111), r.drawn ? 2048 : 0)
            << std::hex << r.extra;
    }
}

TEST_F(GumpArtTest, TruncatedAndCorruptRecordsDrawNothing) {
    std::mt19937 random(5);
    const std::vector<uint16_t> pixels = blockyPicture(random, 20, 6);
    const std::vector<uint8_t> good = fixtures::encodeGumpArt(20, 6, pixels);
    const uint32_t extra = fixtures::gumpArtExtra(20, 6);
    std::vector<std::vector<uint8_t>> bad;
    // Every proper prefix of a good record, from empty to one byte short, still paired with the
    // full 20 x 6 size word. Not even the rows that are complete may appear.
    for (size_t n = 0; n < good.size(); ++n)
        bad.emplace_back(good.begin(), good.begin() + static_cast<long>(n));
    std::vector<uint8_t> farRow = good;
    // Row offsets take four bytes each, low byte first, so this is the top byte of row 3's entry.
    farRow[4 * 3 + 3] = 0x40; // row 3's offset far past the record
    bad.push_back(farRow);
    for (size_t i = 0; i < bad.size(); ++i) {
        const std::vector<uint8_t> record = bad[i];
        std::vector<uint16_t> target = background();
        GumpArt::drawImage(SpanCopy, GumpArt::Decode(record, extra), {0, 0, kPitch, kHeight}, 2, 2,
                           target.data(), kPitch, kHeight);
        ASSERT_EQ(target, background()) << "variant " << i;
    }

    // Runs of count 0 or less contribute nothing; the row goes on with the next run.
    std::vector<uint8_t> withEmptyRuns;
    const auto put = [&](uint32_t v) {
        for (int s = 0; s < 32; s += 8) withEmptyRuns.push_back(static_cast<uint8_t>(v >> s));
    };
    // The one-entry row table: offset 1 counts in four-byte words and points just past the table,
    // to the first run.
    put(1);
    // A run has its colour in the low half and a signed count in the high half; 0xFFFD is -3.
    put(0x1234 | 0xFFFDu << 16); // count -3
    put(0x2222 | 0u << 16);
    put(0x3333 | 4u << 16);
    const std::optional<ref::Picture> picture =
        ref::decodeGumpArt(withEmptyRuns, fixtures::gumpArtExtra(4, 1));
    ASSERT_TRUE(picture);
    std::vector<uint16_t> target(4, 0);
    GumpArt::drawImage(SpanCopy, GumpArt::Decode(withEmptyRuns, fixtures::gumpArtExtra(4, 1)), {0, 0, 4, 1},
                       0, 0, target.data(), 4, 1);
    // The last run alone must supply all four pixels. Had either empty run moved the position,
    // 0x3333 would not fill the row from its start.
    EXPECT_EQ(target, std::vector<uint16_t>(4, 0x3333));
    EXPECT_EQ(target, picture->pixels);
}

TEST_F(GumpArtTest, RawImagesAreClippedOnEverySide) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> size(1, 60), position(-70, 160);
    for (int round = 0; round < 200; ++round) {
        const int w = size(random), h = size(random);
        const ref::Picture picture{w, h, blockyPicture(random, w, h)};
        const int x = position(random), y = position(random);
        std::vector<uint16_t> target = background();
        if (round % 2 == 0) {
            // Even rounds have no clip argument, so the target's own bounds are the limit and the
            // reference is given the full target as its clip.
            BlitBuffer16(SpanCopyTrans, picture.pixels.data(), w, h, x, y, target.data(), kPitch, kHeight);
            ASSERT_EQ(target,
                      referenceDraw(picture, ref::Span::CopyTrans, x, y, {0, 0, kPitch, kHeight}, false))
                << "round " << round;
        } else {
            // Odd rounds add a random clip that may reach past the target, so both limits have to
            // hold together.
            const ref::Rect clip = ref::randomRect(random, -30, 180, 180);
            BlitBuffer16Clipped(SpanCopy, picture.pixels.data(),
                                {clip.left, clip.top, clip.right, clip.bottom}, w, h, x, y, target.data(),
                                kPitch, kHeight);
            ASSERT_EQ(target, referenceDraw(picture, ref::Span::Copy, x, y, clip, false))
                << "round " << round;
        }
    }
}

} // namespace
