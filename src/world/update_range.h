// The update range, as far as the application state and the configuration use it.
#pragma once

namespace UpdateRange {

// Back to the initial state (range 18).
void Reset();
// Whether things beyond the range are drawn in the out-of-range grey.
void SetRangeColor(bool on);
bool GetRangeColor();
// After every confirmed step of the player.
void OnPlayerMoved();

} // namespace UpdateRange
