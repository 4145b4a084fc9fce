// Test hooks of the gump framework: returns to the start.
#pragma once

// Every global of the gump framework back to its start: no focus, no speech line, no macros, the
// pointer at 0, 0.
void ResetGump();
