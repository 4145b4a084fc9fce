#include "net/huffman.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Compresses as a server does: each message a unit closed by the end symbol, appended to `out`.
// Units end on a byte boundary, so appending one at a time gives the same stream as all at once.
void CompressInto(const std::vector<uint8_t>& message, std::vector<uint8_t>& out) {
    uint32_t nbits = 0;
    auto put = [&](int symbol) {
        const HuffmanCode code = g_huffmanCodes[symbol];
        for (int bit = code.bits - 1; bit >= 0; --bit) {
            if (nbits % 8 == 0) out.push_back(0);
            if ((code.value >> bit) & 1) out.back() |= static_cast<uint8_t>(0x80 >> (nbits % 8));
            ++nbits;
        }
    };
    for (uint8_t b : message) put(b);
    put(kHuffmanEnd);
}

// About 64 KB of compressed input. Kind 0: messages like a game server's (serials, coordinates,
// small counts, some text); kind 1: uniformly random bytes, the code's worst case.
std::vector<uint8_t> MakeInput(int kind) {
    std::mt19937 rng(7);
    std::vector<uint8_t> out;
    while (out.size() < 64 * 1024) {
        std::vector<uint8_t> m;
        if (kind == 0) {
            const uint8_t ids[] = {0x1A, 0x20, 0x77, 0x78, 0x11, 0xAE, 0x1C, 0x2E};
            m = {ids[rng() % 8], 0x00, 0x14, 0x00, 0x00, 0x40, static_cast<uint8_t>(rng())};
            for (int i = 0; i < 8; ++i) m.push_back(rng() % 4 ? 0 : static_cast<uint8_t>(rng() % 32));
            for (int i = 0; i < 6; ++i) m.push_back(static_cast<uint8_t>('a' + rng() % 26));
        } else {
            m.resize(32);
            for (uint8_t& b : m) b = static_cast<uint8_t>(rng());
        }
        CompressInto(m, out);
    }
    return out;
}

// Receives of `chunk` bytes, each decoded into a 64 KB buffer as a connection does; a chunk as big
// as the whole input gets a buffer big enough for all its output.
template <bool kFast> void BM_Decode(benchmark::State& state) {
    const std::vector<uint8_t> input = MakeInput(static_cast<int>(state.range(0)));
    const size_t chunk = static_cast<size_t>(state.range(1));
    std::vector<uint8_t> out(std::max<size_t>(65536, chunk >= input.size() ? 4 * input.size() : 0));
    for (auto _ : state) {
        HuffmanDecoder d;
        size_t at = 0;
        while (at < input.size()) {
            const std::span<const uint8_t> raw(input.data() + at, std::min(chunk, input.size() - at));
            const HuffmanStep s = kFast ? d.Decode(raw, out) : d.DecodeByTree(raw, out);
            at += s.consumed;
            if (s.consumed == 0) break;
        }
        benchmark::DoNotOptimize(at);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
}

} // namespace

// Arguments: input kind, receive size.
BENCHMARK(BM_Decode<true>)->Name("BM_DecodeTable")->ArgsProduct({{0, 1}, {1460, 4096, 1 << 20}});
BENCHMARK(BM_Decode<false>)->Name("BM_DecodeTree")->ArgsProduct({{0, 1}, {4096}});
