/*
 * Decodes pictures of types 3 and 4 into a 16-bit surface, one macroblock of 16 by 16 pixels at a
 * time. QmBuildColourTables must first fill the state for the surface's pixel format and width,
 * since QmDecodeDctFrame only reads those tables. For a coded macroblock, six blocks are unpacked,
 * dequantised and transformed into the luma and chroma buffers of the state, then turned into
 * pixels by table lookup. Solid macroblocks skip the transform, and copied ones take finished
 * pixels from the previous surface. The coefficients, work buffer and DC predictors live in the
 * QmDctState, so one state can serve one decode at a time.
 */
#include "media/media_movie_dct.h"

#include "core/report_log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace movie {

// ISO/IEC 11172-2 table B.12 (luminance dct_dc_size), sizes 0..8.
const QmDcCode kQmLumaDcCodes[9] = {{3, 0b100},  {2, 0b00},    {2, 0b01},     {3, 0b101},    {3, 0b110},
                                    {4, 0b1110}, {5, 0b11110}, {6, 0b111110}, {7, 0b1111110}};
// ISO/IEC 11172-2 table B.13 (chrominance dct_dc_size), sizes 0..8.
const QmDcCode kQmChromaDcCodes[9] = {{2, 0b00},     {2, 0b01},      {2, 0b10},
                                      {3, 0b110},    {4, 0b1110},    {5, 0b11110},
                                      {6, 0b111110}, {7, 0b1111110}, {8, 0b11111110}};

// ISO/IEC 11172-2 2.4.3.2, the default intra_quantizer_matrix.
const uint8_t kQmIntraMatrix[64] = {8,  16, 19, 22, 26, 27, 29, 34, 16, 16, 22, 24, 27, 29, 34, 37,
                                    19, 22, 26, 27, 29, 34, 34, 38, 22, 22, 26, 27, 29, 34, 37, 40,
                                    22, 26, 27, 29, 32, 35, 40, 48, 26, 27, 29, 32, 35, 40, 48, 58,
                                    26, 27, 29, 34, 38, 46, 56, 69, 27, 29, 35, 38, 46, 56, 69, 83};

// ISO/IEC 11172-2 table B.14 (dct_coeff_next), run, level, length, code without the sign bit.
const QmAcCode kQmAcCodes[] = {
    {0, 1, 2, 0b11},
    {1, 1, 3, 0b011},
    {0, 2, 4, 0b0100},
    {2, 1, 4, 0b0101},
    {0, 3, 5, 0b00101},
    {3, 1, 5, 0b00111},
    {4, 1, 5, 0b00110},
    {1, 2, 6, 0b000110},
    {5, 1, 6, 0b000111},
    {6, 1, 6, 0b000101},
    {7, 1, 6, 0b000100},
    {0, 4, 7, 0b0000110},
    {2, 2, 7, 0b0000100},
    {8, 1, 7, 0b0000111},
    {9, 1, 7, 0b0000101},
    {0, 5, 8, 0b00100110},
    {0, 6, 8, 0b00100001},
    {1, 3, 8, 0b00100101},
    {3, 2, 8, 0b00100100},
    {10, 1, 8, 0b00100111},
    {11, 1, 8, 0b00100011},
    {12, 1, 8, 0b00100010},
    {13, 1, 8, 0b00100000},
    {0, 7, 10, 0b0000001010},
    {1, 4, 10, 0b0000001100},
    {2, 3, 10, 0b0000001011},
    {4, 2, 10, 0b0000001111},
    {5, 2, 10, 0b0000001001},
    {14, 1, 10, 0b0000001110},
    {15, 1, 10, 0b0000001101},
    {16, 1, 10, 0b0000001000},
    {0, 8, 12, 0b000000011101},
    {0, 9, 12, 0b000000011000},
    {0, 10, 12, 0b000000010011},
    {0, 11, 12, 0b000000010000},
    {1, 5, 12, 0b000000011011},
    {2, 4, 12, 0b000000010100},
    {3, 3, 12, 0b000000011100},
    {4, 3, 12, 0b000000010010},
    {6, 2, 12, 0b000000011110},
    {7, 2, 12, 0b000000010101},
    {8, 2, 12, 0b000000010001},
    {17, 1, 12, 0b000000011111},
    {18, 1, 12, 0b000000011010},
    {19, 1, 12, 0b000000011001},
    {20, 1, 12, 0b000000010111},
    {21, 1, 12, 0b000000010110},
    {0, 12, 13, 0b0000000011010},
    {0, 13, 13, 0b0000000011001},
    {0, 14, 13, 0b0000000011000},
    {0, 15, 13, 0b0000000010111},
    {1, 6, 13, 0b0000000010110},
    {1, 7, 13, 0b0000000010101},
    {2, 5, 13, 0b0000000010100},
    {3, 4, 13, 0b0000000010011},
    {5, 3, 13, 0b0000000010010},
    {9, 2, 13, 0b0000000010001},
    {10, 2, 13, 0b0000000010000},
    {22, 1, 13, 0b0000000011111},
    {23, 1, 13, 0b0000000011110},
    {24, 1, 13, 0b0000000011101},
    {25, 1, 13, 0b0000000011100},
    {26, 1, 13, 0b0000000011011},
    {0, 16, 14, 0b00000000011111},
    {0, 17, 14, 0b00000000011110},
    {0, 18, 14, 0b00000000011101},
    {0, 19, 14, 0b00000000011100},
    {0, 20, 14, 0b00000000011011},
    {0, 21, 14, 0b00000000011010},
    {0, 22, 14, 0b00000000011001},
    {0, 23, 14, 0b00000000011000},
    {0, 24, 14, 0b00000000010111},
    {0, 25, 14, 0b00000000010110},
    {0, 26, 14, 0b00000000010101},
    {0, 27, 14, 0b00000000010100},
    {0, 28, 14, 0b00000000010011},
    {0, 29, 14, 0b00000000010010},
    {0, 30, 14, 0b00000000010001},
    {0, 31, 14, 0b00000000010000},
    {0, 32, 15, 0b000000000011000},
    {0, 33, 15, 0b000000000010111},
    {0, 34, 15, 0b000000000010110},
    {0, 35, 15, 0b000000000010101},
    {0, 36, 15, 0b000000000010100},
    {0, 37, 15, 0b000000000010011},
    {0, 38, 15, 0b000000000010010},
    {0, 39, 15, 0b000000000010001},
    {0, 40, 15, 0b000000000010000},
    {1, 8, 15, 0b000000000011111},
    {1, 9, 15, 0b000000000011110},
    {1, 10, 15, 0b000000000011101},
    {1, 11, 15, 0b000000000011100},
    {1, 12, 15, 0b000000000011011},
    {1, 13, 15, 0b000000000011010},
    {1, 14, 15, 0b000000000011001},
    {1, 15, 16, 0b0000000000010011},
    {1, 16, 16, 0b0000000000010010},
    {1, 17, 16, 0b0000000000010001},
    {1, 18, 16, 0b0000000000010000},
    {6, 3, 16, 0b0000000000010100},
    {11, 2, 16, 0b0000000000011010},
    {12, 2, 16, 0b0000000000011001},
    {13, 2, 16, 0b0000000000011000},
    {14, 2, 16, 0b0000000000010111},
    {15, 2, 16, 0b0000000000010110},
    {16, 2, 16, 0b0000000000010101},
    {27, 1, 16, 0b0000000000011111},
    {28, 1, 16, 0b0000000000011110},
    {29, 1, 16, 0b0000000000011101},
    {30, 1, 16, 0b0000000000011100},
    {31, 1, 16, 0b0000000000011011},
};
const size_t kQmAcCodeCount = sizeof(kQmAcCodes) / sizeof(kQmAcCodes[0]);

// Maps the order of the stream to a place in coeff. The second coefficient goes to 8 and not 1:
// the horizontal frequency selects the group of eight, so the first pass of QmInverseTransform can
// read its inputs side by side.
const uint8_t kQmZigZag[64] = {0,  8,  1,  2,  9,  16, 24, 17, 10, 3,  4,  11, 18, 25, 32, 40,
                               33, 26, 19, 12, 5,  6,  13, 20, 27, 34, 41, 48, 56, 49, 42, 35,
                               28, 21, 14, 7,  15, 22, 29, 36, 43, 50, 57, 58, 51, 44, 37, 30,
                               23, 31, 38, 45, 52, 59, 60, 53, 46, 39, 47, 54, 61, 62, 55, 63};

namespace {

// Both markers lie above any run plus one in the table, where the longest run is 31.
constexpr uint32_t kAcEndOfBlock = 65, kAcEscape = 66;

// Packs the code length from bit 16, run plus one from bit 8 and the level below. Run 0, level 2,
// length 4 gives 0x40102. A real entry is not 0, which leaves 0 free for patterns without a code.
uint32_t acEntry(uint32_t length, uint32_t runPlusOne, uint32_t level) {
    return length << 16 | runPlusOne << 8 | level;
}

// Every 16-bit pattern ahead, looked up at once; patterns no code begins (12 or more leading zeros)
// hold 0: the end of the block, nothing consumed.
struct Tables {
    std::vector<uint32_t> ac = std::vector<uint32_t>(65536);
    uint8_t luma[128] = {}, chroma[256] = {};
    Tables() {
        auto fill = [&](uint32_t bits, uint32_t length, uint32_t entry) {
            // A code owns every pattern that starts with it: 011, three bits long, fills the 8192
            // entries from 0x6000 to 0x7FFF.
            const uint32_t first = bits << (16 - length), count = 1u << (16 - length);
            for (uint32_t k = 0; k < count; ++k) ac[first + k] = entry;
        };
        for (size_t k = 0; k < kQmAcCodeCount; ++k) {
            const QmAcCode& c = kQmAcCodes[k];
            // The length leaves out the sign bit, which decodeBlock4 reads separately after the
            // code.
            fill(c.bits, c.length, acEntry(c.length, c.run + 1u, c.level));
        }
        fill(0b10, 2, acEntry(2, kAcEndOfBlock, 0));
        fill(0b000001, 6, acEntry(6, kAcEscape, 0));
        // A DC entry holds the size in its high four bits and the code length in the low four. The
        // tables are indexed by 7 and 8 bits, their longest codes. Luma size 3, code 101, fills 80
        // to 95 with 0x33.
        for (uint32_t size = 0; size < 9; ++size) {
            const QmDcCode& l = kQmLumaDcCodes[size];
            for (uint32_t k = 0; k < (1u << (7 - l.length)); ++k)
                luma[(l.bits << (7 - l.length)) + k] = static_cast<uint8_t>(size * 16 + l.length);
            const QmDcCode& c = kQmChromaDcCodes[size];
            for (uint32_t k = 0; k < (1u << (8 - c.length)); ++k)
                chroma[(c.bits << (8 - c.length)) + k] = static_cast<uint8_t>(size * 16 + c.length);
        }
        // Seven ones for luma and eight for chroma begin no code; 0 there means size 0 with no
        // bits consumed.
        luma[127] = 0;
        chroma[255] = 0;
    }
};
// Built at the first call; the language makes that safe when several threads arrive together.
// Afterwards the tables are only read.
const Tables& tables() {
    static const Tables t;
    return t;
}

// The base scales 8192 / (c(i) c(j)), c(0) = 1, c(k) = sqrt(2) cos(k pi / 16).
const int32_t* baseScale() {
    static const auto table = [] {
        std::vector<int32_t> s(64);
        const double pi = 3.14159265358979323846;
        // The transform leaves these factors out, so the dequantiser tables carry them. c(4) comes
        // to 1 like c(0), so entry 4 stays 8192, while entry 1 is 8192 / 1.38704, or 5906.
        auto c = [&](int k) { return k == 0 ? 1.0 : std::sqrt(2.0) * std::cos(k * pi / 16); };
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                s[i * 8 + j] = static_cast<int32_t>(std::lround(8192 / (c(i) * c(j))));
        return s;
    }();
    return table.data();
}

// Type 3: bytes in order, bits least significant first; zeros past the end.
class LsbReader {
public:
    explicit LsbReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    // Two neighbouring bytes hold the eight bits for any shift from 0 to 7. Reading past the end
    // gives zeros, which decodeBlock3 takes as single zero coefficients until the block is full.
    uint32_t peek8() const {
        const size_t byte = pos_ >> 3;
        const uint32_t shift = pos_ & 7;
        uint32_t v = byte < bytes_.size() ? bytes_[byte] : 0;
        if (byte + 1 < bytes_.size()) v |= static_cast<uint32_t>(bytes_[byte + 1]) << 8;
        return (v >> shift) & 0xFF;
    }
    void skip(uint32_t bits) { pos_ += bits; }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

// Type 4: little-endian 32-bit words, most significant bit first; zeros past the end.
class MsbReader {
public:
    explicit MsbReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    // bits must be 1 to 32: 0 would shift a 64-bit value by 64, which is undefined, so read
    // answers 0 itself. Two words hold 64 bits, and after a shift of up to 31 at least 33 are
    // still valid.
    uint32_t peek(uint32_t bits) const {
        uint64_t v = static_cast<uint64_t>(word(pos_ >> 5)) << 32 | word((pos_ >> 5) + 1);
        v <<= pos_ & 31;
        return static_cast<uint32_t>(v >> (64 - bits));
    }
    void skip(uint32_t bits) { pos_ += bits; }
    uint32_t read(uint32_t bits) {
        if (bits == 0) return 0;
        const uint32_t v = peek(bits);
        pos_ += bits;
        return v;
    }

private:
    uint32_t word(size_t k) const {
        uint32_t w = 0;
        for (size_t b = 0; b < 4; ++b) {
            const size_t at = k * 4 + b;
            if (at < bytes_.size()) w |= static_cast<uint32_t>(bytes_[at]) << (8 * b);
        }
        return w;
    }
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

// About v x sqrt(2) / 2: the high half of the product with 0x5A82799A, doubled.
int32_t halfRoot2(int32_t v) {
    // The doubling comes after the cut, so the result is even: 1000 gives 353 and then 706.
    return static_cast<int32_t>((static_cast<int64_t>(v) * 0x5A82799A) >> 32) * 2;
}

// One eight-point inverse pass. The inputs lie side by side and the outputs are stride apart, so
// the first pass can write its results transposed for the second.
void transformPass(const int32_t* x, int32_t* out, int32_t stride, int32_t shift) {
    const int32_t a = x[3] + x[5], b = x[5] - x[3], c = x[1] + x[7], d = x[1] - x[7];
    const int32_t e = a + c, f = halfRoot2(c - a);
    // The sum is shared by both products below, so the rotation takes three multiplications
    // instead of four.
    const float bd = static_cast<float>(b + d);
    const int32_t P = static_cast<int32_t>(std::lrintf(0.5411961f * static_cast<float>(b) + 0.3826834f * bd));
    const int32_t Q = static_cast<int32_t>(std::lrintf(1.3065630f * static_cast<float>(d) - 0.3826834f * bd));
    const int32_t g = P + f, h = Q + f, k = Q + e;
    const int32_t n = x[0] + x[4], o = x[0] - x[4], t = halfRoot2(x[2] - x[6]), r = x[2] + x[6] + t;
    // Outputs m and 7 - m share an even part and differ in the sign of the odd part: 0 and 7 are n
    // + r plus and minus k.
    const int32_t v[8] = {n + r + k, o + t + h, o - t + g, n - r + P,
                          n - r - P, o - t - g, o + t - h, n + r - k};
    for (int m = 0; m < 8; ++m) out[m * stride] = v[m] >> shift;
}

int32_t clampIndex(int32_t v, int32_t top) {
    return std::clamp(v, 0, top);
}

bool isFast(const QmDctState& s, int32_t type) {
    return type == 3 || (s.frameFlags & 2) == 0;
}

// The pixel (or, at double width, the pair) of half-samples y, u, v.
uint32_t pixelOf(const QmDctState& s, bool fast, int32_t y, int32_t u, int32_t v) {
    // The mask wraps instead of clamping: -64 becomes index 64, and a value above 63 lands among
    // the negative ones. Each entry holds signed channel parts, and the sum is the finished pixel
    // or pair.
    if (fast) return s.ty[y & 127] + s.tu[u & 127] + s.tv[v & 127];
    const int32_t ui = clampIndex(u, 255), vi = clampIndex(v, 255);
    return s.red[clampIndex(y + s.redCr[vi] + 96, 511)] +
           s.green[clampIndex(y + s.greenCr[vi] - s.greenCb[ui] + 250, 511)] +
           s.blue[clampIndex(y + s.blueCb[ui] + 73, 511)];
}

// Writes one pixel of the macroblock at frame position (x, y), clipped to the frame and surface.
struct Target {
    const plat::Surface16& surface;
    int32_t width, height; // of the frame
    bool doubled;
    void put(int32_t x, int32_t y, uint32_t value) const {
        // Negative positions are not checked; the callers start at multiples of 16 from 0 upward.
        if (x >= width || y >= height || y >= surface.h) return;
        uint16_t* row = surface.pixels + static_cast<size_t>(y) * surface.pitchPx;
        if (!doubled) {
            if (x < surface.w) row[x] = static_cast<uint16_t>(value);
            return;
        }
        // The pair is written only when both halves fit. The low half of the value is the left
        // pixel, the high half the right one.
        if (2 * x + 1 < surface.w) {
            row[2 * x] = static_cast<uint16_t>(value);
            row[2 * x + 1] = static_cast<uint16_t>(value >> 16);
        }
    }
};

void writeMacroblock(const QmDctState& s, bool fast, const Target& t, int32_t mx, int32_t my) {
    for (int32_t py = 0; py < 16; ++py)
        for (int32_t px = 0; px < 16; ++px) {
            // One chroma sample covers two by two pixels: px 5, py 3 uses index 1 * 8 + 2 = 10.
            const int32_t c = (py >> 1) * 8 + (px >> 1);
            t.put(mx + px, my + py, pixelOf(s, fast, s.luma[py * 16 + px], s.cb[c], s.cr[c]));
        }
}

// A solid value: dequantised by the DC entry and rounded, as a colour table index.
int32_t solidIndex(const QmDctState& s, int8_t value) {
    // At quality 100 dequant[0] is 65536, so a value of 10 comes back as 10 and is halved to 5,
    // the half-sample unit of the fast tables. The mask brings negative results into the upper
    // half of the table.
    const int64_t product = static_cast<int64_t>(value) * s.dequant[0] + 32768;
    return static_cast<int32_t>((product >> 16) >> 1) & 127;
}

// A solid macroblock (type 3), at either width: the writer of Target doubles it.
void QmFillBlock(const QmDctState& s, const Target& t, int32_t mx, int32_t my, const int8_t y[4], int8_t cb,
                 int8_t cr) {
    // The order is top left, top right, bottom left, bottom right, with one chroma pair shared by
    // all four.
    const uint32_t quarter[4] = {pixelOf(s, true, solidIndex(s, y[0]), solidIndex(s, cb), solidIndex(s, cr)),
                                 pixelOf(s, true, solidIndex(s, y[1]), solidIndex(s, cb), solidIndex(s, cr)),
                                 pixelOf(s, true, solidIndex(s, y[2]), solidIndex(s, cb), solidIndex(s, cr)),
                                 pixelOf(s, true, solidIndex(s, y[3]), solidIndex(s, cb), solidIndex(s, cr))};
    for (int32_t py = 0; py < 16; ++py)
        for (int32_t px = 0; px < 16; ++px) t.put(mx + px, my + py, quarter[(py >> 3) * 2 + (px >> 3)]);
}

// The six blocks go to the luma quarters and the two chroma blocks.
int32_t* blockOut(QmDctState& s, int block, int32_t* pitch) {
    *pitch = block < 4 ? 16 : 8;
    // The luma buffer is 16 wide, so block 2 starts 8 rows down at 128 and block 3 at 136.
    if (block < 4) return s.luma + (block >> 1) * 128 + (block & 1) * 8;
    return block == 4 ? s.cb : s.cr;
}

// The first byte is the signed DC value. After it the low two bits of each code choose its form:
// 00 and 10 take three bits, 01 and 11 take eight.
void decodeBlock3(QmDctState& s, LsbReader& bits) {
    std::memset(s.coeff, 0, sizeof(s.coeff));
    s.coeff[0] = static_cast<int8_t>(bits.peek8()) * s.dequant[0];
    bits.skip(8);
    int32_t pos = 1;
    while (pos < 64) {
        const uint32_t code = bits.peek8();
        int32_t level = 0, zeros = 0;
        if ((code & 3) == 0) {
            // Three bits for one zero, or two when bit 2 is set.
            zeros = (code & 4) != 0 ? 2 : 1;
            bits.skip(3);
        } else if ((code & 3) == 2) {
            // The short form of the levels 1 and -1.
            level = (code & 4) != 0 ? -1 : 1;
            bits.skip(3);
        } else if ((code & 3) == 1) {
            // Runs of 0 and 1 are not made by an encoder; they count as they say, at least one.
            zeros = std::max<int32_t>(1, static_cast<int32_t>(code >> 2));
            bits.skip(8);
        } else if (code == 0xFF) {
            // 0xFF announces a full signed byte, for levels that six bits cannot hold. It has to
            // be tested before the general case, which would read it as -1.
            bits.skip(8);
            level = static_cast<int8_t>(bits.peek8());
            bits.skip(8);
        } else {
            // The cast keeps the sign while the two selector bits are shifted out: 0x53 gives 20.
            level = static_cast<int8_t>(code) >> 2;
            bits.skip(8);
        }
        if (zeros > 0) {
            pos += zeros; // a run past the block's end just ends it
            continue;
        }
        const int32_t at = kQmZigZag[pos++];
        s.coeff[at] = level * s.dequant[at];
    }
}

// Reads a DC difference and then run and level pairs. Each pair moves pos by at least one, and
// zeros past the end of the data look up entry 0, so the loop ends on any input.
void decodeBlock4(QmDctState& s, MsbReader& bits, int block) {
    std::memset(s.coeff, 0, sizeof(s.coeff));
    const Tables& tab = tables();
    const uint8_t dc = block < 4 ? tab.luma[bits.peek(7)] : tab.chroma[bits.peek(8)];
    bits.skip(dc & 15);
    const uint32_t size = dc >> 4;
    int32_t diff = static_cast<int32_t>(bits.read(size));
    // A leading 0 bit marks a negative difference: with size 3, 101 stays 5, while 010 becomes 2 -
    // 7 = -5.
    if (size > 0 && (diff >> (size - 1)) == 0) diff -= (1 << size) - 1;
    // The four luma blocks share one predictor. It carries over from one macroblock to the next,
    // and a copied macroblock between them leaves it unchanged.
    int32_t& predictor = block < 4 ? s.dcY : (block == 4 ? s.dcCb : s.dcCr);
    predictor += diff;
    s.coeff[0] = predictor * s.dequant[0];
    int32_t pos = 0;
    for (;;) {
        const uint32_t entry = tab.ac[bits.peek(16)];
        if (entry == 0) break; // 12 or more leading zeros: the block ends, nothing read
        bits.skip(entry >> 16);
        const uint32_t runPlusOne = (entry >> 8) & 0xFF;
        if (runPlusOne == kAcEndOfBlock) break;
        int32_t run = 0, level = 0;
        if (runPlusOne == kAcEscape) {
            run = static_cast<int32_t>(bits.read(6));
            const uint32_t byte = bits.read(8);
            // Levels beyond a signed byte take a second one: 0 then 200 means 200, and 0x80 then
            // 56 means 56 - 256 = -200.
            if (byte == 0)
                level = static_cast<int32_t>(bits.read(8));
            else if (byte == 0x80)
                level = static_cast<int32_t>(bits.read(8)) - 256;
            else
                level = static_cast<int8_t>(byte);
        } else {
            run = static_cast<int32_t>(runPlusOne) - 1;
            level = static_cast<int32_t>(entry & 0xFF);
            if (bits.read(1) != 0) level = -level;
        }
        // pos starts at 0, the DC place, so a run of 0 puts the first level at 1.
        pos += run + 1;
        if (pos > 63) break; // a code past the last coefficient ends the block
        const int32_t at = kQmZigZag[pos];
        s.coeff[at] = level * s.dequant[at];
    }
}

void transformBlock(QmDctState& s, int block) {
    int32_t pitch = 0;
    int32_t* out = blockOut(s, block, &pitch);
    QmInverseTransform(s, out, pitch);
}

// A copy macroblock (type 4), at either width.
void QmCopyBlock(const Target& t, const plat::Surface16& previous, int32_t mx, int32_t my, int32_t dx,
                 int32_t dy) {
    // The source is kept inside the frame before, whatever the vector says.
    const int32_t sx = std::clamp(mx + dx, 0, std::max(0, t.width - 16));
    // The inner maximum keeps the upper bound from going below 0 when the frame is lower than 16
    // lines.
    const int32_t sy = std::clamp(my + dy, 0, std::max(0, t.height - 16));
    const int32_t scale = t.doubled ? 2 : 1;
    for (int32_t py = 0; py < 16; ++py) {
        const int32_t from = sy + py, to = my + py;
        if (from >= t.height || to >= t.height || from >= previous.h || to >= t.surface.h) continue;
        const uint16_t* src = previous.pixels + static_cast<size_t>(from) * previous.pitchPx;
        uint16_t* dst = t.surface.pixels + static_cast<size_t>(to) * t.surface.pitchPx;
        for (int32_t px = 0; px < 16 * scale; ++px) {
            // Columns are counted in surface pixels, so at double width 32 are copied per line.
            // They are copied unconverted: the previous surface must have the same pixel format
            // and width mode.
            const int32_t fx = sx * scale + px, tx = mx * scale + px;
            if (fx >= t.width * scale || tx >= t.width * scale || fx >= previous.w || tx >= t.surface.w)
                continue;
            dst[tx] = src[fx];
        }
    }
}

// Four bits cover -7 to 8: 3 gives -3, 8 gives 8 and 13 gives 3.
int32_t displacement(uint32_t v) {
    return v < 8 ? -static_cast<int32_t>(v) : 16 - static_cast<int32_t>(v);
}

} // namespace

void QmDequantTable3(int32_t quality, int32_t out[64]) {
    const int32_t c = 100 - std::clamp(quality, 0, 100);
    // The factor rises from a at the DC place to a + b at the highest frequency: 8 to 10 at
    // quality 100, 19 to 35 at quality 50, 30 to 60 at quality 0.
    const int32_t a = 8 + 22 * c / 100, b = 10 + 50 * c / 100 - a;
    const int32_t* s = baseScale();
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) out[i * 8 + j] = s[i * 8 + j] * (a + ((i + j) * b) / 14);
}

void QmDequantTable4(int32_t quality, int32_t out[64]) {
    const int32_t* s = baseScale();
    const int32_t q = std::clamp(quality, 0, 100);
    const double f = (107 - q) * 0.0625;
    for (int k = 0; k < 64; ++k) {
        // The DC factor does not depend on quality, and at quality 100 the matrix is left out for
        // all coefficients.
        if (q == 100 || k == 0) {
            out[k] = s[k] * 8;
            continue;
        }
        // Sixteen fraction bits: at quality 50 f is 3.5625, so entry 1 is 16 * 3.5625 = 57 times
        // its scale of 5906, or 336642.
        const int64_t m = static_cast<int64_t>(kQmIntraMatrix[k] * f * 65536);
        out[k] = static_cast<int32_t>((s[k] * m + 32768) >> 16);
    }
}

void QmInverseTransform(QmDctState& s, int32_t* out, int32_t pitch) {
    for (int r = 0; r < 8; ++r) {
        const int32_t* x = s.coeff + r * 8;
        // With x[0] alone, transformPass would give x[0] in all eight outputs, so the shortcut
        // changes nothing in the result.
        if (x[1] == 0 && x[2] == 0 && x[3] == 0 && x[4] == 0 && x[5] == 0 && x[6] == 0 && x[7] == 0) {
            for (int m = 0; m < 8; ++m) s.work[m * 8 + r] = x[0];
            continue;
        }
        // The first pass keeps all its bits; the scale is taken out once, at the end of the
        // second.
        transformPass(x, s.work + r, 8, 0);
    }
    // The shift of 17 removes the 16 scale bits and halves the result. In type 4 a lone DC value
    // of 100 is 6553600 after dequantising and gives 50 in every place.
    for (int k = 0; k < 8; ++k) transformPass(s.work + k * 8, out + k * pitch, 1, 17);
}

// Packs a colour twice: rounded in the low half and truncated in the high half, so the two pixels
// of a doubled pair can differ by a step. In five bits 100 becomes 13 and 12. Components may be
// negative, as the chroma tables need.
uint32_t QmColourComponent(int32_t red, int32_t green, int32_t blue, plat::PixelFormat format) {
    const int32_t greenBits = format == plat::PixelFormat::Rgb565 ? 6 : 5;
    const int32_t redShift = greenBits + 5;
    auto rounded = [](int32_t c, int32_t bits) {
        const int32_t half = 1 << (7 - bits), step = 1 << (8 - bits), top = (1 << bits) - 1;
        return std::clamp((c >= 0 ? c + half : c - half) / step, -top, top);
    };
    auto truncated = [](int32_t c, int32_t bits) {
        const int32_t top = (1 << bits) - 1;
        return std::clamp(c / (1 << (8 - bits)), -top, top);
    };
    // Signed fields added up: a negative field borrows from the one above it.
    const int32_t low = (rounded(red, 5) << redShift) + (rounded(green, greenBits) << 5) + rounded(blue, 5);
    const int32_t high =
        (truncated(red, 5) << redShift) + (truncated(green, greenBits) << 5) + truncated(blue, 5);
    // Unsigned addition wraps, so what a negative low half borrows from the high half is paid back
    // when pixelOf adds the luma and chroma entries, provided the channel sums stay in range.
    return static_cast<uint32_t>(low) + (static_cast<uint32_t>(high) << 16);
}

void QmBuildColourTables(QmDctState& s, plat::PixelFormat format, bool doubleWidth, int32_t adjust) {
    s.doubleWidth = doubleWidth;
    const bool is555 = format == plat::PixelFormat::Rgb555;
    for (int32_t i = 0; i < 128; ++i) {
        // The index is a half-sample in seven bits: 0 to 63 give 1 to 127, and 64 to 127 give -127
        // to -1. Adding 128 makes a grey of 1 to 255.
        const int32_t v = static_cast<int8_t>(2 * i + 1);
        const int32_t grey = v + 128;
        // The 555 fields leave bits 15 and 31 unused. They are set in the luma entry alone, so the
        // sum in pixelOf gets them once.
        s.ty[i] = QmColourComponent(grey, grey, grey, format) | (is555 ? 0x80008000u : 0u);
        // The weights have 16 fraction bits: 116129 is about 1.772, so v = 21 adds 37 to blue.
        auto fixed = [&](int32_t k) { return (k * v + 32768) >> 16; };
        s.tu[i] = QmColourComponent(0, fixed(-22550), fixed(116129), format);
        s.tv[i] = QmColourComponent(fixed(91881), fixed(-46799), 0, format);
    }
    const int32_t greenBits = is555 ? 5 : 6, redShift = greenBits + 5;
    // Builds the tables for frames off the fast path, and adjust acts only here. At 100, e = 201
    // gives 19 * 1.164, cut to 22. In five bits that is 2, and the second pixel, half a step
    // brighter at 26, becomes 3.
    auto channel = [&](int32_t e, int32_t bits, int32_t shift) {
        const int32_t value =
            std::clamp(static_cast<int32_t>((2 * e + 1 - 384) * 1.164) * adjust / 100, 0, 255);
        uint32_t out = static_cast<uint32_t>(value >> (8 - bits)) << shift;
        if (doubleWidth) {
            const int32_t second = std::min(255, value + (1 << (7 - bits)));
            out |= static_cast<uint32_t>(second >> (8 - bits)) << (shift + 16);
        }
        return out;
    };
    for (int32_t e = 0; e < 512; ++e) {
        s.red[e] = channel(e, 5, redShift);
        s.green[e] = channel(e, greenBits, 5);
        s.blue[e] = channel(e, 5, 0);
    }
    for (int32_t i = 0; i < 256; ++i) {
        const double c = static_cast<int8_t>(i);
        // Divided by 1.164 because channel multiplies the whole sum by it again. greenCr carries
        // its own minus sign and greenCb does not, so pixelOf adds the one and subtracts the
        // other.
        s.redCr[i] = static_cast<int32_t>(c * 1.596 / 1.164);
        s.blueCb[i] = static_cast<int32_t>(c * 2.018 / 1.164);
        s.greenCb[i] = static_cast<int32_t>(c * 0.391 / 1.164);
        s.greenCr[i] = static_cast<int32_t>(c * -0.813 / 1.164);
    }
}

bool QmDctFrameSize(std::span<const uint8_t> payload, int32_t* width, int32_t* height) {
    // Eight bytes are the whole header; this check is also what lets QmDecodeDctFrame read bytes 4
    // and 7 and start its data at 8.
    if (payload.size() < 8) return false;
    *width = static_cast<int16_t>(payload[0] | payload[1] << 8);
    *height = static_cast<int16_t>(payload[2] | payload[3] << 8);
    // Sizes from 0x8000 up turn negative in the cast and are refused here. The outputs are written
    // even when the answer is false.
    return *width > 0 && *height > 0 && *width <= 2048 && *height <= 2048;
}

// Returns false for a bad type, header or target surface. Data that ends early still gives true.
bool QmDecodeDctFrame(QmDctState& s, int32_t type, std::span<const uint8_t> payload,
                      const plat::Surface16& current, const plat::Surface16& previous) {
    int32_t width = 0, height = 0;
    if ((type != 3 && type != 4) || !QmDctFrameSize(payload, &width, &height) || !current.valid()) {
        VHReport::warning("QmDecodeDctFrame: a frame of type %d with a bad header is not decoded.\n", type);
        return false;
    }
    s.quality = payload[4];
    s.frameFlags = type == 4 ? payload[7] : 0;
    const Target t{current, width, height, s.doubleWidth};
    // Whole macroblocks cover the frame; the last row and column are cut by the clipped writes.
    const int32_t across = (width + 15) / 16, down = (height + 15) / 16;
    const bool fast = isFast(s, type);
    if (type == 3) {
        QmDequantTable3(s.quality, s.dequant);
        size_t at = 8;
        for (int32_t mb = 0; mb < across * down; ++mb) {
            const int32_t mx = (mb % across) * 16, my = (mb / across) * 16;
            // The macroblocks that remain keep whatever the surface already holds.
            if (at >= payload.size()) break;
            const size_t length = payload[at];
            const std::span<const uint8_t> body =
                payload.subspan(std::min(payload.size(), at + 1), std::min(length, payload.size() - at - 1));
            // Advances by the stated length even if the body was cut short; the test at the top of
            // the loop then ends the frame.
            at += 1 + length;
            // The length byte also selects the form: above 12 is coded, and 3, 6 or 12 is solid.
            // Other lengths, 0 among them, write nothing and leave the pixels as they are.
            if (length > 12) {
                LsbReader bits(body);
                for (int block = 0; block < 6; ++block) {
                    decodeBlock3(s, bits);
                    transformBlock(s, block);
                }
                writeMacroblock(s, true, t, mx, my);
            } else if ((length == 3 || length == 6 || length == 12) && body.size() == length) {
                int8_t v[6];
                for (size_t k = 0; k < 6; ++k) {
                    // Three bytes are one luma value for all quarters, then the two chroma values;
                    // six give each quarter its own. Twelve are laid out like six, with every
                    // second byte used.
                    const size_t src = length == 3 ? (k < 4 ? 0 : k - 3) : k;
                    v[k] = static_cast<int8_t>(body[length == 12 ? 2 * src : src]);
                }
                QmFillBlock(s, t, mx, my, v, v[4], v[5]);
            }
        }
        return true;
    }
    QmDequantTable4(s.quality, s.dequant);
    MsbReader bits(payload.subspan(8));
    // Prediction starts afresh with each frame, so no frame depends on the predictors of the one
    // before.
    s.dcY = s.dcCb = s.dcCr = 0;
    for (int32_t mb = 0; mb < across * down; ++mb) {
        const int32_t mx = (mb % across) * 16, my = (mb / across) * 16;
        // With flag bit 0 set there are no copied macroblocks and no bit is spent on the choice,
        // so the flag must be tested before the read.
        if ((s.frameFlags & 1) == 0 && bits.read(1) != 0) {
            bits.skip(1);
            // dx comes first in the stream; the two declarators are evaluated in order, which
            // arguments of a single call would not guarantee.
            const int32_t dx = displacement(bits.read(4)), dy = displacement(bits.read(4));
            // The vector has been read by now, so the stream stays in step even when there is no
            // previous picture to copy.
            if (previous.valid()) QmCopyBlock(t, previous, mx, my, dx, dy);
            continue;
        }
        for (int block = 0; block < 6; ++block) {
            decodeBlock4(s, bits, block);
            transformBlock(s, block);
        }
        writeMacroblock(s, fast, t, mx, my);
    }
    return true;
}

// The three lookups below mask their argument to the table size, so higher bits are ignored.
uint8_t QmLumaDcEntry(uint32_t next7) {
    return tables().luma[next7 & 127];
}
uint8_t QmChromaDcEntry(uint32_t next8) {
    return tables().chroma[next8 & 255];
}
uint32_t QmAcEntry(uint32_t next16) {
    return tables().ac[next16 & 0xFFFF];
}

} // namespace movie
