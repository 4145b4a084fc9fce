#include "render/render_art.h"

#include "core/data_cache_memo.h"
#include "render/render_le.h"

#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

constexpr size_t kHeaderBytes = 8;
constexpr size_t kLandBytes = size_t{kLandPixels} * 2;

// Copies of records that the cache handed out off a 16-bit boundary; one per use, so a static and
// a land image decoded together do not share one.
std::vector<uint16_t> g_StaticScratch;
std::vector<uint16_t> g_LandScratch;
std::vector<uint16_t> g_PixelScratch;

struct Layout {
    int32_t width = 0;
    int32_t height = 0;
    // Words from the start of the record to the row offsets and to the run data; run data words.
    size_t rowsAt = 0;
    size_t runsAt = 0;
    size_t runWords = 0;
};

bool readLayout(ArtRecord record, Layout* layout) {
    if (record.size() < kHeaderBytes) return false;
    const uint8_t* p = record.data();
    layout->width = readLe16(p + 4);
    layout->height = readLe16(p + 6);
    const size_t runsBytes = kHeaderBytes + 2 * size_t(layout->height);
    if (runsBytes > record.size()) return false;
    layout->rowsAt = kHeaderBytes / 2;
    layout->runsAt = runsBytes / 2;
    layout->runWords = (record.size() - runsBytes) / 2;
    return true;
}

// Calls visit(start column, count, pixels) for each run of the row at offset until its end run, and
// stops early when visit returns false. False when a run would be read past the run data.
template <class Visit> bool walkRow(const uint16_t* runs, size_t words, size_t at, Visit visit) {
    int64_t xs = 0;
    while (true) {
        if (at + 2 > words) return false;
        const uint16_t count = runs[at + 1];
        if (count == 0) return true;
        xs += runs[at];
        if (at + 2 + count > words) return false;
        if (!visit(xs, int32_t{count}, runs + at + 2)) return true;
        xs += count;
        at += 2 + size_t{count};
    }
}

// Records the data cache handed out, checked in its present generation: 1 inside, 0 not.
CDHDCache::CheckMemo g_CacheChecked(12);

// Other records already checked, by address: checking walks every run of every row, comparing a
// copy of the bytes is far cheaper, and a record freed and reused at the same address with other
// bytes is checked again. Bounded: it starts over when full.
constexpr size_t kCheckedBudgetBytes = size_t{8} << 20;

std::unordered_map<const uint8_t*, std::vector<uint8_t>> g_Checked;
size_t g_CheckedHeld = 0;

bool rowsInside(const Layout& layout, const uint16_t* rows, const uint16_t* runs) {
    for (int32_t row = 0; row < layout.height; ++row) {
        bool inside = true;
        const bool fits =
            walkRow(runs, layout.runWords, rows[row], [&](int64_t xs, int32_t count, const uint16_t*) {
                inside = xs + count <= layout.width;
                return inside;
            });
        if (!fits || !inside) return false;
    }
    return true;
}

size_t heldBytes(const std::vector<uint8_t>& copy) {
    return copy.size() + sizeof(copy) + sizeof(const uint8_t*);
}

void remember(ArtRecord record) {
    std::vector<uint8_t> copy(record.begin(), record.end());
    const size_t bytes = heldBytes(copy);
    if (bytes > kCheckedBudgetBytes / 4) return;
    if (auto old = g_Checked.find(record.data()); old != g_Checked.end()) {
        g_CheckedHeld -= heldBytes(old->second);
        g_Checked.erase(old);
    }
    if (g_CheckedHeld + bytes > kCheckedBudgetBytes) ClearCheckedStaticArt();
    g_CheckedHeld += bytes;
    g_Checked.emplace(record.data(), std::move(copy));
}

bool checkedBefore(ArtRecord record) {
    const auto found = g_Checked.find(record.data());
    return found != g_Checked.end() && found->second.size() == record.size() &&
           std::memcmp(found->second.data(), record.data(), record.size()) == 0;
}

} // namespace

const uint16_t* onWordBoundary(ArtRecord record, std::vector<uint16_t>& scratch) {
    if (reinterpret_cast<uintptr_t>(record.data()) % alignof(uint16_t) == 0)
        return reinterpret_cast<const uint16_t*>(record.data());
    scratch.assign((record.size() + 1) / 2, 0);
    std::memcpy(scratch.data(), record.data(), record.size());
    return scratch.data();
}

ArtRecord GetArtGraphic(uint32_t graphicId) {
    uint32_t length = 0;
    uint32_t extra = 0;
    const uint8_t* bytes = CDHDCache::GetCacheItem(kArtIndexFile, kArtDataFile, graphicId, &length, &extra);
    if (bytes == nullptr) return {};
    return {bytes, length};
}

StaticArtImage DecodeStaticArt(ArtRecord record) {
    Layout layout;
    if (!readLayout(record, &layout)) return {};
    const uint16_t* words = onWordBoundary(record, g_StaticScratch);
    const uint16_t* rows = words + layout.rowsAt;
    const uint16_t* runs = words + layout.runsAt;
    const StaticArtImage image{layout.width, layout.height, rows, runs};
    if (uint32_t inside = 0; g_CacheChecked.find(record.data(), record.size(), &inside))
        return inside != 0 ? image : StaticArtImage{};
    // A record off a 16-bit boundary is a new copy every time: unless the cache holds it, it is
    // checked every time.
    const bool inPlace = words == reinterpret_cast<const uint16_t*>(record.data());
    if (inPlace && checkedBefore(record)) return image;
    const bool inside = rowsInside(layout, rows, runs);
    if (!g_CacheChecked.remember(record.data(), record.size(), inside ? 1 : 0) && inside && inPlace)
        remember(record);
    return inside ? image : StaticArtImage{};
}

size_t CheckedStaticArtBytes() {
    return g_CheckedHeld;
}

void ClearCheckedStaticArt() {
    g_CacheChecked.clear();
    g_Checked.clear();
    g_CheckedHeld = 0;
}

void GetStaticArtSize(ArtRecord record, int32_t* width, int32_t* height) {
    Layout layout;
    const bool fits = readLayout(record, &layout);
    if (width != nullptr) *width = fits ? layout.width : 0;
    if (height != nullptr) *height = fits ? layout.height : 0;
}

uint16_t GetArtPixel(ArtRecord record, int32_t x, int32_t y) {
    Layout layout;
    if (!readLayout(record, &layout) || x < 0 || y < 0 || x >= layout.width || y >= layout.height) return 0;
    const uint16_t* words = onWordBoundary(record, g_PixelScratch);
    uint16_t colour = 0;
    walkRow(words + layout.runsAt, layout.runWords, words[layout.rowsAt + size_t(y)],
            [&](int64_t xs, int32_t count, const uint16_t* pixels) {
                if (x < xs) return false;
                if (x < xs + count) {
                    colour = pixels[x - xs];
                    return false;
                }
                return true;
            });
    return colour;
}

const uint16_t* DecodeLandArt(ArtRecord record) {
    if (record.size() < kLandBytes) return nullptr;
    return onWordBoundary(record.first(kLandBytes), g_LandScratch);
}
