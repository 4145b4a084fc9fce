// The movement tick: mobiles play the steps the server queued, sliding between tiles; what left the
// update range goes; standing mobiles fidget; the player turns to its opponent; animated items step.
#include "world/world_movement.h"
#include "core/memory_manager.h"
#include "core/random.h"
#include "core/report_log.h"
#include "core/time_source.h"
#include "platform/time.h"
#include "world/world_anim_data.h"
#include "world/world_animated_set.h"
#include "world/world_body_types.h"
#include "world/world_defs.h"
#include "world/world_object_manager.h"
#include "world/world_step_rules.h"
#include "world/world_test_hooks.h"
#include "world/world_text_services.h"
#include "world/world_tile_data.h"
#include "world/world_walk.h"
#include "world/world_walk_state.h"

#include <cstdlib>
#include <vector>

// FaceOpponent looks the serial up afresh on each call, so a serial whose mobile has gone finds no
// opponent and costs nothing. ResetMovement sets it back to 0.
uint32_t g_OpponentSerial = 0;

namespace {

// Measured from the last tick in which the mobile still had something to play, because each such
// tick stamps the last action time. The pause keeps the walking pose between steps that arrive a
// little apart.
constexpr uint32_t kStandAfterMs = 2000;
constexpr uint32_t kIdleAfterMs = 15001;
constexpr int32_t kMostMobilesForIdle = 20;
constexpr int32_t kFallStepDrop = 21;
constexpr int64_t kFaceAfterSeconds = 4;
constexpr int32_t kStandingFrame = 3;

// Keeps the zero moves message to one report until ResetMovement clears it; the check runs for
// each sliding mobile in each tick.
bool g_ReportedZeroMoves = false;

// Bodies that keep moving while they stand: fliers and swimmers, and a rider holding a light.
bool animatesStanding(const CMobile& mobile) {
    const uint16_t body = mobile.GetBody();
    if (body == 13 || body == 15 || body == 16 || body == 574) return true;
    // The held item is looked at only for bodies from 400 up; a lower body that is not in the list
    // above stands still whatever it holds.
    if (body < 400) return false;
    const CDynamicItem* held = mobile.GetLayer(2);
    return held != nullptr && (held->GetTileFlags() & kTileLightSource) != 0;
}

int32_t sign(int32_t v) {
    return (v > 0) - (v < 0);
}

// The oldest queued step becomes the mobile's position; a step to a neighbouring tile is slid over
// the moves of a tile, anything else (a jump, a turn) is done at once.
void takeStep(CMobile& mobile) {
    // The differences must be taken before SetPosition overwrites the old tile, and so must the
    // height kept by SetStepFromZ.
    const CMobile::Step step = mobile.TakeOldestStep();
    const int32_t dx = std::abs(mobile.GetX() - step.x);
    const int32_t dy = std::abs(mobile.GetY() - step.y);
    const int32_t drop = mobile.GetZ() - step.z;
    mobile.SetDirection(step.direction & 0x7F);
    // A drop of exactly 21 is still an ordinary step. Going from z 30 to z 5 is a drop of 25 and
    // marks a fall with that height; climbing gives a negative drop and never does.
    mobile.SetFalling(drop > kFallStepDrop, drop > kFallStepDrop ? drop : 0);
    mobile.SetRunning((step.direction & CMobile::kRunningBit) != 0);
    mobile.SetStepFromZ(mobile.GetZ());
    mobile.SetGraphicRemapped(step.graphic);
    mobile.SetPosition(static_cast<int16_t>(step.x), static_cast<int16_t>(step.y), step.z);
    mobile.SetStatusFlags(step.flags);
    const bool neighbour = dx <= 1 && dy <= 1 && (dx != 0 || dy != 0);
    // This tick counts as the first move, hence the minus one: with 4 moves per tile, 3 are left.
    // The moves are read after the running state and graphic of the step are set, so they belong
    // to the new step. A turn or a jump leaves 0.
    mobile.SetStepMovesLeft(neighbour ? mobile.GetStepMoves() - 1 : 0);
}

void setScreenOffset(CMobile& mobile) {
    // Cleared first, so a mobile with no moves left is drawn exactly on its tile. While moves are
    // left, the position is already the new tile and the offset shifts the picture away from it.
    mobile.SetScreenOffset(0, 0);
    const int32_t left = mobile.GetStepMovesLeft();
    if (left == 0) return;
    int32_t moves = mobile.GetStepMoves();
    if (moves == 0) {
        moves = 1;
        if (!g_ReportedZeroMoves) {
            g_ReportedZeroMoves = true;
            ErrorBox("A body's moves per tile are 0; a step takes one move instead.", "UpdateMovement:", 0);
        }
    }
    int32_t x = 0, y = 0;
    StepPixelOffset(mobile.GetDirection(), left, moves, &x, &y);
    mobile.SetScreenOffset(x, y);
}

// The player's part of the pass: it only fidgets or faces its opponent while it stands.
void updatePlayer(CPlayerMobile& player) {
    // A player that is not placed in the world, or is walking, gets nothing here.
    if (player.IsFresh() || !player.IsStanding()) return;
    if (animatesStanding(player)) {
        // The frame changes while the player is off the draw list, and the player is then filed
        // again with the new frame. One that was not linked before must not become linked here.
        const bool linked = player.IsLinked();
        if (linked) player.RemoveFromDrawList();
        ++g_Walk.animationFrame;
        if (linked) player.AddToDrawList();
    }
    // In peace with an action playing neither branch runs, so the action is not cut short. In war
    // the idle actions never start.
    if (!player.IsWar() && !player.IsActionPlaying())
        IdleAnimation(&player);
    else if (player.IsWar())
        FaceOpponent();
}

// One mobile's tick. False when the mobile was released meanwhile.
bool updateMobile(CMobile& mobile, uint32_t now) {
    // Remembers that this tick took the mobile off the draw list, so that it goes back once, at
    // the end, with its final position, frame and offset.
    bool refile = false;
    bool midStep = false;
    // Nothing is left to slide and nothing is queued: the mobile either comes to a stand or, if it
    // already stands, may fidget. All other cases play movement.
    if (mobile.GetStepMovesLeft() == 0 && mobile.GetStepCount() == 0) {
        if (!mobile.IsStanding()) {
            // Bodies 80 and 81 come to a stand in the first tick without movement, without the
            // pause of 2000 ms.
            if (now - mobile.GetLastActionTime() > kStandAfterMs || mobile.GetBody() == 80 ||
                mobile.GetBody() == 81) {
                if (mobile.IsLinked()) {
                    mobile.RemoveFromDrawList();
                    refile = true;
                }
                mobile.SetStanding(true);
                mobile.SetFrameCounter(kStandingFrame);
            }
        } else {
            if (!mobile.IsWar() && !mobile.IsActionPlaying()) IdleAnimation(&mobile);
            if (animatesStanding(mobile)) {
                if (mobile.IsLinked()) {
                    mobile.RemoveFromDrawList();
                    refile = true;
                }
                mobile.SetFrameCounter(mobile.GetFrameCounter() + 1);
            }
        }
    } else {
        // Restarts both waiting times, the one before the mobile stands and the one before it may
        // fidget.
        mobile.SetLastActionTime(now);
        if (mobile.IsLinked()) {
            refile = true;
            mobile.RefreshLights();
            mobile.RemoveFromDrawList();
        }
        if (mobile.IsActionPlaying()) {
            mobile.SetActionPlaying(false);
            // A dying mobile goes with its action.
            if (RemoveAnimated(&mobile, 0) != 0) return false;
        } else {
            mobile.SetFrameCounter(mobile.GetFrameCounter() + 1);
        }
        // With 4 moves per tile, the tick that takes a step leaves 3; the next ticks leave 2, 1
        // and 0. If another step is queued, the tick that reaches 0 takes it at once and the
        // mobile walks on without a halt. With an empty queue that tick shows it resting on its
        // tile.
        if (mobile.GetStepMovesLeft() != 0) {
            mobile.SetStepMovesLeft(mobile.GetStepMovesLeft() - 1);
            midStep = true;
        }
        if (mobile.GetStepMovesLeft() == 0 && mobile.GetStepCount() > 0) takeStep(mobile);
    }
    // Has to follow takeStep, which changes the direction and the moves left that the offset is
    // worked out from, and has to come before the mobile is filed again.
    setScreenOffset(mobile);
    if (refile) {
        mobile.UpdateWalk();
        mobile.AddToDrawList();
        // The lights were refreshed before the mobile left the draw list; a sliding one needs it
        // again now that its offset has changed.
        if (midStep) mobile.RefreshLights();
    }
    if (midStep && mobile.GetTextChain() != nullptr) WorldTexts().RestackTexts(&mobile);
    return true;
}

} // namespace

void CObjectManager::UpdateMovement() {
    PlaceMultiPartsByRange();
    // Read once, so all mobiles of a pass are measured against the same time.
    const uint32_t now = g_TimeSource();
    if (CPlayerMobile* player = g_pPlayerObject.get()) updatePlayer(*player);

    // A release in the walk (a dying mobile takes its worn items along, a container its contents)
    // must not leave the walk on a freed object: it goes over a copy of the list and skips whatever
    // is no longer alive.
    static std::vector<CDynamicItem*> objects;
    objects.clear();
    for (CDynamicItem* item = ObjectListHead(); item != nullptr; item = item->objectLinks.next)
        objects.push_back(item);
    for (CDynamicItem* item : objects) {
        // Must come before anything reads through the pointer, since an earlier turn of this loop
        // may have released the object.
        if (!IsLiveObject(item)) continue;
        if (!MemoryManager::validateObject(item, __FILE_NAME__, __LINE__)) {
            VHReport::error(
                "CObjectManager::UpdateMovement: either pointer 'pObj' is not valid, or the data it "
                "points to is not valid. releasing pObj.\n");
            ReleaseObject(item);
            VHReport::error("CObjectManager::UpdateMovement: released 'pObj'. breaking out of loop.\n");
            // The rest of the objects wait for the next tick; the animated items below are still
            // stepped.
            break;
        }
        if (!item->IsDrawable()) continue;
        // Only items without an owner are dropped for distance; a worn or contained item stays
        // with its holder. The check comes before the mobile's tick, so a dropped mobile is not
        // moved any more.
        if (item->GetOwner() == nullptr && !item->InUpdateRange()) {
            DropOutOfRange(item);
            continue;
        }
        if (!item->IsMobile()) continue;
        updateMobile(static_cast<CMobile&>(*item), now);
    }
    animCrap::Update();
}

void IdleAnimation(CMobile* mobile) {
    // A mobile with something on the mount layer never fidgets.
    if (mobile == nullptr || mobile->GetLayer(CMobile::kMountLayer) != nullptr) return;
    if (CObjectManager::MobileCount() > kMostMobilesForIdle) return;
    if (g_TimeSource() - mobile->GetLastActionTime() < kIdleAfterMs) return;
    // The more mobiles there are, the rarer the fidgeting: the bound is 160 with 10 mobiles and
    // 200 with 20. Only results below 2 start an action, and 0 or 1 then picks which of two.
    const int32_t r = GetRandom(4 * CObjectManager::MobileCount() + 120);
    if (r >= 2) return;
    uint16_t body = mobile->GetBody();
    // The type is looked up for the replacement body, and the body exceptions below compare
    // against it too, not against the body the mobile carries.
    if (const DefTable* remap = DefManager::Table(kDefBody); remap != nullptr && remap->Contains(body))
        body = remap->Lookup(body, 0);
    switch (GetBodyType(body)) {
    case kBodyMonster: {
        const uint16_t bounce = body == 21 ? 1 : 0;
        mobile->PlayAction(r == 0 ? 18 : 17, 5, 0, 1, 0, bounce);
        break;
    }
    case kBodySeaCreature:
        if (r == 0)
            mobile->PlayAction(4, 20, 0, 1, 0, 0);
        else
            mobile->PlayAction(3, 15, 0, 1, 0, 0);
        break;
    case kBodyAnimal:
        // Body 5 takes action 9 for either result.
        if (r == 0 && body != 5)
            mobile->PlayAction(10, 3, 0, 1, 0, 0);
        else
            mobile->PlayAction(9, 5, 0, 1, 0, 0);
        break;
    default:
        if (r == 0)
            mobile->PlayAction(6, 5, 0, 1, 0, 0);
        else
            mobile->PlayAction(5, 5, 0, 1, 0, 1);
        break;
    }
}

void FaceOpponent() {
    CPlayerMobile* player = g_pPlayerObject.get();
    if (player == nullptr) return;
    const WalkState& w = GetWalkState();
    // The turn is itself a walk request, so it waits until no earlier request is open and the last
    // one is at least 4 seconds old.
    if (w.unacknowledged > 0 || plat::wallTime() - w.lastRequestSeconds < kFaceAfterSeconds) return;
    const CDynamicItem* opponent = CObjectManager::FindObject(g_OpponentSerial);
    if (opponent == nullptr || !opponent->IsMobile()) return;
    // Only the signs count: an opponent 5 tiles along x and -3 along y gives 1 and -1, the same
    // diagonal as a direct neighbour.
    const int32_t sx = sign(opponent->GetX() - player->GetX());
    const int32_t sy = sign(opponent->GetY() - player->GetY());
    // Entries 0 to 6 are compared; 7 is what remains when none of them matches.
    int32_t d = 7;
    for (int32_t i = 0; i < 7; ++i) {
        if (kWalkDeltaX[static_cast<size_t>(i)] == sx && kWalkDeltaY[static_cast<size_t>(i)] == sy) {
            d = i;
            break;
        }
    }
    // The low three bits are the facing. No request goes out when the player already faces that
    // way. RequestWalk gets the direction counted from 1, so index 2 is passed as 3.
    if (d != (player->GetDirection() & 7)) RequestWalk(d + 1, -1, 0);
}

void ResetMovement() {
    g_OpponentSerial = 0;
    // Lets the zero moves message appear once more after a reset.
    g_ReportedZeroMoves = false;
}
