#include "platform/registry_file.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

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

// The reference for the parse's time per byte: one pass that files every line of the same text,
// so the cost of touching memory in proportion to the file shows at each size.
void BM_ReferenceSplitLines(benchmark::State& state) {
    const std::string text = MakeFile(state.range(0));
    for (auto _ : state) {
        std::vector<std::string_view> lines;
        const std::string_view rest = text;
        for (size_t pos = 0; pos < rest.size();) {
            size_t end = rest.find('\n', pos);
            if (end == std::string_view::npos) end = rest.size();
            lines.push_back(rest.substr(pos, end - pos));
            pos = end + 1;
        }
        benchmark::DoNotOptimize(lines.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

} // namespace

// Arguments: the number of keys in the file.
BENCHMARK(BM_ParseRegistry)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_ReferenceSplitLines)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond);
