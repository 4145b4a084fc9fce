// The player's walk: the step and diagonal rules around CalcWalkZ, walk requests kept in a queue of
// at most four steps until the server answers them, the frame-by-frame animation of each step (pixel
// offsets, running, falling) with the view following the player, and the drawn height of a walking
// mobile. The server owns the true position: the map manager's position follows the acknowledged
// steps, the drawn player moves when its step animation ends.
#pragma once

#include <array>
#include <cstdint>

// One queued step. A step whose direction equals the facing before it is a move, otherwise a turn.
struct WalkStep {
    uint8_t direction = 0;
    uint8_t previousFacing = 0;
    uint8_t sequence = 0;
    uint32_t acknowledged = 0;
    uint8_t running = 0;
    // A move whose new z lies 11 or more below the player's.
    uint8_t falling = 0;
    uint32_t timeSent = 0;
    int8_t newZ = 0;

    bool IsMove() const { return direction == previousFacing; }
};

struct WalkState {
    static constexpr int32_t kQueueSize = 4;
    std::array<WalkStep, kQueueSize> queue{};
    int32_t count = 0;
    // The entries before it have finished their animation and wait only for their acknowledgement.
    int32_t animatedIndex = 0;
    uint8_t nextSequence = 0;
    // Set while a resynchronisation is awaited.
    bool locked = false;
    bool resyncRequested = false;
    // A step may not begin animating before its acknowledgement.
    bool waitForAck = false;
    // Frames into the current step.
    int32_t progress = 0;
    int32_t animationFrame = 0;
    int32_t framesPerStep = 0;
    bool animationRunning = false;
    bool falling = false;
    int32_t fallOldZ = 0;
    int32_t fallNewZ = 0;
    int32_t unacknowledged = 0;
    int32_t roundTripAverage = 0;
    uint32_t lastRequestFrame = 0;
    // Wall-clock seconds of the last request, for the facing rule.
    int64_t lastRequestSeconds = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};
const WalkState& GetWalkState();

// Clears the walk state and the count of unacknowledged requests: log-in, log-out, shard switch,
// facet change.
void ResetWalkQueue();
// The diagonal and turn rules around CalcWalkZ; direction may change. check 0 asks only for a turn.
bool CheckWalkStep(int32_t* direction, int32_t* newZ, int check);
// Queues and sends one step. code is the direction plus one, modulo 8; run 0 walks, 1 runs, -1 runs
// when the pointer lies outside the walking ellipse.
void RequestWalk(int32_t code, int32_t run, int check);
// Stop following, then a step when nothing is pending.
void WalkFromMouse(int32_t code, int32_t run);
// Stop following, then a step; an auto-repeated key (key flags bit 30) only when nothing is pending.
// run is the Control key's state.
void WalkFromKeyboard(int32_t code, uint32_t keyFlags, bool run);
// The walk lock is off and every queued step has finished animating.
bool CanWalkFromMouse();

// The server's answers.
void HandleWalkAck(int32_t sequence);
// The server refused the walk request with this sequence; -1 everywhere empties the queue at the
// player's new position.
void HandleWalkReject(int32_t sequence, int32_t x, int32_t y, int32_t z);
// The server moves the player one step; a direction above 7 is reported and ignored.
void HandleForcedStep(uint8_t direction);
void ApplyForcedStep(int32_t direction);
// The server asks the client to walk to a point.
void PathfindTo(int32_t x, int32_t y, int32_t z);
// The server's follow messages switch waiting for acknowledgements on and off.
void SetWaitForWalkAck(bool on);

// Per 76 ms tick: the player's step animation.
void UpdatePlayerWalk();
// The pixel offsets of a step in direction 0 ... 7 that is part / whole of the way from its start
// (the player) or to its end (a mobile), truncating; (0, 0) for another direction.
void StepPixelOffset(int32_t direction, int32_t part, int32_t whole, int32_t* x, int32_t* y);
// The player's pixel offsets for a step in direction at frame progress of framesPerStep.
void SetPlayerWalkOffset(int32_t direction, int32_t progress);
// The player's position ahead of the server: the map manager's plus every queued move not yet
// acknowledged, with its z.
void GetPredictedPosition(int32_t* x, int32_t* y, int32_t* z);

// True while the player's step is under way: the drawn player still stands on the tile it leaves.
bool IsWalkInProgress();
// The walk state's step pending and the resync request sent, both forgotten when the server moves
// the player.
void ClearStepPending();
void ClearResyncSent();
// The player's own walk: its frame counter and whether it runs, for choosing its frames.
int32_t PlayerFrameCounter();
bool IsPlayerRunning();

// The player's speech hue and font, which the application installs; hue 0 and font 3 without.
using SpeechStyleSource = void (*)(uint16_t* hue, int32_t* font);
void SetSpeechStyleSource(SpeechStyleSource source);
// The player's pixel offsets in its step under way; 0, 0 between steps.
void GetPlayerWalkOffset(int32_t* offsetX, int32_t* offsetY);
// Stop following, then a step; an auto-repeated key (key flags bit 30) only when nothing is pending.
// run is the Control key's state.
void WalkFromKeyboard(int32_t code, uint32_t keyFlags, bool run);
