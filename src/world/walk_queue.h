// The player's walk queue, as far as the main loop, the application state and the position handlers use it.
#pragma once

#include <cstdint>

// Per 76 ms tick: the player's next walk step.
void UpdatePlayerWalk();
// Clears the walk state and the count of unacknowledged requests.
void ResetWalkQueue();
// The server refused the walk request with this sequence; -1 everywhere empties the queue at the
// player's new position.
void HandleWalkReject(int32_t sequence, int32_t x, int32_t y, int32_t z);
void HandleWalkAck(int32_t sequence);
// True while the player's step is under way: the drawn player still stands on the tile it leaves.
bool IsWalkInProgress();
// The walk state's step pending and the resync request sent, both forgotten when the server moves
// the player.
void ClearStepPending();
void ClearResyncSent();
// The player's own walk: its frame counter and whether it runs, for choosing its frames.
int32_t PlayerFrameCounter();
bool IsPlayerRunning();
