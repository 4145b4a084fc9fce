#include "platform/registry_file.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A settings file of n keys with one value each (1.9 MB for 100,000).
std::string MakeFile(int64_t keys) {
    std::string text;
    for (int64_t i = 0; i < keys; ++i) text += "[K\\" + std::to_string(i) + "]\nv=dword:1\n";
    return text;
}

void BM_ParseRegistry(benchmark::State& state) {
    const std::string text = MakeFile(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(plat::reg::parse(text, "registry.cfg"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.SetComplexityN(state.range(0));
}

} // namespace

// Arguments: the number of keys in the file.
BENCHMARK(BM_ParseRegistry)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
