// Animation records as the animation file pair holds them (index file 5, data file 6): a palette
// of 256 5-5-5 colours, a u32 frame count (its low 16 bits count), u32 frame offsets counted from
// byte 512 (0 = no frame), and the frames. A frame is {i16 centre x, i16 centre y, u16 width,
// u16 height} and then runs, each a u32 header h and (h & 0xFFF) palette-index bytes: length =
// bits 0-11, y = bits 12-21 and x = bits 22-31 as signed 10-bit numbers relative to the anchor.
// Runs come in ascending y; the word 0x7FFF7FFF ends the frame.
//
// With the anchor (ax, ay) a frame covers columns ax - centre x ... ax - centre x + width - 1 and
// rows ay - centre y - height ... ay - centre y - 1; mirrored, centre x is width - centre x, and a
// run starts at ax - x - length with its pixels taken from the last to the first.
//
// Records are untrusted: a frame table or a frame that would be read past the record counts as
// missing.
#pragma once

#include "core/data_cache.h"
#include "render/render_le.h"

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <type_traits>

constexpr DataFileId kAnimIndexFile = 5;
constexpr DataFileId kAnimDataFile = 6;
constexpr uint32_t kAnimFrameEnd = 0x7FFF7FFF;

// One run of a frame, relative to the anchor.
struct AnimRun {
    int32_t x = 0;
    int32_t y = 0;
    int32_t length = 0;
    const uint8_t* indices = nullptr;
};

constexpr AnimRun DecodeAnimRunHeader(uint32_t header) {
    const auto signed10 = [](uint32_t v) {
        return static_cast<int32_t>(v & 0x3FF) - ((v & 0x200) != 0 ? 0x400 : 0);
    };
    return {signed10(header >> 22), signed10(header >> 12), static_cast<int32_t>(header & 0xFFF), nullptr};
}

// A frame whose runs were all found inside the record, up to its end word.
struct AnimFrame {
    int16_t centreX = 0;
    int16_t centreY = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    // From the first run header to the end word (not included).
    std::span<const uint8_t> runs;
    bool present = false;
    explicit operator bool() const { return present; }
};

// Calls visit(run) for every run of a frame, in file order; a visitor that returns bool ends the
// walk by returning false.
template <class Visit> void ForEachAnimRun(const AnimFrame& frame, Visit visit) {
    const uint8_t* p = frame.runs.data();
    const uint8_t* end = p + frame.runs.size();
    // Compared by what is left: a frame without runs has no pointer to add to.
    while (end - p >= 4) {
        AnimRun run = DecodeAnimRunHeader(readLe32(p));
        if (end - p - 4 < run.length) return;
        run.indices = p + 4;
        if constexpr (std::is_same_v<decltype(visit(run)), bool>) {
            if (!visit(run)) return;
        } else {
            visit(run);
        }
        p += 4 + run.length;
    }
}

// A record's 256 colours, read in place from its little-endian bytes: a record handed out per draw
// is not worth a copy of them.
class AnimPalette {
public:
    explicit AnimPalette(const uint8_t* bytes) : bytes_(bytes) {}
    // Colours of our own: in memory they are the file's bytes on a little-endian host.
    AnimPalette(const std::array<uint16_t, 256>& colours)
        : bytes_(reinterpret_cast<const uint8_t*>(colours.data())) {
        static_assert(std::endian::native == std::endian::little);
    }
    uint16_t operator[](uint8_t index) const { return readLe16(bytes_ + 2 * size_t{index}); }
    std::array<uint16_t, 256> colours() const {
        std::array<uint16_t, 256> out;
        for (size_t i = 0; i < out.size(); ++i) out[i] = (*this)[static_cast<uint8_t>(i)];
        return out;
    }

private:
    const uint8_t* bytes_;
};

class AnimRecord {
public:
    AnimRecord() = default;
    // Empty when the palette or the frame table do not fit in the bytes.
    explicit AnimRecord(std::span<const uint8_t> bytes);

    explicit operator bool() const { return !bytes_.empty(); }
    // As valid as the record's bytes; all black for an empty record.
    AnimPalette palette() const {
        return bytes_.empty() ? AnimPalette(kNoColours) : AnimPalette(bytes_.data());
    }
    uint32_t frameCount() const { return frameCount_; }
    // A missing, absent (offset 0) or damaged frame is empty.
    AnimFrame frame(uint32_t index) const;

private:
    static constexpr std::array<uint16_t, 256> kNoColours{};
    std::span<const uint8_t> bytes_;
    uint32_t frameCount_ = 0;
};

// The animation record by number through the data cache; empty when missing. Its bytes are valid
// until the next request to the data cache that needs space.
AnimRecord GetAnimation(uint32_t animationId);
