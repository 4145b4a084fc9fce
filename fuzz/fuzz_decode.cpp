// The decoder on any stream: the table-driven decoder must take the same steps as the bit-by-bit one,
// however the stream is cut into receives and however much output room each call has.
// Input: byte 0 sets the receive size, byte 1 the output room (0: room for every symbol the bytes
// can hold, which lets a long receive be decoded from its middle too); the rest is the stream.
#include "fuzz_check.h"
#include "net/huffman.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

namespace {

// A code is at least two bits, so a byte holds at most four symbols.
size_t AmpleRoom(size_t rawBytes) {
    return 2 * (4 * rawBytes + 64);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t receive = 1 + size_t{data[0]} * 3;
    const size_t room = data[1];
    std::span<const uint8_t> stream(data + 2, size - 2);

    HuffmanDecoder fast;
    HuffmanDecoder tree;
    std::vector<uint8_t> raw;
    std::vector<uint8_t> outFast;
    std::vector<uint8_t> outTree;
    while (!stream.empty()) {
        const size_t n = std::min(receive, stream.size());
        raw.insert(raw.end(), stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(n));
        stream = stream.subspan(n);
        for (;;) {
            const size_t space = room ? room : AmpleRoom(raw.size());
            outFast.assign(space, 0);
            outTree.assign(space, 0);
            const HuffmanStep a = fast.Decode(raw, outFast);
            const HuffmanStep b = tree.DecodeByTree(raw, outTree);
            FUZZ_CHECK(a.consumed == b.consumed);
            FUZZ_CHECK(a.produced == b.produced);
            FUZZ_CHECK(fast.BitPosition() == tree.BitPosition());
            FUZZ_CHECK(a.consumed <= raw.size());
            FUZZ_CHECK(a.produced <= space);
            FUZZ_CHECK(std::memcmp(outFast.data(), outTree.data(), a.produced) == 0);
            raw.erase(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(a.consumed));
            // Nothing taken: the rest is an incomplete code that waits for the next receive.
            if (a.consumed == 0 && a.produced == 0) break;
        }
    }
    return 0;
}
