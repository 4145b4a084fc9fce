#include "net/huffman.h"

#include <algorithm>
#include <cstring>
#include <mutex>

// Eight symbols per line, as the code is published.
// clang-format off
const std::array<HuffmanCode, kHuffmanSymbols> g_huffmanCodes = {{
    {2, 0x000}, {5, 0x01F}, {6, 0x022}, {7, 0x034}, {7, 0x075}, {6, 0x028}, {6, 0x03B}, {7, 0x032}, // 0x00
    {8, 0x0E0}, {8, 0x062}, {7, 0x056}, {8, 0x079}, {9, 0x19D}, {8, 0x097}, {6, 0x02A}, {7, 0x057}, // 0x08
    {8, 0x071}, {8, 0x05B}, {9, 0x1CC}, {8, 0x0A7}, {7, 0x025}, {7, 0x04F}, {8, 0x066}, {8, 0x07D}, // 0x10
    {9, 0x191}, {9, 0x1CE}, {7, 0x03F}, {9, 0x090}, {8, 0x059}, {8, 0x07B}, {8, 0x091}, {8, 0x0C6}, // 0x18
    {6, 0x02D}, {9, 0x186}, {8, 0x06F}, {9, 0x093}, {10, 0x1CC}, {8, 0x05A}, {10, 0x1AE}, {10, 0x1C0}, // 0x20
    {9, 0x148}, {9, 0x14A}, {9, 0x082}, {10, 0x19F}, {9, 0x171}, {9, 0x120}, {9, 0x0E7}, {10, 0x1F3}, // 0x28
    {9, 0x14B}, {9, 0x100}, {9, 0x190}, {6, 0x013}, {9, 0x161}, {9, 0x125}, {9, 0x133}, {9, 0x195}, // 0x30
    {9, 0x173}, {9, 0x1CA}, {9, 0x086}, {9, 0x1E9}, {9, 0x0DB}, {9, 0x1EC}, {9, 0x08B}, {9, 0x085}, // 0x38
    {5, 0x00A}, {8, 0x096}, {8, 0x09C}, {9, 0x1C3}, {9, 0x19C}, {9, 0x08F}, {9, 0x18F}, {9, 0x091}, // 0x40
    {9, 0x087}, {9, 0x0C6}, {9, 0x177}, {9, 0x089}, {9, 0x0D6}, {9, 0x08C}, {9, 0x1EE}, {9, 0x1EB}, // 0x48
    {9, 0x084}, {9, 0x164}, {9, 0x175}, {9, 0x1CD}, {8, 0x05E}, {9, 0x088}, {9, 0x12B}, {9, 0x172}, // 0x50
    {9, 0x10A}, {9, 0x08D}, {9, 0x13A}, {9, 0x11C}, {10, 0x1E1}, {10, 0x1E0}, {9, 0x187}, {10, 0x1DC}, // 0x58
    {10, 0x1DF}, {7, 0x074}, {9, 0x19F}, {8, 0x08D}, {8, 0x0E4}, {7, 0x079}, {9, 0x0EA}, {9, 0x0E1}, // 0x60
    {8, 0x040}, {7, 0x041}, {9, 0x10B}, {9, 0x0B0}, {8, 0x06A}, {8, 0x0C1}, {7, 0x071}, {7, 0x078}, // 0x68
    {8, 0x0B1}, {9, 0x14C}, {7, 0x043}, {8, 0x076}, {7, 0x066}, {7, 0x04D}, {9, 0x08A}, {6, 0x02F}, // 0x70
    {8, 0x0C9}, {9, 0x0CE}, {9, 0x149}, {9, 0x160}, {10, 0x1BA}, {10, 0x19E}, {10, 0x39F}, {9, 0x0E5}, // 0x78
    {9, 0x194}, {9, 0x184}, {9, 0x126}, {7, 0x030}, {8, 0x06C}, {9, 0x121}, {9, 0x1E8}, {10, 0x1C1}, // 0x80
    {10, 0x11D}, {10, 0x163}, {10, 0x385}, {10, 0x3DB}, {10, 0x17D}, {10, 0x106}, {10, 0x397}, {10, 0x24E}, // 0x88
    {7, 0x02E}, {8, 0x098}, {10, 0x33C}, {10, 0x32E}, {10, 0x1E9}, {9, 0x0BF}, {10, 0x3DF}, {10, 0x1DD}, // 0x90
    {10, 0x32D}, {10, 0x2ED}, {10, 0x30B}, {10, 0x107}, {10, 0x2E8}, {10, 0x3DE}, {10, 0x125}, {10, 0x1E8}, // 0x98
    {9, 0x0E9}, {10, 0x1CD}, {10, 0x1B5}, {9, 0x165}, {10, 0x232}, {10, 0x2E1}, {11, 0x3AE}, {11, 0x3C6}, // 0xA0
    {11, 0x3E2}, {10, 0x205}, {10, 0x29A}, {10, 0x248}, {10, 0x2CD}, {10, 0x23B}, {11, 0x3C5}, {10, 0x251}, // 0xA8
    {10, 0x2E9}, {10, 0x252}, {9, 0x1EA}, {11, 0x3A0}, {11, 0x391}, {10, 0x23C}, {11, 0x392}, {11, 0x3D5}, // 0xB0
    {10, 0x233}, {10, 0x2CC}, {11, 0x390}, {10, 0x1BB}, {11, 0x3A1}, {11, 0x3C4}, {10, 0x211}, {10, 0x203}, // 0xB8
    {9, 0x12A}, {10, 0x231}, {11, 0x3E0}, {10, 0x29B}, {11, 0x3D7}, {10, 0x202}, {11, 0x3AD}, {10, 0x213}, // 0xC0
    {10, 0x253}, {10, 0x32C}, {10, 0x23D}, {10, 0x23F}, {10, 0x32F}, {10, 0x11C}, {10, 0x384}, {10, 0x31C}, // 0xC8
    {10, 0x17C}, {10, 0x30A}, {10, 0x2E0}, {10, 0x276}, {10, 0x250}, {11, 0x3E3}, {10, 0x396}, {10, 0x18F}, // 0xD0
    {10, 0x204}, {10, 0x206}, {10, 0x230}, {10, 0x265}, {10, 0x212}, {10, 0x23E}, {11, 0x3AC}, {11, 0x393}, // 0xD8
    {11, 0x3E1}, {10, 0x1DE}, {11, 0x3D6}, {10, 0x31D}, {11, 0x3E5}, {11, 0x3E4}, {10, 0x207}, {11, 0x3C7}, // 0xE0
    {10, 0x277}, {11, 0x3D4}, {8, 0x0C0}, {10, 0x162}, {10, 0x3DA}, {10, 0x124}, {10, 0x1B4}, {10, 0x264}, // 0xE8
    {10, 0x33D}, {10, 0x1D1}, {10, 0x1AF}, {10, 0x39E}, {10, 0x24F}, {11, 0x373}, {10, 0x249}, {11, 0x372}, // 0xF0
    {9, 0x167}, {10, 0x210}, {10, 0x23A}, {10, 0x1B8}, {11, 0x3AF}, {10, 0x18E}, {10, 0x2EC}, {7, 0x062}, // 0xF8
    {4, 0x00D}, // 0x100
}};
// clang-format on

namespace {

// A complete code of n leaves has n - 1 inner nodes.
std::array<HuffmanNode, 2 * kHuffmanSymbols - 1> g_nodes;
std::once_flag g_treeOnce;

void buildTree() {
    size_t used = 1;
    g_nodes[0] = {-1, nullptr, nullptr};
    for (uint32_t symbol = 0; symbol < kHuffmanSymbols; ++symbol) {
        const HuffmanCode code = g_huffmanCodes[symbol];
        HuffmanNode* node = &g_nodes[0];
        for (int bit = code.bits - 1; bit >= 0; --bit) {
            HuffmanNode*& child = (code.value >> bit) & 1 ? node->one : node->zero;
            if (!child) {
                g_nodes[used] = {-1, nullptr, nullptr};
                child = &g_nodes[used++];
            }
            node = child;
        }
        node->value = static_cast<int32_t>(symbol);
    }
}

// The fast table is indexed by the next kLookupBits bits of the stream. An entry holds the codes
// that lie wholly in those bits, in order: at most kMaxPerLookup byte symbols, then the end symbol
// if it comes next there. No code is longer than kLookupBits, so every entry decodes something.
constexpr uint32_t kLookupBits = 12;
constexpr uint32_t kMaxPerLookup = 5;
// An entry is stored whole at the output and the output advances by its count, so a store needs
// this much room beyond what is kept.
constexpr size_t kStoreBytes = 8;
// A lookup takes its codes and at most the padding of a byte after an end symbol.
constexpr uint64_t kMaxBitsPerLookup = kLookupBits + 7;
// A code is at least two bits long, so a byte holds at most four symbols.
constexpr size_t kMaxOutPerByte = 4;

struct FastEntry {
    uint8_t bytes[kMaxPerLookup];
    uint8_t count;
    uint8_t advance; // bits of the codes, and 7 more when the end symbol closes them
    uint8_t align;   // 7 when the end symbol closes them: the position is then rounded down to a byte
};
static_assert(sizeof(FastEntry) == kStoreBytes);

std::array<FastEntry, 1u << kLookupBits> g_fast;
// The first code alone, for the last bits of a receive: its symbol | its length << 9.
std::array<uint16_t, 1u << kLookupBits> g_first;
std::once_flag g_fastOnce;

void buildFastTable() {
    const HuffmanNode* root = HuffmanTreeRoot();
    for (uint32_t index = 0; index < g_fast.size(); ++index) {
        FastEntry entry{};
        const HuffmanNode* node = root;
        uint32_t used = 0;
        for (uint32_t bit = 0; bit < kLookupBits; ++bit) {
            node = (index >> (kLookupBits - 1 - bit)) & 1 ? node->one : node->zero;
            if (node->value < 0) continue;
            if (used == 0) g_first[index] = static_cast<uint16_t>(node->value | (bit + 1) << 9);
            used = bit + 1;
            if (node->value == kHuffmanEnd) {
                entry.align = 7;
                break;
            }
            entry.bytes[entry.count++] = static_cast<uint8_t>(node->value);
            if (entry.count == kMaxPerLookup) break;
            node = root;
        }
        entry.advance = static_cast<uint8_t>(used + entry.align);
        g_fast[index] = entry;
    }
}

const FastEntry* fastTable() {
    std::call_once(g_fastOnce, buildFastTable);
    return g_fast.data();
}

uint64_t loadBigEndian64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_bswap64(v);
}

// The 64 bits from an absolute bit position, zero past the end of the bytes.
uint64_t peekBits(std::span<const uint8_t> raw, uint64_t bitPos) {
    const size_t first = static_cast<size_t>(bitPos >> 3);
    uint8_t tail[8] = {};
    const size_t n = std::min<size_t>(8, raw.size() - first);
    std::memcpy(tail, raw.data() + first, n);
    return loadBigEndian64(tail) << (bitPos & 7);
}

uint64_t byteEnd(uint64_t bitPos) {
    return (bitPos + 7) & ~uint64_t{7};
}

// One decoding position: an absolute bit position in the receive, and where its symbols go. Only
// two registers, so that several lanes fit in registers at once. Reading the bits at a position
// needs eight readable bytes from the position's byte.
struct Lane {
    uint64_t pos;
    uint8_t* out;
};

// The stream's bits from a position: at least 57 of them.
[[gnu::always_inline]] inline uint64_t bitsAt(const uint8_t* raw, uint64_t pos) {
    return loadBigEndian64(raw + (pos >> 3)) << (pos & 7);
}

[[gnu::always_inline]] inline const FastEntry& lookup(const uint8_t* raw, uint64_t pos,
                                                      const FastEntry* table) {
    return table[bitsAt(raw, pos) >> (64 - kLookupBits)];
}

[[gnu::always_inline]] inline Lane step(Lane l, const uint8_t* raw, const FastEntry* table) {
    const FastEntry& e = lookup(raw, l.pos, table);
    std::memcpy(l.out, &e, kStoreBytes);
    l.out += e.count;
    l.pos = (l.pos + e.advance) & ~uint64_t{e.align};
    return l;
}

// Lookups of each lane between two tests of the stops: the bits read at a test last for four
// lookups of at most kLookupBits each (an end symbol reads them afresh).
constexpr int kRoundsPerTest = 4;
static_assert(kRoundsPerTest * kLookupBits <= 57);

// A round of lookups for each of N lanes in turn: at most kRoundsPerTest * kMaxBitsPerLookup bits
// and kRoundsPerTest * kMaxPerLookup symbols each. The lanes go in and out by value, so that they
// stay in registers.
template <size_t N>
[[gnu::always_inline]] inline std::array<Lane, N> lookups(std::array<Lane, N> lanes, const uint8_t* raw,
                                                          const FastEntry* table) {
    std::array<uint64_t, N> bits;
    for (size_t j = 0; j < N; ++j) bits[j] = bitsAt(raw, lanes[j].pos);
#pragma GCC unroll 4
    for (int r = 0; r < kRoundsPerTest; ++r) {
        for (size_t j = 0; j < N; ++j) {
            const FastEntry& e = table[bits[j] >> (64 - kLookupBits)];
            std::memcpy(lanes[j].out, &e, kStoreBytes);
            lanes[j].out += e.count;
            bits[j] <<= e.advance;
            lanes[j].pos += e.advance;
            // Rare enough for a branch, which saves the rounding on every other lookup.
            if (__builtin_expect(e.align != 0, 0)) {
                lanes[j].pos &= ~uint64_t{7};
                bits[j] = bitsAt(raw, lanes[j].pos);
            }
        }
    }
    return lanes;
}

// N lanes in turn until one reaches its stop. One lane is bound by the latency of its lookups (the
// entry's load, then the shift by its bits); several independent ones fill that time.
template <size_t N>
std::array<Lane, N> interleave(std::array<Lane, N> lanes, const std::array<uint64_t, N>& stop,
                               const uint8_t* raw, const FastEntry* table) {
    for (;;) {
        bool go = true;
        for (size_t j = 0; j < N; ++j) go &= lanes[j].pos < stop[j];
        if (!go) return lanes;
        lanes = lookups<N>(lanes, raw, table);
    }
}

// One lane until its position reaches `stopBits` or its output `outLimit` (where one more entry
// can still be stored): in rounds while they fit, then a lookup at a time. Alone, a lane waits on
// every read of its bits, so in rounds it keeps them in a buffer topped up from the next whole
// bytes (`count` bits of it are accounted for, which puts it at ptr * 8 - count): that read does
// not wait for the lookups before it.
Lane runLane(Lane l, const uint8_t* raw, const FastEntry* table, uint64_t stopBits, const uint8_t* outLimit) {
    constexpr uint64_t kRoundBits = kRoundsPerTest * kMaxBitsPerLookup;
    // A refill reads eight bytes from up to 63 bits past the position, and the last one of a round
    // comes up to kRoundBits after its test; a read at a position below `stopBits` is in bounds.
    constexpr uint64_t kBufferedBits = kRoundBits + 63 + 8;
    constexpr size_t kRoundOut = (kRoundsPerTest - 1) * kMaxPerLookup;
    if (l.pos + kBufferedBits < stopBits && outLimit - l.out >= static_cast<ptrdiff_t>(kRoundOut)) {
        uint64_t ptr = l.pos >> 3;
        uint64_t buf = 0;
        uint32_t count = 0;
        uint8_t* out = l.out;
        // Leaves at least 56 bits accounted for, and 64 true ones.
        auto refill = [&] {
            buf |= loadBigEndian64(raw + ptr) >> count;
            ptr += (63 - count) >> 3;
            count |= 56;
        };
        refill();
        buf <<= l.pos & 7;
        count -= static_cast<uint32_t>(l.pos & 7);
        refill();
        // Four lookups take at most 48 bits, or the padding of an end symbol starts afresh.
        while (ptr * 8 - count + kBufferedBits < stopBits &&
               outLimit - out >= static_cast<ptrdiff_t>(kRoundOut)) {
            for (int r = 0; r < kRoundsPerTest; ++r) {
                const FastEntry& e = table[buf >> (64 - kLookupBits)];
                std::memcpy(out, &e, kStoreBytes);
                out += e.count;
                buf <<= e.advance;
                count -= e.advance;
                if (__builtin_expect(e.align != 0, 0)) {
                    // The advance ran 7 bits on, so rounding down lands on the next byte.
                    ptr = (ptr * 8 - count) >> 3;
                    buf = 0;
                    count = 0;
                    refill();
                }
            }
            refill();
        }
        l = {ptr * 8 - count, out};
    }
    while (l.pos < stopBits && l.out <= outLimit) l = step(l, raw, table);
    return l;
}

constexpr size_t kLanes = 4;

// Runs the first `count` lanes together, again and again without those that have reached their
// stops, until all have.
void runLanes(std::array<Lane, kLanes>& lanes, const std::array<uint64_t, kLanes>& stop, size_t count,
              const uint8_t* raw, const FastEntry* table) {
    for (;;) {
        size_t which[kLanes];
        size_t n = 0;
        for (size_t i = 0; i < count; ++i)
            if (lanes[i].pos < stop[i]) which[n++] = i;
        if (n == 0) return;
        auto run = [&]<size_t N>() {
            std::array<Lane, N> l;
            std::array<uint64_t, N> s;
            for (size_t j = 0; j < N; ++j) {
                l[j] = lanes[which[j]];
                s[j] = stop[which[j]];
            }
            l = interleave<N>(l, s, raw, table);
            for (size_t j = 0; j < N; ++j) lanes[which[j]] = l[j];
        };
        switch (n) {
        case 4:
            run.template operator()<4>();
            break;
        case 3:
            run.template operator()<3>();
            break;
        case 2:
            run.template operator()<2>();
            break;
        default:
            run.template operator()<1>();
            break;
        }
    }
}

// Bytes kept readable after a window: a lookup reads eight bytes from its position's byte.
constexpr size_t kReadSlack = 8;
// Below this a window's lanes do not pay for their start; above it the parked output leaves the
// nearer caches.
constexpr size_t kWindowMinimum = 256;
constexpr size_t kWindowMaximum = 16384;
// A lane looks for its meeting point at most this near the end of its part.
constexpr uint64_t kMeetMargin = 128;
// Output room of a lane beyond four symbols per byte of its part: it may run a lookup past its
// end, and stores eight bytes. A window needs eight bytes per input byte and kParkSlack more.
constexpr size_t kLaneSlack = 48;
constexpr size_t kParkSlack = 256;
// A lane that starts inside a code may take bits for an end symbol before it falls in step with
// the stream; after the second end symbol it has almost always done so.
constexpr int kMeetEnds = 2;

// Decodes whole windows of the receive, each cut into kLanes parts decoded at once. A lane other
// than the first starts at its part's first byte, where it may be inside a code, so it is trusted
// only from its meeting point on (just after its second end symbol). The lane before it is run on
// to that point: a lane standing exactly there decodes the same from there on, whatever came
// before, so the later lane's symbols follow at once. A lane that passes the point without standing
// on it leaves the later lane's work unused and goes on to the next meeting point.
// The first lane's symbols go straight to the output; the others' are parked beyond the room the
// whole window can fill and moved down when their lane is met.
Lane decodeWindows(Lane cur, std::span<const uint8_t> raw, const uint8_t* dstEnd, const FastEntry* table) {
    const uint8_t* src = raw.data();
    for (;;) {
        const size_t first = static_cast<size_t>(cur.pos >> 3);
        const size_t room = static_cast<size_t>(dstEnd - cur.out);
        if (raw.size() < first + kReadSlack + kWindowMinimum || room < kParkSlack + 8 * kWindowMinimum)
            return cur;
        const size_t w =
            std::min<size_t>({raw.size() - kReadSlack - first, kWindowMaximum, (room - kParkSlack) / 8});
        const size_t end = first + w;

        // The meeting points, looked for in all parts at once.
        std::array<uint64_t, kLanes> probe;
        std::array<uint64_t, kLanes> limit;
        std::array<int, kLanes> ends{};
        for (size_t k = 1; k < kLanes; ++k) {
            probe[k] = uint64_t{first + w * k / kLanes} * 8;
            limit[k] = uint64_t{first + w * (k + 1) / kLanes} * 8 - kMeetMargin;
        }
        for (bool busy = true; busy;) {
            busy = false;
            for (size_t k = 1; k < kLanes; ++k) {
                if (ends[k] == kMeetEnds || probe[k] >= limit[k]) continue;
                busy = true;
                const FastEntry& e = lookup(src, probe[k], table);
                probe[k] = (probe[k] + e.advance) & ~uint64_t{e.align};
                ends[k] += e.align != 0;
            }
        }
        std::array<Lane, kLanes> lanes;
        std::array<uint64_t, kLanes> meet;
        lanes[0] = cur;
        size_t n = 1;
        for (size_t k = 1; k < kLanes; ++k) {
            if (ends[k] != kMeetEnds) continue; // the lane before covers the part
            lanes[n].pos = meet[n] = probe[k];
            ++n;
        }
        // Each lane stops early enough that its last lookups stay before the next meeting point;
        // the parked output has room for four symbols a byte up to there.
        std::array<uint64_t, kLanes> stop;
        std::array<uint8_t*, kLanes> parked;
        uint8_t* park = cur.out + kMaxOutPerByte * w + kLaneSlack;
        for (size_t i = 0; i < n; ++i) {
            const uint64_t to = i + 1 < n ? meet[i + 1] : uint64_t{end} * 8;
            stop[i] = to - kRoundsPerTest * kMaxBitsPerLookup;
            if (i == 0) continue;
            lanes[i].out = parked[i] = park;
            park += kMaxOutPerByte * ((to >> 3) + 1 - (meet[i] >> 3)) + kLaneSlack;
        }
        runLanes(lanes, stop, n, src, table);

        // Each lane on to the next one's meeting point, all at once; from there one at a time, which
        // only does more when a lane passed a meeting point.
        for (bool busy = true; busy;) {
            busy = false;
            for (size_t i = 0; i + 1 < n; ++i) {
                if (lanes[i].pos >= meet[i + 1]) continue;
                busy = true;
                lanes[i] = step(lanes[i], src, table);
            }
        }
        cur = lanes[0];
        for (size_t i = 1; i < n; ++i) {
            while (cur.pos < meet[i]) cur = step(cur, src, table);
            if (cur.pos != meet[i]) continue;
            const size_t len = static_cast<size_t>(lanes[i].out - parked[i]);
            std::memmove(cur.out, parked[i], len);
            cur = {lanes[i].pos, cur.out + len};
        }
    }
}

} // namespace

void BuildHuffmanTree() {
    std::call_once(g_treeOnce, buildTree);
}

const HuffmanNode* HuffmanTreeRoot() {
    BuildHuffmanTree();
    return &g_nodes[0];
}

HuffmanStep HuffmanDecoder::Finish(uint64_t bitEnd, size_t produced) {
    bitPos_ = static_cast<uint32_t>(bitEnd & 7);
    return {static_cast<size_t>(bitEnd >> 3), produced};
}

HuffmanStep HuffmanDecoder::DecodeByTree(std::span<const uint8_t> raw, std::span<uint8_t> out) {
    const HuffmanNode* root = HuffmanTreeRoot();
    const uint64_t totalBits = uint64_t{raw.size()} * 8;
    uint64_t committed = bitPos_;
    size_t produced = 0;
    if (out.empty()) return Finish(committed, 0);
    const HuffmanNode* node = root;
    for (uint64_t bit = committed; bit < totalBits; ++bit) {
        node = (raw[bit >> 3] >> (7 - (bit & 7))) & 1 ? node->one : node->zero;
        if (node->value < 0) continue;
        if (node->value == kHuffmanEnd) {
            committed = byteEnd(bit + 1);
            bit = committed - 1;
        } else {
            out[produced++] = static_cast<uint8_t>(node->value);
            committed = bit + 1;
            if (produced == out.size()) break;
        }
        node = root;
    }
    return Finish(committed, produced);
}

HuffmanStep HuffmanDecoder::Decode(std::span<const uint8_t> raw, std::span<uint8_t> out) {
    const FastEntry* table = fastTable();
    const uint64_t totalBits = uint64_t{raw.size()} * 8;
    uint8_t* dst = out.data();
    const uint8_t* dstEnd = dst + out.size();
    Lane cur{bitPos_, dst};
    cur = decodeWindows(cur, raw, dstEnd, table);
    if (raw.size() >= 8 && out.size() >= kStoreBytes)
        cur = runLane(cur, raw.data(), table, uint64_t{raw.size() - 7} * 8, dstEnd - kStoreBytes);
    uint64_t pos = cur.pos;
    size_t produced = static_cast<size_t>(cur.out - dst);

    // The tail one code at a time, so that a code is taken only when all its bits have arrived and
    // decoding stops exactly when the output is full.
    while (pos < totalBits && produced < out.size()) {
        const uint32_t first = g_first[peekBits(raw, pos) >> (64 - kLookupBits)];
        const uint32_t bits = first >> 9;
        if (bits > totalBits - pos) break;
        pos += bits;
        if ((first & 0x1FF) == kHuffmanEnd) {
            pos = byteEnd(pos);
        } else {
            dst[produced++] = static_cast<uint8_t>(first);
        }
    }
    return Finish(pos, produced);
}
