// Display surfaces, as far as the out-of-memory handler uses them.
#pragma once

// True while the exclusive full-screen display is in use.
bool IsFullScreenActive();
