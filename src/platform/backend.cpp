/*
 * Chooses, starts and stops the platform backend and holds the state the rest of the layer asks
 * about: which backend runs, its video object and the main thread. A caller passes the result of
 * selectBackend to init, which creates the video object through backendStartup; shutdown undoes
 * this and allows another init. The thread that calls init becomes the main thread for
 * isMainThread.
 */
#include "platform/backend.h"

#include "platform/app.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/video.h"

#include <cstdlib>
#include <memory>
#include <thread>

namespace plat {
namespace {

Backend g_backend = Backend::Headless;
bool g_started = false;
std::unique_ptr<detail::VideoBackend> g_video;
std::thread::id g_mainThread;

} // namespace

bool init(Backend which) {
    // A repeated call never switches backends; it only tells whether the running one is the one
    // asked for.
    if (g_started) return g_backend == which;
    g_backend = which;
    if (!detail::backendStartup(which)) return false;
    g_started = true;
    detail::installSignalHandlers();
    static bool dumpAtExit = false;
    // Asked for on each start, because resetDisplay turns frame keeping off at shutdown.
    if (std::getenv("VH_FRAME_DUMP") != nullptr) test::keepPresentedFrames(true);
    // The static flag keeps a later init in the same process from registering the exit handler
    // twice.
    if (!dumpAtExit && std::getenv("VH_FRAME_DUMP") != nullptr) {
        dumpAtExit = true;
        std::atexit([] { detail::dumpLastFrame(); });
    }
    return true;
}

void shutdown() {
    if (!g_started) return;
    closeAudio();
    detail::removeSignalHandlers();
    detail::backendShutdown();
    g_started = false;
}

Backend backend() {
    return g_backend;
}

bool isHeadless() {
    return g_backend == Backend::Headless;
}

// The environment variable wins over the command line. Words are split at spaces and tabs and must
// match whole, so "--headless=1" does not count; quotes have no special meaning.
Backend selectBackend(std::string_view commandLine) {
    if (const char* env = std::getenv("VH_PLATFORM"); env && std::string_view(env) == "headless") {
        return Backend::Headless;
    }
    size_t i = 0;
    while (i < commandLine.size()) {
        while (i < commandLine.size() && (commandLine[i] == ' ' || commandLine[i] == '\t')) ++i;
        size_t j = i;
        while (j < commandLine.size() && commandLine[j] != ' ' && commandLine[j] != '\t') ++j;
        if (commandLine.substr(i, j - i) == "--headless") return Backend::Headless;
        i = j;
    }
    return Backend::Sdl;
}

namespace detail {

bool backendStartup(Backend which) {
    g_mainThread = std::this_thread::get_id();
    g_video = which == Backend::Sdl ? createSdlBackend() : createHeadlessBackend();
    if (g_video != nullptr) loadDoubleClickTime();
    return g_video != nullptr;
}

void backendShutdown() {
    destroyAllWindows();
    resetQueue();
    resetInput();
    resetDisplay();
    resetFullscreen();
    // Released last, so video() still returns the backend while windows, input and display are
    // reset.
    g_video.reset();
}

bool backendMessageBox(std::string_view text, std::string_view caption, unsigned flags) {
    if (!g_video) return false;
    // SDL's box cannot show above exclusive full screen; leaving it loses the surface, as on Win32.
    if (g_backend == Backend::Sdl && isMainThread()) suspendFullscreen();
    return g_video->messageBox(text, caption, flags);
}

VideoBackend* video() {
    return g_video.get();
}

bool isMainThread() {
    return std::this_thread::get_id() == g_mainThread;
}

} // namespace detail
} // namespace plat
