// Decompression of a game server's stream: a fixed, complete prefix code of 257 symbols, the bytes
// 0-255 and an end symbol that closes a compressed unit (the rest of its byte is padding).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

constexpr uint32_t kHuffmanSymbols = 257;
constexpr int32_t kHuffmanEnd = 256;

// The code is the low `bits` bits of `value`, sent most significant bit first.
struct HuffmanCode {
    uint8_t bits;
    uint16_t value;
};

extern const std::array<HuffmanCode, kHuffmanSymbols> g_huffmanCodes;

struct HuffmanNode {
    int32_t value; // -1 for an inner node, else the symbol
    HuffmanNode* zero;
    HuffmanNode* one;
};

// Builds the decoding tree once for the program; later calls return at once.
void BuildHuffmanTree();
const HuffmanNode* HuffmanTreeRoot();

struct HuffmanStep {
    size_t consumed; // whole bytes the caller removes from the front of its raw bytes
    size_t produced; // bytes written to the front of the output
};

// Carries the bit position inside the first raw byte from one receive to the next. An incomplete
// code at the end is not consumed: the caller keeps those raw bytes and the next call walks them
// again together with what has arrived since. Decoding stops as soon as the output is full.
class HuffmanDecoder {
public:
    // Table-driven; many symbols per lookup.
    HuffmanStep Decode(std::span<const uint8_t> raw, std::span<uint8_t> out);
    // Bit by bit down the tree: the reference the fast decoder must match.
    HuffmanStep DecodeByTree(std::span<const uint8_t> raw, std::span<uint8_t> out);

    // Bits of the first raw byte already consumed, 0-7.
    uint32_t BitPosition() const { return bitPos_; }
    void Reset() { bitPos_ = 0; }

private:
    HuffmanStep Finish(uint64_t bitEnd, size_t produced);

    uint32_t bitPos_ = 0;
};
