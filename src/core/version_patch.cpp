// Reading "verdata.mul": replacement records into the cache's version hash, table blocks to the
// tables that registered for them. Every count, offset and length is checked against the file.
#include "core/version_patch.h"

#include "core/byte_reader.h"
#include "core/config_file.h"
#include "core/data_cache_state.h"
#include "core/file_manager.h"
#include "core/report_log.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

using CDHDCache::detail::State;
using CDHDCache::detail::VersionedItem;

// Five 32-bit fields, in the order readPatches takes them.
constexpr uint32_t kRecordSize = 20;
constexpr uint32_t kTableHeaderSize = 4;
// 64 frame offsets and four single bytes; this size and the next serve only the error reports.
constexpr size_t kAnimDataEntrySize = 68;
constexpr size_t kHueEntrySize = 88;
constexpr uint8_t kMaxFrames = 64;

struct Hooks {
    AnimDataTableHook animData;
    HueTableHook hues;
    FontTableHook fonts;
};

// Never destroyed: a manager held by a global takes its registration back from its destructor,
// which runs at exit after a local static would already be gone.
Hooks& hooks() {
    static Hooks& h = *new Hooks;
    return h;
}

// For a data file recordId names one record, for animation data and hues a block of eight entries,
// and for fonts the font itself.
struct PatchRecord {
    int32_t fileId;
    uint32_t recordId;
    uint32_t offset;
    uint32_t length;
    uint32_t extra;
};

void addItem(State& s, const PatchRecord& r) {
    if (s.versionBuckets.empty())
        s.versionBuckets.assign(CDHDCache::kNumDataFiles * CDHDCache::kVersionBucketsPerFile,
                                CDHDCache::kNone);
    uint32_t& head = s.versionBuckets[static_cast<uint32_t>(r.fileId) * CDHDCache::kVersionBucketsPerFile +
                                      r.recordId % CDHDCache::kVersionBucketsPerFile];
    // The old head becomes the new item's link before head is overwritten, so a chain runs from
    // newest to oldest and a walk meets the later of two records with the same id first. Links are
    // indices, not pointers, so they survive the vector's growth.
    s.versionItems.push_back(VersionedItem{r.recordId, r.offset, r.length, r.extra, head});
    head = static_cast<uint32_t>(s.versionItems.size() - 1);
}

// The 64-bit product keeps a huge block number from wrapping into range. With 20 entries, block 1
// ends at 16 and fits; block 2 would end at 24 and is refused whole.
bool blockFits(uint32_t entries, uint32_t block) {
    return uint64_t{block} * kVersionBlockEntries + kVersionBlockEntries <= entries;
}

void applyAnimData(uint32_t block, std::span<const uint8_t> body) {
    const AnimDataTableHook& hook = hooks().animData;
    if (!hook.store || !blockFits(hook.entries, block)) return;
    ByteReader r(body);
    r.Skip(kTableHeaderSize);
    std::array<AnimDataPatchEntry, kVersionBlockEntries> entries;
    // The reads are not tested one by one; the single Failed() check after the loop covers them
    // all, so store never receives a partly read block.
    for (AnimDataPatchEntry& e : entries) {
        for (int8_t& offset : e.frameOffsets) offset = static_cast<int8_t>(r.ReadU8());
        e.initialFrame = r.ReadU8();
        e.frameCount = std::min(r.ReadU8(), kMaxFrames);
        e.frameInterval = r.ReadU8();
        e.startInterval = r.ReadU8();
    }
    if (r.Failed()) {
        VHReport::error(
            "LoadVersionFile(): animation data block %u is %zu bytes, shorter than its %zu; skipped.", block,
            body.size(), kTableHeaderSize + kVersionBlockEntries * kAnimDataEntrySize);
        return;
    }
    hook.store(block * kVersionBlockEntries, entries);
}

void applyHues(uint32_t block, std::span<const uint8_t> body) {
    const HueTableHook& hook = hooks().hues;
    if (!hook.store || !blockFits(hook.entries, block)) return;
    ByteReader r(body);
    r.Skip(kTableHeaderSize);
    std::array<HuePatchEntry, kVersionBlockEntries> entries;
    for (HuePatchEntry& e : entries) {
        for (uint16_t& colour : e.colours) colour = r.ReadU16LE();
        e.tableStart = r.ReadU16LE();
        e.tableEnd = r.ReadU16LE();
        for (char& c : e.name) c = static_cast<char>(r.ReadU8());
        e.name.back() = '\0';
    }
    if (r.Failed()) {
        VHReport::error("LoadVersionFile(): hue block %u is %zu bytes, shorter than its %zu; skipped.", block,
                        body.size(), kTableHeaderSize + kVersionBlockEntries * kHueEntrySize);
        return;
    }
    hook.store(block * kVersionBlockEntries, entries);
}

void applyFont(uint32_t font, std::span<const uint8_t> body) {
    const FontTableHook& hook = hooks().fonts;
    // Unlike the other tables, the record id is the entry itself and is not multiplied by eight.
    if (!hook.replace || font >= hook.fonts) return;
    ByteReader r(body);
    std::vector<FontPatchGlyph> glyphs;
    if (!ReadFontGlyphs(r, glyphs)) {
        VHReport::error("LoadVersionFile(): font %u does not fit in its %zu bytes; skipped.", font,
                        body.size());
        return;
    }
    hook.replace(font, std::move(glyphs));
}

// A record that reaches past the file, or a fixed-size record too short for its file's records,
// would lead readers out of the mapping.
bool recordFits(const PatchRecord& r, size_t fileSize) {
    // An empty record reads no bytes, so its offset may be anything; readPatches takes its body
    // from offset 0 instead.
    if (r.length == 0) return true;
    // Testing the offset first keeps the subtraction from wrapping. A 32-bit sum would not do:
    // 0xFFFFFFF0 plus 0x20 gives 0x10, which looks small enough.
    if (r.offset > fileSize || r.length > fileSize - r.offset) return false;
    if (r.fileId >= 0 && static_cast<uint32_t>(r.fileId) < CDHDCache::kNumDataFiles) {
        const int32_t size = CDHDCache::DataFileTable()[static_cast<uint32_t>(r.fileId)].recordSize;
        if (size > 0 && r.length < static_cast<uint32_t>(size)) return false;
    }
    return true;
}

void readPatches(State& s, const char* name, std::span<const uint8_t> bytes) {
    ByteReader table(bytes);
    const uint32_t count = table.ReadU32LE();
    if (table.Failed()) {
        VHReport::error("LoadVersionFile(): '%s' is too short to hold a record count.", name);
        return;
    }
    // The count is all that says where the table ends: when it is wrong, nothing after it can be trusted.
    const size_t room = table.Remaining() / kRecordSize;
    if (count > room) {
        VHReport::error("LoadVersionFile(): '%s' gives %u records but has room for %zu; no patches are used.",
                        name, count, room);
        return;
    }
    // The check above guarantees room for count records, so these reads need no failure test.
    for (uint32_t i = 0; i < count; ++i) {
        PatchRecord r{};
        r.fileId = static_cast<int32_t>(table.ReadU32LE());
        r.recordId = table.ReadU32LE();
        r.offset = table.ReadU32LE();
        r.length = table.ReadU32LE();
        r.extra = table.ReadU32LE();
        if (!recordFits(r, bytes.size())) {
            VHReport::error(
                "LoadVersionFile(): record %u (file %d, id %u: %u bytes at %u) does not fit in '%s'; "
                "skipped.",
                i, r.fileId, r.recordId, r.length, r.offset, name);
            continue;
        }
        const std::span<const uint8_t> body = bytes.subspan(r.length == 0 ? 0 : r.offset, r.length);
        if (r.fileId >= 0 && static_cast<uint32_t>(r.fileId) < CDHDCache::kNumDataFiles) {
            addItem(s, r);
        } else if (r.fileId == static_cast<int32_t>(kVersionAnimData)) {
            applyAnimData(r.recordId, body);
        } else if (r.fileId == static_cast<int32_t>(kVersionHues)) {
            applyHues(r.recordId, body);
        } else if (r.fileId == static_cast<int32_t>(kVersionFont)) {
            applyFont(r.recordId, body);
        }
    }
    // Includes skipped records and those whose file id matched nothing.
    s.patchCount = count;
}

} // namespace

void LoadVersionFile() {
    VHReport::message("LoadVersionFile(): begin.");
    if (!g_ConfigOptions.useVerData) return;
    // Opened only to learn whether the file can be found: without it, the function returns before
    // the items already held are cleared.
    std::FILE* f = FileManager::open("verdata.mul", "rb");
    if (f == nullptr) return;
    FileManager::close(f);

    State& s = CDHDCache::detail::state();
    // Comes before reading, because addItem only ever adds.
    CDHDCache::detail::ClearVersionedItems(s);
    const std::string path = CDHDCache::detail::hdPath("verdata.mul");
    VHReport::message("LoadVersionFile(): mapping file '%s'.", path.c_str());
    auto map = std::make_unique<CMMF>(path.c_str());
    if (map->Open(true) == nullptr) return;
    readPatches(s, path.c_str(), map->Bytes());
    CDHDCache::detail::BytesChanged(s);
    // The stored items hold offsets into this mapping, not copies of the data, so the mapping has
    // to outlive this function.
    s.patchMap = std::move(map);
}

bool ReadFontGlyphs(ByteReader& reader, std::vector<FontPatchGlyph>& glyphs) {
    // Also discards what the caller's vector held. After a false return it contains the glyphs
    // read so far, so the caller must not use it as a font.
    glyphs.assign(kVersionFontGlyphs, FontPatchGlyph{});
    for (FontPatchGlyph& g : glyphs) {
        g.width = reader.ReadU8();
        g.height = reader.ReadU8();
        g.baseline = reader.ReadU8();
        // The glyph walk stays inside the bytes: a size that reaches past them ends the font here.
        const size_t count = size_t{g.width} * g.height;
        // Compares in pixels of two bytes: a 10 x 12 glyph needs 120 pixels, so at least 240 bytes
        // must remain. Testing before resize avoids allocating for pixels that are not there.
        if (reader.Failed() || reader.Remaining() / 2 < count) return false;
        g.pixels.resize(count);
        for (uint16_t& pixel : g.pixels) pixel = reader.ReadU16LE();
    }
    // On success the reader stands just past the last glyph's pixels.
    return reader.Ok();
}

// Register before LoadVersionFile runs: table blocks are handed over during that call and not kept
// for hooks that arrive later.
void RegisterAnimDataTable(AnimDataTableHook hook) {
    hooks().animData = std::move(hook);
}

void RegisterHueTable(HueTableHook hook) {
    hooks().hues = std::move(hook);
}

void RegisterFontTable(FontTableHook hook) {
    hooks().fonts = std::move(hook);
}
