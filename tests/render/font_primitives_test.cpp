/*
 * Draws rectangles and lines into small bitmaps, then reads the pixels back as rows of characters,
 * so that each expected result is a picture. Every case starts from a fresh bitmap. The blend test
 * also depends on the global pixel format flag, which it turns on for one call and then clears.
 */
#include "core/config_file.h"
#include "render/render_font_manager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kInk = 0x1234;

struct Bitmap {
    // The buffer is a view of the vector, so what is drawn through it shows up in rows(); a copied
    // Bitmap would still view the original's pixels. Widening w first keeps the product out of
    // int.
    Bitmap(uint16_t w, uint16_t h, uint16_t fill = 0) : pixels(size_t{w} * h, fill) { buf = {w, h, pixels}; }
    // '#' for the ink, '.' for 0, '?' for anything else.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (size_t y = 0; y < buf.height; ++y) {
            std::string row;
            for (size_t x = 0; x < buf.width; ++x) {
                const uint16_t p = pixels[y * buf.width + x];
                row += p == kInk ? '#' : p == 0 ? '.' : '?';
            }
            out.push_back(row);
        }
        return out;
    }
    std::vector<uint16_t> pixels;
    BitmapBuf buf;
};

using Rows = std::vector<std::string>;

// An odd corner moves down to the even one, but the row count comes from the corners as given:
// (1,1) to (4,2) fills two rows starting at row 0. Columns 2 to 4 hold one pair, so column 4 stays
// empty.
TEST(FontPrimitives, RectanglesFillPixelPairsFromAnEvenCorner) {
    const struct {
        int x0, y0, x1, y1;
        Rows rows;
    } cases[] = {
        {1, 1, 4, 2, {"####..", "####..", "......", "......"}},
        {2, 1, 4, 1, {"..##..", "......", "......", "......"}},
        // Narrower than two pixels: no pair.
        {2, 0, 2, 3, {"......", "......", "......", "......"}},
        // Inside the bitmap only, however far the corners lie outside it.
        {-3, -3, 100, 100, {"######", "######", "######", "######"}},
        {-2000000000, 2, 2000000000, 2, {"......", "......", "######", "......"}},
        {10, 10, 20, 20, {"......", "......", "......", "......"}},
    };
    for (const auto& c : cases) {
        Bitmap b(6, 4);
        FillRectBuf(c.x0, c.y0, c.x1, c.y1, kInk, b.buf);
        EXPECT_EQ(b.rows(), c.rows) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    }
}

// The shorter axis is rounded down at each step: from (0,0) to (5,2), y is x * 2 / 5, giving 0, 0,
// 0, 1, 1, 2. The reversed line must cover the same pixels.
TEST(FontPrimitives, LinesStepTheLongerAxisAndEndAtTheEndPoint) {
    const struct {
        int x0, y0, x1, y1;
        Rows rows;
    } cases[] = {
        {0, 0, 5, 2, {"###...", "...##.", ".....#", "......"}},
        {5, 2, 0, 0, {"###...", "...##.", ".....#", "......"}},
        {1, 0, 2, 3, {".#....", ".#....", ".#....", "..#..."}},
        {4, 3, 1, 3, {"......", "......", "......", ".####."}},
        {3, 1, 3, 1, {"......", "...#..", "......", "......"}},
        // Only what lies inside the bitmap, also for a line far longer than it.
        {-100, 1, 100, 1, {"......", "######", "......", "......"}},
        {-2000000000, 2, 2000000000, 2, {"......", "......", "######", "......"}},
        {-3, -3, 8, 8, {"#.....", ".#....", "..#...", "...#.."}},
    };
    for (const auto& c : cases) {
        Bitmap b(6, 4);
        DrawLineBuf(c.x0, c.y0, c.x1, c.y1, kInk, b.buf);
        EXPECT_EQ(b.rows(), c.rows) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    }
}

TEST(FontPrimitives, BlendAndCopyLines) {
    Bitmap b(4, 2, 0x7FFF);
    b.pixels[1] = 0;
    DrawLineBlendBuf(0, 0, 3, 0, b.buf);
    // Each channel becomes half of itself plus 15: 31 gives 30 and 0 gives 15. The fifth value
    // starts the second row, which the line must not touch.
    EXPECT_EQ(std::vector<uint16_t>(b.pixels.begin(), b.pixels.begin() + 5),
              (std::vector<uint16_t>{0x7BDE, 0x3DEF, 0x7BDE, 0x7BDE, 0x7FFF}));

    // With six green bits, full green goes from 63 to 62. The flag is global, so it is cleared
    // before anything else draws.
    g_ConfigOptions.use565 = true;
    Bitmap wide(2, 1, 0xFFFF);
    DrawLineBlendBuf(0, 0, 0, 0, wide.buf);
    g_ConfigOptions.use565 = false;
    EXPECT_EQ(wide.pixels, (std::vector<uint16_t>{0xF7DE, 0xFFFF}));

    Bitmap from(6, 4, kInk);
    Bitmap to(6, 4);
    CopyLineBuf(0, 0, 5, 2, to.buf, from.buf);
    EXPECT_EQ(to.rows(), (Rows{"###...", "...##.", ".....#", "......"}));

    // Bitmaps of different sizes, or with fewer pixels than their size says, are left alone.
    Bitmap other(5, 4);
    CopyLineBuf(0, 0, 3, 0, other.buf, from.buf);
    EXPECT_EQ(other.rows(), (Rows{".....", ".....", ".....", "....."}));
    Bitmap shortOne(6, 4);
    // The line's four pixels would fit in these five, so an empty row shows that the whole bitmap
    // is refused, not clipped.
    shortOne.buf.pixels = shortOne.buf.pixels.first(5);
    DrawLineBuf(0, 0, 3, 0, kInk, shortOne.buf);
    FillRectBuf(0, 0, 3, 3, kInk, shortOne.buf);
    EXPECT_EQ(shortOne.rows()[0], "......");
}

} // namespace
