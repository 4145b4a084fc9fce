// The redraw pass over the dirty list: the world and its lighting, rectangle by rectangle, with the
// placement preview built under the mouse first and taken away after.
#include "scene/scene_redraw.h"

#include "core/config_file.h"
#include "render/render_dirty_rect.h"
#include "render/render_dirty_rect_state.h"
#include "render/render_lighting.h"
#include "render/render_sprites.h"
#include "scene/scene_draw_manager.h"
#include "world/world_placement_preview.h"

#include <algorithm>
#include <array>

namespace {

RedrawServices g_RedrawServices;

// Binning the cells costs about what sixteen walks of the whole order do.
constexpr int32_t kCulledPassRects = 16;

} // namespace

void SetRedrawServices(const RedrawServices& services) {
    g_RedrawServices = services;
}

void DrawManager::RedrawDirty() {
    PlacementPreview* preview = g_pPlacementPreview.get();
    const bool previewing = preview != nullptr && preview->HasList();
    if (previewing) {
        int32_t tileX = -1, tileY = -1;
        if (g_RedrawServices.tileUnderMouse(&tileX, &tileY)) preview->BuildAt(tileX, tileY);
    }
    // A copy: drawing may dirty more, which the next frame would not repaint anyway.
    const RingView view = CurrentRingView();
    const std::span<const plat::Rect> dirty = DirtyRects();
    const auto count = static_cast<int32_t>(dirty.size());
    std::array<plat::Rect, kPreviewDirtyRectLimit> rects;
    std::copy(dirty.begin(), dirty.end(), rects.begin());
    const DrawTarget before = g_DrawTarget;
    if (count > kCulledPassRects) BeginRedrawPass();
    for (int32_t i = 0; i < count; ++i) {
        const plat::Rect r = ClipToScreen(view, rects[static_cast<size_t>(i)]);
        if (IsEmptyRect(r)) continue;
        DrawRect(r);
        if (g_ConfigOptions.coloredLighting) {
            ColoredLightPass(r);
        } else {
            LightPass(r);
        }
    }
    EndRedrawPass();
    g_DrawTarget = before;
    ClearDirtyRects();
    if (previewing) {
        SetDirtyPreviewMode(true);
        preview->DeleteObjects();
        SetDirtyPreviewMode(false);
    }
}
