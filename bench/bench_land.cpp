// The map manager and the land blitters over a sloped fixture map: LoadAroundPlayer after a teleport
// (a whole 37 x 37 of land and 36 statics blocks) against a walk of one-tile steps; textured
// triangles against flat diamonds of the same area; and a full redraw of the sloped land view at
// 800 x 600 against the same view of flat ground and a plain copy of the frame.
#include "bench_window.h"
#include "core/config_file.h"
#include "core/data_cache.h"
#include "core/file_manager.h"
#include "fixtures/art_writer.h"
#include "fixtures/le_writer.h"
#include "fixtures/map_files_writer.h"
#include "fixtures/texture_writer.h"
#include "fixtures/tiledata_writer.h"
#include "platform/app.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_graphic_manager.h"
#include "render/render_land.h"
#include "render/render_test_hooks.h"
#include "scene/scene_draw_manager.h"
#include "scene/scene_redraw.h"
#include "support/test_support.h"
#include "world/world_defs.h"
#include "world/world_map_manager.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"
#include "world/world_test_hooks.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr uint16_t kGround = 3;
constexpr uint16_t kTextureId = 1;
// Two sloped places far apart, and one of level ground.
constexpr int32_t kSlopeAX = 1000, kSlopeAY = 1000, kSlopeBX = 3000, kSlopeBY = 2000;
constexpr int32_t kLevelX = 2000, kLevelY = 3000;
constexpr int32_t kArea = 48;

// Rolling ground: heights -3 ... 3 from the tile's place.
int8_t heightAt(int32_t x, int32_t y) {
    const uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    return static_cast<int8_t>(static_cast<int32_t>(h >> 7) % 7 - 3);
}

void addArea(std::vector<fixtures::PlacedMapBlock>& map, std::vector<fixtures::PlacedStaticsBlock>& statics,
             int32_t cx, int32_t cy, bool sloped) {
    for (int32_t bx = (cx - kArea) >> 3; bx <= (cx + kArea) >> 3; ++bx) {
        for (int32_t by = (cy - kArea) >> 3; by <= (cy + kArea) >> 3; ++by) {
            fixtures::PlacedMapBlock b{static_cast<uint32_t>(bx * 512 + by), {}};
            for (int32_t c = 0; c < 64; ++c) {
                const int32_t x = bx * 8 + c % 8, y = by * 8 + c / 8;
                b.block.cells[static_cast<size_t>(c)] = {kGround, sloped ? heightAt(x, y) : int8_t{0}};
            }
            map.push_back(b);
            fixtures::PlacedStaticsBlock s{b.number, {}};
            for (uint8_t i = 0; i < 4; ++i)
                s.records.push_back({static_cast<uint16_t>(100 + i), i, static_cast<uint8_t>(2 * i), 0, 0});
            statics.push_back(s);
        }
    }
}

// An install with the fixture map, the client's 800 x 600 window and the world loaded around the
// first sloped place, for one benchmark.
class LandScene {
public:
    LandScene() {
        setenv("VH_NS", ("bench.land." + std::to_string(getpid())).c_str(), 1);
        ok_ = writeWorld(vhtest::registerInstall(dir_.path()));
        if (!ok_) return;
        ok_ = bench::openHeadlessWindow(kWidth, kHeight);
        if (!ok_) return;
        g_ConfigOptions.hdUsage = 1;
        g_ConfigOptions.useVerData = false;
        FileManager::startup();
        CDHDCache::startup();
        CDHDCache::Init();
        CObjectManager::startup();
        DefManager::Load();
        MapManager::startup();
        g_pPlayerObject = std::make_unique<CPlayerMobile>(1, 400);
        g_pPlayerObject->PlaceInWorld(kSlopeAX, kSlopeAY, 0);
        GoTo(kSlopeAX, kSlopeAY);
        DrawManager::InvalidateAll();
        DrawManager::RedrawDirty();
    }
    ~LandScene() {
        if (g_hMainWnd != nullptr) {
            MapManager::ResetBlocks();
            ResetWorld();
            DefManager::Free();
            CDHDCache::shutdown();
            FileManager::shutdown();
            bench::closeHeadlessWindow();
        }
    }
    LandScene(const LandScene&) = delete;
    LandScene& operator=(const LandScene&) = delete;
    bool ok() const { return ok_; }

    // A teleport: the view centred on (x, y) and the world loaded around it.
    static void GoTo(int32_t x, int32_t y) {
        DrawManager::SetScroll(22 * (x - y + MapManager::GetMapWidth()) - kWidth / 2,
                               22 * (x + y) - kHeight / 2);
        MapManager::SetPlayerPosition(x, y, 0);
    }

private:
    static bool writeWorld(const fs::path& hd) {
        std::vector<fixtures::PlacedMapBlock> map;
        std::vector<fixtures::PlacedStaticsBlock> statics;
        addArea(map, statics, kSlopeAX, kSlopeAY, true);
        addArea(map, statics, kSlopeBX, kSlopeBY, true);
        addArea(map, statics, kLevelX, kLevelY, false);
        std::vector<uint16_t> texels(64 * 64);
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = static_cast<uint16_t>(0x1000 + (i * 37) % 0x3FF);
        std::array<uint16_t, 44 * 44> square;
        square.fill(0x0140);
        fixtures::IndexDataDescription art, textures;
        art.items = {{kGround, fixtures::encodeLandArt(square), 0}};
        textures.items = {fixtures::textureItem(kTextureId, 64, texels)};
        fixtures::TileDataDescription tiles;
        tiles.land[kGround] = {0, kTextureId, "ground"};
        return fixtures::writeSparseMap(hd / "map0.mul", map, fixtures::kFirstFacetBlocks) &&
               fixtures::writeSparseStatics(hd, "staidx0.mul", "statics0.mul", statics,
                                            fixtures::kFirstFacetBlocks) &&
               fixtures::writeArtFiles(hd, art) && fixtures::writeTextureFiles(hd, textures) &&
               fixtures::writeBytes(hd / "tiledata.mul", fixtures::buildTileData(tiles));
    }

    vhtest::TempDir dir_;
    bool ok_ = false;
};

int32_t landTiles() {
    int32_t n = 0;
    for (auto& cells : DrawMapThingie::table) {
        for (const CDrawItem* head : cells) {
            for (const CDrawItem* item = head; item != nullptr; item = item->GetNext())
                n += item->IsLandTile();
        }
    }
    return n;
}

// One move of the player per iteration, and the land tiles the moves leave in the draw map.
template <class Move> void runMoves(benchmark::State& state, Move move) {
    LandScene scene;
    if (!scene.ok()) return state.SkipWithError("no scene");
    for (auto _ : state) {
        move();
        benchmark::ClobberMemory();
    }
    state.counters["landTiles"] = landTiles();
    state.SetItemsProcessed(state.iterations());
}

void BM_LoadAroundPlayerAfterTeleport(benchmark::State& state) {
    bool atB = false;
    runMoves(state, [&atB] {
        atB = !atB;
        LandScene::GoTo(atB ? kSlopeBX : kSlopeAX, atB ? kSlopeBY : kSlopeAY);
    });
}
BENCHMARK(BM_LoadAroundPlayerAfterTeleport)->Unit(benchmark::kMicrosecond);

// Eight steps east and eight back: one new column of land per step, and a new column of statics
// blocks on every eighth.
void BM_LoadAroundPlayerAfterStep(benchmark::State& state) {
    int32_t step = 0;
    runMoves(state, [&step] { MapManager::MovePlayerBy((step++ / 8) % 2 == 0 ? 1 : -1, 0, 0); });
}
BENCHMARK(BM_LoadAroundPlayerAfterStep)->Unit(benchmark::kMicrosecond);

// The two triangles of a sloped tile, drawn all over the back buffer by draw.
template <class Draw> void drawTrianglePairs(benchmark::State& state, Draw draw) {
    LandScene scene;
    if (!scene.ok()) return state.SkipWithError("no scene");
    const LandTexture texture = GetLandTexture(kTextureId);
    if (!texture) return state.SkipWithError("no texture");
    const DrawTarget target{BackBufferPixels(), BackBufferWidth(), 0};
    const plat::Rect clip{0, 0, kWidth, kHeight};
    const std::array<int32_t, 3> shadesA{4, 6, 9}, shadesB{9, 5, 4};
    int32_t at = 0;
    for (auto _ : state) {
        const int32_t x = (at * 47) % (kWidth - 50), y = (at * 29) % (kHeight - 60);
        ++at;
        const std::array<LandVertex, 3> a{LandVertex{x + 22, y - 1 + 8, 1}, LandVertex{x + 46, y + 22 + 4, 2},
                                          LandVertex{x + 23, y + 45, 3}};
        const std::array<LandVertex, 3> b{LandVertex{x + 23, y + 45, 3}, LandVertex{x, y + 22 - 4, 4},
                                          LandVertex{x + 22, y - 1 + 8, 1}};
        draw(target, texture, a, shadesA, clip);
        draw(target, texture, b, shadesB, clip);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(2 * state.iterations());
    state.SetLabel("triangles");
}

void BM_TexturedTriangles(benchmark::State& state) {
    drawTrianglePairs(state, DrawTexturedTriangle);
}
BENCHMARK(BM_TexturedTriangles);

// Eight pixels at a time, on a processor that could do sixteen.
void BM_TexturedTrianglesNarrow(benchmark::State& state) {
    AllowWideLandRows(false);
    drawTrianglePairs(state, DrawTexturedTriangle);
    AllowWideLandRows(true);
}
BENCHMARK(BM_TexturedTrianglesNarrow);

// The same pairs through the plain per-pixel form, to show what the fast rows save.
void BM_TexturedTrianglesPlain(benchmark::State& state) {
    drawTrianglePairs(state, [](const DrawTarget& target, const LandTexture& texture,
                                std::span<const LandVertex, 3> vertices, std::span<const int32_t, 3> shades,
                                const plat::Rect& clip) {
        DrawTexturedTrianglePlain(target, texture, vertices, shades, clip, false);
    });
}
BENCHMARK(BM_TexturedTrianglesPlain);

// The reference: flat diamonds of the same area through the span table.
void BM_FlatDiamonds(benchmark::State& state) {
    LandScene scene;
    if (!scene.ok()) return state.SkipWithError("no scene");
    SetDrawTarget(BackBufferPixels(), BackBufferWidth());
    const plat::Rect clip{0, 0, kWidth, kHeight};
    int32_t at = 0;
    for (auto _ : state) {
        const int32_t x = (at * 47) % (kWidth - 50), y = (at * 29) % (kHeight - 60);
        ++at;
        DrawFlatLand(kGround, x, y, clip);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("diamonds");
}
BENCHMARK(BM_FlatDiamonds);

void redrawAt(benchmark::State& state, int32_t x, int32_t y) {
    LandScene scene;
    if (!scene.ok()) return state.SkipWithError("no scene");
    LandScene::GoTo(x, y);
    for (auto _ : state) {
        DrawManager::InvalidateAll();
        DrawManager::RedrawDirty();
        benchmark::ClobberMemory();
    }
    state.counters["landTiles"] = landTiles();
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 2);
}

void BM_RedrawSlopedLand800x600(benchmark::State& state) {
    redrawAt(state, kSlopeAX, kSlopeAY);
}
BENCHMARK(BM_RedrawSlopedLand800x600)->Unit(benchmark::kMillisecond);

void BM_RedrawLevelLand800x600(benchmark::State& state) {
    redrawAt(state, kLevelX, kLevelY);
}
BENCHMARK(BM_RedrawLevelLand800x600)->Unit(benchmark::kMillisecond);

void BM_ReferenceFrameCopy800x600(benchmark::State& state) {
    std::vector<uint16_t> from(size_t{kWidth} * kHeight, 0x1234), to(size_t{kWidth} * kHeight);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * sizeof(uint16_t));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 2);
}
BENCHMARK(BM_ReferenceFrameCopy800x600)->Unit(benchmark::kMillisecond);

} // namespace
