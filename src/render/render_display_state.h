// Shared by the display's own files: the full-screen display and the walk over the game view's rows.
#pragma once

#include "platform/display.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_graphic_manager.h"

#include <algorithm>
#include <cstdint>

plat::Fullscreen& displayFullscreen();
const DisplayServices& displayServices();

// Calls fn(pixels, count) for the game view's rows through the ring, from the ring offset on, each
// row split in two where it passes the end of the ring. The view is bounded by the back buffer.
template <typename Fn> void forEachGameViewRun(Fn&& fn) {
    const plat::Surface16 s = BackBufferSurface();
    if (!s.valid()) return;
    const int64_t size = static_cast<int64_t>(s.w) * s.h;
    const int32_t width = std::min(GraphicManager::GetScreenWidth(), s.w);
    const int32_t height = std::min(GraphicManager::GetScreenHeight(), s.h);
    int64_t index = (g_RingOffset % size + size) % size;
    for (int32_t y = 0; y < height; ++y) {
        const int32_t first = static_cast<int32_t>(std::min<int64_t>(width, size - index));
        fn(s.pixels + index, first);
        if (first < width) fn(s.pixels, width - first);
        index += s.w;
        if (index >= size) index -= size;
    }
}

void ResetBackBufferForTests();
void ResetPresentationForTests();
void ResetDeathFadeForTests();
