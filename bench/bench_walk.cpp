// Walking: one CalcWalkZ (two tiles' surfaces collected, one set sorted and chosen from) against the
// choice alone over records collected beforehand; and a frame of walking over the 800 x 600 scene
// (the player's step of a quarter tile with the view scrolled, the creatures within ten tiles
// stepping, the dirty strips redrawn) against the same frame with the whole view redrawn.
#include "bench_scene.h"
#include "net/outgoing.h"
#include "support/silent_outgoing.h"
#include "world/world_object_manager.h"
#include "world/world_step_rules.h"
#include "world/world_test_hooks.h"
#include "world/world_tile_data.h"
#include "world/world_walk.h"

#include <benchmark/benchmark.h>

namespace {

using namespace benchscene;

// A static of the tile flags and height the benchmark gives.
class Surface : public CObj {
public:
    Surface(uint32_t flags, int32_t height) : CObj(100), flags_(flags), height_(height) {}
    uint32_t GetTileFlags() const override { return flags_; }
    int32_t GetHeight() const override { return height_; }

private:
    uint32_t flags_;
    int32_t height_;
};

// The tile left, (10, 10): ground and a step; the tile entered, (11, 10): ground, a floor, a shelf
// over the head and a beam above it, as a furnished room has.
class StepTiles {
public:
    StepTiles() {
        ResetDrawMapForTests();
        CObjectManager::AllocateTileData();
        for (int16_t x : {10, 11}) add(std::make_unique<CLandTile>(), x, 0);
        add(std::make_unique<Surface>(kTileSurface, 2), 10, 0);
        add(std::make_unique<Surface>(kTileSurface, 0), 11, 1);
        add(std::make_unique<Surface>(kTileSurface, 3), 11, 20);
        add(std::make_unique<Surface>(kTileImpassable, 4), 11, 40);
    }
    ~StepTiles() {
        items_.clear();
        ResetDrawMapForTests();
        CObjectManager::FreeTileData();
    }

private:
    void add(std::unique_ptr<CDrawItem> item, int16_t x, int16_t z) {
        item->SetPosition(x, 10, z);
        item->AddToDrawList();
        items_.push_back(std::move(item));
    }
    std::vector<std::unique_ptr<CDrawItem>> items_;
};

void BM_CalcWalkZ(benchmark::State& state) {
    StepTiles tiles;
    int32_t z = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalcWalkZ(11, 10, 2, 2, &z));
        benchmark::DoNotOptimize(z);
    }
    if (z != 1) state.SkipWithError("the step should land on the floor");
}
BENCHMARK(BM_CalcWalkZ);

void BM_ChooseWalkZAlone(benchmark::State& state) {
    StepTiles tiles;
    WalkSurfaceSet collected;
    CollectWalkSurfaces(collected, 11, 10, WalkMode::Normal);
    const StepStart start = GetStepStartZ(11, 10, 2, 2, WalkMode::Normal);
    int32_t z = 0;
    WalkSurfaceSet entered;
    for (auto _ : state) {
        std::copy_n(collected.records.begin(), collected.count, entered.records.begin());
        entered.count = collected.count;
        benchmark::DoNotOptimize(ChooseWalkZ(entered, start, 2, &z));
    }
}
BENCHMARK(BM_ChooseWalkZAlone);

// The player walks east and west across the centre, one request at a time, each acknowledged at
// once; every creature walks a tile and back.
class WalkingScene {
public:
    WalkingScene() : scene_(10) {
        if (!scene_.ok()) return;
        ResetWalk();
        SetOutgoing(&unsent_);
        g_pPlayerObject = std::make_unique<CPlayerMobile>(0x100, 400);
        g_pPlayerObject->SetPosition(kCentre, kCentre, 0);
        g_pPlayerObject->SetDirection(2);
        g_pPlayerObject->UpdateWalk();
        DrawManager::InvalidateAll();
        DrawManager::RedrawDirty();
    }
    ~WalkingScene() {
        g_pPlayerObject.reset();
        SetOutgoing(nullptr);
        ResetWalk();
    }
    bool ok() const { return scene_.ok(); }
    size_t creatures() const { return scene_.creatures().size(); }

    void frame() {
        const WalkState& w = GetWalkState();
        if (w.count == 0) {
            const int32_t direction = g_pPlayerObject->GetX() > kCentre ? 6 : 2;
            RequestWalk(direction + 1, 0, 1);
            RequestWalk(direction + 1, 0, 1);
            for (int32_t i = 0; i < w.count; ++i) HandleWalkAck(w.queue[size_t(i)].sequence);
        }
        for (CMobile* m : scene_.creatures()) {
            if (m->GetStepCount() != 0 || m->GetStepMovesLeft() != 0) continue;
            const bool out = (m->GetX() & 1) == 0;
            const uint16_t x = static_cast<uint16_t>(m->GetX() + (out ? 1 : -1));
            m->QueueStep({x, static_cast<uint16_t>(m->GetY()), 0, m->GetBody(), uint8_t(out ? 2 : 6), 0});
        }
        UpdatePlayerWalk();
        CObjectManager::UpdateMovement();
    }

private:
    Scene scene_;
    // The messages go nowhere: the frame's cost is the client's own.
    vhtest::SilentOutgoing unsent_;
};

void BM_WalkingFrame(benchmark::State& state) {
    WalkingScene walking;
    if (!walking.ok()) return state.SkipWithError("no 800 x 600 back buffer");
    for (auto _ : state) {
        walking.frame();
        DrawManager::RedrawDirty();
        benchmark::ClobberMemory();
    }
    state.counters["creatures"] = static_cast<double>(walking.creatures());
}
BENCHMARK(BM_WalkingFrame)->Unit(benchmark::kMicrosecond);

void BM_WalkingFrameFullRedraw(benchmark::State& state) {
    WalkingScene walking;
    if (!walking.ok()) return state.SkipWithError("no 800 x 600 back buffer");
    for (auto _ : state) {
        walking.frame();
        DrawManager::InvalidateAll();
        DrawManager::RedrawDirty();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WalkingFrameFullRedraw)->Unit(benchmark::kMicrosecond);

} // namespace
