/*
 * Turns palette movie frames into 8-bit indices and those into 16-bit pixels. A key frame passes
 * through the header parser, which sets the size and palette, and then the LZ decompressor; a
 * delta frame is put together block by block from the picture before it and a table of new blocks.
 * Both write into the spare one of the two index buffers in QmPaletteState and swap back if that
 * fails. The pixel table derives from the palette, so it has to be built before conversion looks
 * indices up in it.
 */
#include "media/media_movie_palette.h"

#include "core/byte_reader.h"
#include "core/report_log.h"

#include <algorithm>
#include <cstring>

namespace movie {
namespace {

constexpr size_t kKeyHeaderBytes = 12;
constexpr size_t kDeltaHeaderBytes = 12;

// Fields packed least significant bit first; a read past the end fails the reader.
class BitReader {
public:
    BitReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    // Takes at most 32 bits, the width of value. The bytes 0x34 0x12 give 0x234 for read(10) and
    // then 4 for the next six bits. The failure flag is never cleared, so one ok() after a run of
    // reads is enough.
    uint32_t read(uint32_t bits) {
        uint32_t value = 0;
        for (uint32_t k = 0; k < bits; ++k, ++pos_) {
            const size_t byte = pos_ >> 3;
            if (byte >= bytes_.size()) {
                failed_ = true;
                return 0;
            }
            value |= static_cast<uint32_t>((bytes_[byte] >> (pos_ & 7)) & 1) << k;
        }
        return value;
    }
    bool ok() const { return !failed_; }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    bool failed_ = false;
};

// Ten-bit two's complement: 0x1FF stays 511, 0x200 becomes -512 and 0x3FF becomes -1.
int32_t signExtend10(uint32_t v) {
    return (v & 0x200) != 0 ? static_cast<int32_t>(v) - 0x400 : static_cast<int32_t>(v);
}

bool sizeFits(int32_t w, int32_t h) {
    return w >= 4 && h >= 4 && w <= kMaxFrameSide && h <= kMaxFrameSide && w % 4 == 0 && h % 4 == 0;
}

// The buffers of a key frame of this size; the sizes only ever grow from nothing, since a change of
// size is refused before this.
void sizeBuffers(QmPaletteState& state, int32_t w, int32_t h) {
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    state.current.assign(pixels, 0);
    state.previous.assign(pixels, 0);
    state.rowOffsets.resize(static_cast<size_t>(2 * h));
    // Entry y + h holds y * w, so rows from -h to h - 1 need no negative index. With w = 8 and h =
    // 4, row -1 is entry 3: 24 - 32 = -8.
    for (int32_t k = 0; k < 2 * h; ++k) state.rowOffsets[static_cast<size_t>(k)] = k * w - w * h;
    state.blockIndex.assign(pixels / 16, 0);
}

} // namespace

bool QmParseFrameHeader(QmPaletteState& state, std::span<const uint8_t> payload, size_t* lzAt) {
    ByteReader in(payload);
    const int32_t w = in.ReadU16LE();
    const int32_t h = in.ReadU16LE();
    in.Skip(2);
    const uint32_t count = in.ReadU16LE();
    in.Skip(4);
    // The count is capped for the read so that at most 768 bytes, the size of the palette, come
    // back; the uncapped count is refused just below.
    const std::span<const uint8_t> colours = in.ReadBytes(size_t{std::min(count, 256u)} * 3);
    if (!in.Ok() || count > 256) {
        VHReport::warning(
            "QmParseFrameHeader: a key frame header of %zu bytes is short or lists %u colours.\n",
            payload.size(), count);
        return false;
    }
    if (!sizeFits(w, h)) {
        VHReport::warning("QmParseFrameHeader: a key frame of %d x %d is refused.\n", w, h);
        return false;
    }
    if (state.haveKey && (w != state.width || h != state.height)) {
        VHReport::warning("QmParseFrameHeader: the movie changes size from %d x %d to %d x %d.\n",
                          state.width, state.height, w, h);
        return false;
    }
    state.width = w;
    state.height = h;
    // Fewer than 256 colours leave the rest of the palette as it was. At 150 percent a component
    // of 200 becomes 300 and is clamped to 255.
    for (size_t k = 0; k < colours.size(); ++k) {
        const int32_t c = colours[k] * state.colourAdjust / 100;
        state.palette[k] = static_cast<uint8_t>(std::clamp(c, 0, 255));
    }
    *lzAt = kKeyHeaderBytes + colours.size();
    return true;
}

bool QmDecompressLz(std::span<const uint8_t> in, std::span<uint8_t> out) {
    if (in.size() < 2) return false;
    size_t pos = (in[0] & 1) != 0 ? 5 : 2;
    if (pos + 3 > in.size()) return false;
    const size_t size = size_t{in[pos]} << 16 | size_t{in[pos + 1]} << 8 | in[pos + 2];
    pos += 3;
    if (size > out.size()) return false;
    size_t w = 0;
    while (pos < in.size()) {
        const uint8_t b0 = in[pos];
        size_t commandBytes = 1, literals = 0, offset = 0, length = 0;
        bool end = false;
        if (b0 < 0x80) {
            commandBytes = 2;
        } else if (b0 < 0xC0) {
            commandBytes = 3;
        } else if (b0 < 0xE0) {
            commandBytes = 4;
        }
        if (pos + commandBytes > in.size()) return false;
        const uint8_t* c = in.data() + pos;
        // The short form copies 3 to 10 bytes from 1 to 1024 back. Bytes 0x25 0x10 mean 1 literal,
        // offset 256 + 16 + 1 = 273 and length 1 + 3 = 4.
        if (b0 < 0x80) {
            literals = b0 & 3;
            offset = (size_t{b0 & 0x60u} << 3) + c[1] + 1;
            length = ((b0 & 0x1Cu) >> 2) + 3;
        } else if (b0 < 0xC0) {
            literals = c[1] >> 6;
            offset = (size_t{c[1] & 0x3Fu} << 8) + c[2] + 1;
            length = (b0 & 0x3Fu) + 4;
        } else if (b0 < 0xE0) {
            // The long form reaches up to 131072 back for 5 to 1028 bytes; the leading byte holds
            // the offset's top bit and the length's top two bits.
            literals = b0 & 3;
            offset = (size_t{b0 & 0x10u} << 12) + (size_t{c[1]} << 8) + c[2] + 1;
            length = (size_t{b0 & 0x0Cu} << 6) + c[3] + 5;
        } else if (b0 < 0xFC) {
            literals = ((b0 & 0x1Fu) + 1) * 4;
        } else {
            literals = b0 & 3;
            end = true;
        }
        pos += commandBytes;
        if (pos + literals > in.size() || w + literals > size) return false;
        std::memcpy(out.data() + w, in.data() + pos, literals);
        pos += literals;
        w += literals;
        if (end) return true;
        // The match forms have a length of at least 3, so zero marks a literal run, whose offset
        // of 0 must not reach the copy.
        if (length == 0) continue;
        // The source must lie within what is already written, this command's literals included, so
        // offset may be at most w.
        if (offset > w || w + length > size) return false;
        // Byte by byte: a match may overlap what it is producing.
        for (size_t k = 0; k < length; ++k, ++w) out[w] = out[w - offset];
    }
    return false; // no end command
}

bool QmDecodePalettedKey(QmPaletteState& state, std::span<const uint8_t> payload) {
    size_t lzAt = 0;
    const bool first = !state.haveKey;
    if (!QmParseFrameHeader(state, payload, &lzAt)) return false;
    // haveKey is set once the indices have decoded, so after a failed first key frame the next one
    // sizes the buffers again.
    if (first) sizeBuffers(state, state.width, state.height);
    // Into the spare buffer, so that a broken frame leaves the shown one whole.
    std::swap(state.current, state.previous);
    if (!QmDecompressLz(payload.subspan(lzAt), state.current)) {
        std::swap(state.current, state.previous);
        VHReport::warning("QmDecodePalettedKey: the indices of a key frame are malformed.\n");
        return false;
    }
    state.haveKey = true;
    return true;
}

bool QmDecodePalettedDelta(QmPaletteState& state, std::span<const uint8_t> payload) {
    if (!state.haveKey) {
        VHReport::warning("QmDecodePalettedDelta: a delta frame comes before any key frame.\n");
        return false;
    }
    ByteReader in(payload);
    const uint32_t nv = in.ReadU16LE();
    const uint32_t nr = in.ReadU16LE();
    const uint32_t np = in.ReadU16LE();
    const uint32_t bits = in.ReadU16LE();
    in.Skip(4);
    // Two 10-bit fields per vector, rounded up to whole 32-bit words: 3 vectors take 60 bits and
    // thus 8 bytes. Once in.Ok() holds, the vector reads cannot run out.
    const std::span<const uint8_t> vectorField = in.ReadBytes((size_t{20} * nv + 31) / 32 * 4);
    const std::span<const uint8_t> raw = in.ReadBytes(size_t{16} * nr);
    const std::span<const uint8_t> patterns = in.ReadBytes(size_t{8} * np);
    const std::span<const uint8_t> indexField = payload.subspan(std::min(payload.size(), in.Position()));
    if (!in.Ok() || bits > 32 || payload.size() < kDeltaHeaderBytes) {
        VHReport::warning("QmDecodePalettedDelta: a delta frame of %zu bytes is short.\n", payload.size());
        return false;
    }
    const int32_t w = state.width, h = state.height;
    state.vectorOffsets.resize(nv);
    BitReader vectors(vectorField);
    for (uint32_t i = 0; i < nv; ++i) {
        const int32_t x = signExtend10(vectors.read(10));
        const int32_t y = signExtend10(vectors.read(10));
        if (y < -h || y >= h) return false;
        state.vectorOffsets[i] = state.rowOffsets[static_cast<size_t>(y + h)] + x;
    }
    // Raw blocks come first and pattern blocks after them, 16 indices each, so one number can
    // address both kinds.
    state.blockTable.resize(size_t{16} * (nr + np));
    if (!raw.empty()) std::memcpy(state.blockTable.data(), raw.data(), raw.size());
    for (uint32_t b = 0; b < np; ++b) {
        const uint8_t* p = patterns.data() + size_t{8} * b;
        const uint32_t pattern =
            uint32_t{p[4]} | uint32_t{p[5]} << 8 | uint32_t{p[6]} << 16 | uint32_t{p[7]} << 24;
        uint8_t* block = state.blockTable.data() + size_t{16} * (nr + b);
        // Pixel 0 sits in the top two bits of the pattern. With 0x40000000 the first pixel is p[1]
        // and the other fifteen are p[0].
        for (uint32_t j = 0; j < 16; ++j) block[j] = p[(pattern >> (2 * (15 - j))) & 3];
    }
    const size_t blocks = state.blockIndex.size();
    if (bits != 0) {
        BitReader field(indexField);
        for (size_t b = 0; b < blocks; ++b) state.blockIndex[b] = field.read(bits);
        if (!field.ok()) {
            VHReport::warning("QmDecodePalettedDelta: the block indices of a delta frame are short.\n");
            return false;
        }
    }
    // From here previous is the shown picture and current the spare buffer. Every block is written
    // below, so no old content remains on success.
    std::swap(state.current, state.previous);
    const int64_t pixels = int64_t{w} * h;
    const int32_t blocksPerRow = w / 4;
    for (size_t b = 0; b < blocks; ++b) {
        const int64_t at =
            (static_cast<int64_t>(b) / blocksPerRow) * 4 * w + (static_cast<int64_t>(b) % blocksPerRow) * 4;
        const uint32_t index = state.blockIndex[b];
        uint8_t* dst = state.current.data() + at;
        // Numbers run through vectors, raw blocks, then patterns: with 2 vectors, 1 raw block and
        // 3 patterns, 0 and 1 move, 2 is raw, 3 to 5 are patterns and 6 fails the frame.
        if (index < nv) {
            const int64_t from = at + state.vectorOffsets[index];
            // The last index read is from + 3 * w + 3, which must stay below pixels.
            if (from < 0 || from + 3 * int64_t{w} + 4 > pixels) {
                std::swap(state.current, state.previous);
                VHReport::warning("QmDecodePalettedDelta: a vector reaches outside the frame before.\n");
                return false;
            }
            const uint8_t* src = state.previous.data() + from;
            for (int32_t r = 0; r < 4; ++r) std::memcpy(dst + r * w, src + r * w, 4);
        } else if (index - nv < nr + np) {
            const uint8_t* src = state.blockTable.data() + size_t{16} * (index - nv);
            for (int32_t r = 0; r < 4; ++r) std::memcpy(dst + r * w, src + 4 * r, 4);
        } else {
            std::swap(state.current, state.previous);
            VHReport::warning("QmDecodePalettedDelta: block index %u is past the %u vectors and %u blocks.\n",
                              index, nv, nr + np);
            return false;
        }
    }
    return true;
}

void QmBuildPaletteTable(QmPaletteState& state, plat::PixelFormat format, bool doubleWidth) {
    // A format other than 5-6-5 is packed as 5-5-5, with red at bit 10 instead of 11. In 5-6-5 the
    // colour 255, 128, 8 gives 0xF800 + 0x400 + 1 = 0xFC01.
    const uint32_t greenBits = format == plat::PixelFormat::Rgb565 ? 6 : 5;
    const uint32_t redShift = 5 + greenBits;
    for (size_t k = 0; k < 256; ++k) {
        const uint8_t* c = state.palette + 3 * k;
        const uint32_t r = c[0], g = c[1], b = c[2];
        uint32_t pixel = (r >> 3) << redShift | (g >> (8 - greenBits)) << 5 | (b >> 3);
        if (doubleWidth) pixel |= pixel << 16;
        state.pixelTable[k] = pixel;
    }
}

void QmConvertPaletted(const QmPaletteState& state, const plat::Surface16& surface, bool doubleWidth) {
    if (!state.haveKey || !surface.valid()) return;
    const int32_t rows = std::min(state.height, surface.h);
    const int32_t scale = doubleWidth ? 2 : 1;
    // Columns count frame pixels: a doubled surface 300 wide takes 150 of them.
    const int32_t columns = std::min(state.width, surface.w / scale);
    for (int32_t y = 0; y < rows; ++y) {
        const uint8_t* src = state.current.data() + static_cast<size_t>(y) * state.width;
        uint16_t* dst = surface.pixels + static_cast<size_t>(y) * surface.pitchPx;
        if (doubleWidth) {
            for (int32_t x = 0; x < columns; ++x) {
                const uint32_t pair = state.pixelTable[src[x]];
                dst[2 * x] = static_cast<uint16_t>(pair);
                dst[2 * x + 1] = static_cast<uint16_t>(pair >> 16);
            }
        } else {
            for (int32_t x = 0; x < columns; ++x) dst[x] = static_cast<uint16_t>(state.pixelTable[src[x]]);
        }
    }
}

} // namespace movie
