// Reading "hues.mul" (375 groups of a skipped 4-byte header and 8 entries of 88 bytes) and keeping
// the table's colours visible.
#include "render/render_hues.h"

#include "core/byte_reader.h"
#include "core/file_manager.h"
#include "core/report_log.h"

#include <algorithm>
#include <vector>

namespace HueManager {

// Static storage: a pointer from HueRow stays valid for the whole run, but the colours behind it
// change when ReplaceEntries writes that row.
HueEntry detail::g_Table[kHueCount];
std::unique_ptr<CHueManager> g_pHueManager;

namespace {

constexpr size_t kGroupHeaderBytes = 4;
constexpr size_t kEntryBytes = 88;
// 375 groups of 4 + 8 * 88 = 708 bytes, 265500 in all.
constexpr size_t kFileBytes = (kHueCount / kHueGroupEntries) * (kGroupHeaderBytes + 8 * kEntryBytes);

// A colour of 0 would make a hued pixel transparent, and bit 15 is no colour at all.
uint16_t visibleColour(uint16_t colour) {
    return colour == 0 || colour >= 0x8000 ? 1 : colour;
}

void repair(HueEntry& entry) {
    for (uint16_t& colour : entry.colours) colour = visibleColour(colour);
}

// Entries are read one field at a time, so a file that ends early leaves the rest as they were.
void readEntries(std::span<const uint8_t> bytes) {
    ByteReader r(bytes);
    for (int32_t k = 0; k < kHueCount; ++k) {
        // Due before entries 0, 8, 16 and so on: entry 9 begins at byte 708 + 4 + 88 = 800.
        if (k % kHueGroupEntries == 0) r.Skip(kGroupHeaderBytes);
        HueEntry& e = detail::g_Table[k];
        for (uint16_t& colour : e.colours) {
            // Held in a local until the check, so a failed read cannot overwrite the colour
            // already in the table.
            const uint16_t value = r.ReadU16LE();
            if (r.Failed()) return;
            colour = value;
        }
        e.tableStart = r.ReadU16LE();
        e.tableEnd = r.ReadU16LE();
        const std::span<const uint8_t> name = r.ReadBytes(e.name.size());
        std::copy(name.begin(), name.end(), e.name.begin());
        if (r.Failed()) return;
    }
}

std::vector<uint8_t> readFile(std::FILE* f) {
    std::vector<uint8_t> bytes(kFileBytes);
    // Cut to the count read, so that a short file ends the reader early instead of passing its
    // zero filling off as colours.
    bytes.resize(FileManager::read(bytes.data(), 1, bytes.size(), f));
    return bytes;
}

} // namespace

CHueManager::CHueManager() {
    VHReport::message("HueManager::startup: begin.");
    std::fill(std::begin(detail::g_Table), std::end(detail::g_Table), HueEntry{});
    if (std::FILE* f = FileManager::open(kHueFileName, "rb")) {
        readEntries(readFile(f));
        FileManager::close(f);
    } else {
        VHReport::error(
            "File:%s, Function:HueManager::CHueManager(): cannot open file ''. in-game colours may "
            "no be correct.\n",
            "client/src/shared/base/hue");
    }
    // Needed even when the file was missing or short: the cleared entries still hold colour 0,
    // which this turns into 1.
    for (HueEntry& e : detail::g_Table) repair(e);
    RegisterHueTable({static_cast<uint32_t>(kHueCount),
                      [](uint32_t first, std::span<const HuePatchEntry, kVersionBlockEntries> entries) {
                          ReplaceEntries(static_cast<int32_t>(first), entries);
                      }});
}

CHueManager::~CHueManager() {
    // The hook goes first, so no patch can write into the table once it is cleared.
    RegisterHueTable({});
    std::fill(std::begin(detail::g_Table), std::end(detail::g_Table), HueEntry{});
}

void ReplaceEntries(int32_t first, std::span<const HueEntry> entries) {
    for (size_t i = 0; i < entries.size(); ++i) {
        // 64 bits, so a first near the int32_t limit cannot overflow. Rows outside are skipped
        // singly: 8 entries from 2996 fill 2996 to 2999 and the other four are dropped.
        const int64_t row = int64_t{first} + static_cast<int64_t>(i);
        if (row < 0 || row >= kHueCount) continue;
        HueEntry& e = detail::g_Table[row];
        e = entries[i];
        repair(e);
    }
}

const HueEntry& GetEntry(int32_t row) {
    // As unsigned, a negative row is huge, so one comparison covers both ends: -1 becomes
    // 4294967295 and gives row 0.
    return detail::g_Table[static_cast<uint32_t>(row) < static_cast<uint32_t>(kHueCount) ? row : 0];
}

} // namespace HueManager
