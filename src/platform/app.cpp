#include "platform/app.h"
#include "platform/system_test_hooks.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/random.h>
#include <unistd.h>

namespace plat {
namespace {

struct DebugRecord {
    std::mutex mutex;
    std::vector<std::string> lines;
};

// Never destroyed: threads and exit operations may still write debug output during exit.
DebugRecord& debugRecord() {
    static auto* record = new DebugRecord;
    return *record;
}

uint32_t randState = 1; // the runtime's state before any seed

} // namespace

bool addExitOp(ExitOp op) {
    return op != nullptr && std::atexit(op) == 0;
}

void exitRuntime(int code) {
    std::exit(code);
}

void exitNow(int code) {
    std::fflush(nullptr);
    _exit(code);
}

void debugOutput(std::string_view text) {
    if (envOr("VH_DEBUG", "") == "1") std::fwrite(text.data(), 1, text.size(), stderr);
    DebugRecord& record = debugRecord();
    std::lock_guard lock(record.mutex);
    // Bounded, so a long session that keeps tracing cannot grow without end.
    constexpr size_t kKeep = 4096;
    if (record.lines.size() >= kKeep)
        record.lines.erase(record.lines.begin(), record.lines.begin() + kKeep / 2);
    record.lines.emplace_back(text);
}

int crtRand() {
    randState = randState * 214013u + 2531011u;
    return static_cast<int>((randState >> 16) & kCrtRandMax);
}

void crtSrand(uint32_t seed) {
    randState = seed;
}

bool secureRandom(std::span<uint8_t> out) {
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = getrandom(out.data() + done, out.size() - done, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// An empty variable counts as unset, so "VAR= cmd" cannot select an empty path or name.
std::string envOr(const char* name, std::string_view fallback) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::string(fallback);
    return value;
}

namespace test {

std::vector<std::string> debugLines() {
    DebugRecord& record = debugRecord();
    std::lock_guard lock(record.mutex);
    return record.lines;
}

void clearDebugLines() {
    DebugRecord& record = debugRecord();
    std::lock_guard lock(record.mutex);
    record.lines.clear();
}

} // namespace test
} // namespace plat

int g_Quitting = 0;
