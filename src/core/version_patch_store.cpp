// Records the server sends, written into the installed data files so that they last beyond the run.
#include "core/version_patch.h"

#include "core/byte_reader.h"
#include "core/data_cache_state.h"
#include "core/file_manager.h"
#include "core/report_log.h"
#include "platform/fs.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>

namespace CDHDCache {
namespace {

using detail::DataFile;

constexpr const char* kOpenFailed =
    "CDHDCache::AddVersionedItem: failed to open file '%s' with mode 'r+b'. check file attributes. file "
    "should be writable. old error message said 'You are using a maximum install, but do not have your "
    "CdRomDataPath set to the installed directory in your vh.cfg file. With a maximum install, this should "
    "not point to your cdrom drive, but instead to the location where the files are installed.'";

// Index files the server may add records to beyond their end, and how far: art ids are 16-bit, the
// multi update names any multi graphic, and the skills update carries one byte.
uint32_t growthLimit(DataFileId indexFile) {
    switch (indexFile) {
    case 3:
    case 13:
        return 0x10000;
    case 15:
        return 256;
    default:
        return 0;
    }
}

struct Entry {
    int32_t offset;
    uint32_t length;
    uint32_t extra;
};

std::array<uint8_t, kIndexEntrySize> entryBytes(const Entry& e) {
    std::array<uint8_t, kIndexEntrySize> bytes{};
    detail::store32(bytes.data(), static_cast<uint32_t>(e.offset));
    detail::store32(bytes.data() + 4, e.length);
    detail::store32(bytes.data() + 8, e.extra);
    return bytes;
}

// The file's mapping is closed while it is written and mapped again afterwards.
class Unmapped {
public:
    explicit Unmapped(DataFile& file) : file_(file) {
        detail::BytesChanged(detail::state());
        file_.map->Close();
    }
    // Mapped again, perhaps at the same address, over other bytes.
    ~Unmapped() {
        detail::BytesChanged(detail::state());
        file_.fromHD = file_.map->Open(true) != nullptr;
    }
    Unmapped(const Unmapped&) = delete;
    Unmapped& operator=(const Unmapped&) = delete;

private:
    DataFile& file_;
};

std::FILE* openForWriting(const char* path) {
    std::FILE* f = plat::openFile(path, "r+b");
    if (f == nullptr) VHReport::fatal(kOpenFailed, path);
    return f;
}

bool writeAt(std::FILE* f, int64_t offset, std::span<const uint8_t> bytes) {
    return std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0 &&
           std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
}

bool flushToDisk(std::FILE* f) {
    return plat::syncFile(f);
}

// Where the data went: the old place when it fits there, else the end of the file; -1 on failure.
int64_t writeData(DataFile& file, const Entry& old, std::span<const uint8_t> data) {
    const uint32_t oldLength = static_cast<int32_t>(old.length) < 0 ? 0 : old.length;
    const size_t size = file.bytes().size();
    const bool oldPlaceValid = old.offset >= 0 && static_cast<size_t>(old.offset) <= size &&
                               oldLength <= size - static_cast<size_t>(old.offset);
    const std::string path = file.map->Name();
    Unmapped unmapped(file);
    std::FILE* f = openForWriting(path.c_str());
    int64_t offset = old.offset;
    if (data.size() > oldLength || !oldPlaceValid) {
        offset = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
        if (offset < 0 || offset > INT32_MAX - static_cast<int64_t>(data.size())) {
            VHReport::error("CDHDCache::AddVersionedItem: '%s' cannot grow by %zu bytes; not stored.",
                            path.c_str(), data.size());
            std::fclose(f);
            return -1;
        }
    }
    const bool ok = writeAt(f, offset, data) && flushToDisk(f);
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        VHReport::error("CDHDCache::AddVersionedItem: cannot write %zu bytes to '%s'; not stored.",
                        data.size(), path.c_str());
        return -1;
    }
    return offset;
}

bool writeEntry(DataFile& file, uint32_t entries, uint32_t id, const Entry& entry) {
    const std::string path = file.map->Name();
    Unmapped unmapped(file);
    std::FILE* f = openForWriting(path.c_str());
    bool ok = true;
    // Entries between the old end and the new one are absent, not zero (which would be an item).
    for (uint32_t i = entries; i < id && ok; ++i) {
        ok = writeAt(f, int64_t{i} * kIndexEntrySize, entryBytes({-1, 0, 0}));
    }
    ok = ok && writeAt(f, int64_t{id} * kIndexEntrySize, entryBytes(entry)) && flushToDisk(f);
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        VHReport::error("CDHDCache::AddVersionedItem: cannot write the index entry to '%s'.", path.c_str());
    return ok;
}

// The install is only read: the first record written to a file goes into the user's copy of it,
// which is mapped in its place from then on.
bool ownCopy(DataFile& file, const char* name) {
    if (*FileManager::getUserPath() == '\0') return true;
    const std::string target = FileManager::writePath(name);
    const std::string current = file.map->Name();
    if (plat::hostPath(current) == target) return true;
    detail::BytesChanged(detail::state());
    file.map->Close();
    const int err = plat::copyFile(plat::hostPath(current), target);
    file.map = std::make_unique<CMMF>(err == 0 ? target.c_str() : current.c_str());
    file.fromHD = file.map->Open(true) != nullptr;
    if (err != 0 || !file.fromHD) {
        VHReport::error("CDHDCache::AddVersionedItem: cannot copy '%s' to '%s'; not stored.", current.c_str(),
                        target.c_str());
        return false;
    }
    return true;
}

} // namespace

bool AddVersionedItem(DataFileId indexFile, DataFileId dataFile, uint32_t id, uint32_t extra,
                      std::span<const uint8_t> data) {
    const auto table = DataFileTable();
    if (indexFile + 1 >= kNumDataFiles || dataFile != indexFile + 1 ||
        table[indexFile].recordSize != static_cast<int32_t>(kIndexEntrySize) ||
        table[dataFile].recordSize != -1) {
        VHReport::error(
            "CDHDCache::AddVersionedItem: files %u and %u are not an index file and its data file.",
            indexFile, dataFile);
        return false;
    }
    RemoveCachedBlock(dataFile, id);
    detail::State& s = detail::state();
    DataFile& index = s.files[indexFile];
    DataFile& file = s.files[dataFile];
    if (!index.fromHD || !file.fromHD) return false;

    const auto entries = static_cast<uint32_t>(index.bytes().size() / kIndexEntrySize);
    const uint32_t limit = std::max(entries, growthLimit(indexFile));
    if (id >= limit || data.size() > kMaxVersionedItemLength) {
        VHReport::error(
            "CDHDCache::AddVersionedItem: record %u of %zu bytes for '%s' is out of bounds (at most "
            "%u records of %u bytes); not stored.",
            id, data.size(), table[indexFile].name, limit, kMaxVersionedItemLength);
        return false;
    }

    if (!ownCopy(index, table[indexFile].name) || !ownCopy(file, table[dataFile].name)) return false;

    Entry old{-1, 0, 0};
    if (id < entries) {
        ByteReader r(index.bytes().subspan(size_t{id} * kIndexEntrySize, kIndexEntrySize));
        old.offset = static_cast<int32_t>(r.ReadU32LE());
        old.length = r.ReadU32LE();
    }
    Entry entry{-1, 0, extra};
    if (!data.empty()) {
        const int64_t offset = writeData(file, old, data);
        if (offset < 0) return false;
        entry = {static_cast<int32_t>(offset), static_cast<uint32_t>(data.size()), extra};
    }
    return writeEntry(index, entries, id, entry);
}

} // namespace CDHDCache
