// The frame step: the dirty world, or one step of the death fade over what the buffer shows, then
// the gumps with the presentation, then the speech line.
#include "app/app_state.h"
#include "gump/gump_manager.h"
#include "net/client_sock.h"
#include "net/outgoing.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_display_state.h"
#include "scene/scene_redraw.h"
#include "windows/windows_bark_gump.h"

namespace {

constexpr int32_t kDeathTextStep = 16;
constexpr int32_t kDeathFadeEnd = 32;
constexpr uint8_t kDeathActionFadeEnded = 2;

int32_t g_DeathFadeCounter = 0;

void showDeathText() {
    CBarkGump* bark = CreateBarkGump(nullptr, "You are dead.", 0, 3, 0, 0);
    if (bark == nullptr) return;
    bark->SetPosition(GraphicManager::GetScreenWidth() / 2 - bark->GetWidth() / 2,
                      GraphicManager::GetScreenHeight() / 2 - bark->GetHeight() / 2);
}

void stepDeathFade() {
    const plat::PixelFormat format = BackBufferFormat();
    forEachGameViewRun([format](uint16_t* run, int32_t count) { DarkenPixels(run, count, format); });
    ++g_DeathFadeCounter;
    if (g_DeathFadeCounter == kDeathTextStep) showDeathText();
    if (g_DeathFadeCounter >= kDeathFadeEnd) {
        g_DeathFadeCounter = 0;
        DrawManager::InvalidateAll();
        Outgoing().DeathAction(kDeathActionFadeEnded);
    }
}

} // namespace

void RenderFrame() {
    if (g_pClientSock == nullptr) return;
    // While the fade runs the world is not redrawn: it darkens what the buffer already shows.
    if (g_DeathFadeCounter != 0) {
        stepDeathFade();
    } else {
        DrawManager::RedrawDirty();
    }
    CGumpManager::DrawAllGumps(plat::Rect{0, 0, BackBufferWidth(), BackBufferHeight()}, 1);
    CApp::DrawSpeechLine();
}

void StartDeathFade() {
    g_DeathFadeCounter = 1;
}

int32_t DeathFadeCounter() {
    return g_DeathFadeCounter;
}

void ResetDeathFadeForTests() {
    g_DeathFadeCounter = 0;
}
