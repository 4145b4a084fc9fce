// Static art, land art and animation records: the run-length blitters against a naive
// decode-then-clip reference, damaged records, the pixel test and the clothing rule.
#include "fixtures/anim_writer.h"
#include "fixtures/art_writer.h"
#include "render/render_anim.h"
#include "render/render_sprites.h"
#include "render/render_test_hooks.h"
#include "render_reference.h"
#include "support/report_sandbox.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

constexpr int kPitch = 160;
constexpr int kHeight = 120;

// A picture of runs and gaps, no pixel 0 inside a run.
std::vector<uint16_t> randomPicture(std::mt19937& random, int width, int height) {
    std::vector<uint16_t> pixels(static_cast<size_t>(width * height));
    std::uniform_int_distribution<int> colour(1, 0x7FFF);
    // Each pixel has one chance in five of switching between run and gap, so both average five
    // pixels. The state carries over from one row to the next, which gives runs that touch both
    // edges and rows that are all gap.
    std::bernoulli_distribution gap(0.2);
    bool inGap = false;
    for (uint16_t& p : pixels) {
        if (gap(random)) inGap = !inGap;
        p = inGap ? 0 : static_cast<uint16_t>(colour(random));
    }
    return pixels;
}

std::vector<uint16_t> background() {
    std::vector<uint16_t> target(kPitch * kHeight);
    // 7919 is odd, so the products repeat only after 32768 pixels. The target has 19200, so every
    // pixel starts with its own value and a pixel copied from or to the wrong place shows.
    for (size_t i = 0; i < target.size(); ++i) target[i] = static_cast<uint16_t>((i * 7919) & 0x7FFF);
    return target;
}

// The reference blit: decode first, then each pixel of a run through the span.
std::vector<uint16_t> referenceDraw(std::span<const uint8_t> record, ref::Span span, int x, int y,
                                    ref::Rect clip) {
    std::vector<uint16_t> target = background();
    const std::optional<ref::Picture> picture = ref::decodeStaticArt(record);
    // A record the reference cannot decode draws nothing, so the plain background is the expected
    // picture.
    if (!picture) return target;
    ref::SpanContext context;
    // Must match the row that StaticArtTest loads as row 0, or the hued rounds would compare
    // different colours.
    for (int i = 0; i < 32; ++i) context.hue[static_cast<size_t>(i)] = static_cast<uint16_t>(0x100 + i);
    ref::drawPicture(*picture, x, y, clip, target, kPitch, kHeight, [&](uint16_t& d, uint16_t s) {
        // Zero is a gap in the record, not a pixel of a run. It is skipped even for spans that
        // would write it, since the blitters never hand gaps to a span.
        if (s != 0) d = ref::spanPixel(span, context, d, s).value_or(d);
    });
    return target;
}

// Fixture for the run-length blitters: hue row 0 holds 0x100 + index, so a hued pixel tells which
// entry was used (0x110 is entry 16), and the draw target is a fresh background.
class StaticArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<HueManager::HueEntry> row(1);
        for (int i = 0; i < 32; ++i)
            row[0].colours[static_cast<size_t>(i)] = static_cast<uint16_t>(0x100 + i);
        HueManager::ReplaceEntries(0, row);
        SetHueRowForTest(0);
        target_ = background();
        SetDrawTarget(target_.data(), kPitch);
    }
    void TearDown() override { ResetSpanState(); }

    // In place: the draw target points at these pixels.
    void resetTarget() {
        const std::vector<uint16_t> fresh = background();
        std::copy(fresh.begin(), fresh.end(), target_.begin());
    }

    // The draw target holds a raw pointer into this vector, so its storage must stay put during a
    // test. Copy new pixels into it, as resetTarget does, or call SetDrawTarget again.
    std::vector<uint16_t> target_;
};

TEST_F(StaticArtTest, ClippedBlitsEqualTheNaiveReference) {
    std::mt19937 random(20240601);
    // The range puts sprites across each edge of the 160 x 120 target and wholly outside it: 70
    // wide at x = -80 ends at -10, and y = 150 starts below the last row.
    std::uniform_int_distribution<int> size(1, 70), position(-80, 150);
    const struct {
        SpanFunction function;
        ref::Span span;
    } spans[] = {{SpanCopyTrans, ref::Span::CopyTrans},
                 {SpanTranslucent, ref::Span::Translucent},
                 {SpanHue, ref::Span::Hue}};
    for (int round = 0; round < 300; ++round) {
        const int w = size(random), h = size(random);
        const std::vector<uint8_t> record = fixtures::encodeStaticArt(w, h, randomPicture(random, w, h));
        const ref::Rect clip = ref::randomRect(random, 0, kPitch, kHeight);
        const int x = position(random), y = position(random);
        // Copying, blending and hueing take turns, a hundred rounds each.
        const auto& s = spans[round % 3];
        resetTarget();
        DrawRleSprite(s.function, record, {clip.left, clip.top, clip.right, clip.bottom}, x, y);
        ASSERT_EQ(target_, referenceDraw(record, s.span, x, y, clip))
            << "round " << round << ": " << w << "x" << h << " at " << x << "," << y << " clip " << clip.left
            << "," << clip.top << "," << clip.right << "," << clip.bottom;
    }
}

TEST_F(StaticArtTest, UnclippedBlitsAndMisalignedRecordsDrawTheSame) {
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        const int w = 1 + round % 60, h = 1 + (round * 7) % 50;
        const std::vector<uint8_t> record = fixtures::encodeStaticArt(w, h, randomPicture(random, w, h));
        // The blitter without a clip relies on its caller for bounds, so x and y are kept where
        // the whole picture fits: at most 160 - w and 120 - h.
        const int x = round % (kPitch - w + 1), y = (round * 3) % (kHeight - h + 1);
        const std::vector<uint16_t> expected =
            referenceDraw(record, ref::Span::CopyTrans, x, y, {0, 0, kPitch, kHeight});
        resetTarget();
        DrawRleSpriteNoClip(SpanCopyTrans, record, x, y);
        ASSERT_EQ(target_, expected) << "round " << round;

        // The same bytes one byte off a 16-bit boundary, as the cache may hand them out.
        std::vector<uint8_t> shifted(record.size() + 1);
        // The vector's storage is aligned for 16-bit values, so a copy that starts at index 1 has
        // an odd address.
        std::copy(record.begin(), record.end(), shifted.begin() + 1);
        resetTarget();
        DrawRleSprite(SpanCopyTrans, std::span(shifted).subspan(1), {0, 0, kPitch, kHeight}, x, y);
        ASSERT_EQ(target_, expected) << "misaligned, round " << round;
    }
}

TEST_F(StaticArtTest, OneSpanCallPerVisibleRunAndTheLastRowIsDrawn) {
    std::vector<uint16_t> pixels(30 * 3, 0);
    // Index 60 starts row 2 of a picture 30 wide. It is the last row and holds a single run of 26
    // pixels, columns 2 to 27.
    for (int x = 2; x < 28; ++x) pixels[static_cast<size_t>(60 + x)] = 0x7FFF;
    const std::vector<uint8_t> record = fixtures::encodeStaticArt(30, 3, pixels);
    std::vector<int32_t> calls;
    // drawRleSprite takes decoded art and any callable, unlike DrawRleSprite, which takes the raw
    // record and a SpanFunction. That lets the test count the calls while still drawing.
    const auto recordCalls = [&](uint16_t* d, const uint16_t* s, int32_t n) {
        calls.push_back(n);
        SpanCopy(d, s, n);
    };
    drawRleSprite(recordCalls, DecodeStaticArt(record), {10, 0, 20, kHeight}, 0, 0);
    EXPECT_EQ(calls, std::vector<int32_t>{10}) << "the run crosses the clip: one call of c1 - c0";
    EXPECT_EQ(target_[2 * kPitch + 10], 0x7FFF);
    // Column 20 is the exclusive right edge. The run goes on there in the art, but the target
    // keeps its background.
    EXPECT_EQ(target_[2 * kPitch + 20], background()[2 * kPitch + 20]);
}

TEST_F(StaticArtTest, TruncatedAndCorruptRecordsDrawNothing) {
    // Each row: runs of four pixels with a gap of one between them.
    std::vector<uint16_t> pixels(12 * 9);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = i % 12 % 5 == 4 ? 0 : static_cast<uint16_t>(i + 1);
    const std::vector<uint8_t> good = fixtures::encodeStaticArt(12, 9, pixels);
    std::vector<std::vector<uint8_t>> bad;
    // Every shorter length, from no bytes to all but the last one. Losing a single byte at the end
    // must be enough to refuse the record.
    for (size_t n = 0; n < good.size(); ++n)
        bad.emplace_back(good.begin(), good.begin() + static_cast<long>(n));
    // Overwrites one 16-bit word, low byte first. The record has 8 bytes of header with the height
    // at 6, then one 2-byte offset for each of the 9 rows, so the offset of row 4 is at 16 and the
    // runs start at 26. A run is its gap, its count, then its pixels.
    const auto patched = [&](size_t at, uint16_t value) {
        std::vector<uint8_t> b = good;
        b[at] = static_cast<uint8_t>(value);
        b[at + 1] = static_cast<uint8_t>(value >> 8);
        bad.push_back(b);
    };
    patched(8 + 2 * 4, 0xFFFF);  // row 4 starts past the run data
    patched(8 + 18 + 2, 0x7FFF); // the first run of row 0 counts more pixels than there are
    patched(8 + 18, 12);         // the first run of row 0 leaves the width
    patched(6, 0x7FFF);          // a height whose row offsets do not fit
    for (size_t i = 0; i < bad.size(); ++i) {
        // Exactly the record's bytes, so that a read past them is caught.
        const std::vector<uint8_t> record = bad[i];
        resetTarget();
        DrawRleSprite(SpanCopyTrans, record, {0, 0, kPitch, kHeight}, 3, 4);
        DrawRleSpriteNoClip(SpanCopyTrans, record, 3, 4);
        // Nothing at all may be drawn. With only row 4 damaged, rows 0 to 3 would still decode, so
        // the whole record has to be checked before the first pixel is written.
        ASSERT_EQ(target_, background()) << "variant " << i;
        // Probes the picture and a ring of one pixel around it. The colours are not compared; the
        // calls only have to stay inside the record.
        for (int y = -1; y <= 9; ++y)
            for (int x = -1; x <= 12; ++x) GetArtPixel(record, x, y);
    }
}

// Each plain span is drawn through its inlined row functor: the same picture as calling the span
// function once per run, clipped and unclipped.
TEST_F(StaticArtTest, EverySpanDrawsAsItsFunctionPerRun) {
    const SpanFunction spans[] = {SpanCopy,
                                  SpanCopyTrans,
                                  SpanHue,
                                  SpanHueTrans,
                                  SpanPartialHue,
                                  SpanPartialHueTrans,
                                  SpanTranslucent,
                                  SpanTranslucentTrans,
                                  SpanHueTranslucent,
                                  SpanHueTranslucentTrans,
                                  SpanPartialHueTranslucent,
                                  SpanPartialHueTranslucentTrans,
                                  SpanBlend50Trans,
                                  SpanTintRed,
                                  SpanHueByGreen,
                                  SpanBlend,
                                  SpanHueBlend};
    std::mt19937 random(31);
    // At (3, 2) this clip cuts 4 columns and 3 rows off the left and top. The widest picture, 58,
    // ends at column 61, so the right edge is not reached.
    const plat::Rect clip{7, 5, 120, 90};
    for (size_t k = 0; k < std::size(spans); ++k) {
        // Sizes grow with the span number, from 10 x 20 to 58 x 36. The largest still fits
        // unclipped at (30, 12), ending at column 88 and row 48.
        const int w = 10 + static_cast<int>(k) * 3, h = 20 + static_cast<int>(k);
        std::vector<uint16_t> pixels = randomPicture(random, w, h);
        // Greys for the partial hues, some with bit 15.
        for (size_t i = 0; i < pixels.size(); i += 5) pixels[i] = pixels[i] != 0 ? 0x4210 : 0;
        for (size_t i = 2; i < pixels.size(); i += 7) pixels[i] = pixels[i] != 0 ? 0x8421 : 0;
        const std::vector<uint8_t> record = fixtures::encodeStaticArt(w, h, pixels);
        // Calls the span through its pointer once per run. The capitalised blitters below get the
        // bare pointer, and both ways have to give one picture.
        const auto perRun = [&](uint16_t* d, const uint16_t* s, int32_t n) { spans[k](d, s, n); };
        for (const bool clipped : {true, false}) {
            resetTarget();
            if (clipped) {
                drawRleSprite(perRun, DecodeStaticArt(record), clip, 3, 2);
            } else {
                drawRleSpriteNoClip(perRun, DecodeStaticArt(record), 30, 12);
            }
            // A copy of the first drawing. It must be taken before resetTarget writes the
            // background over the same pixels.
            const std::vector<uint16_t> expected = target_;
            resetTarget();
            if (clipped) {
                DrawRleSprite(spans[k], record, clip, 3, 2);
            } else {
                DrawRleSpriteNoClip(spans[k], record, 30, 12);
            }
            ASSERT_EQ(target_, expected) << "span " << k << (clipped ? " clipped" : " unclipped");
        }
    }
}

// A record is checked once; the same address with other bytes (art freed and reused) is checked
// again, whichever way round, and what is remembered stays bounded.
TEST_F(StaticArtTest, RecordsReusedWithOtherBytesAreCheckedAgain) {
    // Drops what earlier tests left behind, so the byte counts below concern only the records made
    // here.
    ClearCheckedStaticArt();
    std::vector<uint16_t> pixels(12 * 9, 0x1234);
    const std::vector<uint8_t> good = fixtures::encodeStaticArt(12, 9, pixels);
    std::vector<uint8_t> bad = good;
    bad[8 + 18] = 12; // the first run of row 0 leaves the width
    // One buffer is rewritten in place, so address and size stay the same while the bytes change.
    // A check remembered by address and size alone would accept the bad bytes after the good ones.
    std::vector<uint8_t> memory = good;
    const plat::Rect all{0, 0, kPitch, kHeight};
    // The first round goes from good to bad; the later ones also go from bad back to good, so a
    // remembered refusal must not stick either.
    for (int round = 0; round < 3; ++round) {
        std::copy(good.begin(), good.end(), memory.begin());
        resetTarget();
        DrawRleSprite(SpanCopy, memory, all, 3, 4);
        // Shows that the good bytes really draw; without this, a blitter that refused everything
        // would pass.
        ASSERT_NE(target_, background()) << "round " << round;
        ASSERT_TRUE(DecodeStaticArt(memory));
        EXPECT_GT(CheckedStaticArtBytes(), good.size());

        std::copy(bad.begin(), bad.end(), memory.begin());
        resetTarget();
        DrawRleSprite(SpanCopy, memory, all, 3, 4);
        DrawRleSpriteNoClip(SpanCopy, memory, 3, 4);
        ASSERT_EQ(target_, background()) << "round " << round;
        ASSERT_FALSE(DecodeStaticArt(memory));
    }
    // The same bytes shorter: a record of another size at the same address.
    ASSERT_FALSE(DecodeStaticArt(std::span(memory).first(memory.size() - 2)));

    // Many records: the remembered bytes stay within their bound.
    std::vector<uint16_t> big(200 * 150, 0x0421);
    for (int i = 0; i < 200; ++i) {
        // Changes one more pixel of the top row each time, so no two records have the same bytes.
        big[static_cast<size_t>(i)] = static_cast<uint16_t>(i + 1);
        const std::vector<uint8_t> record = fixtures::encodeStaticArt(200, 150, big);
        ASSERT_TRUE(DecodeStaticArt(record));
        ASSERT_LE(CheckedStaticArtBytes(), size_t{8} << 20);
    }
    ClearCheckedStaticArt();
    EXPECT_EQ(CheckedStaticArtBytes(), 0u);
}

TEST(ArtPixel, RunsGapsAndEdges) {
    // Row 0: gap of 2, run of 3, gap of 1, run of 1.
    const std::vector<uint16_t> pixels = {0, 0, 0x11, 0x12, 0x13, 0, 0x14, 0};
    const std::vector<uint8_t> record = fixtures::encodeStaticArt(8, 1, pixels);
    const struct {
        int x;
        uint16_t colour;
    } rows[] = {{0, 0}, {2, 0x11}, {4, 0x13}, {5, 0}, {6, 0x14}, {7, 0}, {8, 0}, {-1, 0}};
    for (const auto& r : rows) EXPECT_EQ(GetArtPixel(record, r.x, 0), r.colour) << r.x;
    EXPECT_EQ(GetArtPixel(record, 2, 1), 0) << "below the image";
    EXPECT_EQ(GetArtPixel({}, 0, 0), 0) << "missing record";
    // Starting at -1 shows that the call writes both values.
    int32_t w = -1, h = -1;
    GetStaticArtSize(record, &w, &h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 1);
    // Nine bytes still contain the height field at 6, yet the size comes back as 0 x 0. The
    // outputs are set to zero, not left at 8 and 1.
    GetStaticArtSize(std::span(record).first(9), &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST(LandArt, DiamondRowsAndShortRecords) {
    std::array<uint16_t, 44 * 44> square{};
    // Values 1 to 1936 are all different, so a pixel taken from the wrong place in the square
    // cannot pass.
    for (size_t i = 0; i < square.size(); ++i) square[i] = static_cast<uint16_t>(i + 1);
    const std::vector<uint8_t> record = fixtures::encodeLandArt(square);
    // The diamond's rows are 2, 4 and so on up to 44 pixels wide, then shrink again: 2 * 506 =
    // 1012 pixels, or 2024 bytes. The corners of the square are not stored.
    ASSERT_EQ(record.size(), 2024u);
    const uint16_t* pixels = DecodeLandArt(record);
    ASSERT_NE(pixels, nullptr);
    for (int r = 0; r < 44; ++r) {
        // Stored rows follow each other without padding. LandRowOffset finds a row in the record
        // and LandRowStart the column of the square where it begins.
        for (int j = 0; j < LandRowWidth(r); ++j)
            ASSERT_EQ(pixels[LandRowOffset(r) + j], square[static_cast<size_t>(r * 44 + LandRowStart(r) + j)])
                << r;
    }
    EXPECT_EQ(LandRowStart(0), 21);
    EXPECT_EQ(LandRowWidth(21), 44);
    EXPECT_EQ(LandRowStart(43), 21);
    // One byte short is refused, while a longer record is accepted and its extra bytes ignored.
    EXPECT_EQ(DecodeLandArt(std::span(record).first(2023)), nullptr);
    std::vector<uint8_t> server(record);
    server.resize(2048);
    EXPECT_NE(DecodeLandArt(server), nullptr) << "a server-sent land record is 2048 bytes";
}

// Three frame slots: a 5 x 4 frame with gaps and a negative centre, an absent one, and a single
// pixel. Both animation tests depend on this count and order.
fixtures::AnimRecordDescription sampleAnimation() {
    fixtures::AnimRecordDescription d;
    for (size_t i = 0; i < 256; ++i) d.palette[i] = static_cast<uint16_t>(0x7000 + i);
    fixtures::AnimFrameImage a{3, -2, 5, 4, {}};
    // Every third pixel is transparent, which breaks the rows into short runs. The largest index
    // is 19 * 11 = 209, within the 256 colours.
    for (int i = 0; i < 20; ++i)
        a.indices.push_back(i % 3 == 0 ? fixtures::kAnimTransparent : int16_t(i * 11));
    fixtures::AnimFrameImage b{0, 0, 1, 1, {200}};
    d.frames = {a, std::nullopt, b};
    return d;
}

// The frame's pixels as (x, y) -> palette index, rebuilt from its runs.
std::vector<int16_t> rebuild(const AnimFrame& frame) {
    std::vector<int16_t> image(size_t{frame.width} * frame.height, fixtures::kAnimTransparent);
    ForEachAnimRun(frame, [&](const AnimRun& run) {
        for (int i = 0; i < run.length; ++i) {
            // Runs are placed relative to the centre, with y measured from the bottom of the
            // frame. In the 5 x 4 frame with centre (3, -2), a run at (-3, -2) gives column -3 + 3
            // = 0 and row -2 - 2 + 4 = 0, the top left pixel.
            const int c = run.x + frame.centreX + i, r = run.y + frame.centreY + frame.height;
            // at() throws on a bad position, so a misplaced run fails the test and does not write
            // outside the image.
            image.at(static_cast<size_t>(r * frame.width + c)) = run.indices[i];
        }
    });
    return image;
}

TEST(Animation, RecordsDecodeToTheirFrames) {
    const fixtures::AnimRecordDescription d = sampleAnimation();
    const std::vector<uint8_t> bytes = fixtures::encodeAnimation(d);
    const AnimRecord record(bytes);
    ASSERT_TRUE(record);
    // The absent frame is counted too: it keeps its slot, and the frame after it is still number
    // 2.
    EXPECT_EQ(record.frameCount(), 3u);
    EXPECT_EQ(record.palette()[255], 0x70FF);
    EXPECT_EQ(AnimRecord().palette()[255], 0) << "an empty record has no bytes to read colours from";
    const AnimFrame a = record.frame(0);
    ASSERT_TRUE(a);
    EXPECT_EQ(a.centreX, 3);
    EXPECT_EQ(a.centreY, -2);
    EXPECT_EQ(a.width, 5);
    EXPECT_EQ(a.height, 4);
    EXPECT_EQ(rebuild(a), d.frames[0]->indices);
    EXPECT_FALSE(record.frame(1)) << "offset 0: no frame";
    EXPECT_EQ(rebuild(record.frame(2)), d.frames[2]->indices);
    // An index past the table gives an empty frame.
    EXPECT_FALSE(record.frame(3));

    // x and y are signed 10-bit fields from -512 to 511, and the length has 12 bits, up to 4095,
    // 32 bits together. Full fields at once show that none spills into its neighbour.
    constexpr AnimRun run = DecodeAnimRunHeader(fixtures::animRunHeader(-512, 511, 4095));
    static_assert(run.x == -512 && run.y == 511 && run.length == 4095);
    // Small negative values check the sign extension: without it, -1 would come back as 1023.
    static_assert(DecodeAnimRunHeader(fixtures::animRunHeader(-1, -3, 7)).x == -1);
    static_assert(DecodeAnimRunHeader(fixtures::animRunHeader(-1, -3, 7)).y == -3);
}

TEST(Animation, DamagedRecordsReadNothingOutside) {
    const std::vector<uint8_t> good = fixtures::encodeAnimation(sampleAnimation());
    for (size_t n = 0; n < good.size(); ++n) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
        const AnimRecord record(cut);
        // The palette takes 256 * 2 = 512 bytes, the frame count 4 and three frame offsets 12, so
        // a record below 528 bytes has no complete table and is refused as a whole. Longer cuts
        // keep the table and are judged frame by frame.
        if (n < 516 + 12) {
            EXPECT_FALSE(record) << n;
            continue;
        }
        for (uint32_t f = 0; f < record.frameCount(); ++f) {
            const AnimFrame frame = record.frame(f);
            if (!frame) continue;
            int32_t sum = 0;
            ForEachAnimRun(frame, [&](const AnimRun& run) {
                // Reads every index of every run, so a length that reaches past the record is met
                // here. Each opaque index in the sample is above 0, so an accepted frame gives a
                // positive sum.
                for (int i = 0; i < run.length; ++i) sum += run.indices[i];
            });
            EXPECT_GT(sum, 0);
        }
        EXPECT_FALSE(record.frame(2)) << "the last frame loses its end word first, at " << n;
    }
    std::vector<uint8_t> tooMany = good;
    // Makes the count 65535, whose offsets alone would need 262140 bytes. Byte 514 belongs to the
    // upper half of the word, which the last check shows is ignored.
    tooMany[512] = 0xFF;
    tooMany[513] = 0xFF;
    tooMany[514] = 0x07;
    EXPECT_FALSE(AnimRecord(tooMany)) << "a frame table past the record";
    EXPECT_EQ(AnimRecord(tooMany).frameCount(), 0u);
    std::vector<uint8_t> lowBits = good;
    lowBits[514] = 0x01;
    EXPECT_EQ(AnimRecord(lowBits).frameCount(), 3u) << "only the low 16 bits count";
}

TEST(EquipLayers, ClothingHidesClothing) {
    // One item number per layer, with 0 for nothing worn. With every layer empty, nothing is
    // hidden.
    std::array<uint16_t, 26> worn{};
    EXPECT_FALSE(IsEquipLayerHidden(3, worn));
    worn[24] = 0x1515;
    EXPECT_TRUE(IsEquipLayerHidden(3, worn));
    EXPECT_TRUE(IsEquipLayerHidden(4, worn));
    EXPECT_FALSE(IsEquipLayerHidden(5, worn));
    // What layer 22 hides depends on the item in it: 0x1F03 covers 13 and 19 but leaves 11
    // visible, while 0x204E covers 11 as well.
    worn[22] = 0x1F03;
    EXPECT_FALSE(IsEquipLayerHidden(11, worn));
    EXPECT_TRUE(IsEquipLayerHidden(13, worn));
    EXPECT_TRUE(IsEquipLayerHidden(19, worn));
    worn[22] = 0x204E;
    EXPECT_TRUE(IsEquipLayerHidden(11, worn));
    // Layers outside the array, such as -1 and 99, are answered with false and must not be used as
    // an index.
    for (const int layer : {-1, 0, 2, 22, 24, 25, 99}) EXPECT_FALSE(IsEquipLayerHidden(layer, worn)) << layer;
    // The first 20 entries stop before layer 22, so layer 13 is shown although the full array
    // would hide it.
    EXPECT_FALSE(IsEquipLayerHidden(13, std::span(worn).first(20))) << "a shorter array holds nothing on 22";
}

class SkipDraw : public vhtest::ReportSandbox {};

TEST_F(SkipDraw, StartupOnlyLogs) {
    // The call returns nothing to check, so the test looks at the last text it reported.
    SkipDrawHandler::startup();
    EXPECT_EQ(VHReport::lastText(), "SkipDrawHandler::startup: begin.\n");
}

} // namespace
