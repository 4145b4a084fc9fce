// The program's entry point: start-up in its fixed order, the refusals, the main loop, the exit path.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

class PointerRegistry;

int WinMain(void* hInstance, void* hPrevInstance, const char* cmdLine, int showCmd);

// Set by the last exit operation registered, so it is the first thing shut-down does.
extern uint8_t g_ShutdownStarted;
extern std::unique_ptr<PointerRegistry> g_pPointerRegistry;

// Exit operations of the entry itself.
void SetShutdownStarted();
void CloseInstanceMapping();
void StopCursorTimer();
void DestroyPointerRegistry();
void FreeDefTables();

// What WinMain did, in order: each step, each exit operation it registered right after its step, and
// the steps of the exit path. Always kept; names are literals.
struct EntryTraceEntry {
    enum class Kind : uint8_t { Step, Registered, ExitPath };
    Kind kind = Kind::Step;
    const char* name = nullptr;
};
std::span<const EntryTraceEntry> EntryTrace();
// The exit operations in the order they ran.
std::span<const char* const> ExitOperationTrace();
