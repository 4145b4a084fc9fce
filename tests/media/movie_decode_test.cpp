// The stream player's readers and decoders against movies made by our own writer, and against
// hostile chunks and frames.
#include "fixtures/movie_writer.h"
#include "media/media_movie_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace vhtest {
namespace {

using fixtures::MovieAudio;
using fixtures::MovieDescription;

// What the chunk reader gave: the pictures (indices after decoding) and the stereo samples.
struct Decoded {
    // Holds one copy for each video entry, taken even after a failed decode, so entry i here and
    // in frameOk belong to the same frame.
    std::vector<std::vector<uint8_t>> pictures;
    std::vector<bool> frameOk;
    // Left and right alternate, so the count is twice the number of sound frames.
    std::vector<int16_t> samples;
    std::vector<int32_t> reads;
    QmPlayer record;
};

// Empties both rings in queue order. Kind 1 goes to the key frame decoder and every other kind to
// the delta decoder. The payload is a view into the ring's own bytes, so pop has to come after the
// decode: it gives the space back for reuse.
void takeQueued(movie::QmPlayerContext& ctx, Decoded& d) {
    while (const movie::QmEntry* e = ctx.video.front()) {
        const std::span<const uint8_t> payload(ctx.video.data() + e->offset, e->bytes);
        const bool ok = e->kind == 1 ? movie::QmDecodePalettedKey(ctx.palette, payload)
                                     : movie::QmDecodePalettedDelta(ctx.palette, payload);
        d.frameOk.push_back(ok);
        d.pictures.push_back(ctx.palette.current);
        ctx.video.pop();
    }
    while (const movie::QmEntry* e = ctx.audio.front()) {
        // The queue counts bytes and the samples are 16 bits wide, hence the division by 2 for the
        // end pointer.
        const auto* s = reinterpret_cast<const int16_t*>(ctx.audio.data() + e->offset);
        d.samples.insert(d.samples.end(), s, s + e->bytes / 2);
        ctx.audio.pop();
    }
}

// Plays a whole movie from memory without a clock. The rings are drained after the pre-read and
// after each chunk, so a long movie does not fill them. The record lives inside the heap-allocated
// result because the context is given its address, which must stay the same when the result is
// returned.
std::unique_ptr<Decoded> decodeAll(const std::vector<uint8_t>& bytes) {
    auto d = std::make_unique<Decoded>();
    auto ctx = movie::QmMakeContext(&d->record, movie::QmMemorySource(bytes));
    movie::QmPreRead(*ctx);
    takeQueued(*ctx, *d);
    // The bound makes a reader that never reports the end fail a comparison instead of hanging the
    // test.
    for (int guard = 0; guard < 10000; ++guard) {
        const int32_t r = movie::QmReadChunk(*ctx);
        d->reads.push_back(r);
        takeQueued(*ctx, *d);
        // Tested only after draining, so anything queued by the last read is still collected.
        if (r == movie::kQmReadEnd) break;
    }
    return d;
}

// A repeatable pattern with values 0 to 6, plus 40 where x * y is a multiple of 5. With seed 3,
// the pixel at x 5, y 1 is (1 + 3) % 7 + 40 = 44. Row 0 and column 0 always get the 40.
std::vector<uint8_t> picture(int32_t w, int32_t h, uint32_t seed) {
    std::vector<uint8_t> p(static_cast<size_t>(w * h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            p[static_cast<size_t>(y * w + x)] =
                static_cast<uint8_t>((x / 3 + y * seed) % 7 + (x * y % 5 == 0 ? 40 : 0));
    return p;
}

// The shared movie of five 32 by 16 pictures. Each picture is shaped to exercise a different way
// of coding a block or a run, and several tests take its first two pictures as a key frame and the
// delta that follows it.
MovieDescription paletteMovie() {
    MovieDescription m;
    m.width = 32;
    m.height = 16;
    for (int k = 0; k < 256; ++k) m.palette.push_back({uint8_t(k), uint8_t(255 - k), uint8_t(k * 7)});
    m.vectors = {{4, 0}, {-1, 2}};
    const std::vector<uint8_t> key = picture(32, 16, 3);
    std::vector<uint8_t> moved(key.size());
    // Moved four pixels left (a vector of +4), a band of two colours, and noise in one block.
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 32; ++x)
            moved[size_t(y * 32 + x)] = x + 4 < 32 ? key[size_t(y * 32 + x + 4)] : 9;
    // Only rows 8 and 9 are overwritten, with 201 in even columns and 200 in odd ones. Rows 10 and
    // 11 of the same 4 by 4 blocks keep the shifted picture.
    for (int32_t x = 0; x < 32; ++x)
        moved[size_t(8 * 32 + x)] = moved[size_t(9 * 32 + x)] = x % 2 ? 200 : 201;
    // The bottom left block gets sixteen different values, from 192 to 201 in row 12 up to 240 to
    // 249 in row 15, so a few colours cannot describe it.
    for (int32_t y = 12; y < 16; ++y)
        for (int32_t x = 0; x < 4; ++x) moved[size_t(y * 32 + x)] = static_cast<uint8_t>(y * 16 + x * 3);
    std::vector<uint8_t> runs(key.size(), 77); // one long run: matches that overlap themselves
    // One different byte at the start leaves 511 equal bytes after it.
    runs[0] = 1;
    m.frames = {key, moved, key, runs, moved};
    // Counted from 0, so this is the picture of runs. The last picture repeats the second one but
    // follows a quite different predecessor.
    m.keyFrames = {3};
    return m;
}

TEST(MovieDecode, PaletteFramesDecodeToWhatWasWritten) {
    // The pictures must come out the same whichever header form precedes the compressed data.
    for (bool longHeader : {false, true}) {
        SCOPED_TRACE(longHeader ? "long LZ header" : "short LZ header");
        MovieDescription m = paletteMovie();
        m.longLzHeader = longHeader;
        const auto d = decodeAll(fixtures::buildMovie(m));
        // Stops the test here on a wrong count, because the loop below indexes both result vectors
        // by the written frames.
        ASSERT_EQ(d->pictures.size(), m.frames.size());
        for (size_t i = 0; i < m.frames.size(); ++i) {
            EXPECT_TRUE(d->frameOk[i]) << i;
            EXPECT_EQ(d->pictures[i], m.frames[i]) << "picture " << i;
        }
        // The description asks for no sound, so nothing may set this flag.
        EXPECT_FALSE(d->record.hasAudio);
    }
}

// Each stream is two signature bytes, a three-byte size with the high byte first, then commands.
// 0xE0 copies four literals, 0xFC ends the stream and 0xFE ends it after two more literals. In the
// second case 0x00 0x00 means length 3 at distance 1, so "abcd" grows by "ddd" to the stated 7
// bytes.
TEST(MovieDecode, LzCommandsByHand) {
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        // In the three-byte match case one literal and a match of four give 5 bytes although the
        // header states 6: the stated size is a limit, and falling short of it is accepted.
        std::vector<uint8_t> expected;
        // Rows that leave this out expect the stream to be refused.
        bool ok = false;
    } const cases[] = {
        {"an end with no literals", {0x10, 0xFB, 0, 0, 0, 0xFC}, {}, true},
        {"four literals, a match of offset 1 repeating the last byte",
         {0x10, 0xFB, 0, 0, 7, 0xE0, 'a', 'b', 'c', 'd', 0x00, 0x00, 0xFC},
         {'a', 'b', 'c', 'd', 'd', 'd', 'd'},
         true},
        {"a long header skips three bytes", {0x11, 0xFB, 9, 9, 9, 0, 0, 2, 0xFE, 'x', 'y'}, {'x', 'y'}, true},
        {"a three-byte match with literals in its second byte",
         {0x10, 0xFB, 0, 0, 6, 0x80, 0x40, 0x00, 'q', 0xFC},
         {'q', 'q', 'q', 'q', 'q'},
         true},
        {"a match before any output", {0x10, 0xFB, 0, 0, 3, 0x00, 0x00, 0xFC}, {}},
        {"output past the stated size", {0x10, 0xFB, 0, 0, 2, 0xE0, 1, 2, 3, 4, 0xFC}, {}},
        {"literals past the input", {0x10, 0xFB, 0, 0, 3, 0xFF, 'a'}, {}},
        {"no end command", {0x10, 0xFB, 0, 0, 1, 0xE0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Larger than the longest expected output of 7 bytes, and filled with a value no case
        // produces, so bytes that were never written show up in the comparison.
        std::vector<uint8_t> out(16, 0xEE);
        const bool ok = movie::QmDecompressLz(c.stream, out);
        ASSERT_EQ(ok, c.ok);
        // Compares just the expected length. For a refused stream that is an empty range, so what
        // a failure leaves in the buffer is not checked.
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + static_cast<ptrdiff_t>(c.expected.size())),
                  c.expected);
    }
}

TEST(MovieDecode, PatternBlocksAndZeroVectorsByHand) {
    movie::QmPaletteState state;
    MovieDescription m;
    m.width = 4;
    m.height = 4;
    m.palette = {{0, 0, 0}};
    // The key frame has to come first: it sets the 4 by 4 size and the picture that a delta builds
    // on.
    ASSERT_TRUE(movie::QmDecodePalettedKey(state, fixtures::buildKeyFrame(m, std::vector<uint8_t>(16, 0))));
    // No vectors, one pattern block of pattern 0: all sixteen pixels take its first index byte.
    const std::vector<uint8_t> delta = {0,  0,  0,  0,  1, 0, 1, 0, 0, 0, 0, 0,
                                        42, 43, 44, 45, 0, 0, 0, 0, 0, 0, 0, 0};
    // With an empty vector table, block index 0 falls on the first pattern block. Its index bytes
    // are 42 to 45, and the all-zero pattern must leave the last three unused.
    ASSERT_TRUE(movie::QmDecodePalettedDelta(state, delta));
    EXPECT_EQ(state.current, std::vector<uint8_t>(16, 42));
}

TEST(MovieDecode, PixelTablesOfBothFormats) {
    movie::QmPaletteState state;
    MovieDescription m;
    m.width = 4;
    m.height = 4;
    m.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0x84, 0x42, 0x21}};
    // At this setting the palette is expected to reach the table unchanged. It is set before the
    // table is built below.
    state.colourAdjust = 100;
    std::vector<uint8_t> indices(16);
    // Every row reads 0, 1, 2, 3, so the column alone tells which colour is expected.
    for (size_t k = 0; k < 16; ++k) indices[k] = static_cast<uint8_t>(k % 4);
    ASSERT_TRUE(movie::QmDecodePalettedKey(state, fixtures::buildKeyFrame(m, indices)));
    struct Case {
        plat::PixelFormat format;
        bool doubled;
        uint16_t expected[4];
    } const cases[] = {
        {plat::PixelFormat::Rgb565,
         false,
         {0xF800, 0x07E0, 0x001F, (0x84 >> 3) << 11 | (0x42 >> 2) << 5 | (0x21 >> 3)}},
        {plat::PixelFormat::Rgb555,
         false,
         {0x7C00, 0x03E0, 0x001F, (0x84 >> 3) << 10 | (0x42 >> 3) << 5 | (0x21 >> 3)}},
        {plat::PixelFormat::Rgb565,
         true,
         {0xF800, 0x07E0, 0x001F, (0x84 >> 3) << 11 | (0x42 >> 2) << 5 | (0x21 >> 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doubled ? "double width" : "single width");
        // The table depends on both the pixel format and the doubling, so it is rebuilt for each
        // case before converting.
        movie::QmBuildPaletteTable(state, c.format, c.doubled);
        const int32_t scale = c.doubled ? 2 : 1;
        // Three spare columns and one spare row. A converter that steps by the picture's width
        // instead of the surface's pitch would put its rows in the wrong place.
        plat::Dib dib = plat::createDib(4 * scale + 3, 5, c.format);
        movie::QmConvertPaletted(state, dib.surface(), c.doubled);
        const plat::Surface16& s = dib.surface();
        // When doubled, two neighbouring pixels share one source column: x 4 and x 5 both expect
        // colour 2.
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4 * scale; ++x)
                EXPECT_EQ(s.pixels[y * s.pitchPx + x], c.expected[(x / scale) % 4]) << x << "," << y;
        EXPECT_EQ(s.pixels[4 * s.pitchPx], 0) << "the row past the frame is left alone";
    }
}

// The reference decoders of the tests: the ADPCM as its public description gives it.
int16_t refIma(uint32_t nibble, int32_t& predictor, int32_t& index) {
    // Indexed by the whole nibble. Bit 8 is only the sign, so the second half repeats the first:
    // small differences lower the step index by one and large ones raise it by up to 8.
    static const int kAdjust[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
    const int32_t step = movie::kImaStepTable[index];
    // Each term is rounded down by itself, which matters for exact agreement. With step 7 and
    // nibble 7 the sum is 7 + 3 + 1 + 0 = 11, whereas 7 * 15 / 8 would give 13.
    int32_t diff = 0;
    if (nibble & 4) diff += step;
    if (nibble & 2) diff += step / 2;
    if (nibble & 1) diff += step / 4;
    diff += step / 8;
    predictor += (nibble & 8) ? -diff : diff;
    // The clamped value is what the next sample builds on, so clamping only the returned sample
    // would drift from the decoder after an overflow.
    predictor = predictor > 32767 ? 32767 : predictor < -32768 ? -32768 : predictor;
    index += kAdjust[nibble];
    // Keeps the index inside the step table, whose last entry is number 88.
    index = index < 0 ? 0 : index > 88 ? 88 : index;
    return static_cast<int16_t>(predictor);
}

// Decodes one sample from a nibble and the two samples before it. The filter must be 0 to 3, the
// rows of the coefficient table.
int16_t refXa(int32_t nibble, int32_t filter, int32_t shift, int32_t& s1, int32_t& s2) {
    static const double kCoefficients[4][2] = {
        {0, 0}, {60.0 / 64, 0}, {115.0 / 64, -52.0 / 64}, {98.0 / 64, -55.0 / 64}};
    const int32_t signedNibble = nibble >= 8 ? nibble - 16 : nibble;
    const double scaled = signedNibble * std::ldexp(1.0, 12 - shift);
    // Works in 256ths and adds 128 before the floor, which rounds to nearest. With filter 1, shift
    // 8, nibble 2 and s1 at 100, the sum is 32 * 256 + 240 * 100 + 128 = 32320, and dividing by
    // 256 gives 126.
    const int32_t predicted = static_cast<int32_t>(std::floor(
        (scaled * 256 + kCoefficients[filter][0] * 256 * s1 + kCoefficients[filter][1] * 256 * s2 + 128) /
        256));
    const int32_t out = predicted > 32767 ? 32767 : predicted < -32768 ? -32768 : predicted;
    // The older sample has to be moved before s1 is replaced. The history keeps clamped values.
    s2 = s1;
    s1 = out;
    return static_cast<int16_t>(out);
}

// What the reference decoders make of the movie's audio chunks, as stereo.
std::vector<int16_t> referenceAudio(const std::vector<uint8_t>& movie, MovieAudio audio, int32_t channels) {
    std::vector<int16_t> out;
    // Declared outside the loop because the IMA state runs on from one chunk to the next. The XA
    // history is instead loaded afresh from each chunk.
    int32_t pred[2] = {}, index[2] = {};
    for (size_t at = 0; at + 8 <= movie.size();) {
        uint32_t size = 0;
        std::memcpy(&size, movie.data() + at + 4, 4);
        const uint8_t* p = movie.data() + at + 8;
        // The size in a chunk counts its own 8 header bytes.
        const size_t n = size - 8;
        if (std::memcmp(movie.data() + at, "SCDl", 4) == 0) {
            if (audio == MovieAudio::Ima) {
                // One byte is one stereo frame, left in the high nibble and right in the low one.
                // There is no header to skip and no mono form here.
                for (size_t k = 0; k < n; ++k) {
                    out.push_back(refIma(p[k] >> 4, pred[0], index[0]));
                    out.push_back(refIma(p[k] & 15, pred[1], index[1]));
                }
            } else {
                int32_t h[4];
                // Four signed 16-bit values, low byte first, at payload bytes 4 to 11. The first
                // pair is the left history, newest first, and the second pair the right. The
                // blocks start at byte 12.
                for (int k = 0; k < 4; ++k) h[k] = static_cast<int16_t>(p[4 + 2 * k] | p[5 + 2 * k] << 8);
                // A block always yields 28 frames: in stereo two bytes of filters and shifts plus
                // 28 data bytes, in mono one byte plus 14. Stereo keeps both filters in the first
                // byte and both shifts in the second, while mono packs filter and shift together.
                const size_t block = channels == 2 ? 30 : 15;
                for (size_t b = 0; b + block <= n - 12; b += block) {
                    const uint8_t* q = p + 12 + b;
                    if (channels == 2) {
                        for (int k = 0; k < 28; ++k) {
                            out.push_back(refXa(q[2 + k] >> 4, q[0] >> 4, q[1] >> 4, h[0], h[1]));
                            out.push_back(refXa(q[2 + k] & 15, q[0] & 15, q[1] & 15, h[2], h[3]));
                        }
                    } else {
                        for (int k = 0; k < 28; ++k) {
                            // The high nibble comes first: k 4 and k 5 both read byte 3 of the
                            // block.
                            const int32_t nibble = k % 2 == 0 ? q[1 + k / 2] >> 4 : q[1 + k / 2] & 15;
                            const int16_t s = refXa(nibble, q[0] >> 4, q[0] & 15, h[0], h[1]);
                            out.push_back(s);
                            out.push_back(s);
                        }
                    }
                }
            }
        }
        at += size;
    }
    return out;
}

// The slow tone is twice as fast in the second channel, so swapped channels would not match. The
// two amplitudes add up to 15000 at most, which fits a 16-bit sample.
std::vector<int16_t> sine(size_t frames, int32_t channels) {
    std::vector<int16_t> s;
    for (size_t k = 0; k < frames; ++k)
        for (int32_t c = 0; c < channels; ++c)
            s.push_back(static_cast<int16_t>(12000 * std::sin(0.02 * double(k) * (c + 1)) +
                                             3000 * std::sin(0.3 * double(k))));
    return s;
}

// The reference decoder above reads the same step table as the player, so an error in the table
// would not show in their comparison. These fixed values check it separately.
TEST(MovieDecode, ImaStepTableKnownValues) {
    EXPECT_EQ(movie::kImaStepTable[0], 7);
    EXPECT_EQ(movie::kImaStepTable[44], 494);
    EXPECT_EQ(movie::kImaStepTable[88], 32767);
}

TEST(MovieDecode, AudioDecodesToWhatWasWritten) {
    struct Case {
        const char* what;
        MovieAudio audio;
        int32_t channels;
        bool lossless;
    } const cases[] = {
        {"PCM mono", MovieAudio::Pcm, 1, true},    {"PCM stereo", MovieAudio::Pcm, 2, true},
        {"XA mono", MovieAudio::Xa, 1, false},     {"XA stereo", MovieAudio::Xa, 2, false},
        {"IMA stereo", MovieAudio::Ima, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MovieDescription m = paletteMovie();
        m.audio = c.audio;
        m.channels = c.channels;
        m.audioChunks = 6;
        // 1680 frames are exactly 60 blocks of 28, or ten blocks for each of the 6 chunks.
        m.samples = sine(28 * 6 * 10, c.channels);
        const std::vector<uint8_t> bytes = fixtures::buildMovie(m);
        const auto d = decodeAll(bytes);
        EXPECT_TRUE(d->record.hasAudio);
        // The reader puts out stereo even for a mono movie, hence the factor 2 for every case.
        ASSERT_EQ(d->samples.size(), size_t{28 * 6 * 10 * 2});
        std::vector<int16_t> stereo;
        for (size_t k = 0; k < m.samples.size(); k += size_t(c.channels)) {
            stereo.push_back(m.samples[k]);
            // In mono this is the same sample again (k + 1 - 1), in stereo the right one (k + 2 -
            // 1).
            stereo.push_back(m.samples[k + size_t(c.channels) - 1]);
        }
        if (c.lossless) {
            EXPECT_EQ(d->samples, stereo);
            continue;
        }
        // The coding loses detail but decoding it is exact, so every sample must agree with the
        // reference.
        EXPECT_EQ(d->samples, referenceAudio(bytes, c.audio, c.channels));
        // And the coding is a fair likeness of the sound it was given.
        double error = 0, power = 0;
        for (size_t k = 0; k < stereo.size(); ++k) {
            error += std::pow(double(d->samples[k]) - stereo[k], 2);
            power += std::pow(double(stereo[k]), 2);
        }
        // The squared error must stay below a hundredth of the signal's power. This catches a
        // writer and reference that agree with the player on the wrong sound.
        EXPECT_LT(error, power / 100);
        EXPECT_EQ(d->pictures.size(), m.frames.size());
    }
}

std::vector<uint8_t> chunk(std::string_view tag, std::vector<uint8_t> payload) {
    std::vector<uint8_t> out;
    fixtures::putChunk(out, tag, payload);
    return out;
}

// Writes only a tag and a size, low byte first, so a test can claim a size that the bytes behind
// it do not have.
std::vector<uint8_t> rawHeader(std::string_view tag, uint32_t size) {
    std::vector<uint8_t> out(tag.begin(), tag.end());
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(size >> (8 * k)));
    return out;
}

// Each row joins well-formed and damaged chunks and counts what survives. A good chunk after the
// bad one shows whether the reader found its place again or stopped.
TEST(MovieDecode, HostileChunkTable) {
    MovieDescription m = paletteMovie();
    const std::vector<uint8_t> key = chunk("KWZk", fixtures::buildKeyFrame(m, m.frames[0]));
    MovieDescription wide = m;
    wide.width = 36;
    const std::vector<uint8_t> otherSize = chunk("KWZk", fixtures::buildKeyFrame(wide, picture(36, 16, 1)));
    const std::vector<uint8_t> delta = chunk("KWZf", fixtures::buildDeltaFrame(m, m.frames[0], m.frames[1]));
    MovieDescription sound = m;
    sound.audio = MovieAudio::Pcm;
    const std::vector<uint8_t> header = chunk("SCHl", fixtures::buildAudioHeader(sound));
    std::vector<uint8_t> unknownCompression = fixtures::buildAudioHeader(sound);
    unknownCompression[9] = 5; // the compression record's value
    // A PCM chunk that claims a thousand frames and holds two.
    const std::vector<uint8_t> pcmShort = chunk("SCDl", {0xE8, 0x03, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0});
    auto cat = [](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    std::vector<uint8_t> unknown = rawHeader("XXXX", 20);
    // The size of 20 includes the header, so 12 filler bytes follow it.
    unknown.resize(20, 0xAB);
    std::vector<uint8_t> bigHeader = rawHeader("SCHl", 40000);
    // Unlike the oversized video chunk, which is a bare header, this one really has all its bytes,
    // so skipping it lands on the next key frame.
    bigHeader.resize(40000, 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t pictures; // decoded whole
        // A failure does not stop later frames: after the key frame of another size is refused,
        // the delta still decodes against the first picture.
        size_t failedPictures;
        // The short PCM chunk has eight data bytes, which are four samples. Each goes to both
        // sides, giving the 8 expected.
        size_t samples;
    } const cases[] = {
        {"a size of 0 ends the movie", cat({rawHeader("KWZk", 0), key}), 0, 0, 0},
        {"a size of 7 ends the movie", cat({rawHeader("KWZk", 7), key}), 0, 0, 0},
        {"a video chunk past the ring is skipped", cat({rawHeader("KWZk", 800000), key}), 0, 0, 0},
        {"an unknown chunk is skipped by its size", cat({unknown, key}), 1, 0, 0},
        {"an audio header past the working buffer is skipped", cat({key, bigHeader, key}), 2, 0, 0},
        {"audio data in a movie without sound is skipped", cat({key, pcmShort, key}), 2, 0, 0},
        {"an unknown compression queues nothing", cat({chunk("SCHl", unknownCompression), pcmShort, key}), 1,
         0, 0},
        {"a PCM count past its payload takes what is there", cat({header, pcmShort}), 0, 0, 8},
        {"a payload cut short ends the movie", cat({key, std::vector<uint8_t>(key.begin(), key.end() - 5)}),
         1, 0, 0},
        {"a delta frame before any key frame fails", cat({delta, key, delta}), 2, 1, 0},
        {"a key frame of another size fails", cat({key, otherSize, delta}), 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto d = decodeAll(c.bytes);
        size_t ok = 0, failed = 0;
        for (bool f : d->frameOk) (f ? ok : failed) += 1;
        EXPECT_EQ(ok, c.pictures);
        EXPECT_EQ(failed, c.failedPictures);
        EXPECT_EQ(d->samples.size(), c.samples);
    }
}

TEST(MovieDecode, HostileDeltaFrames) {
    MovieDescription m = paletteMovie();
    const std::vector<uint8_t> good = fixtures::buildDeltaFrame(m, m.frames[0], m.frames[1]);
    // Codes a picture against itself, then overwrites the one vector in use. Any shift takes some
    // edge block outside the picture: (1, 0) makes the last column read x 32 of a frame 32 wide.
    auto withVector = [&](int32_t x, int32_t y) {
        MovieDescription v = m;
        v.vectors = {};
        std::vector<uint8_t> d = fixtures::buildDeltaFrame(v, m.frames[0], m.frames[0]);
        // Vector 0 (every block uses it) moved to (x, y).
        const uint32_t bits = (uint32_t(x) & 0x3FF) | (uint32_t(y) & 0x3FF) << 10;
        // The vector table starts at byte 12, with x in the low ten bits and y in the next ten,
        // low byte first. For (0, -1), y becomes 1023 and the three bytes are 00 FC 0F.
        for (int k = 0; k < 3; ++k) d[12 + k] = static_cast<uint8_t>(bits >> (8 * k));
        return d;
    };
    std::vector<uint8_t> pastTable = good;
    pastTable[6] = 0; // no pattern blocks: the indices of the pattern blocks point past the table
    pastTable[7] = 16;
    std::vector<uint8_t> wideBits = good;
    // One more than the widest index that is accepted.
    wideBits[6] = 33;
    struct Case {
        const char* what;
        std::vector<uint8_t> frame;
        bool ok;
    } const cases[] = {
        {"the writer's frame", good, true},
        {"a vector above the frame", withVector(0, -1), false},
        {"a vector below the frame", withVector(0, 1), false},
        {"a vector past the last column", withVector(1, 0), false},
        {"block indices past the tables", pastTable, false},
        {"an index width over 32 bits", wideBits, false},
        {"a frame cut inside its header", std::vector<uint8_t>(good.begin(), good.begin() + 6), false},
        {"a frame cut inside its indices", std::vector<uint8_t>(good.begin(), good.end() - 8), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh state for each case, so that one frame's result cannot affect the next.
        movie::QmPaletteState state;
        ASSERT_TRUE(movie::QmDecodePalettedKey(state, fixtures::buildKeyFrame(m, m.frames[0])));
        EXPECT_EQ(movie::QmDecodePalettedDelta(state, c.frame), c.ok);
        // A failed frame leaves the one shown before.
        EXPECT_EQ(state.current, c.ok ? m.frames[1] : m.frames[0]);
    }
}

// place only proposes an offset, or -1 when nothing fits; push is what takes the space and moves
// the write position. An entry must lie in one piece, so one that does not fit before the end has
// to start again at 0.
TEST(MovieDecode, RingHandsOutOnlyFreeSpace) {
    movie::QmRing ring(100);
    EXPECT_EQ(ring.place(101), -1);
    EXPECT_EQ(ring.place(100), 0);
    ring.push(0, 40, 0, 1);
    EXPECT_EQ(ring.place(40), 40);
    ring.push(40, 40, 1, 1);
    EXPECT_EQ(ring.place(30), -1) << "past the end, and the start is taken";
    ring.pop();
    // The oldest entry now begins at 40. An entry of 40 bytes at 0 would end exactly there, and
    // even touching is refused.
    EXPECT_EQ(ring.place(40), -1) << "wrapping would reach the oldest entry";
    EXPECT_EQ(ring.place(30), 0);
    ring.push(0, 30, 2, 1);
    EXPECT_EQ(ring.place(10), -1) << "between the write position and the oldest entry";
    // Writing resumes at 30 with the oldest entry at 40. Nine bytes end at 39 and leave the
    // one-byte gap that ten would close.
    EXPECT_EQ(ring.place(9), 30);
    ring.pop();
    ring.pop();
    // Once empty, the ring offers its full size from 0 again, although the last write ended at 30.
    EXPECT_EQ(ring.place(100), 0);
}

} // namespace
} // namespace vhtest
