// The back buffer and the gump framework's save buffer, remade whenever the game area changes size.
#include "core/config_file.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_display_state.h"
#include "render/render_graphic_manager.h"

#include <algorithm>
#include <memory>

// Changing the size here does not touch the buffer; it takes effect at the next CreateBackBuffer.
int32_t g_GameAreaWidth = 640;
int32_t g_GameAreaHeight = 480;
int32_t g_GameAreaOffsetX = 0;
int32_t g_GameAreaOffsetY = 0;

namespace {

plat::Dib g_BackBuffer;
std::unique_ptr<uint8_t[]> g_SaveBuffer;
// The bytes allocated, which can be more than the present back buffer needs.
size_t g_SaveBufferSize = 0;

plat::PixelFormat optionFormat() {
    return g_ConfigOptions.use565 ? plat::PixelFormat::Rgb565 : plat::PixelFormat::Rgb555;
}

} // namespace

plat::Dib CreateDIB16(int32_t width, int32_t height) {
    return plat::createDib(width, height, optionFormat());
}

void CreateBackBuffer() {
    std::lock_guard lock(plat::displayLock());
    // The old buffer is let go first, so that two are not held at once.
    g_BackBuffer = plat::Dib{};
    g_BackBuffer = CreateDIB16(g_GameAreaWidth, g_GameAreaHeight);
    // The window shows the buffer's own format, so a frame reaches it without conversion.
    if (g_BackBuffer.valid()) plat::setWindowFormat(plat::mainWindow(), g_BackBuffer.surface().format);
    const size_t needed =
        static_cast<size_t>(BackBufferWidth()) * static_cast<size_t>(BackBufferHeight()) * 2;
    // Grows only: after 640 x 480 (614400 bytes) a smaller area keeps the same block. When it does
    // grow, the old contents are dropped, not copied.
    if (!g_SaveBuffer || g_SaveBufferSize < needed) {
        g_SaveBuffer.reset();
        g_SaveBuffer = std::make_unique<uint8_t[]>(needed);
        g_SaveBufferSize = needed;
    }
    DrawManager::ResetView();
}

void DeleteBackBuffer() {
    std::lock_guard lock(plat::displayLock());
    g_BackBuffer = plat::Dib{};
}

// Fetch this again after CreateBackBuffer or DeleteBackBuffer, since both replace the buffer it
// points into.
uint16_t* BackBufferPixels() {
    return g_BackBuffer.surface().pixels;
}

int32_t BackBufferWidth() {
    return g_BackBuffer.surface().w;
}

int32_t BackBufferHeight() {
    return g_BackBuffer.surface().h;
}

plat::PixelFormat BackBufferFormat() {
    // An existing buffer answers with the format it was made with, even if the option has changed
    // since; without one, the answer is what CreateDIB16 would use.
    return g_BackBuffer.valid() ? g_BackBuffer.surface().format : optionFormat();
}

plat::Surface16 BackBufferSurface() {
    return g_BackBuffer.surface();
}

std::span<uint8_t> GumpSaveBuffer() {
    return {g_SaveBuffer.get(), g_SaveBuffer ? g_SaveBufferSize : 0};
}

void CApp::ClearScreen() {
    const plat::Surface16& s = g_BackBuffer.surface();
    if (s.pixels == nullptr) return;
    // One fill over w * h pixels relies on the rows following each other without gaps.
    std::fill_n(s.pixels, static_cast<size_t>(s.w) * static_cast<size_t>(s.h), uint16_t{0});
}

void CApp::ClearScreenRing() {
    forEachGameViewRun([](uint16_t* run, int32_t count) { std::fill_n(run, count, uint16_t{0}); });
}

// The game area's size and offset keep their values.
void ResetBackBufferForTests() {
    DeleteBackBuffer();
    g_SaveBuffer.reset();
    g_SaveBufferSize = 0;
}
