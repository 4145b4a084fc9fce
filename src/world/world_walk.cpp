// The walk queue: the player's requests and the server's answers to them.
#include "world/world_walk.h"
#include "core/config_file.h"
#include "core/report_log.h"
#include "core/time_source.h"
#include "net/outgoing.h"
#include "platform/time.h"
#include "render/render_dirty_rect.h"
#include "world/world_gump_services.h"
#include "world/world_map_manager.h"
#include "world/world_object_manager.h"
#include "world/world_object_windows.h"
#include "world/world_path.h"
#include "world/world_scene_face.h"
#include "world/world_step_rules.h"
#include "world/world_test_hooks.h"
#include "world/world_walk_state.h"

#include <algorithm>
#include <cstdio>

namespace {

// A player at z 20 falls to 9 but merely steps down to 10.
constexpr int32_t kFallDrop = 11;
constexpr uint32_t kMaxRoundTripMs = 60000;
constexpr uint32_t kKeyRepeatBit = 1u << 30;
constexpr int32_t kPathfindMessageRun = 20;
constexpr int32_t kServerPathNodes = 500;
constexpr int32_t kBarkFont = 3;

int32_t g_PathfindCountdown = kPathfindMessageRun;

// The direction the player will face once every queued step is done, so that a new request is
// judged as a move or a turn against the steps before it. With an empty queue it is the player's
// own, reduced to 0 ... 7.
int32_t facing() {
    const WalkState& w = g_Walk;
    if (w.count > 0) return w.queue[static_cast<size_t>(w.count - 1)].direction;
    return g_pPlayerObject ? g_pPlayerObject->GetDirection() & 7 : 0;
}

// Wraps a target into the wrapping area while the position is inside it.
void wrapTarget(int32_t fromX, int32_t* x, int32_t* y) {
    const int32_t width = MapManager::GetWrapWidth();
    const int32_t height = MapManager::GetWrapHeight();
    // Beyond the wrapping width nothing wraps. One addition or subtraction is enough, as a step
    // goes one tile at most: with a width of 100, x 100 becomes 0 and -1 becomes 99.
    if (fromX >= width) return;
    if (*x < 0) *x += width;
    if (*x >= width) *x -= width;
    if (*y < 0) *y += height;
    if (*y >= height) *y -= height;
}

// The direction must already be 0 ... 7, since it indexes the delta tables before it is masked.
bool stepPasses(int32_t fromX, int32_t fromY, int32_t z, int32_t direction, int32_t* newZ) {
    const size_t d = static_cast<size_t>(direction);
    int32_t x = fromX + kWalkDeltaX[d];
    int32_t y = fromY + kWalkDeltaY[d];
    wrapTarget(fromX, &x, &y);
    return CalcWalkZ(x, y, z, direction & 7, newZ);
}

void say(const char* text) {
    if (g_pPlayerObject) g_pPlayerObject->AddBark(text, 0, kBarkFont, nullptr, 0);
}

void stopFollowing() {
    CPlayerMobile* player = g_pPlayerObject.get();
    if (player == nullptr || !player->IsFollowing()) return;
    say("Stopped following.");
    player->StopFollowing();
}

// Resynchronise: one resync request until the server redraws the player, and no walking until it
// answers.
void resynchronise() {
    WalkState& w = g_Walk;
    // Answers to steps dropped below may still arrive and find no entry; each then leads back
    // here, and the flag keeps them from sending further requests.
    if (!w.resyncRequested) {
        Outgoing().ResyncRequest();
        w.resyncRequested = true;
    }
    w.locked = true;
    w.count = 0;
    w.animatedIndex = 0;
}

// The entry a request or a forced step queues; the caller has checked that there is room.
WalkStep& queueStep(int32_t direction, int32_t newZ, bool running) {
    WalkState& w = g_Walk;
    WalkStep& step = w.queue[static_cast<size_t>(w.count)];
    // Slots are reused, so an old acknowledgement must not survive in one.
    step = WalkStep{};
    step.sequence = w.nextSequence;
    step.running = running ? 1 : 0;
    // Taken before the count grows, or facing would return this very entry. IsMove below needs
    // both directions filled in.
    step.previousFacing = static_cast<uint8_t>(facing());
    step.timeSent = g_TimeSource();
    step.newZ = static_cast<int8_t>(newZ);
    step.direction = static_cast<uint8_t>(direction);
    const int32_t playerZ = g_pPlayerObject ? g_pPlayerObject->GetZ() : 0;
    step.falling = step.IsMove() && playerZ - newZ >= kFallDrop ? 1 : 0;
    ++w.count;
    // The first request after a reset carries 0; later ones run 1 ... 255 and wrap to 1.
    w.nextSequence = static_cast<uint8_t>(w.nextSequence + 1);
    if (w.nextSequence == 0) w.nextSequence = 1;
    return step;
}

bool runsByPointer(int32_t run) {
    if (run >= 0) return run != 0;
    return !WorldGumps().IsMouseInWalkEllipse();
}

// The steps of an accepted entry: the map position follows a move, and the entry leaves the queue
// once it has also been animated.
void acceptEntry(int32_t index) {
    WalkState& w = g_Walk;
    // A copy, because the entry may leave the queue below.
    const WalkStep step = w.queue[static_cast<size_t>(index)];
    if (step.IsMove())
        MapManager::MovePlayerBy(kWalkDeltaX[step.direction], kWalkDeltaY[step.direction], step.newZ);
    // Not animated yet, so it stays, marked as acknowledged. With three entries and animatedIndex
    // 1, an answer for entry 1 only marks it, while one for entry 0 removes it and leaves two
    // entries and animatedIndex 0.
    if (index >= w.animatedIndex) {
        w.queue[static_cast<size_t>(index)].acknowledged = 1;
        return;
    }
    if (index != 0) {
        // An older animated entry still waits: the answers came out of order.
        resynchronise();
        return;
    }
    RemoveWalkEntry(0);
    --w.animatedIndex;
}

int32_t findEntry(int32_t sequence) {
    const WalkState& w = g_Walk;
    for (int32_t i = 0; i < w.count; ++i) {
        if (w.queue[static_cast<size_t>(i)].sequence == sequence) return i;
    }
    return -1;
}

} // namespace

WalkState g_Walk;
SpeechStyleSource g_SpeechStyleSource = nullptr;

const WalkState& GetWalkState() {
    return g_Walk;
}

// The next request carries sequence 0 again. The resync flag, the pixel offsets and the round-trip
// average are left as they are.
void ResetWalkQueue() {
    WalkState& w = g_Walk;
    w.count = 0;
    w.animatedIndex = 0;
    w.nextSequence = 0;
    w.locked = false;
    w.waitForAck = false;
    w.progress = 0;
    w.animationFrame = 0;
    w.animationRunning = false;
    w.unacknowledged = 0;
}

// An index outside the queue is ignored. animatedIndex is not adjusted here: a caller that removes
// an entry before it must lower it, as acceptEntry does.
void RemoveWalkEntry(int32_t index) {
    WalkState& w = g_Walk;
    if (index < 0 || index >= w.count) return;
    std::copy(w.queue.begin() + index + 1, w.queue.begin() + w.count, w.queue.begin() + index);
    --w.count;
}

void GetPredictedPosition(int32_t* x, int32_t* y, int32_t* z) {
    const MapManager::PlayerPosition& p = MapManager::GetPlayerPosition();
    *x = p.x;
    *y = p.y;
    *z = p.z;
    const WalkState& w = g_Walk;
    for (int32_t i = 0; i < w.count; ++i) {
        const WalkStep& step = w.queue[static_cast<size_t>(i)];
        // Acknowledged moves are already in the map manager's position and would count twice. A
        // turn changes no tile.
        if (!step.IsMove() || step.acknowledged != 0) continue;
        *x += kWalkDeltaX[step.direction];
        *y += kWalkDeltaY[step.direction];
        *z = step.newZ;
    }
}

// True when there is something to send: a step that passes, or a turn. A blocked step towards a
// new direction still succeeds as a turn, with newZ 0; only a blocked step in the direction
// already faced fails.
bool CheckWalkStep(int32_t* direction, int32_t* newZ, int check) {
    const int32_t d = *direction & 7;
    const int32_t faced = facing();
    *newZ = 0;
    if (check == 0) return d != faced;
    int32_t x = 0, y = 0, z = 0;
    GetPredictedPosition(&x, &y, &z);
    // Even directions run straight along an axis, odd ones diagonally between two of them.
    if ((d & 1) == 0) {
        if (stepPasses(x, y, z, d, newZ)) return true;
        *newZ = 0;
        return d != faced;
    }
    int32_t targetZ = 0, sideAZ = 0, sideBZ = 0;
    const bool target = stepPasses(x, y, z, d, &targetZ);
    const bool sideA = stepPasses(x, y, z, d - 1, &sideAZ);
    const bool sideB = stepPasses(x, y, z, (d + 1) & 7, &sideBZ);
    // A diagonal needs its target and both neighbouring tiles free, so that the player cannot cut
    // a corner.
    if (target && sideA && sideB) {
        *newZ = targetZ;
        return true;
    }
    // Otherwise the player slides along a free side, the next direction before the previous one: a
    // blocked 1 becomes 2 if that passes, else 0, and a blocked 7 tries 0 and then 6. As the
    // direction changes, the queued entry may turn out to be a turn.
    if (sideB) {
        *direction = (d + 1) & 7;
        *newZ = sideBZ;
        return true;
    }
    if (sideA) {
        *direction = d - 1;
        *newZ = sideAZ;
        return true;
    }
    return d != faced;
}

void RequestWalk(int32_t code, int32_t run, int check) {
    WalkState& w = g_Walk;
    // Noted even when the request is refused below.
    w.lastRequestSeconds = plat::wallTime();
    if (w.locked || w.count >= WalkState::kQueueSize || !HasOutgoing()) return;
    // Codes 1 ... 8 give directions 0 ... 7, and code 0 gives 7, the same as 8.
    int32_t d = (code - 1) & 7;
    int32_t newZ = 0;
    if (!CheckWalkStep(&d, &newZ, check)) return;
    const bool running = g_ConfigOptions.alwaysRun || runsByPointer(run);
    const WalkStep& step = queueStep(d, newZ, running);
    // Taken only once the step is certain to be sent, so that a refused request uses up no key.
    const uint32_t key = g_pPlayerObject ? g_pPlayerObject->TakeWalkKey() : 0;
    // The top bit of the direction byte means running: direction 2 is sent as 0x02 walking and
    // 0x82 running.
    Outgoing().WalkRequest(static_cast<uint8_t>(d | (running ? 0x80 : 0)), step.sequence, key);
    ++w.unacknowledged;
    w.lastRequestFrame = g_TimeSource();
    WorldObjectWindows().CloseContainersOutOfReach();
}

bool CanWalkFromMouse() {
    const WalkState& w = g_Walk;
    // Entries that are animated but not yet acknowledged do not hold the mouse back; an empty
    // queue passes as well.
    return !w.locked && w.animatedIndex >= w.count;
}

void WalkFromMouse(int32_t code, int32_t run) {
    stopFollowing();
    if (CanWalkFromMouse()) RequestWalk(code, run, 1);
}

void WalkFromKeyboard(int32_t code, uint32_t keyFlags, bool run) {
    stopFollowing();
    // A fresh key press may queue ahead of the animation until the queue is full; a held key may
    // not, or it would go on walking after its release.
    if ((keyFlags & kKeyRepeatBit) != 0 && !CanWalkFromMouse()) return;
    RequestWalk(code, run ? 1 : 0, 1);
}

void HandleWalkAck(int32_t sequence) {
    WalkState& w = g_Walk;
    // Kept at 0 or above, since a reset or a refusal clears the count while answers may still be
    // under way.
    w.unacknowledged = std::max(0, w.unacknowledged - 1);
    const int32_t index = findEntry(sequence);
    if (index < 0) {
        // No queued step has this sequence, so client and server disagree about the steps taken.
        resynchronise();
        return;
    }
    // Read before acceptEntry, which may remove the entry.
    const uint32_t roundTrip = g_TimeSource() - w.queue[static_cast<size_t>(index)].timeSent;
    // Each answer weighs half: an average of 100 and a trip of 200 give 150. Trips of a minute or
    // more are left out so that one cannot distort it.
    if (roundTrip < kMaxRoundTripMs)
        w.roundTripAverage = (w.roundTripAverage + static_cast<int32_t>(roundTrip)) >> 1;
    acceptEntry(index);
}

void HandleWalkReject(int32_t sequence, int32_t x, int32_t y, int32_t z) {
    WalkState& w = g_Walk;
    // All queued steps go, not just the refused one, since the later ones were predicted from it.
    // The lock ends too, and sequences start again at 0. This happens even without a player
    // object.
    w.unacknowledged = 0;
    w.count = 0;
    w.animatedIndex = 0;
    w.nextSequence = 0;
    w.progress = 0;
    w.offsetX = 0;
    w.offsetY = 0;
    w.locked = false;
    CPlayerMobile* player = g_pPlayerObject.get();
    if (player == nullptr) return;
    const bool linked = player->IsLinked();
    // The player leaves the draw list before its position changes and returns after it, and only
    // if it was listed before.
    if (linked) player->RemoveFromDrawList();
    // Here x, y and z are not used: the map manager already holds the position, and the player
    // keeps its own z.
    if (sequence == -1) {
        const MapManager::PlayerPosition& p = MapManager::GetPlayerPosition();
        player->SetPosition(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y), player->GetZ());
    } else {
        MapManager::SetPlayerPosition(x, y, z);
        player->SetPosition(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    }
    if (linked) player->AddToDrawList();
    DrawManager::InvalidateAll();
    player->UpdateWalk();
    SceneFace::ComputeRoofCut();
}

void HandleForcedStep(uint8_t direction) {
    if (direction > 7) {
        VHReport::warning("HandleForcedStep: direction %u is not 0 ... 7; the step is ignored.\n",
                          static_cast<unsigned>(direction));
        return;
    }
    ApplyForcedStep(direction);
}

void ApplyForcedStep(int32_t direction) {
    WalkState& w = g_Walk;
    w.lastRequestFrame = g_TimeSource();
    // Tested before the queue is emptied below: resynchronise sets the lock, and a later test
    // would lose the server's step.
    if (w.locked) return;
    // A full queue is dropped for a resync, and the server's step still taken.
    if (w.count >= WalkState::kQueueSize) resynchronise();
    if (!HasOutgoing()) return;
    int32_t d = direction & 7;
    int32_t newZ = 0;
    // The client's step rules apply here too: the step may slide to a side or become a turn, and
    // is dropped when blocked in the direction already faced.
    if (!CheckWalkStep(&d, &newZ, 1)) return;
    queueStep(d, newZ, runsByPointer(-1));
    // The server ordered the step, so no request is sent and no answer will come: the new entry is
    // acknowledged at once and waits only for its animation. It still uses up a sequence number.
    acceptEntry(w.count - 1);
}

void SetWaitForWalkAck(bool on) {
    g_Walk.waitForAck = on;
}

void PathfindTo(int32_t x, int32_t y, int32_t z) {
    // Most calls only count down: from 20, the first 18 return here, and the 19th acts and starts
    // the count again.
    if (--g_PathfindCountdown > 1) return;
    g_PathfindCountdown = kPathfindMessageRun;
    char text[64];
    std::snprintf(text, sizeof text, "%d %d %d", x, y, z);
    say(text);
    int32_t startX = 0, startY = 0, startZ = 0;
    GetPredictedPosition(&startX, &startY, &startZ);
    startZ = MapManager::GetPlayerPosition().z;
    PathNode* goal = PathManager::FindPath(startX, startY, startZ, x, y, z, kServerPathNodes, 1);
    if (goal == nullptr) {
        // Without a path, a path walk already under way ends as well.
        g_PathWalk = PathWalk{};
        return;
    }
    // The search hands back the goal's node; linking yields the node to start from, which takes
    // the direction the player will face after its queued steps.
    PathNode* start = LinkPathNodes(goal);
    start->direction = facing();
    g_PathWalk.active = true;
    g_PathWalk.current = start;
    g_PathWalk.goalX = x;
    g_PathWalk.goalY = y;
    g_PathWalk.goalZ = z;
    std::snprintf(text, sizeof text, "Pathfinding to %d, %d, %d.", x, y, z);
    say(text);
}

bool IsWalkInProgress() {
    return g_Walk.progress != 0;
}

void ClearStepPending() {
    // Only the step's progress is forgotten; the queued entries stay.
    g_Walk.progress = 0;
}

void ClearResyncSent() {
    // Lets the next resynchronisation send its request again. The walk lock is separate and stays.
    g_Walk.resyncRequested = false;
}

int32_t PlayerFrameCounter() {
    return g_Walk.animationFrame;
}

bool IsPlayerRunning() {
    return g_Walk.animationRunning;
}

void GetPlayerWalkOffset(int32_t* offsetX, int32_t* offsetY) {
    if (offsetX != nullptr) *offsetX = g_Walk.offsetX;
    if (offsetY != nullptr) *offsetY = g_Walk.offsetY;
}

void SetSpeechStyleSource(SpeechStyleSource source) {
    g_SpeechStyleSource = source;
}

// Goes further than ResetWalkQueue: the whole state returns to its defaults, and the speech style
// source must be installed again afterwards.
void ResetWalk() {
    g_Walk = WalkState{};
    g_PathfindCountdown = kPathfindMessageRun;
    g_SpeechStyleSource = nullptr;
}
