// The least forms of managers whose own code is still to come. Each does nothing and logs nothing,
// or keeps just the state its callers read back; its own code replaces it here, one block at a time.
#include "core/least_managers.h"

#include "core/outgoing.h"
#include "core/unicode_speech.h"

#include "core/main_loop.h"
#include "core/main_window.h"
#include "gump/gump.h"
#include "gump/gump_manager.h"
#include "gump/input_window.h"
#include "gump/macros.h"
#include "gump/mouse_manager.h"
#include "media/intro_movie.h"
#include "media/music_manager.h"
#include "media/sound_manager.h"
#include "platform/display.h"
#include "platform/window.h"
#include "windows/options_gump.h"
#include "windows/skill_gump.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

// --- world ---------------------------------------------------------------------------------------

// Of the movement tick only its last step exists yet: the animated items.
void CObjectManager::UpdateMovement() {
    animCrap::Update();
}
void BarkStash::Age() {}
void MapManager::startup() {}
void PathManager::startup() {}
void PathManager::shutdown() {}
void MarkedMobileList::Init() {}
void MultiParts::startup() {}
void WeatherManager::startup() {}
void WeatherManager::shutdown() {}
void WeatherManager::Update() {}
void UpdateRange::Update() {}
void UpdatePlayerWalk() {}

// --- rendering -----------------------------------------------------------------------------------

namespace {
int g_ScreenWidth = 640;
int g_ScreenHeight = 480;
plat::Dib g_BackBuffer;
plat::Fullscreen g_Fullscreen;
} // namespace

void GraphicManager::startup() {}
void GraphicManager::shutdown() {}
int GraphicManager::GetScreenWidth() {
    return g_ScreenWidth;
}
int GraphicManager::GetScreenHeight() {
    return g_ScreenHeight;
}
void GraphicManager::SetScreenSize(int width, int height) {
    g_ScreenWidth = width;
    g_ScreenHeight = height;
}

void DrawManager::ClearMap() {}
void DrawManager::startup() {}
void DrawManager::InvalidateAll() {}
void DrawManager::ReAddByGraphic(uint16_t) {}
void DrawManager::DirtyLandByArt(uint16_t) {}
void DirtyLightArea(const CObj*) {}
void thelightthingie::startup() {}
void thelightthingie::shutdown() {}
void CreateInitialGumps() {}

void CreateBackBuffer() {
    std::lock_guard lock(plat::displayLock());
    g_BackBuffer = plat::createDib(g_GameAreaWidth, g_GameAreaHeight, plat::PixelFormat::Rgb555);
}

void DeleteBackBuffer() {
    std::lock_guard lock(plat::displayLock());
    g_BackBuffer = plat::Dib{};
}

// Shows whatever the back buffer holds: nothing draws the world or the gumps into it yet.
void PresentFrame() {
    std::lock_guard lock(plat::displayLock());
    if (!g_BackBuffer.valid()) return;
    const plat::Surface16& frame = g_BackBuffer.surface();
    const plat::Rect all{0, 0, frame.w, frame.h};
    if (g_Fullscreen.active()) {
        plat::Surface16 surface;
        if (g_Fullscreen.lock(surface) != plat::FsResult::Ok) {
            g_Fullscreen.restore();
            return;
        }
        plat::blit(surface, 0, 0, frame, all);
        g_Fullscreen.unlock();
        if (g_Fullscreen.pageFlipping()) g_Fullscreen.flip();
        return;
    }
    plat::WindowDC dc(g_hMainWnd);
    if (dc.valid()) plat::blit(dc.surface(), g_GameAreaOffsetX, g_GameAreaOffsetY, frame, all);
}

void RenderFrame() {
    PresentFrame();
}

void EnterFullScreen() {
    std::lock_guard lock(plat::displayLock());
    int w = 640, h = 480;
    if (g_bInWorld) std::sscanf(g_ConfigOptions.fullScreenRes.c_str(), "%dx%d", &w, &h);
    if (g_Fullscreen.enter(g_hMainWnd, w, h, g_ConfigOptions.pageFlip) != plat::FsResult::Ok &&
        (w != 640 || h != 480) &&
        g_Fullscreen.enter(g_hMainWnd, 640, 480, g_ConfigOptions.pageFlip) != plat::FsResult::Ok)
        return;
    if (!g_Fullscreen.active()) return;
    g_GameAreaWidth = w;
    g_GameAreaHeight = h;
    g_GameAreaOffsetX = 0;
    g_GameAreaOffsetY = 0;
    CGumpManager::OnWindowResize();
}

void LeaveFullScreen() {
    std::lock_guard lock(plat::displayLock());
    g_Fullscreen.leave();
}

bool IsFullScreenActive() {
    return g_Fullscreen.active();
}

// --- network -------------------------------------------------------------------------------------

void PacketManager::SendTargetCancel() {}

CGMSSock* g_pGMSSock = nullptr;
void CGMSSock::SelectPoll() {}

// --- gump framework ------------------------------------------------------------------------------

namespace {
CGump* g_pFocusGump = nullptr;
std::atomic<int32_t> g_MouseX{0};
std::atomic<int32_t> g_MouseY{0};
} // namespace

CGump::~CGump() {
    if (g_pFocusGump == this) g_pFocusGump = nullptr;
}
void CGump::OnCharacter(int) {}
void CMapGump::WalkTowardCursor() {}

void CGumpManager::startup() {}
void CGumpManager::shutdown() {
    DeleteBackBuffer();
}
void CGumpManager::Update() {}
void CGumpManager::SaveDesktop() {}
void CGumpManager::OnWindowResize() {
    CreateBackBuffer();
}
CGump* CGumpManager::OpenGump(void*, int, CGump*, int, int) {
    return nullptr;
}
CGump* CGumpManager::CreateWaitingGump(const char*, CGump*, int, int, int) {
    return nullptr;
}
CGump* CGumpManager::GetFocusGump() {
    return g_pFocusGump;
}
void CGumpManager::SetFocusGump(CGump* gump) {
    g_pFocusGump = gump;
}

void FocusMainWindow() {
    plat::setFocus(g_hMainWnd);
}
void RequestHelp() {}
bool g_bContainerReopenPending = false;
void ReopenNextContainer() {}

void MouseManager::startup() {}
void MouseManager::shutdown() {}
void MouseManager::LoadCursors() {}
void MouseManager::EnableSoftwareCursor(bool) {}
void MouseManager::Update() {}
void MouseManager::SetCursor(int) {}
void MouseManager::GetMousePos(int32_t* x, int32_t* y) {
    if (x != nullptr) *x = g_MouseX.load();
    if (y != nullptr) *y = g_MouseY.load();
}
void MouseManager::SetMousePos(int32_t x, int32_t y) {
    g_MouseX.store(x);
    g_MouseY.store(y);
}
void MouseManager::UpdateCursorShape() {}
int MouseManager::IsCursorChanged() {
    return 0;
}
void MouseManager::DrawCursor(bool) {}
void MouseManager::OnLButtonDown(int16_t, int16_t) {}
void MouseManager::OnLButtonUp(int16_t, int16_t) {}
void MouseManager::OnRButtonDown(int16_t, int16_t) {}
void MouseManager::OnRButtonUp(int16_t, int16_t) {}

CInputWindow* g_pInputWindow = nullptr;
void CInputWindow::OnChar(int) {}
int CInputWindow::OnKeyDown(int, int) {
    return 0;
}
void CInputWindow::SendPromptResponse(int, const char*) {
    promptPending_ = false;
}

MacroRecord* MacroList = nullptr;
int MacroActionDelay = 0;
void StartMacro(int) {}
void UpdateMacros() {}

// --- game windows --------------------------------------------------------------------------------

void OptionsGump::OnChildKey(CGump*) {}
void LoadSkillNames() {}

// --- audio and video -----------------------------------------------------------------------------

MusicManager::CMusicManager* MusicManager::g_pMusicManager = nullptr;
MusicManager::CMusicManager::CMusicManager() = default;
MusicManager::CMusicManager::~CMusicManager() = default;
void MusicManager::Enable(uint8_t on) {
    g_ConfigOptions.music = on != 0;
}
void MusicManager::SetVolume(uint8_t) {}
void MusicManager::OnMciNotify() {}
bool MusicManager::PlaySong(uint16_t, bool, bool) {
    return false;
}
void MusicManager::Update() {}

SoundManager::CSoundManager* SoundManager::g_pSoundManager = nullptr;
SoundManager::CSoundManager::CSoundManager() = default;
SoundManager::CSoundManager::~CSoundManager() = default;
void SoundManager::Init(plat::HWND) {}
void SoundManager::Enable(uint8_t on) {
    g_ConfigOptions.sound = on != 0;
}
void SoundManager::SetVolume(uint8_t) {}
void SoundManager::Update() {}

bool g_bIntroPlaying = false;
void PlayIntroMovie() {}

// --- unicode speech ------------------------------------------------------------------------------

void SendUnicodeSpeech(const char16_t* text, int32_t length, int32_t mode) {
    if (text == nullptr) return;
    int32_t units = 0;
    while (units < length && text[units] != 0) ++units;
    Outgoing().UnicodeSpeech(mode, std::u16string_view(text, static_cast<size_t>(units)));
}
