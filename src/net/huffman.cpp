#include "net/huffman.h"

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

// The fast table is indexed by the next kLookupBits bits of the stream. An entry holds the byte
// symbols whose codes lie wholly in those bits (at most four, stopping before an end symbol); an
// entry with no symbol starts with the end symbol.
constexpr uint32_t kLookupBits = 12;
constexpr uint32_t kMaxPerLookup = 4;
// Lookups per refill: a refill leaves at least 56 bits, each lookup takes at most 12.
constexpr int kLookupsPerRefill = 4;
constexpr size_t kMaxOutPerRefill = kMaxPerLookup * kLookupsPerRefill;
// A code is at least two bits long, so a byte holds at most four symbols.
constexpr size_t kMaxOutPerByte = 4;

struct FastEntry {
    uint8_t bytes[kMaxPerLookup];
    uint8_t count;
    uint8_t bits;      // bits of the `count` symbols, or of the end symbol when count is 0
    uint8_t firstBits; // bits of the first symbol alone
    uint8_t pad;
};
static_assert(sizeof(FastEntry) == 8);

std::array<FastEntry, 1u << kLookupBits> g_fast;
std::once_flag g_fastOnce;

void buildFastTable() {
    const HuffmanNode* root = HuffmanTreeRoot();
    for (uint32_t index = 0; index < g_fast.size(); ++index) {
        FastEntry entry{};
        const HuffmanNode* node = root;
        for (uint32_t bit = 0; bit < kLookupBits && entry.count < kMaxPerLookup; ++bit) {
            node = (index >> (kLookupBits - 1 - bit)) & 1 ? node->one : node->zero;
            if (node->value < 0) continue;
            if (node->value == kHuffmanEnd) {
                if (entry.count == 0) entry.bits = entry.firstBits = static_cast<uint8_t>(bit + 1);
                break;
            }
            if (entry.count == 0) entry.firstBits = static_cast<uint8_t>(bit + 1);
            entry.bytes[entry.count++] = static_cast<uint8_t>(node->value);
            entry.bits = static_cast<uint8_t>(bit + 1);
            node = root;
        }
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

constexpr uint64_t kNoBoundary = ~uint64_t{0};
// Below this many input bytes a second chain does not pay for its start.
constexpr size_t kSplitMinimum = 512;

// One decoding position in the stream. The bit buffer keeps at least 56 bits after a refill; its
// top bit is stream bit ptr * 8 - count.
struct BitChain {
    const uint8_t* raw;
    size_t size;
    size_t ptr;
    uint64_t buf;
    uint32_t count;
    uint8_t* out;
    size_t produced;

    BitChain(std::span<const uint8_t> bytes, uint64_t bitPos, uint8_t* dst)
        : raw(bytes.data()), size(bytes.size()), ptr(static_cast<size_t>(bitPos >> 3)), buf(0), count(0),
          out(dst), produced(0) {
        Refill();
        const uint32_t skip = static_cast<uint32_t>(bitPos & 7);
        buf <<= skip;
        count -= skip;
    }

    bool CanRefill() const { return ptr + 8 <= size; }
    void Refill() {
        buf |= loadBigEndian64(raw + ptr) >> count;
        ptr += (63 - count) >> 3;
        count |= 56;
    }
    uint64_t Position() const { return uint64_t{ptr} * 8 - count; }

    // One lookup; true when it was an end symbol (the chain then stands at the next byte).
    bool Step(const FastEntry* table) {
        const FastEntry& e = table[buf >> (64 - kLookupBits)];
        buf <<= e.bits;
        count -= e.bits;
        if (__builtin_expect(e.count == 0, 0)) {
            // The rest of the byte is padding; the stream position is ptr * 8 - count.
            const uint32_t pad = count & 7;
            buf <<= pad;
            count -= pad;
            return true;
        }
        std::memcpy(out + produced, e.bytes, kMaxPerLookup);
        produced += e.count;
        return false;
    }
};

// Decodes with one chain from `from`'s position while whole refills fit in the input and the
// output. With a boundary given, stops when an end symbol leaves the chain exactly there (`joined`).
// The chain goes in and out by value: a chain that only lives in locals stays in registers, where
// one behind a pointer is reloaded after every store to the output, which may alias it.
BitChain runChain(BitChain from, const FastEntry* table, size_t room, uint64_t boundary, bool* joined) {
    BitChain a = from;
    *joined = false;
    while (room - a.produced >= kMaxOutPerRefill) {
        for (int i = 0; i < kLookupsPerRefill; ++i) {
            if (a.Step(table) && a.Position() == boundary) {
                *joined = true;
                return a;
            }
        }
        if (!a.CanRefill()) break;
        a.Refill();
    }
    return a;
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
    uint64_t pos = bitPos_;
    size_t produced = 0;
    uint8_t* dst = out.data();

    // One chain is bound by the latency of its lookups, so a long input is decoded from its middle
    // too. The second chain is trusted from its first end symbol on, once the first chain reaches
    // that very byte at an end symbol of its own: from a unit boundary the decoding is the same
    // whatever came before. Each chain has output room for four symbols per input byte and more.
    const size_t half = raw.size() / 2;
    if (raw.size() >= kSplitMinimum &&
        out.size() >= 2 * (kMaxOutPerByte * raw.size() + 2 * kMaxOutPerRefill)) {
        uint8_t* dstB = dst + kMaxOutPerByte * raw.size() + 2 * kMaxOutPerRefill;
        BitChain a(raw, pos, dst);
        BitChain b(raw, uint64_t{half} * 8, dstB);
        uint64_t boundary = kNoBoundary;
        bool joined = false;
        while (!joined && a.CanRefill() && b.CanRefill()) {
            for (int i = 0; i < kLookupsPerRefill; ++i) {
                if (a.Step(table) && a.Position() == boundary) {
                    joined = true;
                    break;
                }
                if (b.Step(table) && boundary == kNoBoundary) {
                    boundary = b.Position();
                    b.produced = 0; // what came before its first boundary may be misaligned
                }
            }
            if (joined || a.Position() > boundary) break; // past it, the second chain is of no use
            a.Refill();
            b.Refill();
        }
        if (!joined && boundary != kNoBoundary && a.Position() < boundary)
            a = runChain(a, table, kMaxOutPerByte * raw.size() + 2 * kMaxOutPerRefill, boundary, &joined);
        if (joined) {
            std::memmove(dst + a.produced, dstB, b.produced);
            produced = a.produced + b.produced;
            pos = b.Position();
        } else {
            produced = a.produced;
            pos = a.Position();
        }
    }

    if ((pos >> 3) + 8 <= raw.size() && out.size() - produced >= kMaxOutPerRefill) {
        bool unused = false;
        const BitChain a =
            runChain(BitChain(raw, pos, dst + produced), table, out.size() - produced, kNoBoundary, &unused);
        produced += a.produced;
        pos = a.Position();
    }

    // The tail one symbol at a time, so that a code is taken only when all its bits have arrived and
    // decoding stops exactly when the output is full.
    while (pos < totalBits && produced < out.size()) {
        const FastEntry& e = table[peekBits(raw, pos) >> (64 - kLookupBits)];
        if (e.firstBits > totalBits - pos) break;
        pos += e.firstBits;
        if (e.count == 0) {
            pos = byteEnd(pos);
        } else {
            dst[produced++] = e.bytes[0];
        }
    }
    return Finish(pos, produced);
}
