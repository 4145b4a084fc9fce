// Keyboard macros: the bound keys the main window looks up, and the running macro.
#pragma once

#include <cstdint>

struct MacroRecord {
    uint32_t vk = 0;
    int ctrl = 0;
    int alt = 0;
    int shift = 0;
    MacroRecord* next = nullptr;
};

// The macro list, in the order the macro file gives.
extern MacroRecord* MacroList;
// Set to 22 when a macro action runs; counted down once per 76 ms tick.
extern int MacroActionDelay;

void StartMacro(int index);
// Per 76 ms tick: steps the running macro.
void UpdateMacros();

namespace CApp {
// Reads "keynames.txt" and "macros.txt" (per-character folder, else global) into the macro list.
void LoadMacros();
} // namespace CApp
void FreeMacros();
