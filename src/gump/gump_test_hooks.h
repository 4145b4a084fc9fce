// Test hooks of the gump framework: returns to the start.
#pragma once

// Every global of the gump framework back to its start: no gumps, no focus, no speech line, no
// macros, no window classes registered, the pointer at 0, 0.
void ResetGump();
