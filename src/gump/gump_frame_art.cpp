/*
 * Wraps the memory of a gump's frames as bitmaps and draws boxes, strips, tiles and inverted areas
 * into them. The drawing functions check first that the bitmap is usable, then look up the sizes
 * of the art pieces; a size of zero ends or skips a step, which also keeps the tiling loops
 * finite. A box is put together from corners, repeated edges and a tiled centre, with pairs of
 * decorations laid over the edges last. Their offsets are random, so two boxes of equal size may
 * look different.
 */
#include "gump/gump_frame_art.h"

#include "core/config_file.h"
#include "core/random.h"
#include "gump/gump.h"
#include "render/render_gump_art.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr int32_t kFar = std::numeric_limits<int32_t>::max();
// Decorations keep this far from the ends of their edge and from each other.
constexpr int32_t kDecorationMargin = 10;
// An edge takes a pair only when it is this much longer than both pieces together.
constexpr int32_t kDecorationSlack = 80;

struct Size {
    int32_t w = 0;
    int32_t h = 0;
};

Size artSize(uint32_t art) {
    Size s;
    GumpArt::GetSize(art, &s.w, &s.h);
    return s;
}

void drawArt(SpanFunction span, uint32_t art, int32_t x, int32_t y, const BitmapBuf& bitmap) {
    GumpArt::Draw(span, art, x, y, bitmap.pixels.data(), bitmap.width, bitmap.height);
}

void drawArtClipped(uint32_t art, const plat::Rect& clip, int32_t x, int32_t y, const BitmapBuf& bitmap) {
    GumpArt::DrawClipped(SpanCopyTrans, art, clip, x, y, bitmap.pixels.data(), bitmap.width, bitmap.height);
}

// Rejects empty bitmaps and pixel ranges shorter than width times height; the product is formed as
// size_t so that large sizes cannot overflow int.
bool usable(const BitmapBuf& bitmap) {
    return bitmap.width > 0 && bitmap.height > 0 &&
           bitmap.pixels.size() >= size_t{bitmap.width} * bitmap.height;
}

enum class Axis { Across, Down };

// An edge piece repeated along the axis from `from` while below limit, the last one cut at the
// limit; `at` is the edge's place on the other axis.
void repeatAlong(Axis axis, uint32_t art, int32_t from, int32_t limit, int32_t at, const BitmapBuf& bitmap) {
    const Size s = artSize(art);
    const int32_t step = axis == Axis::Across ? s.w : s.h;
    if (step <= 0) return;
    constexpr int32_t kNear = std::numeric_limits<int32_t>::min();
    const plat::Rect clip =
        axis == Axis::Across ? plat::Rect{kNear, kNear, limit, kFar} : plat::Rect{kNear, kNear, kFar, limit};
    // From 10 to a limit of 100 with 40-pixel pieces, they start at 10, 50 and 90, and the last
    // shows 10 pixels.
    for (int32_t p = from; p < limit; p += step) {
        if (axis == Axis::Across) {
            drawArtClipped(art, clip, p, at, bitmap);
        } else {
            drawArtClipped(art, clip, at, p, bitmap);
        }
    }
}

// The offsets of a decoration pair along an edge of length L. A's offset is drawn from its whole
// range. B's is drawn from the offsets that keep it clear of A; when none does, B is left out.
struct PairOffsets {
    int32_t a = 0;
    int32_t b = 0;
    bool withB = false;
};

PairOffsets pairOffsets(int32_t length, int32_t sizeA, int32_t sizeB) {
    PairOffsets out;
    out.a = kDecorationMargin + GetRandom(length - sizeA - 2 * kDecorationMargin);
    const int32_t first = kDecorationMargin;
    // The lower bound of 1 keeps end above first, as std::clamp needs for the two calls below.
    const int32_t end = kDecorationMargin + std::max(length - sizeB - 2 * kDecorationMargin, 1);
    const int32_t gap = sizeA + kDecorationMargin;
    // Below A: first ... a - gap; above A: a + gap ... end - 1.
    const int32_t lowEnd = std::clamp(out.a - gap + 1, first, end);
    const int32_t highStart = std::clamp(out.a + gap, first, end);
    const int32_t lowCount = lowEnd - first;
    const int32_t count = lowCount + (end - highStart);
    if (count <= 0) return out;
    // One draw covers both ranges laid end to end: with 41 offsets in the low range and 10 in a
    // high range starting at 150, a pick of 45 gives 150 + (45 - 41) = 154.
    const int32_t pick = GetRandom(count);
    out.b = pick < lowCount ? first + pick : highStart + (pick - lowCount);
    out.withB = true;
    return out;
}

enum class Edge { Top, Left, Right, Bottom };

void drawDecorationPair(uint32_t baseArt, uint32_t firstPiece, Edge edge, const plat::Rect& box,
                        const BitmapBuf& bitmap) {
    const uint32_t artA = baseArt + firstPiece;
    const uint32_t artB = artA + 1;
    const Size a = artSize(artA), b = artSize(artB);
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return;
    const bool across = edge == Edge::Top || edge == Edge::Bottom;
    const int32_t length = across ? box.width() : box.height();
    const int32_t sizeA = across ? a.w : a.h;
    const int32_t sizeB = across ? b.w : b.h;
    // Pieces of 40 and 30 need a length above 150. The test also keeps the range given to
    // GetRandom for A positive.
    if (sizeA + sizeB + kDecorationSlack >= length) return;
    const PairOffsets offsets = pairOffsets(length, sizeA, sizeB);
    // Right and bottom pieces are shifted by their own size so that they end at the outer edge of
    // the box.
    const auto place = [&](uint32_t art, const Size& s, int32_t offset) {
        switch (edge) {
        case Edge::Top:
            drawArt(SpanCopy, art, box.left + offset, box.top, bitmap);
            break;
        case Edge::Bottom:
            drawArt(SpanCopy, art, box.left + offset, box.bottom - s.h, bitmap);
            break;
        case Edge::Left:
            drawArt(SpanCopy, art, box.left, box.top + offset, bitmap);
            break;
        case Edge::Right:
            drawArt(SpanCopy, art, box.right - s.w, box.top + offset, bitmap);
            break;
        }
    };
    place(artA, a, offsets.a);
    if (offsets.withB) place(artB, b, offsets.b);
}

// DrawLineBlendBuf takes both end points as part of the line, so equal ends shade a single pixel.
void shadePixel(int32_t x, int32_t y, const BitmapBuf& bitmap) {
    DrawLineBlendBuf(x, y, x, y, bitmap);
}

} // namespace

// A frame starts with two words, its width and height. The result points into the frame, so writes
// change it and it must not be used once the frame is freed; a null frame gives an empty bitmap.
BitmapBuf FrameBitmap(uint16_t* frame) {
    if (frame == nullptr) return {};
    BitmapBuf bitmap;
    bitmap.width = frame[0];
    bitmap.height = frame[1];
    bitmap.pixels = {FramePixels(frame), size_t{bitmap.width} * bitmap.height};
    return bitmap;
}

BitmapBuf GumpFrameBitmap(const CGump* gump) {
    if (gump == nullptr || gump->frames == nullptr || gump->frameCount < 1) return {};
    return FrameBitmap(gump->frames[0]);
}

// Takes the width from pitch and the height from the gump, not from the frame's own header as
// GumpFrameBitmap does, so both must match the allocated frame.
BitmapBuf GumpCurrentFrameBitmap(CGump* gump) {
    uint16_t* frame = gump != nullptr ? gump->CurrentFrame() : nullptr;
    if (frame == nullptr) return {};
    return {static_cast<uint16_t>(gump->pitch),
            static_cast<uint16_t>(gump->height),
            {FramePixels(frame), static_cast<size_t>(gump->pitch) * static_cast<size_t>(gump->height)}};
}

// A gump with no frame has a zero-sized bitmap, so no point is inside. Frame 0 is tested even when
// another frame is current, and its transparent pixels count as inside.
bool IsPointInOwnFrame(const CGump* gump, int32_t x, int32_t y) {
    const BitmapBuf bitmap = GumpFrameBitmap(gump);
    return x >= 0 && y >= 0 && x < bitmap.width && y < bitmap.height;
}

void TileGumpArt(uint32_t art, const BitmapBuf& bitmap) {
    if (!usable(bitmap)) return;
    const Size s = artSize(art);
    if (s.w <= 0 || s.h <= 0) return;
    for (int32_t y = 0; y < bitmap.height; y += s.h)
        for (int32_t x = 0; x < bitmap.width; x += s.w) drawArt(SpanCopyTrans, art, x, y, bitmap);
}

void FillFrameWithGumpArtBox(uint32_t baseArt, const BitmapBuf& bitmap, bool noDecorations) {
    DrawGumpArtBoxInFrame(0, 0, bitmap.width, bitmap.height, baseArt, bitmap, noDecorations);
}

void DrawGumpArtBoxInFrame(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t baseArt,
                           const BitmapBuf& bitmap, bool noDecorations) {
    if (!usable(bitmap)) return;
    const auto piece = [baseArt](uint32_t offset) { return baseArt + offset; };
    const Size topLeft = artSize(piece(kPieceTopLeft)), topRight = artSize(piece(kPieceTopRight));
    const Size bottomLeft = artSize(piece(kPieceBottomLeft)), bottomRight = artSize(piece(kPieceBottomRight));
    const Size top = artSize(piece(kPieceTop)), bottom = artSize(piece(kPieceBottom));
    const Size left = artSize(piece(kPieceLeft)), right = artSize(piece(kPieceRight));
    const int32_t x2 = x + width;
    const int32_t y2 = y + height;

    drawArt(SpanCopyTrans, piece(kPieceTopLeft), x, y, bitmap);
    // Without a top edge piece nothing but the top left corner is drawn.
    if (top.w <= 0) return;
    repeatAlong(Axis::Across, piece(kPieceTop), x + topLeft.w, x2 - topRight.w, y, bitmap);
    drawArt(SpanCopyTrans, piece(kPieceTopRight), x2 - topRight.w, y, bitmap);

    repeatAlong(Axis::Down, piece(kPieceLeft), y + topLeft.h, y2 - bottomLeft.h, x, bitmap);
    drawArt(SpanCopyTrans, piece(kPieceBottomLeft), x, y2 - bottomLeft.h, bitmap);
    repeatAlong(Axis::Down, piece(kPieceRight), y + topRight.h, y2 - bottomRight.h, x2 - right.w, bitmap);
    drawArt(SpanCopyTrans, piece(kPieceBottomRight), x2 - bottomRight.w, y2 - bottomRight.h, bitmap);
    repeatAlong(Axis::Across, piece(kPieceBottom), x + bottomLeft.w, x2 - bottomRight.w, y2 - bottom.h,
                bitmap);

    const Size centre = artSize(piece(kPieceCentre));
    if (centre.w > 0 && centre.h > 0) {
        // The centre is bounded by the thickness of the edge pieces, not by the corners, and its
        // tiles are cut at that rectangle.
        const plat::Rect interior{x + left.w, y + top.h, x2 - right.w, y2 - bottom.h};
        for (int32_t cy = interior.top; cy < interior.bottom; cy += centre.h)
            for (int32_t cx = interior.left; cx < interior.right; cx += centre.w)
                drawArtClipped(piece(kPieceCentre), interior, cx, cy, bitmap);
    }

    if (noDecorations) return;
    const plat::Rect box{x, y, x2, y2};
    drawDecorationPair(baseArt, kDecorationTop, Edge::Top, box, bitmap);
    drawDecorationPair(baseArt, kDecorationLeft, Edge::Left, box, bitmap);
    drawDecorationPair(baseArt, kDecorationRight, Edge::Right, box, bitmap);
    drawDecorationPair(baseArt, kDecorationBottom, Edge::Bottom, box, bitmap);
}

void DrawGumpArtStrip(uint32_t art, const BitmapBuf& bitmap) {
    if (!usable(bitmap)) return;
    const Size left = artSize(art), middle = artSize(art + 1), right = artSize(art + 2);
    if (left.w <= 0 || middle.w <= 0 || right.w <= 0) return;
    drawArt(SpanCopyTrans, art, 0, 0, bitmap);
    // Middle pieces are not cut at the right cap, which is drawn last over any overhang: with
    // width 100, caps of 10 and middles of 30, they start at 10, 40 and 70, and the cap at 90.
    for (int32_t x = left.w; x < bitmap.width - right.w; x += middle.w)
        drawArt(SpanCopyTrans, art + 1, x, 0, bitmap);
    drawArt(SpanCopyTrans, art + 2, bitmap.width - right.w, 0, bitmap);
}

void ShadeGumpArtStrip(int32_t x, int32_t y, int32_t width, uint32_t art, const BitmapBuf& bitmap) {
    if (!usable(bitmap)) return;
    const Size leftCap = artSize(art), rightCap = artSize(art + 1);
    const int32_t middle = width - leftCap.w - rightCap.w;
    for (int32_t r = 0; r < leftCap.h; ++r) {
        for (int32_t c = 0; c < leftCap.w; ++c)
            if (GumpArt::GetPixel(art, c, r) != 0) shadePixel(x + c, y + r, bitmap);
        // The end column is part of the line, hence the - 1; when the caps already fill the width
        // there is no middle.
        if (middle > 0) DrawLineBlendBuf(x + leftCap.w, y + r, x + leftCap.w + middle - 1, y + r, bitmap);
        for (int32_t c = 0; c < rightCap.w; ++c)
            if (GumpArt::GetPixel(art + 1, c, r) != 0)
                shadePixel(x + leftCap.w + middle + c - 1, y + r, bitmap);
    }
}

// Never returns 0, the value that ShadeGumpArtStrip skips as empty. With the 15-bit mask, 0x7C00
// becomes 0x03FF and 0x7FFF becomes 1. Inverting twice does not restore 0: it gives 1, and 1 gives
// 0x7FFE.
uint16_t InvertPixel(uint16_t pixel) {
    if (pixel == 0) return 1;
    const uint16_t mask = g_ConfigOptions.use565 ? 0xFFFF : 0x7FFF;
    const auto inverse = static_cast<uint16_t>(~pixel & mask);
    return inverse != 0 ? inverse : 1;
}

void InvertBitmapRect(const BitmapBuf& bitmap, const plat::Rect& rect) {
    if (!usable(bitmap)) return;
    // The rectangle is cut to the bitmap first, so one that lies outside or is empty changes
    // nothing.
    const int32_t left = std::max(rect.left, 0), right = std::min<int32_t>(rect.right, bitmap.width);
    const int32_t top = std::max(rect.top, 0), bottom = std::min<int32_t>(rect.bottom, bitmap.height);
    for (int32_t yy = top; yy < bottom; ++yy)
        for (int32_t xx = left; xx < right; ++xx) {
            uint16_t& p = bitmap.pixels[static_cast<size_t>(yy) * bitmap.width + static_cast<size_t>(xx)];
            p = InvertPixel(p);
        }
}
