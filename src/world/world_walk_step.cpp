// The player's step animation: frames per step, the pixel offsets of a step under way, falling, the
// end of a step, and the view that scrolls with the player.
#include "core/random.h"
#include "core/time_source.h"
#include "media/media_sound_manager.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_graphic_manager.h"
#include "world/world_gump_services.h"
#include "world/world_object_manager.h"
#include "world/world_object_windows.h"
#include "world/world_scene_face.h"
#include "world/world_step_rules.h"
#include "world/world_walk.h"
#include "world/world_walk_state.h"
#include "world/world_weather.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t kFallPerExtraMoves = 11;
constexpr int32_t kOuchDrop = 22;
constexpr int32_t kStandingFrame = 3;
constexpr uint16_t kEvenBodyOuch = 340;
constexpr uint16_t kOddBodyOuch = 331;
constexpr int32_t kOuchSounds = 5;

// Frames per step from the body's walking and running counts. A count of 1 halved for a mount, or a
// negative count from the table, still takes a frame.
int32_t framesPerStep(const CPlayerMobile& player, const WalkState& w) {
    const AnimInfo info = GetAnimInfo(player.GetBody());
    const int32_t count = w.animationRunning ? info.runSteps : info.walkSteps;
    int32_t frames = count;
    if (player.GetLayer(CMobile::kMountLayer) != nullptr)
        frames = count / 2;
    else if (w.falling)
        frames = info.walkSteps + 2 * ((w.fallOldZ - w.fallNewZ) / kFallPerExtraMoves);
    return std::max(frames, 1);
}

void sayOuch(CPlayerMobile& player) {
    uint16_t hue = 0;
    int32_t font = 3;
    if (g_SpeechStyleSource != nullptr) g_SpeechStyleSource(&hue, &font);
    player.AddBark("ouch!", hue, font, nullptr, 0);
    const uint16_t first = (player.GetBody() & 1) == 0 ? kEvenBodyOuch : kOddBodyOuch;
    SoundManager::PlaySound(static_cast<uint16_t>(first + GetRandom(kOuchSounds)), 0, 0, 0, 0, 1);
}

// The step at the animated index ends: the player turns, or stands on the new tile.
void endStep(CPlayerMobile& player, const WalkStep& step) {
    WalkState& w = g_Walk;
    if (w.falling && !player.IsGhostBody() && w.fallOldZ - w.fallNewZ >= kOuchDrop) sayOuch(player);
    w.falling = false;
    w.progress = 0;
    w.animationRunning = step.running != 0;
    player.SetDirection(step.direction);
    if (step.IsMove())
        player.SetPosition(static_cast<int16_t>(player.GetX() + kWalkDeltaX[step.direction]),
                           static_cast<int16_t>(player.GetY() + kWalkDeltaY[step.direction]), step.newZ);
    if (step.acknowledged != 0) {
        RemoveWalkEntry(w.animatedIndex);
        WorldObjectWindows().CloseContainersOutOfReach();
    } else {
        ++w.animatedIndex;
    }
}

// The view moved with the player: what is drawn over it moves along, and the back buffer scrolls
// unless the jump is too wide for it.
void followScroll(int32_t dx, int32_t dy) {
    WeatherManager::OffsetParticles(dx, dy);
    WorldGumps().OffsetMissileGumps(dx, dy);
    if (dx == 0 && dy == 0) return;
    if (std::abs(dx) < GraphicManager::GetScreenWidth() &&
        std::abs(dy) < GraphicManager::GetScreenHeight() / 2)
        DrawManager::ScrollView(dx, dy);
    else
        DrawManager::InvalidateAll();
    WorldGumps().RestackBarks();
}

// Entering or leaving the standing pose files the player again.
void updateStanding(CPlayerMobile& player) {
    WalkState& w = g_Walk;
    if (!player.IsLinked()) return;
    const bool standing = player.IsStanding();
    if (w.count == 0 && !standing) {
        player.RemoveFromDrawList();
        player.SetStanding(true);
        w.animationFrame = kStandingFrame;
        player.AddToDrawList();
    } else if (w.count > 0 && standing) {
        player.RemoveFromDrawList();
        player.SetStanding(false);
        player.AddToDrawList();
    }
}

} // namespace

void StepPixelOffset(int32_t direction, int32_t part, int32_t whole, int32_t* x, int32_t* y) {
    *x = 0;
    *y = 0;
    if (direction < 0 || direction > 7 || whole == 0) return;
    // Half a tile's width in x and y, or a whole one in one of them.
    static constexpr int8_t kHalvesX[8] = {1, 0, 1, 0, -1, 0, -1, 0};
    static constexpr int8_t kHalvesY[8] = {-1, 0, 1, 0, 1, 0, -1, 0};
    static constexpr int8_t kWholesX[8] = {0, 1, 0, 0, 0, -1, 0, 0};
    static constexpr int8_t kWholesY[8] = {0, 0, 0, 1, 0, 0, 0, -1};
    const size_t d = static_cast<size_t>(direction);
    const int32_t half = 22 * part / whole;
    const int32_t full = 44 * part / whole;
    *x = kHalvesX[d] * half + kWholesX[d] * full;
    *y = kHalvesY[d] * half + kWholesY[d] * full;
}

void SetPlayerWalkOffset(int32_t direction, int32_t progress) {
    WalkState& w = g_Walk;
    StepPixelOffset(direction & 7, progress, std::max(w.framesPerStep, 1), &w.offsetX, &w.offsetY);
}

void UpdatePlayerWalk() {
    CPlayerMobile* player = g_pPlayerObject.get();
    if (player == nullptr || DeathFadeCounter() != 0) return;
    WalkState& w = g_Walk;
    const bool entryFalls =
        w.animatedIndex < w.count && w.queue[static_cast<size_t>(w.animatedIndex)].falling != 0;
    if (entryFalls) {
        w.falling = true;
        w.fallOldZ = player->GetZ();
        w.fallNewZ = w.queue[static_cast<size_t>(w.animatedIndex)].newZ;
    } else {
        w.falling = false;
    }
    updateStanding(*player);

    const int32_t oldX = player->GetX(), oldY = player->GetY(), oldZ = player->GetZ();
    if (w.animatedIndex >= w.count) return;
    const WalkStep step = w.queue[static_cast<size_t>(w.animatedIndex)];
    if (w.waitForAck && step.acknowledged == 0) return;

    player->StopAction();
    player->Invalidate();
    const bool linked = player->IsLinked();
    if (linked) player->RemoveFromDrawList();
    player->SetLastActionTime(g_TimeSource());
    ++w.animationFrame;
    ++w.progress;
    const int32_t scrollX = SceneFace::GetScrollX(), scrollY = SceneFace::GetScrollY();

    w.framesPerStep = framesPerStep(*player, w);
    if (w.progress >= w.framesPerStep || !step.IsMove()) endStep(*player, step);

    SetPlayerWalkOffset(step.direction, w.progress);
    player->UpdateWalk();
    followScroll(scrollX - SceneFace::GetScrollX(), scrollY - SceneFace::GetScrollY());

    if (linked) player->AddToDrawList();
    if (player->GetX() != oldX || player->GetY() != oldY || player->GetZ() != oldZ)
        SceneFace::ComputeRoofCut();
}
