// The redraw pass over an 800 x 600 view of synthetic items (land diamonds under every tile, two
// statics on most tiles, a few tall creatures with bands): a full redraw, a one-tile scroll (the
// exposed strips only) and 256 small rectangles in one frame, each against its reference, the same
// pictures blitted straight from a list already in painting order.
#include "bench_scene.h"

#include <benchmark/benchmark.h>

namespace {

using namespace benchscene;

constexpr int64_t kViewBytes = int64_t{kWidth} * kHeight * 2;

void BM_RedrawFullView(benchmark::State& state) {
    Scene scene;
    if (!scene.ok()) return state.SkipWithError("no 800 x 600 back buffer");
    for (auto _ : state) {
        DrawManager::InvalidateAll();
        DrawManager::RedrawDirty();
        benchmark::ClobberMemory();
    }
    state.counters["items"] = static_cast<double>(scene.itemCount());
    state.SetBytesProcessed(state.iterations() * kViewBytes);
}
BENCHMARK(BM_RedrawFullView)->Unit(benchmark::kMillisecond);

void BM_ReferenceFullView(benchmark::State& state) {
    Scene scene;
    if (!scene.ok()) return state.SkipWithError("no 800 x 600 back buffer");
    for (auto _ : state) {
        CApp::ClearScreen();
        scene.paintStraight({0, 0, kWidth, kHeight});
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kViewBytes);
}
BENCHMARK(BM_ReferenceFullView)->Unit(benchmark::kMillisecond);

// One tile's step south-east and back: the picture moves 22 pixels each way, the ring moves and
// only the two exposed strips are repainted.
void BM_ScrollOneTile(benchmark::State& state) {
    Scene scene;
    if (!scene.ok()) return state.SkipWithError("no 800 x 600 back buffer");
    int32_t step = 22;
    for (auto _ : state) {
        DrawManager::SetScroll(DrawManager::GetScrollX() + step, DrawManager::GetScrollY() + step);
        DrawManager::ScrollView(-step, -step);
        DrawManager::RedrawDirty();
        step = -step;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScrollOneTile)->Unit(benchmark::kMicrosecond);

void BM_ReferenceScrollStrips(benchmark::State& state) {
    Scene scene;
    if (!scene.ok()) return state.SkipWithError("no 800 x 600 back buffer");
    for (auto _ : state) {
        scene.paintStraight({kWidth - 22, 0, kWidth, kHeight});
        scene.paintStraight({0, kHeight - 22, kWidth - 22, kHeight});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReferenceScrollStrips)->Unit(benchmark::kMicrosecond);

// 256 rectangles of 10 x 10 spread over the view in one frame: the draw pass walks the 1977 cells
// once per rectangle.
std::vector<plat::Rect> smallRects() {
    std::vector<plat::Rect> rects;
    for (int32_t i = 0; i < 256; ++i) {
        const int32_t x = (i % 16) * (kWidth / 16) + 7, y = (i / 16) * (kHeight / 16) + 5;
        rects.push_back({x, y, x + 10, y + 10});
    }
    return rects;
}

void BM_Redraw256SmallRects(benchmark::State& state) {
    Scene scene;
    if (!scene.ok()) return state.SkipWithError("no 800 x 600 back buffer");
    const std::vector<plat::Rect> rects = smallRects();
    for (auto _ : state) {
        for (const plat::Rect& r : rects) DirtyRect(&r);
        DrawManager::RedrawDirty();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Redraw256SmallRects)->Unit(benchmark::kMillisecond);

void BM_Reference256SmallRects(benchmark::State& state) {
    Scene scene;
    if (!scene.ok()) return state.SkipWithError("no 800 x 600 back buffer");
    const std::vector<plat::Rect> rects = smallRects();
    for (auto _ : state) {
        for (const plat::Rect& r : rects) scene.paintStraight(r);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Reference256SmallRects)->Unit(benchmark::kMillisecond);

} // namespace
