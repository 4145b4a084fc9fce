// The redraw pass over an 800 x 600 view of synthetic items (land diamonds under every tile, two
// statics on most tiles, a few tall creatures with bands): a full redraw, a one-tile scroll (the
// exposed strips only) and 256 small rectangles in one frame, each against its reference, the same
// pictures blitted straight from a list already in painting order; and the full redraw with twenty
// lights at night, through the plain and the coloured light pass, against the same redraw by day.
#include "bench_scene.h"
#include "core/config_file.h"
#include "core/file_manager.h"
#include "fixtures/light_writer.h"
#include "render/render_lighting.h"
#include "support/test_support.h"

#include <benchmark/benchmark.h>

#include <filesystem>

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

// Twenty light sources spread over the scene, above its statics so that none is shaded, in four
// colours and three mask sizes; the masks in an install of their own.
class Lights {
public:
    explicit Lights(Scene& scene) {
        setenv("VH_REGISTRY", (dir_ / "registry.cfg").c_str(), 1);
        const std::filesystem::path hd = vhtest::registerInstall(dir_.path());
        fixtures::LightDescription masks;
        masks.masks = {{0, 96, 96, {}}, {1, 144, 144, {}}, {2, 112, 112, {}}};
        ok_ = fixtures::writeLightFiles(hd, masks);
        FileManager::startup();
        thelightthingie::startup();
        // A lamp, a fire, a red and a green light.
        constexpr uint16_t kGraphics[] = {0xA15, 0xDE3, 0xE31, 0x1ECD};
        std::mt19937 random(11);
        for (int i = 0; i < 20; ++i) {
            const auto x = static_cast<int16_t>(kCentre - 12 + static_cast<int>(random() % 25));
            const auto y = static_cast<int16_t>(kCentre - 12 + static_cast<int>(random() % 25));
            auto light = std::make_unique<SpriteStatic>(scene.smallStatic(), kGraphics[i % 4]);
            light->SetDirection(static_cast<uint8_t>(i % 3));
            auto* placed = static_cast<CObj*>(scene.add(std::move(light), x, y, 30));
            CObjectManager::JoinLightList(placed);
            sources_.push_back(placed);
        }
        ok_ = ok_ && !GetLightMask(1).empty();
    }
    ~Lights() {
        for (CObj* source : sources_) CObjectManager::LeaveLightList(source);
        thelightthingie::shutdown();
        FileManager::shutdown();
        g_GlobalLightLevel = 0;
    }
    Lights(const Lights&) = delete;
    Lights& operator=(const Lights&) = delete;
    bool ok() const { return ok_; }

private:
    vhtest::TempDir dir_;
    std::vector<CObj*> sources_;
    bool ok_ = false;
};

// Argument 0: by day, when the pass has nothing to darken; 1: night through the plain pass; 2: night
// through the coloured pass.
void BM_RedrawFullViewLighting(benchmark::State& state) {
    Scene scene;
    if (!scene.ok()) return state.SkipWithError("no 800 x 600 back buffer");
    Lights lights(scene);
    if (!lights.ok()) return state.SkipWithError("no light masks");
    g_GlobalLightLevel = state.range(0) == 0 ? 0 : 20;
    g_ConfigOptions.coloredLighting = state.range(0) == 2;
    for (auto _ : state) {
        DrawManager::InvalidateAll();
        DrawManager::RedrawDirty();
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) == 0   ? "no lighting"
                   : state.range(0) == 1 ? "plain, 20 lights"
                                         : "coloured, 20 lights");
    state.SetBytesProcessed(state.iterations() * kViewBytes);
}
BENCHMARK(BM_RedrawFullViewLighting)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
