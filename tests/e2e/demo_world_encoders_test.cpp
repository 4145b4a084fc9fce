// The demo world's pictures as the client reads them back: every encoder the world is written with
// (static and land art, gump art, animation frames, bitmap and unicode glyphs), from a picture to
// the file's bytes and through the client's own decoder, gives the picture again.
#include "mkworld_anim_frames.h"
#include "mkworld_fonts.h"
#include "mkworld_pixels.h"

#include "fixtures/anim_writer.h"
#include "fixtures/art_writer.h"
#include "fixtures/gump_art_writer.h"
#include "render/font_sandbox.h"
#include "render/render_anim.h"
#include "render/render_art.h"
#include "render/render_gump_art.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mkworld::Image16;

// The pictures every encoder is tried with.
struct PictureCase {
    // Handed to SCOPED_TRACE, so a failed check inside the loops tells which picture it came from.
    std::string name;
    Image16 image;
};

// Takes a plain function pointer, so the lambdas passed in cannot capture. It is asked once for
// each pixel, row by row, and a result of 0 stands for a clear pixel.
Image16 filled(int width, int height, uint16_t (*pixel)(int x, int y)) {
    Image16 image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.set(x, y, pixel(x, y));
    }
    return image;
}

// Every value stays within 15 bits and 0 means clear. The 17 by 15 picture counts from 1 to 1 + 14
// * 17 + 16 = 255, so it has no clear pixel and no colour twice.
std::vector<PictureCase> pictures() {
    return {
        {"one pixel", filled(1, 1, [](int, int) -> uint16_t { return 0x7FFF; })},
        // Runs that start and end at both edges of the widest row the client takes.
        {"1024 wide", filled(1024, 3,
                             [](int x, int y) -> uint16_t {
                                 // A wholly clear row between two drawn ones, so a decoder has to
                                 // step over a row without runs and still find the next.
                                 if (y == 1) return 0;
                                 // Seven clear pixels, then fourteen drawn ones. Row 0 starts
                                 // clear and has its first run at x = 7; row 2 starts drawn at x =
                                 // 0. Both end drawn at x = 1023, since 1023 / 7 = 146 and neither
                                 // 146 nor 148 divides by 3.
                                 return (x / 7 + y) % 3 == 0 ? 0 : static_cast<uint16_t>(0x0400 + x % 31);
                             })},
        {"clear rows", filled(5, 4,
                              [](int x, int y) -> uint16_t {
                                  // The first and the last row are clear, so the height has to
                                  // come back even though no run marks it.
                                  return y == 0 || y == 3 ? 0 : static_cast<uint16_t>(0x1000 + x);
                              })},
        {"255 colours",
         filled(17, 15, [](int x, int y) -> uint16_t { return static_cast<uint16_t>(1 + y * 17 + x); })},
        {"darkest and brightest",
         filled(6, 2, [](int x, int y) -> uint16_t { return (x + y) % 2 == 0 ? 0x0001 : 0x7FFF; })},
    };
}

TEST(DemoWorldEncoders, StaticArtDecodesToItsPicture) {
    for (const PictureCase& c : pictures()) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> record =
            fixtures::encodeStaticArt(c.image.width, c.image.height, c.image.pixels);
        // The decoded image is asked only for its size. The pixels below are read from the record
        // itself with GetArtPixel, so both ways into the record are tried.
        const StaticArtImage decoded = DecodeStaticArt(record);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded.width, c.image.width);
        EXPECT_EQ(decoded.height, c.image.height);
        for (int y = 0; y < c.image.height; ++y) {
            for (int x = 0; x < c.image.width; ++x)
                ASSERT_EQ(GetArtPixel(record, x, y), c.image.at(x, y)) << x << "," << y;
        }
    }
}

TEST(DemoWorldEncoders, LandArtDecodesToItsDiamond) {
    // Starts as zeros, and the places outside the diamond stay 0.
    std::array<uint16_t, 44 * 44> square{};
    for (int y = 0; y < 44; ++y) {
        // The kit's diamond is the client's.
        EXPECT_EQ(mkworld::landRowStart(y), LandRowStart(y));
        EXPECT_EQ(mkworld::landRowWidth(y), LandRowWidth(y));
        for (int x = 0; x < 44; ++x) {
            // The subtracted part is at most 43 * 44 + 43 = 1935, so these values never reach 0,
            // and as y stays below 44 no two places share one. A pixel decoded to the wrong place
            // therefore shows, save among the fifth that hold 0x0001.
            if (mkworld::inLandDiamond(x, y))
                square[static_cast<size_t>(y * 44 + x)] =
                    (x + y) % 5 == 0 ? 0x0001 : static_cast<uint16_t>(0x7FFF - x * 44 - y);
        }
    }
    const std::vector<uint8_t> record = fixtures::encodeLandArt(square);
    const uint16_t* pixels = DecodeLandArt(record);
    ASSERT_NE(pixels, nullptr);
    for (int r = 0; r < 44; ++r) {
        // The decoded pixels are packed row after row without the corners, while the square keeps
        // 44 to a row. Hence LandRowOffset on one side and r * 44 plus the row's start on the
        // other.
        for (int i = 0; i < LandRowWidth(r); ++i)
            ASSERT_EQ(pixels[LandRowOffset(r) + i], square[static_cast<size_t>(r * 44 + LandRowStart(r) + i)])
                << r;
    }
}

TEST(DemoWorldEncoders, GumpArtDecodesToItsPicture) {
    for (const PictureCase& c : pictures()) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> record =
            fixtures::encodeGumpArt(c.image.width, c.image.height, c.image.pixels);
        // The picture's size is handed to the decoder beside the record, packed by gumpArtExtra,
        // and has to match the size the record was encoded with.
        const GumpArt::Image decoded =
            GumpArt::Decode(record, fixtures::gumpArtExtra(c.image.width, c.image.height));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded.width, c.image.width);
        EXPECT_EQ(decoded.height, c.image.height);
        // Transparent pixels are copied as 0 too.
        std::vector<uint16_t> target(c.image.pixels.size(), 0xFFFF);
        // Covers the whole picture, so nothing is clipped. The target was filled with 0xFFFF, a
        // value no picture holds, so a pixel the drawing leaves out fails the comparison.
        const plat::Rect all{0, 0, c.image.width, c.image.height};
        GumpArt::drawImage(SpanCopy, decoded, all, 0, 0, target.data(), c.image.width, c.image.height);
        EXPECT_EQ(target, c.image.pixels);
    }
}

// The frame's pixels put back where its runs say, around the anchor.
Image16 unpack(const AnimRecord& record, uint32_t frame, const mkworld::AnimPicture& like) {
    // Only the size and the anchor are taken from the source picture, never its pixels. What no
    // run covers keeps the new image's value, which has to be 0 for the comparisons to hold.
    Image16 out(like.image.width, like.image.height);
    ForEachAnimRun(record.frame(frame), [&](const AnimRun& run) {
        // Runs carry palette indices, not colours, and places relative to the anchor. With the
        // anchor at 512, a run at x = -512 starts in column 0.
        for (int k = 0; k < run.length; ++k)
            out.set(like.anchorX + run.x + k, like.anchorY + run.y, record.palette()[run.indices[k]]);
    });
    return out;
}

TEST(DemoWorldEncoders, AnimationFramesDecodeToTheirPicturesAroundTheAnchor) {
    for (const PictureCase& c : pictures()) {
        SCOPED_TRACE(c.name);
        // Each record has a palette of its own.
        const mkworld::AnimPicture frame{c.image, c.image.width / 2, c.image.height};
        // A record of one frame. Its anchor is at half the width and just below the last row, so
        // the 17 by 15 picture has it at (8, 15) and its rows lie at -15 to -1.
        const std::vector<uint8_t> bytes =
            fixtures::encodeAnimation(mkworld::animRecord(std::span(&frame, 1)));
        const AnimRecord record(bytes);
        ASSERT_TRUE(record);
        ASSERT_TRUE(record.frame(0));
        EXPECT_EQ(unpack(record, 0, frame).pixels, c.image.pixels);
    }
}

TEST(DemoWorldEncoders, AnimationRunsReachBothEndsOfTheirSignedPlacesAndEmptyFramesAreAbsent) {
    // With the anchor at (512, 512), a picture of 1024 by 1024 covers the places from -512 to 511
    // on both axes, the range of a signed ten-bit number.
    Image16 corners(1024, 1024);
    corners.set(0, 0, 0x0001);
    corners.set(1023, 1023, 0x7FFF);
    // One step left of the anchor and 88 rows below it, so a single run has a negative x with a
    // positive y.
    corners.set(511, 600, 0x2345);
    const std::vector<mkworld::AnimPicture> frames = {
        {corners, 512, 512}, {Image16(8, 8), 4, 8}, {corners, 512, 512}};
    const std::vector<uint8_t> bytes = fixtures::encodeAnimation(mkworld::animRecord(frames));
    const AnimRecord record(bytes);
    ASSERT_TRUE(record);
    ASSERT_EQ(record.frameCount(), 3u);
    // The clear frame still counts and keeps its number. Were it dropped, the third picture would
    // move to index 1.
    EXPECT_FALSE(record.frame(1));
    for (uint32_t f : {0u, 2u}) {
        ASSERT_TRUE(record.frame(f));
        EXPECT_EQ(unpack(record, f, frames[f]).pixels, corners.pixels);
    }
    // The starts are gathered in the order the runs are visited, so this checks their order from
    // the top row down as well as their signs.
    std::vector<std::pair<int, int>> starts;
    ForEachAnimRun(record.frame(0), [&](const AnimRun& run) { starts.emplace_back(run.x, run.y); });
    EXPECT_EQ(starts, (std::vector<std::pair<int, int>>{{-512, -512}, {-1, 88}, {511, 511}}));
}

TEST(DemoWorldEncoders, MoreThan256ColoursShareAPaletteOfTheNearest) {
    // 320 greens in pairs one step apart: merging pairs loses at most a step per channel.
    Image16 image(320, 1);
    // x / 32 and x % 32 together give 320 different colours. The constant 3 keeps the first of
    // them from being 0, which would make it a clear pixel.
    for (int x = 0; x < 320; ++x) image.set(x, 0, mkworld::rgb5(x / 32, x % 32, 3));
    const mkworld::AnimPicture frame{image, 0, 1};
    const fixtures::AnimRecordDescription description = mkworld::animRecord(std::span(&frame, 1));
    const std::vector<uint8_t> bytes = fixtures::encodeAnimation(description);
    const AnimRecord record(bytes);
    const Image16 decoded = unpack(record, 0, frame);
    for (int x = 0; x < 320; ++x) {
        const uint16_t a = image.at(x, 0), b = decoded.at(x, 0);
        // 0 would mean that the pixel was lost as clear, which the comparison by channel could let
        // pass for the darkest colours.
        ASSERT_NE(b, 0) << x;
        // Each shift brings one five-bit channel down to the low bits. For x = 33 the channels are
        // 1, 1, 3: a decoded 1, 0, 3 passes, 1, 3, 3 does not.
        for (int shift : {10, 5, 0}) EXPECT_LE(std::abs((a >> shift & 31) - (b >> shift & 31)), 1) << x;
    }
}

// Glyph pictures: the alphabet's own and the edge cases.
std::vector<std::pair<std::string, mkworld::GlyphBits>> glyphs() {
    // The number after the mask is the count of rows below the baseline. At 0 the dot's only row
    // stands on the line.
    mkworld::GlyphBits dot{mkworld::Mask(1, 1), 0};
    dot.lit.set(0, 0);
    // 17 columns need a third byte in each row of a packed glyph, and the pixel at x = 16 is the
    // only one in it. Rows 0, 2 and 4 are clear.
    mkworld::GlyphBits gap{mkworld::Mask(17, 5), 1};
    gap.lit.set(0, 1);
    gap.lit.set(16, 3);
    return {{"g", *mkworld::baseGlyph('g')},
            {"big A with its mark", *mkworld::scaledGlyph(0xC5, mkworld::GlyphScale::Epx2)},
            {"one pixel", dot},
            {"clear rows, 17 wide", gap}};
}

class DemoWorldGlyphs : public vhtest::FontSandbox {};

TEST_F(DemoWorldGlyphs, BitmapGlyphsLoadAsTheyWereDrawn) {
    const auto cases = glyphs();
    fixtures::FontsDescription fonts;
    // The order of the edges sets the slot numbers used further down: slot 0 is outlined, slot 1
    // shadowed.
    for (mkworld::GlyphEdge edge : {mkworld::GlyphEdge::Outline, mkworld::GlyphEdge::Shadow}) {
        fixtures::BitmapFont font;
        for (size_t i = 0; i < cases.size(); ++i)
            font.glyphs[static_cast<int>('A' + i)] = mkworld::fontGlyph(cases[i].second, edge);
        fonts.slots.push_back(font);
    }
    // The fonts have to be written before LoadFonts reads them.
    writeFonts(fonts);
    ASSERT_TRUE(FontManager::LoadFonts());
    for (int slot = 0; slot < 2; ++slot) {
        // The outline also takes a column on the left and a row on top, so the drawn pixel (0, 0)
        // is found at index width + 1. The shadow leaves it at index 0.
        const int margin = slot == 0 ? 1 : 0;
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].first + (slot == 0 ? " outlined" : " shadowed"));
            const mkworld::GlyphBits& bits = cases[i].second;
            const fixtures::GlyphRecord written =
                fonts.slots[static_cast<size_t>(slot)]->glyphs.at(static_cast<int>('A' + i));
            const CFont::Glyph* g = FontManager::GetFont(slot)->GetGlyph(static_cast<int>('A' + i));
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->width, written.width);
            EXPECT_EQ(g->height, written.height);
            EXPECT_EQ(g->pixels, written.pixels);
            // The edge adds a row below the glyph.
            EXPECT_EQ(FontManager::GetFont(slot)->GetBaseline(static_cast<int>('A' + i)), bits.baseline + 1);
            for (int y = 0; y < bits.height(); ++y) {
                for (int x = 0; x < bits.width(); ++x) {
                    const uint16_t p = g->pixels[static_cast<size_t>((y + margin) * g->width + x + margin)];
                    // Lit pixels, and they alone, are the grey body the hue colours.
                    EXPECT_EQ(p == mkworld::rgb5(28, 28, 28), bits.at(x, y)) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(DemoWorldGlyphs, UnicodeGlyphsLoadAsTheyWereDrawnOnTheirLine) {
    const auto cases = glyphs();
    fixtures::UnicodeFontDescription font;
    for (size_t i = 0; i < cases.size(); ++i)
        font.glyphs[static_cast<char16_t>(u'A' + i)] = mkworld::unicodeGlyph(cases[i].second);
    writeUnicodeFont(font);
    LoadUnicodeFont();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        const mkworld::GlyphBits& bits = cases[i].second;
        // Starting at -1 lets an output that the call leaves unset fail the checks below.
        int xOffset = -1, yOffset = -1, width = -1, height = -1;
        const uint8_t* rows =
            UnicodeGetGlyph(static_cast<char16_t>(u'A' + i), &xOffset, &yOffset, &width, &height);
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(xOffset, 0);
        EXPECT_EQ(width, bits.width());
        EXPECT_EQ(height, bits.height());
        // The last row above the baseline is row 13 of the line.
        EXPECT_EQ(yOffset + bits.height() - bits.baseline - 1, 13);
        // The advance is one more than the picture's width, which leaves a clear column between
        // letters.
        EXPECT_EQ(UnicodeGetCharWidth(static_cast<char16_t>(u'A' + i)), bits.width() + 1);
        // Rows are rounded up to whole bytes: 17 columns take (17 + 7) / 8 = 3.
        const int bytesPerRow = (width + 7) / 8;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The leftmost pixel is the highest bit of its byte. x = 10 is bit 0x20 of the
                // row's second byte.
                const bool lit = (rows[y * bytesPerRow + x / 8] & (0x80 >> (x % 8))) != 0;
                ASSERT_EQ(lit, bits.at(x, y)) << x << "," << y;
            }
        }
    }
}

} // namespace
