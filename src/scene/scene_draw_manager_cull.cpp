// The culling of one redraw pass: the box around each visible cell's items, binned by the screen
// squares it covers, so that each of many small rectangles visits only the cells near it instead of
// walking all 1977.
#include "render/render_dirty_rect_state.h"
#include "render/render_draw_item.h"
#include "scene/scene_draw_manager.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int32_t kBinShift = 5;
// Enough squares for the largest view (800 x 600) and its right and bottom edges.
constexpr int32_t kBinsAcross = (800 >> kBinShift) + 1;
constexpr int32_t kBinsDown = (600 >> kBinShift) + 1;

struct Pass {
    bool running = false;
    int32_t scrollX = 0;
    int32_t scrollY = 0;
    std::array<plat::Rect, DrawManager::kVisibleCells> box{};
    std::array<std::vector<uint16_t>, kBinsAcross * kBinsDown> bins;
    std::vector<uint16_t> found;
};
Pass g_Pass;

int32_t binColumn(int32_t screenX) {
    return std::clamp(screenX >> kBinShift, 0, kBinsAcross - 1);
}
int32_t binRow(int32_t screenY) {
    return std::clamp(screenY >> kBinShift, 0, kBinsDown - 1);
}

} // namespace

void BeginRedrawPass() {
    for (auto& bin : g_Pass.bins) bin.clear();
    g_Pass.scrollX = DrawManager::GetScrollX();
    g_Pass.scrollY = DrawManager::GetScrollY();
    const std::span<const int32_t, DrawManager::kVisibleCells> order = DrawManager::GetVisibleOrder();
    const int32_t baseX = DrawManager::GetRingBaseX(), baseY = DrawManager::GetRingBaseY();
    for (size_t i = 0; i < order.size(); ++i) {
        const int32_t cellX = baseX + order[i], cellY = baseY + (order[i] >> 6);
        if (DrawMapThingie::Head(cellX, cellY) == nullptr) continue;
        // The cell's own box holds every item's rectangle: no item is loaded to bin it.
        const plat::Rect box = DrawMapThingie::Bounds(cellX, cellY);
        g_Pass.box[i] = box;
        // Clamping keeps every pair of touching boxes in one shared square.
        const int32_t c0 = binColumn(box.left - g_Pass.scrollX), c1 = binColumn(box.right - g_Pass.scrollX);
        const int32_t r0 = binRow(box.top - g_Pass.scrollY), r1 = binRow(box.bottom - g_Pass.scrollY);
        for (int32_t row = r0; row <= r1; ++row) {
            for (int32_t column = c0; column <= c1; ++column)
                g_Pass.bins[static_cast<size_t>(row * kBinsAcross + column)].push_back(
                    static_cast<uint16_t>(i));
        }
    }
    g_Pass.running = true;
}

void EndRedrawPass() {
    g_Pass.running = false;
}

bool PassCellsTouching(const plat::Rect& world, std::span<const uint16_t>* cells) {
    if (!g_Pass.running) return false;
    std::vector<uint16_t>& found = g_Pass.found;
    found.clear();
    const int32_t c0 = binColumn(world.left - g_Pass.scrollX), c1 = binColumn(world.right - g_Pass.scrollX);
    const int32_t r0 = binRow(world.top - g_Pass.scrollY), r1 = binRow(world.bottom - g_Pass.scrollY);
    for (int32_t row = r0; row <= r1; ++row) {
        for (int32_t column = c0; column <= c1; ++column) {
            for (const uint16_t i : g_Pass.bins[static_cast<size_t>(row * kBinsAcross + column)]) {
                const plat::Rect& b = g_Pass.box[i];
                if (b.top <= world.bottom && b.bottom >= world.top && b.left <= world.right &&
                    b.right >= world.left)
                    found.push_back(i);
            }
        }
    }
    if (r0 != r1 || c0 != c1) {
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
    }
    *cells = found;
    return true;
}
