// The update range, as far as the main loop and the application state use it.
#pragma once

namespace UpdateRange {

// Per 76 ms tick.
void Update();
// Back to the initial state (range 18).
void Reset();

} // namespace UpdateRange
