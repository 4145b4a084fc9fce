#include "core/report_log.h"

#include "core/core_test_hooks.h"
#include "core/mono_monitor.h"
#include "platform/app.h"
#include "platform/fs.h"
#include "platform/msgbox.h"
#include "platform/named_object.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace VHReport {
namespace {

constexpr uint32_t kMaskFatal = 0x3F;
constexpr uint32_t kMaskError = 0x1F;
constexpr uint32_t kMaskOther = 0x15;
// Only reports carrying both bits are shown to the user.
constexpr uint32_t kShowBits = 0x20 | 0x08;

constexpr const char* kStartupObject = "VHReport::startup";

// Plain globals with trivial destruction: reports may come from any static destructor.
bool g_started = false;
bool g_stopped = false;
bool g_errata = false;
int g_instance = 0;
FILE* g_file = nullptr;
uint32_t g_mask = 0;
char g_text[kMaxText + 1] = {};

// Held for the life of the process so that later clients see this one.
// Made before main: it outlives the exit operations that reset it, however late it is first used.
plat::NamedObject g_StartupObject;

plat::NamedObject& startupObject() {
    return g_StartupObject;
}

void closeFile() {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
}

// $XDG_STATE_HOME/varenholt/ (~/.local/state/varenholt/ when unset), made when missing: the logs
// stay in one place whatever folder the client was started from.
std::string logFolder() {
    std::string state = plat::envOr("XDG_STATE_HOME", "");
    if (state.empty()) state = plat::envOr("HOME", ".") + "/.local/state";
    const std::string folder = state + "/varenholt/";
    for (size_t cut = folder.find('/', 1); cut != std::string::npos; cut = folder.find('/', cut + 1))
        plat::makeDir(folder.substr(0, cut));
    return folder;
}

// Fatal reports, errors and warnings are written to it; its presence also marks that this client ran.
void openFile(const char* name) {
    closeFile();
    const std::string path = logFolder() + name;
    g_file = std::fopen(path.c_str(), "w");
    if (!g_file)
        warning("VHReport: cannot open file '%s' for writing.\n", path.c_str());
    else
        message("VHReport: created file '%s' for writing.\n", path.c_str());
}

void deriveInstanceNumber() {
    if (plat::NamedObject::exists(kStartupObject)) {
        ++g_instance;
        return;
    }
    bool alreadyExisted = false;
    plat::NamedObject object = plat::NamedObject::create(kStartupObject, &alreadyExisted);
    if (object.valid()) {
        startupObject() = std::move(object);
        g_instance = 0;
    } else if (alreadyExisted) {
        ++g_instance;
    } else {
        plat::messageBox(nullptr, "Cannot CreateMutex.", "VHReport::startup:", plat::MB_OK);
    }
}

// Fatal reports, errors and warnings go to the open log and, with VH_DEBUG=1, to standard error,
// so that a damaged install says what it lost even where no box is shown.
void keep(const char* prefix) {
    std::string line = std::string(prefix) + g_text;
    if (line.empty() || line.back() != '\n') line += '\n';
    if (g_file) {
        std::fwrite(line.data(), 1, line.size(), g_file);
        std::fflush(g_file);
    }
    plat::debugOutput(line);
}

void report(uint32_t mask, const char* prefix, const char* format, va_list args, bool kept) {
    g_mask = mask;
    outputText(prefix, format, args);
    if (kept) keep(prefix);
}

} // namespace

void start() {
    if (!g_started && !g_stopped) {
        g_started = true;
        char name[32];
        std::snprintf(name, sizeof(name), "VHReport%d.log", g_instance);
        openFile(name);
        message("VHReport: starting up...\n");
        deriveInstanceNumber();
    } else if (!g_started) {
        fatal("VHReport::start: !started && stopped => freak occurance!\n");
    } else if (!g_stopped) {
        warning("VHReport::start: already started!\n");
    } else if (!g_errata) {
        g_errata = true;
        char name[32];
        std::snprintf(name, sizeof(name), "VHErrata%d.log", g_instance);
        warning("VHReport::start: already started & stopped! look in file '%s' for further information.\n",
                name);
        openFile(name);
    }
    MonochromeMonitor::clear();
    message("VHReport: started.\n");
}

void stop() {
    if (!g_started) {
        warning("VHReport::stop: not started!\n");
    } else if (g_stopped) {
        warning("VHReport::stop: already stopped!\n");
    } else {
        message("VHReport: stopping...\n");
        closeFile();
        g_stopped = true;
    }
}

void outputText(const char* prefix, const char* format, va_list args) {
    if (!prefix && !format) return;
    g_text[0] = '\0';
    if (format) std::vsnprintf(g_text, sizeof(g_text), format, args);

    if (!g_started || (g_stopped && !g_errata)) {
        // The nested reports must not disturb the one in progress.
        const uint32_t savedMask = g_mask;
        char savedText[sizeof(g_text)];
        std::memcpy(savedText, g_text, sizeof(g_text));
        start();
        warning("VHReport::outputText: had to call 'start'\n");
        g_mask = savedMask;
        std::memcpy(g_text, savedText, sizeof(g_text));
    }

    if ((g_mask & kShowBits) == kShowBits) plat::messageBox(nullptr, g_text, prefix, plat::MB_OK);
}

void fatal(const char* format, ...) {
    va_list args;
    va_start(args, format);
    report(kMaskFatal, "VHReport::fatal: ", format, args, true);
    va_end(args);
    // A fatal condition is a failure: the exit code says so.
    plat::exitRuntime(1);
}

void error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    report(kMaskError, "VHReport::error: ", format, args, true);
    va_end(args);
}

void warning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    report(kMaskOther, "VHReport::warning: ", format, args, true);
    va_end(args);
}

void message(const char* format, ...) {
    va_list args;
    va_start(args, format);
    report(kMaskOther, "VHReport::message: ", format, args, false);
    va_end(args);
}

void print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    report(kMaskOther, "", format, args, false);
    va_end(args);
}

int getInstanceNumber() {
    return g_instance;
}

std::string_view lastText() {
    return g_text;
}

void resetForTests() {
    closeFile();
    startupObject().release();
    g_started = g_stopped = g_errata = false;
    g_instance = 0;
    g_mask = 0;
    g_text[0] = '\0';
}

} // namespace VHReport

void ErrorBox(const char* text, const char* caption, int exitAfter) {
    plat::messageBox(nullptr, text, caption, plat::MB_OK);
    if (exitAfter != 0) plat::exitRuntime(1);
}
