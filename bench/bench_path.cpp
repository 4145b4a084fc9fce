// The path search at its two node limits, with a goal it cannot reach so that every search takes
// exactly the limit's nodes: known nodes found through the index, against the open and closed lists
// walked as the reference. The step test is a field of scattered rocks, so the figures are the
// search's own cost.
#include "world/world_path.h"
#include "world/world_test_hooks.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int32_t kField = 200;

bool fieldRule(int32_t x, int32_t y, int32_t, int32_t, int32_t* newZ) {
    if (x < 0 || y < 0 || x >= kField || y >= kField) return false;
    // The goal's tile is walled in; one tile in eleven, scattered, is a rock.
    if (x == kField - 10 && y == kField - 10) return false;
    if ((x * 7 + y * 13) % 11 == 0) return false;
    *newZ = 0;
    return true;
}

void findPath(benchmark::State& state, bool linear) {
    PathManager::startup();
    SetPathStepRule(fieldRule);
    SetPathLinearLookup(linear);
    const int32_t limit = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(PathManager::FindPath(20, 20, 0, kField - 10, kField - 10, 0, limit, 0));
    }
    state.counters["nodes"] = PathManager::NodesTaken();
    SetPathLinearLookup(false);
    SetPathStepRule(nullptr);
    PathManager::shutdown();
}

void BM_FindPathIndexed(benchmark::State& state) {
    findPath(state, false);
}
void BM_FindPathLinearLists(benchmark::State& state) {
    findPath(state, true);
}

BENCHMARK(BM_FindPathIndexed)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindPathLinearLists)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
