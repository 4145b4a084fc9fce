// DCT frames of the stream player's movies: type 3 (a byte-oriented coefficient code) and type 4
// (MPEG-1 intra codes, with macroblocks that may be copied from the frame before), both in 16 by 16
// macroblocks of four luma and two chroma 8 by 8 blocks, turned into pixels through colour tables
// built once when the video opens.
#pragma once

#include "platform/display.h"

#include <cstdint>
#include <span>

namespace movie {

struct QmDctState {
    int32_t quality = 0, frameFlags = 0;
    int32_t dcY = 0, dcCb = 0, dcCr = 0; // type 4's DC predictors
    int32_t dequant[64] = {};
    // The fast path (signed samples): a pixel is ty[y & 127] + tu[u & 127] + tv[v & 127]; at double
    // width the high half is the pair's second pixel.
    uint32_t ty[128] = {}, tu[128] = {}, tv[128] = {};
    // The accurate path (unsigned samples): clamping tables and chroma index offsets.
    uint32_t red[512] = {}, green[512] = {}, blue[512] = {};
    int32_t redCr[256] = {}, blueCb[256] = {}, greenCb[256] = {}, greenCr[256] = {};
    bool doubleWidth = false;
    // Working blocks: coefficients, the transposed first pass, and the half-samples.
    int32_t coeff[64] = {}, work[64] = {};
    int32_t luma[256] = {}, cb[64] = {}, cr[64] = {};
};

// Colour tables of both paths for the target's format; adjust is the colour adjustment in percent.
void QmBuildColourTables(QmDctState& state, plat::PixelFormat format, bool doubleWidth, int32_t adjust);
// One fast-path table entry: the channel contributions packed for the format, rounded in the low
// half and truncated in the high half.
uint32_t QmColourComponent(int32_t red, int32_t green, int32_t blue, plat::PixelFormat format);

// The dequantisation tables of both types at quality q.
void QmDequantTable3(int32_t quality, int32_t out[64]);
void QmDequantTable4(int32_t quality, int32_t out[64]);
// The coefficient order: position k of a block is coefficient kQmZigZag[k].
extern const uint8_t kQmZigZag[64];

// The inverse transform of state.coeff into 64 half-samples at out (row pitch in samples).
void QmInverseTransform(QmDctState& state, int32_t* out, int32_t pitch);

// The frame header's size, or false when the payload is short or the size is not one the decoder
// takes (1..2048 on a side).
bool QmDctFrameSize(std::span<const uint8_t> payload, int32_t* width, int32_t* height);
// Decodes a frame of type 3 or 4 into current (previous is the frame before, for copies); both
// surfaces hold the frame at its width (twice that at double width). Pixels past the frame or the
// surfaces are never written; false when the header is bad.
bool QmDecodeDctFrame(QmDctState& state, int32_t type, std::span<const uint8_t> payload,
                      const plat::Surface16& current, const plat::Surface16& previous);

// The type 4 code tables, for the tests: the luma and chroma DC size entries (size x 16 + length)
// for the bits ahead, and an AC entry (length << 16 | (run + 1) << 8 | level) for 16 bits ahead.
uint8_t QmLumaDcEntry(uint32_t next7);
uint8_t QmChromaDcEntry(uint32_t next8);
uint32_t QmAcEntry(uint32_t next16);

} // namespace movie

namespace movie {

// One code of the MPEG-1 DCT coefficient table (ISO/IEC 11172-2, table B.14), without its sign bit.
struct QmAcCode {
    uint8_t run, level, length;
    uint16_t bits; // the code, right-aligned
};
extern const QmAcCode kQmAcCodes[];
extern const size_t kQmAcCodeCount;
// The MPEG-1 intra DC size codes (ISO/IEC 11172-2, tables B.12 luminance and B.13 chrominance), by
// size 0..8: the code right-aligned and its length.
struct QmDcCode {
    uint8_t length;
    uint8_t bits;
};
extern const QmDcCode kQmLumaDcCodes[9];
extern const QmDcCode kQmChromaDcCodes[9];
// The MPEG-1 default intra quantiser matrix (ISO/IEC 11172-2, 2.4.3.2), row by row.
extern const uint8_t kQmIntraMatrix[64];

} // namespace movie
