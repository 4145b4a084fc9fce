// Bringing the installed data files up to date: the patch file "verdata.mul", whose records take
// precedence over the data files for the whole run and whose table blocks replace parts of the
// animation-data, hue and font tables; and records the server sends, which are written into the
// data files on the hard disk so that they last beyond the run.
#pragma once

#include "core/data_cache.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Once in start-up, after CDHDCache::Init. Reads nothing when UseVerData is off.
void LoadVersionFile();

// File ids of the patch file's table blocks.
constexpr uint32_t kVersionAnimData = 31;
constexpr uint32_t kVersionHues = 32;
constexpr uint32_t kVersionFont = 33;
// Table blocks replace this many entries, starting at 8 x the record id.
constexpr uint32_t kVersionBlockEntries = 8;
constexpr uint32_t kVersionFontGlyphs = 224;

struct AnimDataPatchEntry {
    std::array<int8_t, 64> frameOffsets{};
    // Copied as it stands; its meaning belongs to the animation data.
    uint8_t initialFrame = 0;
    // At most 64.
    uint8_t frameCount = 0;
    uint8_t frameInterval = 0;
    uint8_t startInterval = 0;
};

struct HuePatchEntry {
    std::array<uint16_t, 32> colours{};
    uint16_t tableStart = 0;
    uint16_t tableEnd = 0;
    // The last character is always zero.
    std::array<char, 20> name{};
};

struct FontPatchGlyph {
    uint16_t width = 0;
    uint16_t height = 0;
    // The third byte of the glyph, kept beside it; its meaning belongs to the fonts.
    uint8_t baseline = 0;
    // width x height pixels, row by row.
    std::vector<uint16_t> pixels;
};

class ByteReader;

// The 224 glyph records of a font as the patch file and "fonts.mul" hold them; false when one
// reaches past the reader's bytes.
bool ReadFontGlyphs(ByteReader& reader, std::vector<FontPatchGlyph>& glyphs);

// The tables the patch file's blocks replace, registered by the managers that own them. A block
// for a table that is not registered, or that reaches past its entries, is ignored.
struct AnimDataTableHook {
    uint32_t entries = 0;
    std::function<void(uint32_t firstEntry, std::span<const AnimDataPatchEntry, kVersionBlockEntries>)> store;
};
struct HueTableHook {
    uint32_t entries = 0;
    std::function<void(uint32_t firstEntry, std::span<const HuePatchEntry, kVersionBlockEntries>)> store;
};
struct FontTableHook {
    uint32_t fonts = 0;
    // Deletes the font of that number, if any, and puts one made of these glyphs in its place.
    std::function<void(uint32_t font, std::vector<FontPatchGlyph> glyphs)> replace;
};

// An empty hook takes a registration back.
void RegisterAnimDataTable(AnimDataTableHook hook);
void RegisterHueTable(HueTableHook hook);
void RegisterFontTable(FontTableHook hook);

namespace CDHDCache {

// Server records longer than this are refused.
constexpr uint32_t kMaxVersionedItemLength = 1u << 20;

// Stores a record the server sent into the data files on the hard disk: in place when it fits the
// old record, else appended; empty data removes the record. The data is written and flushed before
// the index entry, so an interruption never leaves an entry pointing at nothing. The id must lie
// within the index file, or below the fixed maximum of a file that may grow (art and multis 65536
// entries, skills 256). False when nothing was stored: a file on the CD, an id or length out of
// bounds, or a pair that is not an index file and its data file.
bool AddVersionedItem(DataFileId indexFile, DataFileId dataFile, uint32_t id, uint32_t extra,
                      std::span<const uint8_t> data);

} // namespace CDHDCache
