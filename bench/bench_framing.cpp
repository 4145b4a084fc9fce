#include "net/framer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A stream of small messages as a busy game server sends them: fixed 2- and 5-byte ones and short
// variable ones; optionally all behind a pause that ends after the last.
std::vector<uint8_t> MakeStream(size_t messages, bool paused) {
    std::vector<uint8_t> s;
    if (paused) s.insert(s.end(), {0x33, 0x01});
    for (size_t i = 0; i < messages; ++i) {
        switch (i % 3) {
        case 0:
            s.insert(s.end(), {0x73, static_cast<uint8_t>(i)});
            break;
        case 1:
            s.insert(s.end(), {0x1D, 0x40, 0x00, 0x00, static_cast<uint8_t>(i)});
            break;
        default:
            s.insert(s.end(), {0x1A, 0x00, 0x08, 0x40, 0x00, 0x12, 0x34, static_cast<uint8_t>(i)});
            break;
        }
    }
    if (paused) s.insert(s.end(), {0x33, 0x00});
    return s;
}

void BM_Frame(benchmark::State& state) {
    const size_t messages = static_cast<size_t>(state.range(0));
    const std::vector<uint8_t> stream = MakeStream(messages, state.range(1) != 0);
    auto framer = std::make_unique<Framer>();
    uint64_t sum = 0;
    auto sink = [&sum](std::span<const uint8_t> m) {
        sum += m.back();
        return true;
    };
    for (auto _ : state) {
        std::memcpy(framer->FreeSpace().data(), stream.data(), stream.size());
        framer->Commit(stream.size());
        benchmark::DoNotOptimize(framer->Process(sink));
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(messages));
}

} // namespace

// Arguments: messages in the buffer (up to a full 64 KB of them), all held behind a pause or not.
BENCHMARK(BM_Frame)->ArgsProduct({{16, 256, 4096, 13000}, {0, 1}});
