// The update range, as far as the main loop, the application state and the configuration use it.
#pragma once

namespace UpdateRange {

// Per 76 ms tick.
void Update();
// Back to the initial state (range 18).
void Reset();
// After every confirmed step of the player.
void OnPlayerMoved();
// Whether things beyond the range are drawn in the out-of-range grey.
void SetRangeColor(bool on);
bool GetRangeColor();

} // namespace UpdateRange
