// Filing one draw item into a draw-map cell that already holds 2,000 items of the same height (a
// shard piling objects on one tile), against the same filing into an empty cell, in the same run.
// Each iteration files the item and takes it out again.
#include "render/render_draw_item.h"
#include "render/render_test_hooks.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int16_t kCrowdedX = 10;
constexpr int16_t kEmptyX = 30;
constexpr int16_t kCellY = 20;

struct Plain : CDrawItem {};

struct Crowd {
    explicit Crowd(int32_t count) {
        ResetDrawMapForTests();
        for (int32_t i = 0; i < count; ++i) {
            auto item = std::make_unique<Plain>();
            item->SetPosition(kCrowdedX, kCellY, 0);
            item->AddToDrawList();
            items.push_back(std::move(item));
        }
    }
    ~Crowd() {
        items.clear();
        ResetDrawMapForTests();
    }
    std::vector<std::unique_ptr<Plain>> items;
};

void placeAndTake(benchmark::State& state, int16_t cellX) {
    const Crowd crowd(static_cast<int32_t>(state.range(0)));
    Plain placed;
    placed.SetPosition(cellX, kCellY, 0);
    for (auto _ : state) {
        placed.AddToDrawList();
        placed.RemoveFromDrawList();
        benchmark::DoNotOptimize(placed.GetPrev());
    }
}

void BM_PlaceInCrowdedCell(benchmark::State& state) {
    placeAndTake(state, kCrowdedX);
}

void BM_PlaceInEmptyCell(benchmark::State& state) {
    placeAndTake(state, kEmptyX);
}

} // namespace

BENCHMARK(BM_PlaceInEmptyCell)->Arg(2000);
BENCHMARK(BM_PlaceInCrowdedCell)->Arg(2000);
