/*
 * Times a memcpy between two vectors allocated before the timed loop, and reports bytes per
 * second.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

// Baseline for the blitters to come: a plain 16-bit span copy.
static void BM_SpanCopy16(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    std::vector<uint16_t> src(n, 0x7FFF), dst(n);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), n * sizeof(uint16_t));
        // Together with the clobber below, this makes the stores observable; otherwise the
        // compiler could drop the copy.
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    // Two bytes per element: Arg(44) counts 88 bytes an iteration, 800 * 600 counts 960000.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n * 2));
}
BENCHMARK(BM_SpanCopy16)->Arg(44)->Arg(640)->Arg(800 * 600);
