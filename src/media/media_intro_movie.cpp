// The intro: "music/intro.wve" through the stream player into the back buffer, doubled to 640 by
// 480 and centred, with its subtitles, music paused and the software pointer off. A key or a mouse
// button skips it.
#include "media/media_intro_movie.h"

#include "core/config_file.h"
#include "core/file_manager.h"
#include "core/language_manager.h"
#include "core/report_log.h"
#include "media/media_movie_player.h"
#include "media/media_music_manager.h"
#include "media/media_services.h"
#include "platform/audio.h"
#include "platform/fs.h"
#include "render/render_display.h"
#include "render/render_text.h"
#include "render/render_unicode_font.h"

#include <cstdio>
#include <string>

bool g_bIntroPlaying = false;

namespace {

constexpr char kIntroFile[] = "music\\intro.wve";
constexpr uint32_t kIntroFlags =
    kQmCentreX | kQmCentreY | kQmInterlace | kQmDoubleWidth | kQmPump | kQmAudio; // 0x0084006C
constexpr uint16_t kStartUpSong = 8;

int32_t g_pumpCount = 0;
bool g_quitAsked = false;
bool g_closeAsked = false;
int g_quitCode = 0;
plat::Surface16 g_target;

// The install's copy, else the CD's; "" when neither opens.
std::string findMovie(const char* name) {
    for (const std::string& path :
         {CApp::get_HDpath(name),
          std::string(FileManager::getCDPath()).empty() ? std::string() : CApp::get_CDpath(name)}) {
        if (path.empty()) continue;
        if (std::FILE* f = plat::openFile(path, "rb")) {
            std::fclose(f);
            return path;
        }
    }
    return {};
}

void clearTarget() {
    if (g_target.valid()) plat::fill(g_target, {0, 0, g_target.w, g_target.h}, 0);
}

} // namespace

int IntroPumpMessages() {
    PresentFrame();
    // The first frame stands on whatever was shown; from the second on the rest is black.
    if (++g_pumpCount == 2) clearTarget();
    plat::Msg msg;
    if (!plat::peek(msg, false)) return 0;
    if (!plat::get(msg)) {
        // A quit ends the intro and is asked again once it is over, so that the program ends.
        g_quitAsked = true;
        g_quitCode = static_cast<int>(msg.wParam);
        return 1;
    }
    switch (msg.message) {
    case plat::WM_KEYDOWN:
    case plat::WM_LBUTTONDOWN:
    case plat::WM_RBUTTONDOWN:
        return 1;
    case plat::WM_SYSCOMMAND:
        // Closing the window ends the intro, and then the window closes as it was asked to.
        if ((msg.wParam & 0xFFF0) == plat::SC_CLOSE) {
            g_closeAsked = true;
            return 1;
        }
        break;
    case plat::WM_PAINT:
        clearTarget();
        break;
    default:
        break;
    }
    plat::translate(msg);
    plat::dispatch(msg);
    return 0;
}

void PlayIntroMovie() {
    const plat::HWND window = plat::mainWindow();
    if (window == nullptr || plat::isHidden(window) || plat::isMinimized(window)) return;
    const std::string path = findMovie(kIntroFile);
    if (path.empty()) return;
    // At start-up the window's first size, which makes the back buffer, may still be queued.
    plat::Msg msg;
    while (!BackBufferSurface().valid() && plat::peek(msg, true)) {
        if (msg.message == plat::WM_QUIT) {
            plat::postQuit(static_cast<int>(msg.wParam));
            return;
        }
        plat::translate(msg);
        plat::dispatch(msg);
    }
    g_target = BackBufferSurface();
    if (!g_target.valid()) return;

    QmPlayer player;
    player.flags = kIntroFlags;
    // A device that plays nothing in real time (the headless one) would hold the pictures back:
    // without a voice the movie keeps time by the clock.
    if (plat::audioDevice() != plat::AudioDevice::Sdl) player.flags &= ~kQmAudio;
    player.target = g_target;
    player.pump = IntroPumpMessages;

    g_bIntroPlaying = true;
    GetMediaServices().enableSoftwareCursor(false);
    const bool musicWasOn = g_ConfigOptions.music;
    g_pumpCount = 0;
    g_quitAsked = false;
    g_closeAsked = false;
    MusicManager::Enable(0);

    const std::string language = LanguageManager::getUserLanguageCodeString();
    QmSetSubtitleSection(LanguageManager::loadSection("intro", language, "intro", false, false, false));
    QmSetMeasureTextFunc(UnicodeCalcInfo);
    QmSetDrawTextFunc(UnicodeDrawString);
    clearTarget();
    QmPlayerOpen(path.c_str(), &player);
    QmSetSubtitleSection(nullptr);

    clearTarget();
    GetMediaServices().enableSoftwareCursor(true);
    g_bIntroPlaying = false;
    // Switching music back on starts nothing by itself: the song plays again.
    if (musicWasOn) {
        MusicManager::Enable(1);
        const uint16_t song = MusicManager::CurrentSong();
        MusicManager::PlaySong(song != 0 ? song : kStartUpSong, true, true);
    }
    if (g_quitAsked) plat::postQuit(g_quitCode);
    if (g_closeAsked) plat::post(window, plat::WM_SYSCOMMAND, plat::SC_CLOSE, 0);
}
