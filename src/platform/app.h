// Process and runtime services of the platform layer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace plat {

enum class Backend { Sdl, Headless };

// Starts the layer. Backend::Sdl initialises SDL video (and, later, audio); Headless keeps
// everything in memory. selectBackend() reads VH_PLATFORM ("headless") and the "--headless" flag.
bool init(Backend backend);
void shutdown();
Backend backend();
bool isHeadless();
Backend selectBackend(std::string_view commandLine);

// Exit operations keep std::atexit semantics: they run once, in reverse order of registration,
// on a return from main or on exitRuntime. exitNow is ExitProcess: it flushes stdio and runs none.
using ExitOp = void (*)();
bool addExitOp(ExitOp op);
[[noreturn]] void exitRuntime(int code);
[[noreturn]] void exitNow(int code);

// The debugger output sink: to stderr when VH_DEBUG=1, always into the test hook's record.
void debugOutput(std::string_view text);

// The program's one random generator (x = x * 214013 + 2531011; (x >> 16) & 0x7FFF).
constexpr int kCrtRandMax = 0x7FFF;
int crtRand();
void crtSrand(uint32_t seed);

// Bytes from the system's cryptographic random source (for salts); false when it gives none.
bool secureRandom(std::span<uint8_t> out);

// Platform class as the program asks it: 1 means the wide-character (NT) family.
constexpr int platformClass() {
    return 1;
}

// Environment lookup with a fallback, for settings the layer reads.
std::string envOr(const char* name, std::string_view fallback);

} // namespace plat

// Set when the main window is destroyed, before the exit operations run: the sockets stop sending
// and polling.
extern int g_Quitting;
