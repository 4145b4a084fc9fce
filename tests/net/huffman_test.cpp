/*
 * Checks the Huffman decoder against a separately written table, an encoder built from that table,
 * and a second decoder that walks the code tree bit by bit. The caller keeps the raw bytes: each
 * call reports how many it may drop, while the decoder remembers how many bits of the first
 * remaining byte are already used. Most tests run the fast and the tree decoder through the same
 * input, first with streams small enough to follow by hand and then with random ones cut at random
 * places.
 */
#include "net/huffman.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The code as published, "bits:value" for eight symbols per line; the end symbol last.
// clang-format off
const char* const kPublished[] = {
    "2:000 5:01F 6:022 7:034 7:075 6:028 6:03B 7:032",
    "8:0E0 8:062 7:056 8:079 9:19D 8:097 6:02A 7:057",
    "8:071 8:05B 9:1CC 8:0A7 7:025 7:04F 8:066 8:07D",
    "9:191 9:1CE 7:03F 9:090 8:059 8:07B 8:091 8:0C6",
    "6:02D 9:186 8:06F 9:093 10:1CC 8:05A 10:1AE 10:1C0",
    "9:148 9:14A 9:082 10:19F 9:171 9:120 9:0E7 10:1F3",
    "9:14B 9:100 9:190 6:013 9:161 9:125 9:133 9:195",
    "9:173 9:1CA 9:086 9:1E9 9:0DB 9:1EC 9:08B 9:085",
    "5:00A 8:096 8:09C 9:1C3 9:19C 9:08F 9:18F 9:091",
    "9:087 9:0C6 9:177 9:089 9:0D6 9:08C 9:1EE 9:1EB",
    "9:084 9:164 9:175 9:1CD 8:05E 9:088 9:12B 9:172",
    "9:10A 9:08D 9:13A 9:11C 10:1E1 10:1E0 9:187 10:1DC",
    "10:1DF 7:074 9:19F 8:08D 8:0E4 7:079 9:0EA 9:0E1",
    "8:040 7:041 9:10B 9:0B0 8:06A 8:0C1 7:071 7:078",
    "8:0B1 9:14C 7:043 8:076 7:066 7:04D 9:08A 6:02F",
    "8:0C9 9:0CE 9:149 9:160 10:1BA 10:19E 10:39F 9:0E5",
    "9:194 9:184 9:126 7:030 8:06C 9:121 9:1E8 10:1C1",
    "10:11D 10:163 10:385 10:3DB 10:17D 10:106 10:397 10:24E",
    "7:02E 8:098 10:33C 10:32E 10:1E9 9:0BF 10:3DF 10:1DD",
    "10:32D 10:2ED 10:30B 10:107 10:2E8 10:3DE 10:125 10:1E8",
    "9:0E9 10:1CD 10:1B5 9:165 10:232 10:2E1 11:3AE 11:3C6",
    "11:3E2 10:205 10:29A 10:248 10:2CD 10:23B 11:3C5 10:251",
    "10:2E9 10:252 9:1EA 11:3A0 11:391 10:23C 11:392 11:3D5",
    "10:233 10:2CC 11:390 10:1BB 11:3A1 11:3C4 10:211 10:203",
    "9:12A 10:231 11:3E0 10:29B 11:3D7 10:202 11:3AD 10:213",
    "10:253 10:32C 10:23D 10:23F 10:32F 10:11C 10:384 10:31C",
    "10:17C 10:30A 10:2E0 10:276 10:250 11:3E3 10:396 10:18F",
    "10:204 10:206 10:230 10:265 10:212 10:23E 11:3AC 11:393",
    "11:3E1 10:1DE 11:3D6 10:31D 11:3E5 11:3E4 10:207 11:3C7",
    "10:277 11:3D4 8:0C0 10:162 10:3DA 10:124 10:1B4 10:264",
    "10:33D 10:1D1 10:1AF 10:39E 10:24F 11:373 10:249 11:372",
    "9:167 10:210 10:23A 10:1B8 11:3AF 10:18E 10:2EC 7:062",
    "4:00D",
};
// clang-format on

struct Code {
    // The width is needed beside the value because leading zeros belong to the code: 8:062 is
    // 01100010, not 1100010.
    int bits;
    uint32_t value;
};

// A symbol's number is its place in the list, so the order of the cells matters. 32 lines of eight
// give the byte values 0 to 255, and the last line gives 256, the end symbol.
std::vector<Code> PublishedCodes() {
    std::vector<Code> codes;
    for (const char* line : kPublished) {
        std::istringstream in(line);
        for (std::string cell; in >> cell;) {
            const size_t colon = cell.find(':');
            codes.push_back({std::stoi(cell.substr(0, colon)),
                             uint32_t(std::stoul(cell.substr(colon + 1), nullptr, 16))});
        }
    }
    return codes;
}

// The test's own encoder: symbols (256 = end) to bits, most significant first, zero-padded.
Bytes Encode(const std::vector<int>& symbols) {
    static const std::vector<Code> codes = PublishedCodes();
    Bytes out;
    uint32_t nbits = 0;
    for (int s : symbols) {
        for (int bit = codes[s].bits - 1; bit >= 0; --bit) {
            if (nbits % 8 == 0) out.push_back(0);
            if ((codes[s].value >> bit) & 1) out.back() |= uint8_t(0x80 >> (nbits % 8));
            ++nbits;
        }
        // The end symbol closes a unit, and the next one starts on a fresh byte. For {0x00, 256}
        // the bits are 00 1101, six in all; rounding up to 8 leaves the byte at 0x34, and the next
        // symbol opens a new one. A count already on a byte boundary is unchanged.
        if (s == 256) nbits = (nbits + 7) & ~7u;
    }
    return out;
}

struct Decoded {
    Bytes decoded;
    // Whole bytes the caller may drop. A byte of which only some bits are used is not counted;
    // bitPosition says how many are. For 0xFF, five bits give 0x01 and three wait, so consumed is
    // 0 and bitPosition is 5.
    size_t consumed;
    uint32_t bitPosition;
};

enum class Which { Fast, Tree };

Decoded DecodeOnce(Which which, const Bytes& raw, size_t room = 65536) {
    HuffmanDecoder d;
    Bytes out(room);
    const HuffmanStep step = which == Which::Fast ? d.Decode(raw, out) : d.DecodeByTree(raw, out);
    out.resize(step.produced);
    return {out, step.consumed, d.BitPosition()};
}

TEST(Huffman, TableIsThePublishedCompleteCode) {
    const std::vector<Code> codes = PublishedCodes();
    ASSERT_EQ(codes.size(), kHuffmanSymbols);
    for (uint32_t s = 0; s < kHuffmanSymbols; ++s) {
        EXPECT_EQ(g_huffmanCodes[s].bits, codes[s].bits) << s;
        EXPECT_EQ(g_huffmanCodes[s].value, codes[s].value) << s;
    }
    // Every path from the root ends at exactly one leaf: the tree has 256 inner nodes and 257 leaves.
    int leaves = 0;
    int inner = 0;
    std::vector<const HuffmanNode*> todo = {HuffmanTreeRoot()};
    while (!todo.empty()) {
        const HuffmanNode* n = todo.back();
        todo.pop_back();
        // A value of zero or more marks a leaf, which must have no children; inner nodes carry a
        // negative value.
        if (n->value >= 0) {
            ++leaves;
            EXPECT_FALSE(n->zero || n->one);
            continue;
        }
        ++inner;
        // Two children at each inner node mean that no bit sequence leads nowhere, which the
        // random streams below rely on. The assertion also stops the walk before a null child is
        // pushed and followed.
        ASSERT_TRUE(n->zero && n->one);
        todo.push_back(n->zero);
        todo.push_back(n->one);
    }
    EXPECT_EQ(leaves, 257);
    EXPECT_EQ(inner, 256);
}

TEST(Huffman, EveryByteValueRoundTrips) {
    for (Which which : {Which::Fast, Which::Tree}) {
        for (int b = 0; b < 256; ++b) {
            // The end symbol makes the unit complete, so the whole input must be consumed with no
            // bits left over. For 0x41 the bits are 10010110 1101, padded to 0x96, 0xD0.
            const Bytes raw = Encode({b, 256});
            const Decoded r = DecodeOnce(which, raw);
            ASSERT_EQ(r.decoded, Bytes{uint8_t(b)}) << b;
            ASSERT_EQ(r.consumed, raw.size()) << b;
            ASSERT_EQ(r.bitPosition, 0u) << b;
        }
    }
}

TEST(Huffman, HandEncodedStreams) {
    struct Row {
        const char* what;
        Bytes raw;
        Bytes decoded;
        size_t consumed;
        uint32_t bitPosition;
    } rows[] = {
        // 1101 0000: the end symbol, four bits of padding.
        {"end alone", {0xD0}, {}, 1, 0},
        // 00 1101 00: 0x00, the end symbol mid-byte, two bits skipped.
        {"end mid-byte", {0x34}, {0x00}, 1, 0},
        // Each unit starts on a fresh byte after its end symbol.
        {"two units", {0x34, 0x34}, {0x00, 0x00}, 2, 0},
        // 10010110 1101 0000: 0x41 is 8:096.
        {"a whole byte code", {0x96, 0xD0}, {0x41}, 2, 0},
        // 11111 110 1 0000000: 0x01 is 5:01F, then the end straddles the byte boundary.
        {"end across bytes", {0xFE, 0x80}, {0x01}, 2, 0},
        // 11111 111: 0x01, then three bits that begin no complete code yet.
        {"incomplete code at the end", {0xFF}, {0x01}, 0, 5},
        // 00 00 00 00: four zeros, nothing pending.
        {"exactly a byte of codes", {0x00}, {0, 0, 0, 0}, 1, 0},
        {"nothing", {}, {}, 0, 0},
    };
    for (Which which : {Which::Fast, Which::Tree}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            const Decoded r = DecodeOnce(which, row.raw);
            EXPECT_EQ(r.decoded, row.decoded);
            EXPECT_EQ(r.consumed, row.consumed);
            EXPECT_EQ(r.bitPosition, row.bitPosition);
        }
    }
}

TEST(Huffman, CodesSplitAcrossReceives) {
    // 00 10010110 10010110 1101 00: 0x00, 0x41, 0x41, end; cut after each byte.
    const Bytes stream = {0x25, 0xA5, 0xB4};
    ASSERT_EQ(Encode({0x00, 0x41, 0x41, 256}), stream);
    struct Step {
        Bytes decoded;
        size_t consumed;
        uint32_t bitPosition;
    } steps[] = {{{0x00}, 0, 2}, {{0x41}, 1, 2}, {{0x41}, 2, 0}};
    for (Which which : {Which::Fast, Which::Tree}) {
        HuffmanDecoder d;
        Bytes raw;
        // The first byte yields 0x00 from two bits and keeps six waiting, so nothing is dropped.
        // The second completes 0x41 at bit 10: one byte is dropped and two bits of the next are
        // used. The third completes the other 0x41 and the end symbol at bit 14, and the padding
        // brings it to 16, so both bytes go.
        for (size_t i = 0; i < stream.size(); ++i) {
            SCOPED_TRACE(i);
            raw.push_back(stream[i]);
            Bytes out(16);
            const HuffmanStep s = which == Which::Fast ? d.Decode(raw, out) : d.DecodeByTree(raw, out);
            out.resize(s.produced);
            EXPECT_EQ(out, steps[i].decoded);
            EXPECT_EQ(s.consumed, steps[i].consumed);
            EXPECT_EQ(d.BitPosition(), steps[i].bitPosition);
            raw.erase(raw.begin(), raw.begin() + long(s.consumed));
        }
        EXPECT_TRUE(raw.empty());
    }
}

TEST(Huffman, StopsAtOnceWhenTheOutputIsFull) {
    // 00 00 00 00 | 00 1101 00: five zeros, then the end.
    const Bytes raw = {0x00, 0x34};
    for (Which which : {Which::Fast, Which::Tree}) {
        HuffmanDecoder d;
        // Room for three of the five zeros: they take six bits, so the first byte is not finished
        // and must be passed in again. The decoder resumes at bit 6 and does not repeat them.
        Bytes out(3);
        HuffmanStep s = which == Which::Fast ? d.Decode(raw, out) : d.DecodeByTree(raw, out);
        EXPECT_EQ(s.produced, 3u);
        EXPECT_EQ(s.consumed, 0u);
        EXPECT_EQ(d.BitPosition(), 6u);
        // A call with no input and no room must leave the position at 6, or the next call would
        // produce something other than the last two zeros.
        s = which == Which::Fast ? d.Decode(std::span(raw).first(0), std::span(out).first(0))
                                 : d.DecodeByTree(std::span(raw).first(0), std::span(out).first(0));
        EXPECT_EQ(s.produced + s.consumed, 0u);
        s = which == Which::Fast ? d.Decode(raw, out) : d.DecodeByTree(raw, out);
        EXPECT_EQ(s.produced, 2u);
        EXPECT_EQ(s.consumed, 2u);
        EXPECT_EQ(d.BitPosition(), 0u);
    }
}

TEST(Huffman, FastDecoderEqualsTheTreeOnRandomStreams) {
    // Small receives into small rooms walk the one-chain path and the tail; long receives into room
    // for all their output also take the several-chain windows, with units of every length; long
    // receives into little room cut the windows short; units longer than a chain's part leave the
    // chains unmet.
    struct Shape {
        // These limits are exclusive upper bounds for random picks. In odd rounds maxStream limits
        // the number of symbols, not the encoded bytes, and maxUnit limits the average spacing of
        // end symbols, so a single unit can be longer.
        size_t maxStream;
        size_t maxChunk;
        size_t maxRoom;
        int maxUnit;
    } shapes[] = {{3000, 200, 300, 64},
                  {40000, 20000, 400000, 64},
                  {60000, 70000, 9000, 64},
                  {60000, 70000, 400000, 6000}};
    std::mt19937 rng(20240611);
    for (const Shape& shape : shapes) {
        for (int round = 0; round < 200; ++round) {
            SCOPED_TRACE(round);
            // Random bytes are a valid stream too: the code is complete.
            Bytes stream(rng() % shape.maxStream);
            if (round % 2) {
                // One symbol in endEvery is an end on average; with 1, every symbol is. About half
                // of the others come from 0 to 3, whose codes have 2 to 7 bits, and the rest from
                // all byte values with codes up to 11 bits, so short and long codes mix.
                const int endEvery = 1 + int(rng() % shape.maxUnit);
                std::vector<int> symbols;
                while (symbols.size() < stream.size())
                    symbols.push_back(rng() % endEvery == 0 ? 256 : int(rng() % (rng() % 2 ? 4 : 256)));
                stream = Encode(symbols);
            } else {
                for (uint8_t& b : stream) b = uint8_t(rng());
            }
            HuffmanDecoder fast;
            HuffmanDecoder tree;
            Bytes rawFast;
            Bytes rawTree;
            Bytes outFast;
            Bytes outTree;
            size_t at = 0;
            for (;;) {
                const size_t n = std::min<size_t>(stream.size() - at, rng() % shape.maxChunk);
                rawFast.insert(rawFast.end(), stream.begin() + long(at), stream.begin() + long(at + n));
                rawTree.insert(rawTree.end(), stream.begin() + long(at), stream.begin() + long(at + n));
                at += n;
                // At least 1, so that a call without progress means that input is missing and
                // never that the output was full. Both decoders get the same room because it
                // decides where they stop.
                const size_t room = 1 + rng() % shape.maxRoom;
                Bytes a(room);
                Bytes b(room);
                const HuffmanStep sa = fast.Decode(rawFast, a);
                const HuffmanStep sb = tree.DecodeByTree(rawTree, b);
                // Comparing after each call, not just at the end, shows the first step at which
                // the two decoders part, even where their total output would agree.
                ASSERT_EQ(sa.consumed, sb.consumed);
                ASSERT_EQ(sa.produced, sb.produced);
                ASSERT_EQ(fast.BitPosition(), tree.BitPosition());
                outFast.insert(outFast.end(), a.begin(), a.begin() + long(sa.produced));
                outTree.insert(outTree.end(), b.begin(), b.begin() + long(sb.produced));
                // A partly used byte stays at the front, because the bit position kept by the
                // decoder refers to it. Dropping it, or keeping a consumed one, would shift all
                // later codes.
                rawFast.erase(rawFast.begin(), rawFast.begin() + long(sa.consumed));
                rawTree.erase(rawTree.begin(), rawTree.begin() + long(sb.consumed));
                // An end symbol alone produces nothing but consumes at least its byte, so both
                // counts must be zero before the loop may stop. The stream must also be fully fed,
                // since a chunk can be empty or too short to complete a code.
                if (at == stream.size() && sa.produced == 0 && sa.consumed == 0) break; // an incomplete code
            }
            ASSERT_EQ(outFast, outTree);
        }
    }
}

} // namespace
