// Tile groups from their bytes, and the file that keeps the server's changes between runs.
#include "world/world_tile_data_groups.h"

#include "core/byte_reader.h"
#include "core/file_manager.h"
#include "core/report_log.h"
#include "platform/fs.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace tiledata {
namespace {

constexpr uint32_t kGroupHeaderSize = 4;
constexpr uint32_t kMessageGroups = 2 * kTileDataGroups;

// The array has one character more than the field, and clearing it first keeps that last one zero,
// so even a full 20-character name is terminated.
void readName(ByteReader& r, char (&name)[kTileNameChars + 1]) {
    const std::span<const uint8_t> bytes = r.ReadBytes(kTileNameChars);
    std::fill(std::begin(name), std::end(name), '\0');
    std::copy(bytes.begin(), bytes.end(), name);
}

// 0 for a number that names no group.
uint32_t groupSize(uint32_t messageGroup) {
    // 511 is the last land group and 512 the first item group; from 1024 on the size is 0.
    if (messageGroup < kFirstItemMessageGroup) return kLandGroupSize;
    return messageGroup < kMessageGroups ? kItemGroupSize : 0;
}

// The changes go where every other server-sent record goes, so the install is never written.
std::string storePath() {
    return FileManager::writePath(kTileDataUpdateFile);
}

// The user's own file, else one an earlier client left beside the installed data.
std::string readPath() {
    const std::string own = storePath();
    // Once KeepChangedGroup has written the user's own file, that file alone counts. The older
    // one's entries are not lost, because the first write starts from what was read here.
    return plat::exists(own) ? own : plat::hostPath(CApp::get_HDpath(kTileDataUpdateFile));
}

std::string readStore(const std::string& path) {
    std::FILE* f = plat::openFile(path, "rb");
    // A missing file reads like an empty one: no groups and no error, which is the normal state
    // before the server has changed anything.
    if (f == nullptr) return {};
    std::string bytes = plat::readAll(f);
    std::fclose(f);
    return bytes;
}

std::span<const uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The bytes are a view into the file's content, so the string that readStore returned must outlive
// the groups.
struct StoredGroup {
    uint32_t messageGroup;
    std::span<const uint8_t> bytes;
};

// The entries in file order, up to the first that is cut short or names no group.
std::vector<StoredGroup> parseStore(std::span<const uint8_t> file, const std::string& path,
                                    const char* caller) {
    std::vector<StoredGroup> groups;
    ByteReader r(file);
    while (r.Remaining() > 0) {
        const uint32_t messageGroup = r.ReadU32LE();
        const uint32_t size = groupSize(messageGroup);
        const std::span<const uint8_t> bytes = r.ReadBytes(size);
        // An entry carries no length of its own; its size follows from the group number. After an
        // unknown number the start of the next entry cannot be found, so parsing has to stop.
        if (r.Failed() || size == 0) {
            VHReport::error("%s: '%s' is damaged after %zu changed groups; the rest is not used.\n", caller,
                            path.c_str(), groups.size());
            break;
        }
        groups.push_back({messageGroup, bytes});
    }
    return groups;
}

// The header is skipped; out changes only when the whole group is there.
template <typename Group, typename ReadRecord>
bool readGroup(std::span<const uint8_t> bytes, Group* out, ReadRecord readRecord) {
    // Records are read into a local group and failure is tested once after the last, so a short
    // input never leaves the caller's group half changed.
    ByteReader r(bytes);
    r.Skip(kGroupHeaderSize);
    Group group;
    for (auto& record : group) readRecord(r, record);
    if (r.Failed()) return false;
    *out = group;
    return true;
}

void appendGroup(std::vector<uint8_t>& out, uint32_t messageGroup, std::span<const uint8_t> bytes) {
    // Lowest byte first, to match ReadU32LE in parseStore: group 515 is written as 3, 2, 0, 0.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(messageGroup >> shift));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

} // namespace

bool ReadItemGroup(std::span<const uint8_t> bytes, ItemGroup* out) {
    return readGroup(bytes, out, [](ByteReader& r, ItemTileData& t) {
        // The reads follow the record's layout and must keep their order and widths, which add up
        // to the 37 bytes of kItemRecordSize.
        t.flags = r.ReadU32LE();
        t.weight = r.ReadU8();
        t.quality = r.ReadU8();
        t.misc = r.ReadU32LE();
        t.animation = r.ReadU16LE();
        t.hue = r.ReadU16LE();
        t.lightId = r.ReadU16LE();
        t.height = r.ReadU8();
        readName(r, t.name);
    });
}

bool ReadLandGroup(std::span<const uint8_t> bytes, LandGroup* out) {
    return readGroup(bytes, out, [](ByteReader& r, LandTileData& t) {
        // Four, two and twenty bytes make up the 26 of kLandRecordSize.
        t.flags = r.ReadU32LE();
        t.textureId = r.ReadU16LE();
        readName(r, t.name);
    });
}

void ApplyStoredGroups() {
    const std::string path = readPath();
    const std::string file = readStore(path);
    // Entries are applied in file order, so the later of two for the same group wins. Item numbers
    // lose their offset on the way: 515 becomes item group 3, graphics 96 to 127.
    for (const StoredGroup& stored : parseStore(asBytes(file), path, "CObjectManager::LoadTileData")) {
        if (stored.messageGroup < kFirstItemMessageGroup) {
            LandGroup records;
            if (ReadLandGroup(stored.bytes, &records)) StoreLandGroup(stored.messageGroup, records);
        } else {
            ItemGroup records;
            if (ReadItemGroup(stored.bytes, &records))
                StoreItemGroup(stored.messageGroup - kFirstItemMessageGroup, records);
        }
    }
}

// Rewrites the whole store with one group changed and leaves the tables in memory alone.
// groupBytes must be exactly one group with its header, 836 bytes for land or 1188 for items,
// since a different length would shift every entry behind it.
bool KeepChangedGroup(uint32_t messageGroup, std::span<const uint8_t> groupBytes, const char* caller) {
    const std::string from = readPath();
    const std::string old = readStore(from);
    std::vector<uint8_t> updated;
    bool replaced = false;
    // Only entries that parseStore accepts are carried over, so whatever follows a damaged entry
    // is dropped from the new file.
    for (const StoredGroup& stored : parseStore(asBytes(old), from, caller)) {
        const bool same = stored.messageGroup == messageGroup;
        // A group already stored is replaced where it stands, so repeated changes do not make the
        // file grow.
        appendGroup(updated, stored.messageGroup, same ? groupBytes : stored.bytes);
        replaced = replaced || same;
    }
    if (!replaced) appendGroup(updated, messageGroup, groupBytes);
    const std::string_view text(reinterpret_cast<const char*>(updated.data()), updated.size());
    const std::string path = storePath();
    if (const int err = plat::replaceFileAtomically(path, text); err != 0) {
        VHReport::error("%s: cannot write '%s' (error %d); the change of group %u lasts for this run only.\n",
                        caller, path.c_str(), err, messageGroup);
        return false;
    }
    return true;
}

} // namespace tiledata
