// The update range: the distance in tiles within which the server sends the client objects. The
// client keeps a desired range that the player sets (macros) or that follows the screen's width
// (the zoom lock), asks the server for it no more often than every 750 ms, and applies the range the
// server confirms: what lies beyond a smaller range is removed and, with ColorOutOfRange, what lies
// beyond the range is drawn in the out-of-range grey. The range lies between 5 and 18.
#pragma once

#include <cstdint>

namespace UpdateRange {

constexpr int32_t kMinRange = 5;
constexpr int32_t kMaxRange = 18;
constexpr uint32_t kSendInterval = 750;

// Back to the initial state: desired 18, nothing pending or sent, zoom lock and recolouring on.
void Reset();
// Per 76 ms tick: the zoom lock's range, then a pending range is sent when the throttle allows.
void Update();
// The server's range message: the player's range, and what it leaves out removed and recoloured;
// unless keepDesired, it also becomes the desired range.
void SetFromServer(int32_t range, bool keepDesired);
// The macros' requests; each ends the zoom lock.
void Set(int32_t range);
void Modify(int32_t delta);
void Increase();
void Decrease();
void SetMinimum();
void SetMaximum();
// A system message with the ranges.
void Report();
void EnableRangeColor();
void DisableRangeColor();
void ToggleRangeColor();
void ToggleZoomLock();
// Whether things beyond the range are drawn in the out-of-range grey: the configuration's value.
void SetRangeColor(bool on);
bool GetRangeColor();
// After every confirmed step: what crossed the edge of the range is recoloured.
void OnPlayerMoved();

struct State {
    int32_t desired = kMaxRange;
    bool pending = false;
    int32_t pendingRange = 0;
    // -1: none, so the next range is always sent.
    int32_t lastSent = -1;
    uint32_t lastSendTime = 0;
    bool zoomLock = true;
    bool recolour = true;
    int32_t lastColouredX = -1;
    int32_t lastColouredY = -1;
};
const State& GetState();

} // namespace UpdateRange
