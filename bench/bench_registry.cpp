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

// A file more like a real one: deeper key paths and a few values each, texts longer than a short
// string's room and with escapes (about 165 bytes a key).
std::string MakeMixedFile(int64_t keys) {
    std::string text;
    for (int64_t i = 0; i < keys; ++i) {
        const std::string n = std::to_string(i);
        text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tamberline\\Varenholt\\1.0\\Profile" + n + "]\n";
        text += "@=sz:profile " + n + "\n";
        text += "ExePath=sz:/opt/varenholt/bin/varenholt\\tno" + n + "\n";
        text += "timeZoneBias=bin:2c010000" + std::string(i % 2 ? "ff" : "") + "\n";
        text += "count=dword:" + n.substr(0, 8) + "\n";
    }
    return text;
}

void BM_ParseRegistryMixed(benchmark::State& state) {
    const std::string text = MakeMixedFile(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(plat::reg::parse(text, "registry.cfg"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// The same parse with each result freed outside the timing: the reading itself, apart from the
// allocator taking back the previous result.
void BM_ParseRegistryFreedUntimed(benchmark::State& state) {
    const std::string text = MakeFile(state.range(0));
    for (auto _ : state) {
        plat::reg::Sections sections = plat::reg::parse(text, "registry.cfg");
        benchmark::DoNotOptimize(sections);
        state.PauseTiming();
        sections = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// The reference for the parse's time per byte: one pass that files every line of the same text,
// so the cost of touching memory in proportion to the file shows at each size.
void SplitLines(benchmark::State& state, const std::string& text) {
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

void BM_ReferenceSplitLines(benchmark::State& state) {
    SplitLines(state, MakeFile(state.range(0)));
}

void BM_ReferenceSplitLinesMixed(benchmark::State& state) {
    SplitLines(state, MakeMixedFile(state.range(0)));
}

// A second reference: the shape the parse once returned (one section and one heap block of values
// per key) built straight from keys already split out, so the allocator's and the cache's share
// of that shape at each size shows apart from reading the text.
struct OneBlockPerKeySection {
    std::string key;
    std::vector<std::pair<std::string, plat::reg::Value>> values;
};

void BM_ReferenceBuildSections(benchmark::State& state) {
    std::vector<std::string> keys;
    for (int64_t i = 0; i < state.range(0); ++i) keys.push_back("K\\" + std::to_string(i));
    const std::string text = MakeFile(state.range(0));
    for (auto _ : state) {
        std::vector<OneBlockPerKeySection> sections;
        sections.reserve(keys.size());
        for (const std::string& key : keys) {
            sections.push_back({key, {}});
            sections.back().values.emplace_back("v", plat::reg::Value::dword(1));
        }
        benchmark::DoNotOptimize(sections.data());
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
BENCHMARK(BM_ParseRegistryMixed)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseRegistryFreedUntimed)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceSplitLines)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceSplitLinesMixed)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceBuildSections)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond);
