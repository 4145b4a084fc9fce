#include "render/render_hue_cache.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// Enough for every hued sprite of a busy screen several times over.
constexpr size_t kBudgetBytes = size_t{8} << 20;

enum class Kind : uint8_t { Hue, HueTrans, PartialHue, PartialHueTrans, None };

Kind kindOf(SpanFunction span) {
    if (span == SpanHue) return Kind::Hue;
    if (span == SpanHueTrans) return Kind::HueTrans;
    if (span == SpanPartialHue) return Kind::PartialHue;
    if (span == SpanPartialHueTrans) return Kind::PartialHueTrans;
    return Kind::None;
}

struct Key {
    const uint8_t* record;
    size_t size;
    const uint16_t* colours;
    Kind kind;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        size_t h = std::hash<const void*>{}(k.record);
        h ^= std::hash<size_t>{}(k.size) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h ^= std::hash<const void*>{}(k.colours) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        return h ^ static_cast<size_t>(k.kind);
    }
};

struct Entry {
    std::vector<uint8_t> source;
    uint16_t colours[HueManager::kHueColours];
    std::vector<uint16_t> hued;
    StaticArtImage image;
};

std::unordered_map<Key, Entry, KeyHash> g_Entries;
size_t g_Held = 0;

size_t entryBytes(const Entry& e) {
    return e.source.size() + e.hued.size() * sizeof(uint16_t) + sizeof(Entry);
}

bool keyedKind(Kind kind) {
    return kind == Kind::HueTrans || kind == Kind::PartialHueTrans;
}

template <class Op> void hueRuns(const StaticArtImage& from, const StaticArtImage& to, Op op) {
    // Rows may share runs: each pixel is hued from the source, never from what was written already.
    for (int32_t row = 0; row < from.height; ++row) {
        const uint16_t* run = from.runs + from.rows[row];
        uint16_t* out = const_cast<uint16_t*>(to.runs + from.rows[row]);
        while (run[1] != 0) {
            const int32_t count = run[1];
            op(out + 2, run + 2, count);
            run += 2 + count;
            out += 2 + count;
        }
    }
}

// The record's words with every run's pixels put through the span's pixel operation.
bool make(Entry& e, Kind kind, ArtRecord record) {
    const StaticArtImage from = DecodeStaticArt(record);
    if (!from) return false;
    e.source.assign(record.begin(), record.end());
    e.hued.assign((record.size() + 1) / 2, 0);
    std::memcpy(e.hued.data(), record.data(), record.size());
    // The header is four words, then a row offset per row, then the runs.
    constexpr size_t kHeaderWords = 4;
    e.image = {from.width, from.height, e.hued.data() + kHeaderWords,
               e.hued.data() + kHeaderWords + static_cast<size_t>(from.height)};
    const bool partial = kind == Kind::PartialHue || kind == Kind::PartialHueTrans;
    const uint16_t* c = e.colours;
    if (partial && keyedKind(kind)) hueRuns(from, e.image, spans::Span<true, span_op::PartialHue>{{c}});
    if (partial && !keyedKind(kind)) hueRuns(from, e.image, spans::Span<false, span_op::PartialHue>{{c}});
    if (!partial && keyedKind(kind)) hueRuns(from, e.image, spans::Span<true, span_op::Hue>{{c}});
    if (!partial && !keyedKind(kind)) hueRuns(from, e.image, spans::Span<false, span_op::Hue>{{c}});
    return true;
}

} // namespace

HueCache::Hued HueCache::Find(SpanFunction span, ArtRecord record) {
    const Kind kind = kindOf(span);
    if (kind == Kind::None || record.empty()) return {};
    const uint16_t* colours = spans::currentHue();
    const size_t colourBytes = sizeof(uint16_t) * HueManager::kHueColours;
    const Key key{record.data(), record.size(), colours, kind};
    auto found = g_Entries.find(key);
    if (found != g_Entries.end()) {
        const Entry& e = found->second;
        if (std::memcmp(e.colours, colours, colourBytes) == 0 &&
            std::memcmp(e.source.data(), record.data(), record.size()) == 0)
            return {e.image, keyedKind(kind)};
        g_Held -= entryBytes(e);
        g_Entries.erase(found);
    }
    // A hued pixel 0 would read as transparent to the keyed copy; such a row is hued on every draw.
    if (std::find(colours, colours + HueManager::kHueColours, uint16_t{0}) !=
        colours + HueManager::kHueColours)
        return {};
    Entry e;
    std::memcpy(e.colours, colours, colourBytes);
    if (!make(e, kind, record)) return {};
    const size_t bytes = entryBytes(e);
    if (bytes > kBudgetBytes / 4) return {};
    if (g_Held + bytes > kBudgetBytes) Clear();
    g_Held += bytes;
    auto placed = g_Entries.emplace(key, std::move(e)).first;
    // The move kept the vectors' storage, so the image's pointers still point into them.
    return {placed->second.image, keyedKind(kind)};
}

size_t HueCache::HeldBytes() {
    return g_Held;
}

void HueCache::Clear() {
    g_Entries.clear();
    g_Held = 0;
}
