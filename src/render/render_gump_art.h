// Gump art, the artwork of the in-game windows (index file 11, data file 12 of the data cache),
// and the blitters for raw 16-bit images that gumps keep in memory.
//
// The index entry's extra word gives the size: width = extra >> 16 (signed), height = extra & 0xFFFF.
// The record holds height u32 row offsets (in 32-bit words from the start of the record), and at
// each row offset runs {u16 colour, u16 count} that add up to the width; a count of 0 or less (as a
// signed number) contributes nothing. Colour 0 is transparent: the blitters hand it to the span,
// and the keyed spans skip it.
//
// A row is expanded into a line buffer of kMaxWidth pixels, so wider images are refused, as are
// images less than 1 pixel wide; a record whose rows would be read past its end is missing. Every
// blitter clips to its target as well as to its clip rectangle. With the 5-6-5 back buffer
// (use565), every target pixel drawn from a non-transparent image pixel is converted afterwards.
#pragma once

#include "core/data_cache.h"
#include "platform/window.h"
#include "render/render_spans.h"

#include <cstdint>
#include <span>

namespace GumpArt {

constexpr DataFileId kIndexFile = 11;
constexpr DataFileId kDataFile = 12;
constexpr int32_t kMaxWidth = 1024;

// A gump image whose every row was found inside its record.
struct Image {
    int32_t width = 0;
    int32_t height = 0;
    std::span<const uint8_t> record;
    explicit operator bool() const { return !record.empty(); }
};

// Checks the size and every row; empty when either fails.
Image Decode(std::span<const uint8_t> record, uint32_t extra);
// Through the data cache; valid until the next request to the cache that needs space.
Image Get(uint32_t id);

// Both 0 when the record is missing or refused.
void GetSize(uint32_t id, int32_t* width, int32_t* height);
// One side of GetSize.
int32_t Width(uint32_t id);
int32_t Height(uint32_t id);
// Top-left at (x, y), clipped to the target's columns 0 ... pitch - 1 and rows 0 ... height - 1.
void Draw(SpanFunction span, uint32_t id, int32_t x, int32_t y, uint16_t* target, int32_t pitch,
          int32_t targetHeight);
// The same, also clipped to the rectangle.
void DrawClipped(SpanFunction span, uint32_t id, const plat::Rect& clip, int32_t x, int32_t y,
                 uint16_t* target, int32_t pitch, int32_t targetHeight);
// The colour of pixel (x, y) (5-6-5 with use565); 0 where transparent, outside, or missing.
uint16_t GetPixel(uint32_t id, int32_t x, int32_t y);

// Draw and DrawClipped over an image already decoded; one span call per visible row.
void drawImage(SpanFunction span, const Image& image, const plat::Rect& clip, int32_t x, int32_t y,
               uint16_t* target, int32_t pitch, int32_t targetHeight);

} // namespace GumpArt

// A raw image of width x height pixels (pitch = width) through the span, row by row, clipped to
// the target; BlitBuffer16Clipped also to the rectangle.
void BlitBuffer16(SpanFunction span, const uint16_t* pixels, int32_t width, int32_t height, int32_t x,
                  int32_t y, uint16_t* target, int32_t pitch, int32_t targetHeight);
void BlitBuffer16Clipped(SpanFunction span, const uint16_t* pixels, const plat::Rect& clip, int32_t width,
                         int32_t height, int32_t x, int32_t y, uint16_t* target, int32_t pitch,
                         int32_t targetHeight);
