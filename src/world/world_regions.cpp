/*
 * Parses a region file into records and keeps them in a table indexed by region number.
 * ParseRegions picks the layout from the first word and reads records until one fails or the limit
 * is reached; readRegionsIntoMemory then files each under its number. The table owns the records,
 * and GetRegion lends out plain pointers, which last until shutdown, another startup or a reread
 * that replaces that number. Without a table, lookups give null.
 */
#include "world/world_regions.h"

#include "core/byte_reader.h"
#include "core/file_manager.h"
#include "core/report_log.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kRegionFile = "regions.mul";
// Read as a little-endian word, so the file starts with the bytes CE FA.
constexpr uint16_t kLayoutMark = 0xFACE;

using RegionTable = std::array<std::unique_ptr<RegionRecord>, kRegionCount>;

// Made before main: it outlives the exit operations that reset it, however late it is first used.
std::unique_ptr<RegionTable> g_Table;

std::unique_ptr<RegionTable>& table() {
    return g_Table;
}

// The view points into the record and must not outlive it. A text filling all 40 characters has no
// final zero, so the data must not be used as a C string.
std::string_view textOf(const std::array<char, kRegionTextChars>& text) {
    return {text.data(), strnlen(text.data(), text.size())};
}

void readText(ByteReader& r, std::array<char, kRegionTextChars>& text) {
    const std::span<const uint8_t> bytes = r.ReadBytes(kRegionTextChars);
    std::copy(bytes.begin(), bytes.end(), text.begin());
}

// Fields of one record in the order of the file; what a layout lacks stays 0.
bool readRecord(ByteReader& r, RegionLayout layout, ParsedRegion* out) {
    // Filled locally and copied out only on success, so a cut record never reaches the caller half
    // read.
    ParsedRegion p;
    RegionRecord& rec = p.record;
    readText(r, rec.firstText);
    p.number = static_cast<int16_t>(r.ReadU16LE());
    for (uint16_t& v : rec.values) v = r.ReadU16LE();
    r.Skip(4);
    // A record takes 58 bytes in layout A (40 + 2 + 12 + 4), 103 in B and 107 in C, whose two
    // extra words sit at different places.
    if (layout != RegionLayout::A) {
        readText(r, rec.secondText);
        rec.moreValues[0] = r.ReadU16LE();
        rec.moreValues[1] = r.ReadU16LE();
        if (layout == RegionLayout::C) rec.moreValues[2] = r.ReadU16LE();
        rec.byteValue = r.ReadU8();
        if (layout == RegionLayout::C) rec.lastValue = r.ReadU16LE();
    }
    // The one check for the whole record: it relies on the reader remembering a failure in any
    // earlier read.
    if (r.Failed()) return false;
    *out = p;
    return true;
}

} // namespace

void RegionRecord::Clear() {
    *this = RegionRecord{};
}

std::string_view RegionRecord::FirstText() const {
    return textOf(firstText);
}

std::string_view RegionRecord::SecondText() const {
    return textOf(secondText);
}

std::vector<ParsedRegion> ParseRegions(std::span<const uint8_t> bytes, RegionLayout* layout) {
    std::vector<ParsedRegion> regions;
    ByteReader r(bytes);
    const uint16_t first = r.ReadU16LE();
    // Fewer than two bytes: no regions, and the caller's layout is left as it was.
    if (r.Failed()) return regions;
    *layout = first < kLayoutMark    ? RegionLayout::A
              : first == kLayoutMark ? RegionLayout::B
                                     : RegionLayout::C;
    // Without the mark the word is the start of the first record.
    if (*layout == RegionLayout::A) r.Seek(0);
    ParsedRegion p;
    while (regions.size() < static_cast<size_t>(kRegionCount) && readRecord(r, *layout, &p))
        regions.push_back(p);
    return regions;
}

namespace RegionManager {

void startup() {
    table() = std::make_unique<RegionTable>();
    readRegionsIntoMemory();
}

void shutdown() {
    table().reset();
}

// Entries are replaced one by one and the table is not emptied first, so on a reread, numbers
// absent from the file keep their old record.
void readRegionsIntoMemory() {
    if (!table()) table() = std::make_unique<RegionTable>();
    std::FILE* f = FileManager::open(kRegionFile, "rb");
    if (f == nullptr) {
        VHReport::warning("RegionManager::readRegionsIntoMemory: cannot open file '%s'.\n", kRegionFile);
        return;
    }
    VHReport::warning("RegionManager::readRegionsIntoMemory: ???.\n");
    // A negative size counts as 0, and the buffer is then cut to the bytes really read, so the
    // parser sees no padding.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(FileManager::getOpenFileSize(f), 0)));
    bytes.resize(FileManager::read(bytes.data(), 1, bytes.size(), f));
    FileManager::close(f);

    RegionLayout layout = RegionLayout::A;
    RegionTable& regions = *table();
    for (const ParsedRegion& p : ParseRegions(bytes, &layout)) {
        // The number is signed in the file: 0xFFFF arrives as -1 and is skipped here, before it
        // can index the table.
        if (p.number < 0 || p.number >= kRegionCount) {
            VHReport::error("RegionManager::readRegionsIntoMemory: region number %d is outside 0 ... %d; "
                            "record skipped.\n",
                            p.number, kRegionCount - 1);
            continue;
        }
        regions[static_cast<size_t>(p.number)] = std::make_unique<RegionRecord>(p.record);
    }
}

const RegionRecord* GetRegion(int32_t number) {
    if (!table() || number < 0 || number >= kRegionCount) return nullptr;
    return (*table())[static_cast<size_t>(number)].get();
}

} // namespace RegionManager
