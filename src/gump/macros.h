// The macro files, as far as the application's start-up and shut-down use them.
#pragma once

namespace CApp {

// Reads "keynames.txt" and "macros.txt" (per-character folder, else global) into the macro list.
void LoadMacros();

} // namespace CApp

void FreeMacros();
