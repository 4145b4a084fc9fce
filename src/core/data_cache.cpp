/*
 * Sets up and tears down the cache behind the game's data files. startup loads the difference
 * lists, resets the shared State and names the cache file; Init then makes that file if needed and
 * maps the data files; shutdown drops the mappings and deletes the cache file. startup has to run
 * before Init, which relies on the cache name and the cleared initialised flag. Code here that
 * maps or unmaps bytes calls BytesChanged, so that remembered HandsOut answers can be told to be
 * out of date.
 */
#include "core/data_cache.h"

#include "core/config_file.h"
#include "core/core_test_hooks.h"
#include "core/data_cache_state.h"
#include "core/file_manager.h"
#include "core/report_log.h"
#include "platform/fs.h"

#include <algorithm>
#include <cstdio>

namespace CDHDCache {
namespace detail {

// Made before main: it outlives the exit operations that reset it, however late it is first used.
State g_State;

State& state() {
    return g_State;
}

std::string hdPath(const char* name) {
    // Records the server sent are kept in the user's copy of the file, which stands in for the install's.
    if (const std::string user = FileManager::getUserPath(); !user.empty()) {
        const std::string copy = plat::hostPath(user + name);
        // An empty copy still counts as present, since its size of 0 is not negative.
        if (plat::fileSize(copy) >= 0) return copy;
    }
    const std::string folder = FileManager::getHDPath();
    return FileManager::inFolder(folder.empty() ? "./" : folder, name);
}

} // namespace detail

namespace {

using namespace detail;

// clang-format off
constexpr DataFileInfo kTable[kNumDataFiles] = {
    {0, 1, 196, "map0.mul", 1},
    {1, 4096, 12, "staidx0.mul", 1},
    {2, 1, -1, "statics0.mul", 1},
    {3, 4096, 12, "artidx.mul", 1},
    {4, 1, -1, "art.mul", 1},
    {5, 4096, 12, "anim.idx", 1},
    {6, 1, -1, "anim.mul", 1},
    {7, 4096, 12, "soundidx.mul", 1},
    {8, 1, -1, "sound.mul", 1},
    {9, 4096, 12, "texidx.mul", 1},
    {10, 1, -1, "texmaps.mul", 1},
    {11, 4096, 12, "gumpidx.mul", 1},
    {12, 1, -1, "gumpart.mul", 1},
    {13, 4096, 12, "multi.idx", 1},
    {14, 1, -1, "multi.mul", 1},
    {15, 256, 12, "skills.idx", 1},
    {16, 1, -1, "skills.mul", 1},
    {17, 4096, 12, "stadifi0.mul", 0},
    {18, 1, -1, "stadif0.mul", 0},
    {19, 4096, 12, "stadifi1.mul", 0},
    {20, 1, -1, "stadif1.mul", 0},
    {21, 1, 196, "mapdif0.mul", 0},
    {22, 1, 196, "mapdif1.mul", 0},
    {23, 1, 196, "map2.mul", 0},
    {24, 4096, 12, "staidx2.mul", 0},
    {25, 1, -1, "statics2.mul", 0},
};
// clang-format on

constexpr uint32_t kFillPiece = 65536;
// Begins with a blank because it is appended straight after a full stop.
constexpr const char* kSupportSentence = " If you need help, write to support@varenholt.example.";

// The whole file as u32 words; empty when it does not open.
std::vector<uint32_t> readWords(const std::string& path) {
    std::vector<uint32_t> words;
    std::FILE* f = plat::openFile(path, "rb");
    if (f == nullptr) return words;
    const int64_t size = plat::fileSize(path);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(size, 0)));
    // Shrinks to what was really read, so a short read does not leave zero words at the end that
    // would look like entries for block 0.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    // One to three bytes left over at the end are ignored: 10 bytes give 2 words.
    words.resize(bytes.size() / 4);
    for (size_t i = 0; i < words.size(); ++i) words[i] = load32(bytes.data() + 4 * i);
    return words;
}

bool opens(const std::string& path) {
    std::FILE* f = plat::openFile(path, "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

// The CD path and the name; empty when there is no CD path.
std::string cdPath(const char* name) {
    // An empty CD path means there is no CD.
    return FileManager::inFolder(FileManager::getCDPath(), name);
}

// Replaces whatever mapping the file had, so pointers into the old one end here. fromHD becomes
// true only if Open succeeds, whatever the caller passed; requests use it to choose between
// reading the mapping directly and going through the cache file.
void mapFile(DataFile& file, const std::string& path, bool reportErrors, bool fromHD) {
    BytesChanged(state());
    file.map = std::make_unique<CMMF>(path.c_str());
    file.fromHD = file.map->Open(reportErrors) != nullptr && fromHD;
}

void initMaximumInstall(State& s) {
    VHReport::message("CDHDCache::Init(): CApp::hdConfig == MaxHD.");
    // The required files are all tried before the first one is mapped. A missing optional file is
    // passed over here, and below it is mapped with error reporting off.
    for (const DataFileInfo& row : kTable) {
        const std::string path = hdPath(row.name);
        if (row.onCD && !opens(path)) {
            VHReport::error("CDHDCache::Init(): cannot open file '%s'.", path.c_str());
            VHReport::fatal("Failed to open '%s' from HD using a maximum install. Either this file is not "
                            "readable, your system needs to be rebooted, or the file does not exist and you "
                            "either need to reinstall or switch to a non-maximum install.",
                            path.c_str());
        }
    }
    for (const DataFileInfo& row : kTable) mapFile(s.files[row.id], hdPath(row.name), row.onCD != 0, true);
}

// Zero-filled, so the cache starts empty on every run.
bool createCacheFile(const std::string& name, uint32_t size) {
    std::FILE* f = plat::openFile(name, "wb");
    if (f == nullptr) {
        VHReport::error("CDHDCache::Init(): cannot create the cache file '%s'.", name.c_str());
        return false;
    }
    const std::vector<uint8_t> zeros(kFillPiece, 0);
    bool ok = true;
    // Written in pieces so that a large cache needs only one 65536-byte buffer. For 1000000 bytes
    // that is 15 full pieces and a last one of 16960.
    for (uint32_t left = size; left > 0 && ok;) {
        const uint32_t piece = std::min(left, kFillPiece);
        ok = std::fwrite(zeros.data(), 1, piece, f) == piece;
        left -= piece;
    }
    // fclose stands first in the condition so that the file is closed even after a failed write.
    // Its result counts too, because buffered bytes may fail to reach the disk only at this point.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) VHReport::error("CDHDCache::Init(): cannot fill the cache file '%s'.", name.c_str());
    return ok;
}

// Leaves s.cache null when the file cannot be created or mapped. That is not fatal here:
// mapFromHDOrCD decides later whether a file needs the cache.
void makeCache(State& s, int32_t megabytes) {
    if (megabytes > kMaxCacheSize) {
        VHReport::warning(
            "CDHDCache::Init(): CacheSize %d is larger than the cache file can address; using %d.", megabytes,
            kMaxCacheSize);
        megabytes = kMaxCacheSize;
    }
    const uint32_t size = static_cast<uint32_t>(megabytes) * kBytesPerMegabyte;
    const uint32_t headers = static_cast<uint32_t>(megabytes) * kBlockHeadersPerMegabyte;
    // With CacheSize 25 the file has 25000000 bytes and 100000 block headers; 24 bytes of file
    // header and 2400000 of block headers leave 22599976 for data.
    const uint32_t dataSize = size - kCacheFileHeaderSize - kBlockHeaderSize * headers;
    VHReport::message("CDHDCache::Init(): making a cache of size %u bytes.", size);
    if (!createCacheFile(s.cacheName, size)) return;

    VHReport::message("CDHDCache::Init(): creating cache...");
    VHReport::message("CDHDCache::Init(): opening cache...");
    auto map = std::make_unique<CMMF_Wr>(s.cacheName.c_str(), size);
    if (map->Open() == nullptr) return;
    BytesChanged(s);
    s.cacheMap = std::move(map);
    s.cache = s.cacheMap->View();
    s.numHeaders = headers;
    VHReport::message("CDHDCache::Init(): 12. numBlockHeaders=%u", headers);
    FormatCacheFile(s, dataSize);
    // As many nodes as block headers, which AddNode counts on when it takes a node without
    // checking for an empty pool.
    s.nodes.assign(headers, LookupNode{});
    VHReport::message("CDHDCache::Init(): building cache lookup table...");
    BuildLookup(s);
}

void mapFromHDOrCD(State& s) {
    VHReport::message("CDHDCache::Init(): memory-mapping CD files...");
    for (const DataFileInfo& row : kTable) {
        const std::string hd = hdPath(row.name);
        const std::string cd = cdPath(row.name);
        // The hard disk wins over the CD when both have the file. An optional file found in
        // neither place stays unmapped, and requests for it return null.
        if (opens(hd)) {
            mapFile(s.files[row.id], hd, row.onCD != 0, true);
        } else if (!cd.empty() && opens(cd)) {
            mapFile(s.files[row.id], cd, row.onCD != 0, false);
        } else if (row.onCD) {
            VHReport::fatal(
                "CDHDCache::Init(): cannot open file '%s' from either HD or CD. Please insert the "
                "Varenholt CD and try again. If the problems persist, try a re-installation of "
                "the game.%s",
                row.name, kSupportSentence);
        }
    }
    // Files read from the CD go through the cache file; without one they could not be read at all.
    for (const DataFileInfo& row : kTable) {
        const DataFile& file = s.files[row.id];
        if (s.cache == nullptr && file.mapped() && !file.fromHD) {
            VHReport::fatal(
                "CDHDCache::Init(): '%s' is read from the CD, which needs a cache file on the hard "
                "disk, but none could be made (CacheSize is %d). Set CacheSize in vh.cfg to the "
                "cache's size in megabytes, for instance CacheSize=25, or install the game "
                "completely on the hard disk.",
                row.name, g_ConfigOptions.cacheSize);
        }
    }
}

void clearDiffs(std::array<DiffList, 2>& lists) {
    for (DiffList& list : lists) list = DiffList{};
}

// Searches backwards so that the last of several equal entries wins, and only among the entries
// the server has enabled. With blocks 7, 9, 7 a search for 7 gives 2 when three are enabled and 0
// when two are. A facet above 1 has no list and gives -1.
int32_t findDiff(const std::array<DiffList, 2>& lists, uint32_t block, uint32_t facet) {
    if (facet >= lists.size()) return -1;
    const DiffList& list = lists[facet];
    const size_t m = std::min<size_t>(list.blocks.size(), list.enabled);
    for (size_t k = m; k-- > 0;) {
        if (list.blocks[k] == block) return static_cast<int32_t>(k);
    }
    return -1;
}

} // namespace

std::span<const DataFileInfo, kNumDataFiles> DataFileTable() {
    return kTable;
}

// Can also follow an earlier run: it drops the old mappings and lookup entries before the new
// start. Nothing is mapped here; that waits for Init.
void startup() {
    State& s = state();
    clearDiffs(s.staticsDiffs);
    s.staticsDiffs[0].blocks = readWords(hdPath("stadifl0.mul"));
    s.staticsDiffs[1].blocks = readWords(hdPath("stadifl1.mul"));
    clearDiffs(s.mapDiffs);
    s.mapDiffs[0].blocks = readWords(hdPath("mapdifl0.mul"));
    s.mapDiffs[1].blocks = readWords(hdPath("mapdifl1.mul"));

    VHReport::message("CDHDCache::startup(): begin.");
    BytesChanged(s);
    ClearLookup(s);
    s.cacheMap.reset();
    // cache points into the view that cacheMap held, so the two have to be cleared together.
    s.cache = nullptr;
    s.numHeaders = 0;
    for (DataFile& file : s.files) file = DataFile{};
    if (g_ConfigOptions.useVerData) ClearVersionedItems(s);

    const int instance = VHReport::getInstanceNumber();
    if (instance > 1) VHReport::fatal("CDHDCache::startup: currently no support for running >2 god clients.");
    // The first two instances each get a cache file of their own, so neither overwrites the blocks
    // of the other.
    s.cacheName = FileManager::writePath(instance == 0 ? "cache0.vh" : "cache1.vh");
    s.initialised = false;
    s.shuttingDown = false;
    s.started = true;
}

void Init() {
    State& s = state();
    // Further calls do nothing until startup or shutdown clears the flag. It is set before the
    // work begins, so a run that could not make a cache file is not repeated either.
    if (s.initialised) return;
    s.initialised = true;
    VHReport::message("CDHDCache::Init(): begin.");
    // A maximum install reads its files straight from the hard disk mappings, so it returns
    // without making a cache and s.cache stays null.
    if (g_ConfigOptions.hdUsage == 1) {
        initMaximumInstall(s);
        return;
    }
    // Only a positive size reaches makeCache, whose conversions to unsigned depend on that. The
    // cache has to be made before the files are mapped, because mapFromHDOrCD checks for it.
    if (g_ConfigOptions.cacheSize > 0) {
        makeCache(s, g_ConfigOptions.cacheSize);
    } else {
        VHReport::warning("CDHDCache::Init(): CacheSize is %d; no cache file is made.",
                          g_ConfigOptions.cacheSize);
    }
    mapFromHDOrCD(s);
}

void shutdown() {
    State& s = state();
    // Set first, so that item and record requests return null from here on. It stays set until the
    // next startup.
    s.shuttingDown = true;
    clearDiffs(s.staticsDiffs);
    clearDiffs(s.mapDiffs);
    VHReport::message("CDHDCache::shutdown: shutting down...");
    BytesChanged(s);
    ClearLookup(s);
    s.nodes.clear();
    s.cache = nullptr;
    // The mapping has to be released before the file is removed below, since Windows refuses to
    // delete a file that is still mapped.
    s.cacheMap.reset();
    for (DataFile& file : s.files) file = DataFile{};
    ClearVersionedItems(s);
    if (!s.cacheName.empty()) {
        VHReport::message("CDHDCache::shutdown: removing cache file '%s'", s.cacheName.c_str());
        plat::removeFile(s.cacheName);
        // With the name gone, a second shutdown does not try to remove the file again.
        s.cacheName.clear();
    }
    s.started = false;
    s.initialised = false;
    VHReport::message("CDHDCache::shutdown: shut down");
}

int32_t FindMapDiff(uint32_t block, uint32_t facet) {
    return findDiff(state().mapDiffs, block, facet);
}

int32_t FindStaticsDiff(uint32_t block, uint32_t facet) {
    return findDiff(state().staticsDiffs, block, facet);
}

// The counts may exceed the lists' lengths, as findDiff takes the smaller of the two. Loading the
// lists again in startup resets them, so they have to be set after it.
void SetDiffEnabledCounts(uint32_t statics0, uint32_t statics1, uint32_t map0, uint32_t map1) {
    State& s = state();
    s.staticsDiffs[0].enabled = statics0;
    s.staticsDiffs[1].enabled = statics1;
    s.mapDiffs[0].enabled = map0;
    s.mapDiffs[1].enabled = map1;
}

// Only the pointer is kept, and it is read again on requests, so the flag has to outlive its use
// here. Null ends the watching.
void WatchShutdownFlag(const volatile uint8_t* flag) {
    state().shutdownFlag = flag;
}

uint64_t Generation() {
    return state().generation;
}

bool HandsOut(const uint8_t* bytes, size_t length) {
    const State& s = state();
    const auto within = [bytes, length](std::span<const uint8_t> area) {
        // Compared as numbers: pointers into different objects have no order of their own.
        const auto at = reinterpret_cast<uintptr_t>(bytes);
        const auto from = reinterpret_cast<uintptr_t>(area.data());
        // Compares the length with the room left instead of adding it to the address, which could
        // wrap around. In an area of 100 bytes starting at 1000, address 1090 with length 10 is
        // inside and with length 11 is not.
        return !area.empty() && at >= from && at - from <= area.size() && length <= area.size() - (at - from);
    };
    for (const DataFile& file : s.files) {
        if (within(file.bytes())) return true;
    }
    // The block headers change on every request; only the data area holds records.
    if (s.cacheMap) {
        // For a 25 megabyte cache the data area begins at byte 2400024.
        const size_t headers = kCacheFileHeaderSize + size_t{kBlockHeaderSize} * s.numHeaders;
        const std::span<const uint8_t> whole = s.cacheMap->Bytes();
        if (whole.size() > headers && within(whole.subspan(headers))) return true;
    }
    return s.patchMap && within(s.patchMap->Bytes());
}

std::span<const uint8_t> CacheFileBytes() {
    const State& s = state();
    return s.cacheMap ? std::span<const uint8_t>(s.cacheMap->Bytes()) : std::span<const uint8_t>();
}

// The pointer belongs to the state's own string and lasts only until startup or shutdown changes
// the name. The name is empty after shutdown.
const char* CacheFileName() {
    return state().cacheName.c_str();
}

std::span<const uint8_t> DataFileBytes(DataFileId file) {
    // An id beyond the table gives an empty span instead of an access past the array.
    if (file >= kNumDataFiles) return {};
    return state().files[file].bytes();
}

bool IsFromHardDisk(DataFileId file) {
    return file < kNumDataFiles && state().files[file].fromHD;
}

} // namespace CDHDCache
