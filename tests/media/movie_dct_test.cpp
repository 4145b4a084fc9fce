// DCT frames: the MPEG-1 code tables pinned by codes of the standard, the inverse transform against
// a reference in double precision, hand-made frames of both types, pictures of the movie writer
// decoded back, and hostile frames on surfaces of exactly the frame's size.
#include "fixtures/movie_writer.h"
#include "media/media_movie_dct.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace vhtest {
namespace {

using movie::QmDctState;

constexpr double kPi = 3.14159265358979323846;

// The reference: half-sample (k, m) = floor(sum X[i][j] w_i(m) w_j(k) / 2^17), with w_0 = 1 and
// w_u(n) = 2 cos(u pi / 16) cos((2n + 1) u pi / 16).
std::vector<double> referenceHalfSamples(const int32_t coeff[64]) {
    auto w = [](int u, int n) {
        return u == 0 ? 1.0 : 2 * std::cos(u * kPi / 16) * std::cos((2 * n + 1) * u * kPi / 16);
    };
    std::vector<double> out(64);
    for (int k = 0; k < 8; ++k)
        for (int m = 0; m < 8; ++m) {
            double sum = 0;
            for (int i = 0; i < 8; ++i)
                for (int j = 0; j < 8; ++j) sum += coeff[i * 8 + j] * w(i, m) * w(j, k);
            out[size_t(k * 8 + m)] = std::floor(sum / 131072.0);
        }
    return out;
}

struct OwnedSurface {
    std::vector<uint16_t> pixels;
    plat::Surface16 s;
    OwnedSurface(int32_t w, int32_t h, plat::PixelFormat f = plat::PixelFormat::Rgb565)
        : pixels(size_t(w) * size_t(h), 0xABCD) {
        s = {pixels.data(), w, h, w, f};
    }
    uint16_t at(int32_t x, int32_t y) const { return pixels[size_t(y * s.pitchPx + x)]; }
};

std::unique_ptr<QmDctState> makeState(bool doubled = false) {
    auto s = std::make_unique<QmDctState>();
    movie::QmBuildColourTables(*s, plat::PixelFormat::Rgb565, doubled, 100);
    return s;
}

std::vector<uint8_t> header(int32_t w, int32_t h, uint8_t quality, uint8_t flags) {
    return {uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), quality, 0, 0, flags};
}

// Bits written most significant first into little-endian 32-bit words.
struct Bits {
    std::vector<uint32_t> words;
    size_t n = 0;
    Bits& put(const char* text) {
        for (; *text != 0; ++text) {
            if (*text == ' ') continue;
            if (n % 32 == 0) words.push_back(0);
            if (*text == '1') words.back() |= 1u << (31 - n % 32);
            ++n;
        }
        return *this;
    }
    void to(std::vector<uint8_t>& out) const {
        for (uint32_t w : words)
            for (int b = 0; b < 4; ++b) out.push_back(uint8_t(w >> (8 * b)));
    }
};

TEST(MovieDct, CodeTablesHoldTheStandardsCodes) {
    auto ac = [](const char* bits) {
        uint32_t v = 0, n = 0;
        for (; *bits != 0; ++bits, ++n) v = v << 1 | uint32_t(*bits == '1');
        return movie::QmAcEntry(v << (16 - n));
    };
    auto entry = [](uint32_t length, uint32_t run, uint32_t level) {
        return length << 16 | (run + 1) << 8 | level;
    };
    // Codes of table B.14 by hand, one or two from each prefix length.
    EXPECT_EQ(ac("11"), entry(2, 0, 1));
    EXPECT_EQ(ac("10"), (2u << 16 | 65u << 8));
    EXPECT_EQ(ac("011"), entry(3, 1, 1));
    EXPECT_EQ(ac("0100"), entry(4, 0, 2));
    EXPECT_EQ(ac("00101"), entry(5, 0, 3));
    EXPECT_EQ(ac("000110"), entry(6, 1, 2));
    EXPECT_EQ(ac("000001"), (6u << 16 | 66u << 8));
    EXPECT_EQ(ac("0000100"), entry(7, 2, 2));
    EXPECT_EQ(ac("00100110"), entry(8, 0, 5));
    EXPECT_EQ(ac("00100000"), entry(8, 13, 1));
    EXPECT_EQ(ac("0000001010"), entry(10, 0, 7));
    EXPECT_EQ(ac("0000001000"), entry(10, 16, 1));
    EXPECT_EQ(ac("000000011101"), entry(12, 0, 8));
    EXPECT_EQ(ac("000000010110"), entry(12, 21, 1));
    EXPECT_EQ(ac("0000000011010"), entry(13, 0, 12));
    EXPECT_EQ(ac("0000000011011"), entry(13, 26, 1));
    EXPECT_EQ(ac("00000000011111"), entry(14, 0, 16));
    EXPECT_EQ(ac("00000000010000"), entry(14, 0, 31));
    EXPECT_EQ(ac("000000000011000"), entry(15, 0, 32));
    EXPECT_EQ(ac("000000000011001"), entry(15, 1, 14));
    EXPECT_EQ(ac("0000000000010011"), entry(16, 1, 15));
    EXPECT_EQ(ac("0000000000010100"), entry(16, 6, 3));
    EXPECT_EQ(ac("0000000000011111"), entry(16, 27, 1));
    EXPECT_EQ(ac("0000000000001111"), 0u); // 12 leading zeros: no code
    // The table is a whole prefix code: every pattern with fewer than 12 leading zeros is one code.
    size_t covered = 0;
    for (size_t k = 0; k < movie::kQmAcCodeCount; ++k)
        covered += size_t{1} << (16 - movie::kQmAcCodes[k].length);
    covered += (size_t{1} << 14) + (size_t{1} << 10); // end of block, escape
    EXPECT_EQ(covered, 65536u - 16u);
    for (uint32_t v = 16; v < 65536; ++v) ASSERT_NE(movie::QmAcEntry(v), 0u) << v;

    // Tables B.12 and B.13: size x 16 + length.
    const struct {
        bool luma;
        uint32_t next;
        uint8_t want;
    } dc[] = {
        {true, 0b1000000, 0 * 16 + 3},   {true, 0b0000000, 1 * 16 + 2},
        {true, 0b0100000, 2 * 16 + 2},   {true, 0b1010000, 3 * 16 + 3},
        {true, 0b1100000, 4 * 16 + 3},   {true, 0b1110000, 5 * 16 + 4},
        {true, 0b1111110, 8 * 16 + 7},   {true, 0b1111111, 0},
        {false, 0b00000000, 0 * 16 + 2}, {false, 0b01000000, 1 * 16 + 2},
        {false, 0b10000000, 2 * 16 + 2}, {false, 0b11000000, 3 * 16 + 3},
        {false, 0b11111110, 8 * 16 + 8}, {false, 0b11111111, 0},
    };
    for (const auto& c : dc)
        EXPECT_EQ(c.luma ? movie::QmLumaDcEntry(c.next) : movie::QmChromaDcEntry(c.next), c.want) << c.next;
}

TEST(MovieDct, TablesAndOrder) {
    int32_t t[64];
    movie::QmDequantTable4(100, t);
    const int32_t firstRow[8] = {8192, 5906, 6270, 6967, 8192, 10426, 15137, 29692};
    for (int j = 0; j < 8; ++j) EXPECT_EQ(t[j], firstRow[j] * 8);
    movie::QmDequantTable3(0, t);
    EXPECT_EQ(t[0], 8192 * 30);
    EXPECT_EQ(t[4 * 8 + 4], 8192 * (30 + 8 * 30 / 14)); // c(4) = 1
    EXPECT_EQ(t[63] % 60, 0);                           // 60 s at the last coefficient
    EXPECT_NEAR(t[63] / 60, 8192 / std::pow(std::sqrt(2.0) * std::cos(7 * kPi / 16), 2), 1.0);
    movie::QmDequantTable3(75, t);
    EXPECT_EQ(t[0], 106496);
    movie::QmDequantTable4(50, t);
    EXPECT_EQ(t[0], 65536); // the DC entry ignores the quality
    EXPECT_EQ(t[1], std::lround(5906.0 * std::trunc(16 * 57 * 0.0625 * 65536) / 65536));
    const uint8_t start[6] = {0, 8, 1, 2, 9, 16};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(movie::kQmZigZag[k], start[k]);
    bool seen[64] = {};
    for (uint8_t z : movie::kQmZigZag) seen[z] = true;
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST(MovieDct, InverseTransformMatchesTheReference) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int32_t>> coefficients; // index, value
    } cases[] = {
        {"DC only", {{0, 1 << 20}}},
        {"negative DC", {{0, -(3 << 18)}}},
        {"one AC across", {{1, 5906 * 40}}},
        {"one AC down", {{8, 5906 * 40}}},
        {"the last coefficient", {{63, 29692 * 30}}},
        {"a mix", {{0, 65536 * 40}, {1, 5906 * 8 * 7}, {9, -4000 * 30}, {18, 2000 * 50}, {63, -1000 * 90}}},
        {"every row busy", {{7, 300000}, {15, -300000}, {23, 300000}, {31, 300000}, {39, -30000}, {47, 1}}},
    };
    auto s = makeState();
    for (const auto& c : cases) {
        std::memset(s->coeff, 0, sizeof(s->coeff));
        for (const auto& [at, v] : c.coefficients) s->coeff[at] = v;
        const std::vector<double> want = referenceHalfSamples(s->coeff);
        int32_t got[64];
        movie::QmInverseTransform(*s, got, 8);
        for (int k = 0; k < 64; ++k) EXPECT_NEAR(got[k], want[size_t(k)], 1.0) << c.name << " at " << k;
    }
}

// Spot checks of the colour tables: mid grey for zero half-samples, and the accurate path's white.
TEST(MovieDct, ColourTables) {
    auto s = makeState();
    // Half-sample 0 on the fast path is 129 grey, before the chroma (1 in both: tiny).
    const uint32_t grey = s->ty[0] + s->tu[0] + s->tv[0];
    EXPECT_NEAR(int((grey >> 11) & 31), 129 >> 3, 1);
    EXPECT_NEAR(int((grey >> 5) & 63), 129 >> 2, 1);
    EXPECT_NEAR(int(grey & 31), 129 >> 3, 1);
    // Rounded in the low half, truncated in the high half, with borrows: 100 blue, -12 green.
    const uint32_t e = movie::QmColourComponent(0, -12, 100, plat::PixelFormat::Rgb565);
    EXPECT_EQ(int16_t(e & 0xFFFF), int16_t((-3 << 5) + 13));
    // The high half as read whole: the negative low half has borrowed one from it.
    EXPECT_EQ(int16_t(e >> 16), int16_t((-3 << 5) + 12 - 1));
}

// A 16 by 16 type 4 frame of one coded macroblock by hand: Y0's DC size 3 (101) value 5 (101), then
// (0, 2) + (0100 0), (1, 1) - (011 1) and the end (10); the other blocks DC size 0 and end.
TEST(MovieDct, HandMadeType4Frame) {
    std::vector<uint8_t> frame = header(16, 16, 100, 1);
    Bits b;
    b.put("101 101  0100 0  011 1  10");
    for (int k = 0; k < 3; ++k) b.put("100 10");
    b.put("00 10  00 10");
    b.to(frame);
    auto s = makeState();
    OwnedSurface out(16, 16), prev(16, 16);
    ASSERT_TRUE(movie::QmDecodeDctFrame(*s, 4, frame, out.s, prev.s));
    int32_t coeff[64] = {};
    coeff[0] = 5 * 65536;
    coeff[movie::kQmZigZag[1]] = 2 * 5906 * 8;
    coeff[movie::kQmZigZag[3]] = -1 * 6270 * 8;
    const std::vector<double> y = referenceHalfSamples(coeff);
    for (int py = 0; py < 8; ++py)
        for (int px = 0; px < 8; ++px) {
            const uint16_t want = uint16_t(s->ty[int(y[size_t(py * 8 + px)]) & 127] + s->tu[0] + s->tv[0]);
            const uint16_t got = out.at(px, py);
            // Within one step of the reference half-sample.
            const uint16_t near =
                uint16_t(s->ty[(int(y[size_t(py * 8 + px)]) + 1) & 127] + s->tu[0] + s->tv[0]);
            const uint16_t below =
                uint16_t(s->ty[(int(y[size_t(py * 8 + px)]) - 1) & 127] + s->tu[0] + s->tv[0]);
            EXPECT_TRUE(got == want || got == near || got == below) << px << "," << py;
        }
    // The predictor carries: Y1 (DC difference 0) shows Y0's DC level, 5 x 65536 >> 17 = 2.
    EXPECT_EQ(out.at(12, 4), uint16_t(s->ty[2] + s->tu[0] + s->tv[0]));
}

TEST(MovieDct, Type3SolidAndUnchangedMacroblocks) {
    // Four macroblocks: one colour (L = 3), quarters (L = 6), the same in words (L = 12), L = 5 kept.
    std::vector<uint8_t> frame = header(64, 16, 75, 0);
    const std::vector<uint8_t> mbs[] = {
        {3, 1, 0, 0},
        {6, 1, 10, 20, 30, 0, 0},
        {12, 1, 0, 10, 0, 20, 0, 30, 0, 0, 0, 0, 0},
        {5, 9, 9, 9, 9, 9},
    };
    for (const auto& m : mbs) frame.insert(frame.end(), m.begin(), m.end());
    auto s = makeState();
    OwnedSurface out(64, 16), prev(64, 16);
    ASSERT_TRUE(movie::QmDecodeDctFrame(*s, 3, frame, out.s, prev.s));
    // q = 75: a solid 1 gives index 1; 10, 20 and 30 give 8, 16 and 24.
    auto pixel = [&](int y) { return uint16_t(s->ty[y] + s->tu[0] + s->tv[0]); };
    for (int k = 0; k < 256; ++k) ASSERT_EQ(out.at(k % 16, k / 16), pixel(1));
    for (int base : {16, 32}) {
        EXPECT_EQ(out.at(base + 3, 3), pixel(1));
        EXPECT_EQ(out.at(base + 12, 3), pixel(8));
        EXPECT_EQ(out.at(base + 3, 12), pixel(16));
        EXPECT_EQ(out.at(base + 12, 12), pixel(24));
    }
    EXPECT_EQ(out.at(50, 5), 0xABCD);
    // A coded block whose only coefficient is a DC level of 1 gives half-sample 0.
    std::vector<uint8_t> coded = header(16, 16, 75, 0);
    coded.push_back(13);
    coded.push_back(1);                                                     // Y0 DC 1
    for (int k = 0; k < 12; ++k) coded.push_back(k % 2 == 0 ? 0xFD : 0x01); // runs of 63, DC 1, ...
    OwnedSurface one(16, 16);
    ASSERT_TRUE(movie::QmDecodeDctFrame(*s, 3, coded, one.s, prev.s));
    EXPECT_EQ(one.at(0, 0) & 0xFFFF, pixel(0) & 0xFFFF);
}

// Copies of type 4: vectors of each edge are kept inside the frame before.
TEST(MovieDct, CopyMacroblocksStayInsideTheFrameBefore) {
    OwnedSurface prev(48, 48), out(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) prev.pixels[size_t(y * 48 + x)] = uint16_t(y * 256 + x);
    // Nine copies: the corners and edges point out of the frame by 7 or 8, the centre by (-1, 8).
    const char* codes[9] = {"0111 0111", "0111 1000", "1000 0111", "0111 1000", "1111 1000",
                            "1000 1000", "0111 1000", "1000 1000", "1000 1000"};
    std::vector<uint8_t> frame = header(48, 48, 90, 0);
    Bits b;
    for (const char* c : codes) b.put("1 0").put(c);
    b.to(frame);
    auto s = makeState();
    ASSERT_TRUE(movie::QmDecodeDctFrame(*s, 4, frame, out.s, prev.s));
    auto d = [](const char* four) {
        int v = 0;
        for (int k = 0; k < 4; ++k) v = v * 2 + (four[k] == '1');
        return v < 8 ? -v : 16 - v;
    };
    for (int mb = 0; mb < 9; ++mb) {
        const int mx = (mb % 3) * 16, my = (mb / 3) * 16;
        const int sx = std::clamp(mx + d(codes[mb]), 0, 32), sy = std::clamp(my + d(codes[mb] + 5), 0, 32);
        for (int py = 0; py < 16; ++py)
            for (int px = 0; px < 16; ++px)
                ASSERT_EQ(out.at(mx + px, my + py), prev.at(sx + px, sy + py)) << mb;
    }
    EXPECT_EQ(d("0111"), -7);
    EXPECT_EQ(d("1000"), 8);
    EXPECT_EQ(d("1111"), 1);
}

// Pictures of the writer, both types and both colour paths, decode back near their colours.
TEST(MovieDct, WriterPicturesDecodeBack) {
    fixtures::MovieDescription m;
    m.width = 48;
    m.height = 32;
    auto picture = [&](int shift) {
        std::vector<std::array<uint8_t, 3>> rgb;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x)
                rgb.push_back(
                    {uint8_t(40 + (x + shift) * 3), uint8_t(60 + y * 4), uint8_t(x < 16 ? 200 : 90)});
        return rgb;
    };
    struct Case {
        int type, quality;
        bool accurate;
        int tolerance;
    } cases[] = {{3, 100, false, 24}, {3, 60, false, 40}, {4, 100, false, 24}, {4, 80, true, 32}};
    for (const Case& c : cases) {
        fixtures::DctPicture p{c.type, c.quality, c.accurate, picture(0)};
        const std::vector<uint8_t> frame = fixtures::buildDctFrame(m, p, nullptr);
        auto s = makeState();
        OwnedSurface out(48, 32), prev(48, 32);
        ASSERT_TRUE(movie::QmDecodeDctFrame(*s, c.type, frame, out.s, prev.s));
        double err = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x) {
                const uint16_t px = out.at(x, y);
                const auto& want = p.rgb[size_t(y * 48 + x)];
                err = std::max({err, std::abs(((px >> 11) << 3) - double(want[0])),
                                std::abs((((px >> 5) & 63) << 2) - double(want[1])),
                                std::abs(((px & 31) << 3) - double(want[2]))});
            }
        EXPECT_LE(err, c.tolerance) << "type " << c.type << " q " << c.quality;
    }
    // A second type 4 picture, moved by 2 pixels: the writer copies what it finds unchanged.
    m.dctVectors = {{2, 0}};
    fixtures::DctPicture first{4, 90, false, picture(0)}, second{4, 90, false, picture(2)};
    const std::vector<uint8_t> a = fixtures::buildDctFrame(m, first, nullptr);
    const std::vector<uint8_t> b = fixtures::buildDctFrame(m, second, &first);
    EXPECT_LT(b.size(), a.size());
    auto s = makeState();
    OwnedSurface one(48, 32), two(48, 32);
    ASSERT_TRUE(movie::QmDecodeDctFrame(*s, 4, a, one.s, two.s));
    ASSERT_TRUE(movie::QmDecodeDctFrame(*s, 4, b, two.s, one.s));
    EXPECT_EQ(two.at(20, 20), one.at(22, 20)); // the middle column was copied
    EXPECT_EQ(two.at(31, 5), one.at(33, 5));
}

// Hostile frames on surfaces of exactly the frame's size (ASan sees any write past them).
TEST(MovieDct, HostileFrames) {
    auto put4 = [](std::vector<uint8_t> f, const char* bits) {
        Bits b;
        b.put(bits);
        b.to(f);
        return f;
    };
    std::vector<uint8_t> type3Runs = header(17, 9, 50, 0);
    type3Runs.push_back(40);
    for (int k = 0; k < 40; ++k) type3Runs.push_back(k % 3 == 0 ? 0x01 : (k % 3 == 1 ? 0x05 : 0xFF));
    std::vector<uint8_t> longL = header(16, 16, 50, 0);
    longL.push_back(250);
    longL.push_back(7);
    const struct {
        const char* name;
        int type;
        std::vector<uint8_t> payload;
        bool decodes;
    } cases[] = {
        {"negative width", 3, header(-16, 16, 50, 0), false},
        {"zero height", 4, header(16, 0, 50, 1), false},
        {"short header", 4, {16, 0, 16}, false},
        {"type 3 runs of 0 and 1, escapes, odd size", 3, type3Runs, true},
        {"type 3 length past the payload", 3, longL, true},
        {"type 4 escape runs past 63", 4,
         put4(header(16, 16, 50, 1), "00 000001 111111 00000001 000001 111111 00000001"), true},
        {"type 4 stops at the payload", 4, header(33, 17, 50, 0), true},
        {"accurate path with huge DC", 4, put4(header(16, 16, 100, 3), "11111110 11111111 11111110 11111111"),
         true},
        {"copies at an odd size", 4,
         put4(header(20, 20, 90, 0), "10 0111 0111 10 1000 1000 10 1000 0111 10 0111 1000"), true},
    };
    for (bool doubled : {false, true}) {
        for (const auto& c : cases) {
            auto s = makeState(doubled);
            int32_t w = 16, h = 16;
            movie::QmDctFrameSize(c.payload, &w, &h);
            w = std::max(w, 1) * (doubled ? 2 : 1);
            h = std::max(h, 1);
            OwnedSurface out(w, h), prev(w, h);
            EXPECT_EQ(movie::QmDecodeDctFrame(*s, c.type, c.payload, out.s, prev.s), c.decodes) << c.name;
        }
    }
}

} // namespace
} // namespace vhtest
