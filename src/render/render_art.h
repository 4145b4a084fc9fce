// Static and land art as the art file pair holds them (index file 3, data file 4 of the data
// cache). Records are untrusted: a decoder takes the record's bytes and length and treats anything
// that would read past them as a missing record.
//
// Static art (ids 0x4000 ... 0x7FFF, item graphic + 0x4000): u32 run-data length (not used here),
// u16 width, u16 height, height u16 row offsets (in 16-bit words from the start of the run data),
// then the run data. A row is a sequence of runs {u16 x skip, u16 count, count pixels}; the skip
// counts from the end of the previous run (from column 0 for the first); a run of count 0 ends the
// row; pixels between runs are transparent.
//
// Land art (ids 0 ... 0x3FFF): 1012 pixels in the 44 rows of a 44 x 44 diamond; rows 0 ... 21 hold
// 2, 4, ..., 44 pixels and rows 22 ... 43 hold 44, 42, ..., 2.
//
// Pixel runs are used in place as 16-bit words, which takes a little-endian host; a record that
// does not start on a 16-bit boundary is first copied to one.
#pragma once

#include "core/data_cache.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

static_assert(std::endian::native == std::endian::little, "art pixels are used in place as 16-bit words");

// A record's bytes from the data cache; empty when the record is missing. Valid until the next
// request to the data cache that needs space.
using ArtRecord = std::span<const uint8_t>;

constexpr DataFileId kArtIndexFile = 3;
constexpr DataFileId kArtDataFile = 4;
constexpr uint32_t kStaticArtBase = 0x4000;
constexpr uint32_t kArtIdCount = 0x8000;

constexpr int32_t kLandSize = 44;
constexpr int32_t kLandPixels = 1012;

// A record's bytes as 16-bit words: the record itself when it starts on a 16-bit boundary, else its
// copy in scratch (valid until scratch is used again).
const uint16_t* onWordBoundary(ArtRecord record, std::vector<uint16_t>& scratch);

// The art record of a graphic id (land below 0x4000, static art from 0x4000 on); empty when missing.
ArtRecord GetArtGraphic(uint32_t graphicId);

// A static art image whose every row and run was found to lie inside its record and inside its
// width. Pointers stay valid as long as the record's bytes do, or, for a record copied to a 16-bit
// boundary, until the next such copy.
struct StaticArtImage {
    int32_t width = 0;
    int32_t height = 0;
    // height row offsets, in words from runs.
    const uint16_t* rows = nullptr;
    const uint16_t* runs = nullptr;
    explicit operator bool() const { return runs != nullptr; }
};

// Checks the whole image; a record that fails is missing (an empty image). The answer for a record
// the data cache handed out is remembered until the cache's generation moves on. Any other record
// that passed is remembered with a copy of its bytes: while the bytes at its address stay the same
// it is not checked again (bounded; art freed and reused with other bytes is checked anew).
StaticArtImage DecodeStaticArt(ArtRecord record);
// Bytes the remembered copies hold, and every remembered answer forgotten (the tests' fresh start).
size_t CheckedStaticArtBytes();
void ClearCheckedStaticArt();

// The width and height in the header, or 0 x 0 when the header and row offsets do not fit.
void GetStaticArtSize(ArtRecord record, int32_t* width, int32_t* height);

// The colour of pixel (x, y); 0 where it is transparent, outside the image, or past the point where
// the row's runs leave the record. Only row y is read, so it answers for images DecodeStaticArt
// refuses as long as that row holds.
uint16_t GetArtPixel(ArtRecord record, int32_t x, int32_t y);

// The 1012 pixels of a land record row after row, or null when the record is shorter. Valid as a
// StaticArtImage's pointers are.
const uint16_t* DecodeLandArt(ArtRecord record);

// Where land row r starts in the diamond and how many pixels it holds.
constexpr int32_t LandRowStart(int32_t r) {
    return r <= 21 ? 21 - r : r - 22;
}
constexpr int32_t LandRowWidth(int32_t r) {
    return r <= 21 ? 2 * (r + 1) : 2 * (kLandSize - r);
}
// The index of row r's first pixel in the 1012.
constexpr int32_t LandRowOffset(int32_t r) {
    int32_t offset = 0;
    for (int32_t k = 0; k < r; ++k) offset += LandRowWidth(k);
    return offset;
}
static_assert(LandRowOffset(kLandSize) == kLandPixels);
