// The tile tables, reading "tiledata.mul", and the names of items.
#include "world/world_tile_data.h"

#include "core/byte_reader.h"
#include "core/file_manager.h"
#include "core/report_log.h"
#include "world/world_defs.h"
#include "world/world_tile_data_groups.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr const char* kTileDataFile = "tiledata.mul";
constexpr uint16_t kArtRemapKey = 0x4000;

// Both pointers are null until AllocateTileData and again after FreeTileData; the lookups below
// allow for that.
struct Tables {
    std::unique_ptr<std::array<ItemTileData, kTileDataRecords>> items;
    std::unique_ptr<std::array<LandTileData, kTileDataRecords>> land;
};

// Made before main: it outlives the exit operations that reset it, however late it is first used.
Tables g_Tables;

Tables& tables() {
    return g_Tables;
}

bool inTable(int32_t index) {
    return index >= 0 && index < kTileDataRecords;
}

// An item keeps partial hue only when the art that stands in for it has it too.
void applyArtRemapPartialHue() {
    // Needs the item table to exist, which LoadTileData makes sure of before calling.
    const DefTable* art = DefManager::Table(kDefArt);
    auto& items = *tables().items;
    if (art == nullptr) return;
    for (int32_t g = 0; g < kTileDataRecords; ++g) {
        // The remap table numbers item art from 0x4000, so graphic 5 is looked up as 0x4005.
        const auto key = static_cast<uint16_t>(g + kArtRemapKey);
        if (!art->Contains(key)) continue;
        // A replacement below 0x4000 becomes negative here. GetItemTileData answers it with the
        // all-zero record, so the item loses its partial hue.
        const int32_t replacement = static_cast<int32_t>(art->Lookup(key, 0)) - kArtRemapKey;
        if ((GetItemTileData(replacement).flags & kTilePartialHue) == 0)
            items[static_cast<size_t>(g)].flags &= ~kTilePartialHue;
    }
}

// Plural groups "%plural/singular%": the plural takes the part before "/", the singular the part
// after it; a group without "/" shows only in the plural.
void appendName(std::string_view name, bool plural, std::string& out) {
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%') {
            out += name[i];
            continue;
        }
        // A group without a closing "%" runs to the end of the name, and setting i to that end
        // finishes the loop.
        const size_t close = std::min(name.find('%', i + 1), name.size());
        const std::string_view group = name.substr(i + 1, close - i - 1);
        const size_t slash = group.find('/');
        // "loa%ves/f%" gives "loaves" in the plural and "loaf" in the singular. Without a slash,
        // substr(0, npos) takes the whole group, so "coin%s%" gives "coins" and "coin".
        if (plural) {
            out += group.substr(0, slash);
        } else if (slash != std::string_view::npos) {
            out += group.substr(slash + 1);
        }
        i = close;
    }
}

} // namespace

// The reference points into the table itself, so it sees later group changes but must not be kept
// across AllocateTileData or FreeTileData.
const ItemTileData& GetItemTileData(int32_t graphic) {
    static const ItemTileData kNone{};
    const auto& items = tables().items;
    return items && inTable(graphic) ? (*items)[static_cast<size_t>(graphic)] : kNone;
}

const LandTileData& GetLandTileData(int32_t landId) {
    static const LandTileData kNone{};
    const auto& land = tables().land;
    return land && inTable(landId) ? (*land)[static_cast<size_t>(landId)] : kNone;
}

// Also null before the tables exist, so the caller must test it. Writes go straight into the
// shared record and show in every later lookup until undone.
ItemTileData* GetItemTileDataForUpdate(int32_t graphic) {
    const auto& items = tables().items;
    return items && inTable(graphic) ? &(*items)[static_cast<size_t>(graphic)] : nullptr;
}

namespace tiledata {

// The group counts from 0 within the item table, not as the server numbers it: group 2 fills
// graphics 64 to 95. Without a table, or from group 512 on, nothing is stored.
void StoreItemGroup(uint32_t group, const ItemGroup& records) {
    auto& items = tables().items;
    if (!items || group >= kTileDataGroups) return;
    std::copy(records.begin(), records.end(), items->begin() + group * kTileDataGroupRecords);
}

void StoreLandGroup(uint32_t group, const LandGroup& records) {
    auto& land = tables().land;
    if (!land || group >= kTileDataGroups) return;
    std::copy(records.begin(), records.end(), land->begin() + group * kTileDataGroupRecords);
}

} // namespace tiledata

// The next call overwrites the buffer, so a caller that needs two names must copy the first.
const char* GetTileDataName(int32_t graphic, int plural) {
    static char buffer[8 + kTileNameChars + 1];
    const ItemTileData& item = GetItemTileData(graphic);
    std::string text;
    // Both article bits together match neither single flag and select "the ".
    const uint32_t article = item.flags & (kTileArticleA | kTileArticleAn);
    if (plural == 0 && article != 0)
        text = article == kTileArticleA ? "a " : article == kTileArticleAn ? "an " : "the ";
    // The length is bounded because a record's name may fill all 20 characters.
    appendName(std::string_view(item.name, strnlen(item.name, kTileNameChars)), plural != 0, text);
    const size_t length = std::min(text.size(), sizeof(buffer) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return buffer;
}

namespace CObjectManager {

// Replaces any tables already there, which ends the life of references into them.
void AllocateTileData() {
    Tables& t = tables();
    t.items = std::make_unique<std::array<ItemTileData, kTileDataRecords>>();
    t.land = std::make_unique<std::array<LandTileData, kTileDataRecords>>();
}

void FreeTileData() {
    Tables& t = tables();
    t.items.reset();
    t.land.reset();
}

void LoadTileData() {
    // Existing tables are kept and overwritten in place. If the file cannot be opened, they stay
    // as they are and the stored server changes are not applied either.
    if (!tables().items || !tables().land) AllocateTileData();
    std::FILE* f = FileManager::open(kTileDataFile, "rb");
    if (f == nullptr) {
        VHReport::error("CObjectManager::SetItemTileData: cannot open '%s'.\n", kTileDataFile);
        return;
    }
    // A short file leaves the records it lacks all zero; the file manager reports the short read.
    std::vector<uint8_t> bytes(kTileDataFileSize, 0);
    FileManager::read(bytes.data(), 1, bytes.size(), f);
    FileManager::close(f);

    ByteReader r(bytes);
    // The reader moves straight through the file, so land must come first: 512 groups of 836 bytes
    // put the items at 428032.
    for (uint32_t group = 0; group < kTileDataGroups; ++group) {
        tiledata::LandGroup records;
        tiledata::ReadLandGroup(r.ReadBytes(kLandGroupSize), &records);
        tiledata::StoreLandGroup(group, records);
    }
    for (uint32_t group = 0; group < kTileDataGroups; ++group) {
        tiledata::ItemGroup records;
        tiledata::ReadItemGroup(r.ReadBytes(kItemGroupSize), &records);
        tiledata::StoreItemGroup(group, records);
    }
    // The stored groups replace whole records, so they must follow the installed data. The
    // partial-hue rule comes last because it has to judge the final flags; a group stored after it
    // would bring cleared bits back.
    tiledata::ApplyStoredGroups();
    applyArtRemapPartialHue();
}

} // namespace CObjectManager
