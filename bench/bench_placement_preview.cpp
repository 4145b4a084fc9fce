// A frame of the placement preview: a large multi's parts made at the pointer's tile and taken away
// again, from the pool as the preview does, against the same objects made and deleted on the heap.
#include "core/file_manager.h"
#include "render/render_test_hooks.h"
#include "support/test_support.h"
#include "world/world_items.h"
#include "world/world_object_manager.h"
#include "world/world_placement_preview.h"
#include "world/world_test_hooks.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int32_t kParts = 400;

std::vector<PlacementPreview::ObjectRecord> bigMulti() {
    std::vector<PlacementPreview::ObjectRecord> records;
    for (int32_t i = 0; i < kParts; ++i)
        records.push_back({1040u + static_cast<uint32_t>(i % 8), 0, static_cast<uint32_t>(100 + i % 20),
                           static_cast<uint32_t>(100 + i / 20), static_cast<uint32_t>((i % 3) * 20)});
    return records;
}

// A least install of the bench's own, so that the object manager finds its tile data.
struct Scene {
    Scene() {
        std::string folder = (std::filesystem::temp_directory_path() / "vhbench.XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr) std::abort();
        root = folder;
        setenv("VH_REGISTRY", (root / "registry.cfg").c_str(), 1);
        vhtest::registerInstall(root);
        FileManager::startup();
        ResetDrawMapForTests();
        CObjectManager::startup();
        g_pPlacementPreview = std::make_unique<PlacementPreview>();
        g_pPlacementPreview->SetObjectList(bigMulti(), 100, 100, 0);
    }
    ~Scene() {
        ResetWorld();
        FileManager::shutdown();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
};

void BM_PreviewFramePooled(benchmark::State& state) {
    Scene scene;
    int32_t tile = 0;
    for (auto _ : state) {
        g_pPlacementPreview->BuildAt(1000 + (tile & 7), 1000);
        g_pPlacementPreview->DeleteObjects();
        ++tile;
    }
    state.SetItemsProcessed(state.iterations() * kParts);
}
BENCHMARK(BM_PreviewFramePooled);

// The reference: each part a heap object of its own, made and deleted every frame.
void BM_PreviewFrameHeap(benchmark::State& state) {
    Scene scene;
    const PlacementPreview::List& list = *g_pPlacementPreview->GetList();
    std::vector<CPreviewObj*> made;
    made.reserve(list.entries.size());
    int32_t tile = 0;
    for (auto _ : state) {
        const int32_t x = 1000 + (tile & 7);
        for (const PlacementPreview::Entry& e : list.entries)
            made.push_back(
                new CPreviewObj(e.graphic, static_cast<int16_t>(x + e.x), static_cast<int16_t>(1000 + e.y)));
        for (CPreviewObj* p : made) {
            p->Invalidate();
            delete p;
        }
        made.clear();
        ++tile;
    }
    state.SetItemsProcessed(state.iterations() * kParts);
}
BENCHMARK(BM_PreviewFrameHeap);

} // namespace
