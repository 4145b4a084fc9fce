// The update range, as far as the application state uses it.
#pragma once

namespace UpdateRange {

// Back to the initial state (range 18).
void Reset();
// After every confirmed step of the player.
void OnPlayerMoved();

} // namespace UpdateRange
