/*
 * Reads run-length coded gump images from cache records and draws them, or plain 16-bit pixel
 * buffers, through a span function the caller chooses. A record opens with one 32-bit offset per
 * row, counted in 4-byte units, and each offset leads to pairs of colour and run length; the size
 * comes packed in the separate extra word. Decode walks every row before an image is accepted, so
 * drawImage can expand rows without checking them again. GetSize and GetPixel go to the cached
 * record directly and check only what they read.
 */
#include "render/render_gump_art.h"

#include "core/config_file.h"
#include "render/render_clip.h"
#include "render/render_le.h"
#include "render/render_pixels.h"

#include <algorithm>
#include <cstddef>

namespace GumpArt {
namespace {

// The size from the extra word, when it can be drawn and its row offsets fit in the record.
bool readSize(std::span<const uint8_t> record, uint32_t extra, int32_t* width, int32_t* height) {
    *width = static_cast<int32_t>(extra) >> 16;
    *height = static_cast<int32_t>(extra & 0xFFFF);
    // An extra of 0x00640032 means 100 x 50; a set top bit makes the width negative and is
    // refused. The last test guarantees that walkRow can read any row's offset. The outputs are
    // written even on failure, so callers must look at the result first.
    return *width >= 1 && *width <= kMaxWidth && *height >= 1 && record.size() / 4 >= size_t(*height);
}

// Calls visit(start column, count, colour) for the runs of a row that contribute, cut so that they
// end at columns; stops early when visit returns false. False when the row offset or a run lies
// past the record before the runs reach columns.
template <class Visit>
bool walkRow(std::span<const uint8_t> record, int32_t row, int32_t columns, Visit visit) {
    // Widened to 64 bits because an offset of 0x40000000 times 4 would wrap to 0 and pass the
    // check below.
    const uint64_t offset = uint64_t{readLe32(record.data() + 4 * size_t(row))} * 4;
    if (offset > record.size()) return false;
    auto at = static_cast<size_t>(offset);
    int32_t column = 0;
    while (column < columns) {
        // Since at never exceeds the size, this subtraction cannot wrap. An offset exactly at the
        // end passes the check above and is caught here.
        if (record.size() - at < 4) return false;
        const uint16_t colour = readLe16(record.data() + at);
        const auto count = static_cast<int16_t>(readLe16(record.data() + at + 2));
        at += 4;
        // An empty or negative run still uses up its 4 bytes, so a row made only of these ends
        // when the record does.
        if (count <= 0) continue;
        // With 10 columns wanted and 8 done, a run of 5 is cut to 2.
        const int32_t n = std::min<int32_t>(count, columns - column);
        if (!visit(column, n, colour)) return true;
        column += n;
    }
    return true;
}

struct Item {
    std::span<const uint8_t> record;
    uint32_t extra = 0;
};

// A missing item becomes an empty record, which readSize refuses, so callers need no null check of
// their own.
Item cacheItem(uint32_t id) {
    uint32_t length = 0;
    uint32_t extra = 0;
    const uint8_t* bytes = CDHDCache::GetCacheItem(kIndexFile, kDataFile, id, &length, &extra);
    if (bytes == nullptr) return {};
    return {{bytes, length}, extra};
}

} // namespace

Image Decode(std::span<const uint8_t> record, uint32_t extra) {
    Image image;
    if (!readSize(record, extra, &image.width, &image.height)) return {};
    for (int32_t row = 0; row < image.height; ++row) {
        // The visitor does nothing; the walk is made for its result. One damaged row refuses the
        // whole image.
        if (!walkRow(record, row, image.width, [](int32_t, int32_t, uint16_t) { return true; })) return {};
    }
    image.record = record;
    return image;
}

Image Get(uint32_t id) {
    const Item item = cacheItem(id);
    return Decode(item.record, item.extra);
}

// Either pointer may be null. The rows are not walked, so an image with a damaged row can report a
// size here while Get returns it empty.
void GetSize(uint32_t id, int32_t* width, int32_t* height) {
    const Item item = cacheItem(id);
    int32_t w = 0, h = 0;
    const bool drawable = readSize(item.record, item.extra, &w, &h);
    if (width != nullptr) *width = drawable ? w : 0;
    if (height != nullptr) *height = drawable ? h : 0;
}

int32_t Width(uint32_t id) {
    int32_t w = 0, h = 0;
    GetSize(id, &w, &h);
    return w;
}

int32_t Height(uint32_t id) {
    int32_t w = 0, h = 0;
    GetSize(id, &w, &h);
    return h;
}

void drawImage(SpanFunction span, const Image& image, const plat::Rect& clip, int32_t x, int32_t y,
               uint16_t* target, int32_t pitch, int32_t targetHeight) {
    if (!image || span == nullptr || target == nullptr) return;
    const VisiblePart v =
        visiblePart(insideTarget(clip, pitch, targetHeight), x, y, image.width, image.height);
    if (v.empty()) return;
    const bool to565 = g_ConfigOptions.use565;
    // Left uninitialised: the walk fills it from column 0 to v.c1 before anything is read.
    // readSize's limit on the width keeps the runs inside it.
    uint16_t line[kMaxWidth];
    for (int32_t row = v.r0; row < v.r1; ++row) {
        // Runs can only be followed from the row's start, so columns left of v.c0 are expanded
        // too; those right of v.c1 are not.
        walkRow(image.record, row, v.c1, [&](int32_t column, int32_t count, uint16_t colour) {
            std::fill_n(line + column, count, colour);
            return true;
        });
        uint16_t* out = target + (ptrdiff_t{y + row} * pitch + x + v.c0);
        span(out, line + v.c0, v.c1 - v.c0);
        if (!to565) continue;
        for (int32_t i = 0; i < v.c1 - v.c0; ++i) {
            // Converted after the span function has run, so that it works on the 5-5-5 source.
            // Where the source is 0 the target pixel is not converted.
            if (line[v.c0 + i] != 0) out[i] = pixel::to565(out[i]);
        }
    }
}

void Draw(SpanFunction span, uint32_t id, int32_t x, int32_t y, uint16_t* target, int32_t pitch,
          int32_t targetHeight) {
    DrawClipped(span, id, {0, 0, pitch, targetHeight}, x, y, target, pitch, targetHeight);
}

void DrawClipped(SpanFunction span, uint32_t id, const plat::Rect& clip, int32_t x, int32_t y,
                 uint16_t* target, int32_t pitch, int32_t targetHeight) {
    drawImage(span, Get(id), clip, x, y, target, pitch, targetHeight);
}

uint16_t GetPixel(uint32_t id, int32_t x, int32_t y) {
    const Item item = cacheItem(id);
    int32_t width = 0, height = 0;
    if (!readSize(item.record, item.extra, &width, &height) || x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    uint16_t colour = 0;
    // Walks just far enough to cover x. For x = 5 and runs of 3 and 4, the first ends at 3 and is
    // passed over; the second, cut to 3, ends at 6 and gives the colour. A damaged row that stops
    // before x leaves 0, the same answer as for a point outside the image.
    walkRow(item.record, y, x + 1, [&](int32_t column, int32_t count, uint16_t c) {
        if (x < column + count) colour = c;
        return true;
    });
    return g_ConfigOptions.use565 ? pixel::to565(colour) : colour;
}

} // namespace GumpArt

// The source rows lie packed at width pixels each, while the target's rows are pitch pixels apart.
// Unlike drawImage, this never converts to 5-6-5: the span function's output stays as it is.
void BlitBuffer16Clipped(SpanFunction span, const uint16_t* pixels, const plat::Rect& clip, int32_t width,
                         int32_t height, int32_t x, int32_t y, uint16_t* target, int32_t pitch,
                         int32_t targetHeight) {
    if (span == nullptr || pixels == nullptr || target == nullptr || width <= 0 || height <= 0) return;
    const VisiblePart v = visiblePart(insideTarget(clip, pitch, targetHeight), x, y, width, height);
    if (v.empty()) return;
    for (int32_t row = v.r0; row < v.r1; ++row) {
        span(target + (ptrdiff_t{y + row} * pitch + x + v.c0), pixels + (ptrdiff_t{row} * width + v.c0),
             v.c1 - v.c0);
    }
}

void BlitBuffer16(SpanFunction span, const uint16_t* pixels, int32_t width, int32_t height, int32_t x,
                  int32_t y, uint16_t* target, int32_t pitch, int32_t targetHeight) {
    BlitBuffer16Clipped(span, pixels, {0, 0, pitch, targetHeight}, width, height, x, y, target, pitch,
                        targetHeight);
}
