/*
 * Keeps the range the client wants apart from the one the server has confirmed, which lives in the
 * player object. The macros and the zoom lock both go through request, which clamps the range and
 * leaves it pending; sendPending passes it on once the throttle allows, so Update must keep
 * running for a held-back request to leave. The server's answer enters through SetFromServer,
 * which changes the player's range and lets further requests out. The out-of-range colouring is a
 * second strand: it remembers the position last coloured and marks only what a step or a new range
 * changes.
 */
#include "world/world_update_range.h"
#include "core/config_file.h"
#include "core/game_flags.h"
#include "core/time_source.h"
#include "net/outgoing.h"
#include "render/render_graphic_manager.h"
#include "world/world_map_manager.h"
#include "world/world_object_manager.h"
#include "world/world_scene_face.h"
#include "world/world_test_hooks.h"
#include "world/world_text_services.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace UpdateRange {
namespace {

// The single-precision value of 1/44: a tile is 44 pixels wide.
constexpr float kTilesPerPixel = 0.022727273F;
constexpr uint16_t kSystemHue = 0;
constexpr int32_t kSystemFont = 3;

State g_State;
// The colouring last applied to the view, so that a change is redrawn once.
bool g_AppliedRangeColor = true;

int32_t clampRange(int32_t range) {
    return std::clamp(range, kMinRange, kMaxRange);
}

// The pending range goes out when it differs from the last one sent and the throttle allows.
void sendPending() {
    State& s = g_State;
    if (!g_bInGame || !s.pending) return;
    // A pending range equal to the last one sent is held, not dropped: it can go once
    // SetFromServer has set lastSent back to -1.
    if (s.lastSent != -1 && s.pendingRange == s.lastSent) return;
    const uint32_t now = g_TimeSource();
    // The unsigned difference stays right when the clock wraps. Exactly 750 ms still waits: after
    // a send at 1000, 1750 is too early and 1751 passes.
    if (now - s.lastSendTime <= kSendInterval) return;
    if (HasOutgoing()) {
        Outgoing().UpdateRange(static_cast<uint8_t>(s.pendingRange));
        s.lastSent = s.pendingRange;
    }
    s.lastSendTime = now;
    s.pending = false;
}

// Replaces a request still waiting, so that only the newest range is sent. The zoom lock passes
// false for endsZoomLock, or its own request would switch it off.
void request(int32_t range, bool endsZoomLock) {
    State& s = g_State;
    range = clampRange(range);
    s.pending = true;
    s.pendingRange = range;
    s.desired = range;
    sendPending();
    if (endsZoomLock) s.zoomLock = false;
}

void redrawAllColouring() {
    const CPlayerMobile* player = g_pPlayerObject.get();
    if (player == nullptr) return;
    const MapManager::PlayerPosition& p = MapManager::GetPlayerPosition();
    const int32_t range = player->GetUpdateRange();
    // The old and new centre and range are the same, so there is no difference to redraw; the last
    // argument, 1, marks this as a full recolouring, where a plain change passes 0.
    SceneFace::DirtyRangeChanges(p.x, p.y, range, p.x, p.y, range, 1);
}

void applyRangeColor(bool on) {
    g_ConfigOptions.colorOutOfRange = on;
    // Compared with the value last applied, so that setting the same value twice redraws nothing.
    // The option is already set here, so the redraw sees the new value.
    if (on != g_AppliedRangeColor && g_pPlayerObject) redrawAllColouring();
    g_AppliedRangeColor = on;
}

void systemText(const char* text) {
    WorldTexts().ShowSystemText(kSystemHue, kSystemFont, text);
}

} // namespace

const State& GetState() {
    return g_State;
}

void Reset() {
    g_State = State{};
}

void Update() {
    State& s = g_State;
    if (s.zoomLock) {
        // The screen's width in tiles, rounded up: 640 pixels are 14.5 tiles and give 15, while
        // 800 pixels give 19, clamped to 18.
        const int32_t zoomed = clampRange(static_cast<int32_t>(
            std::ceil(static_cast<float>(GraphicManager::GetScreenWidth()) * kTilesPerPixel)));
        // A waiting request counts before the player's range, so that the lock does not ask again
        // on each tick while the throttle holds it back.
        int32_t current = s.desired;
        if (s.pending)
            current = s.pendingRange;
        else if (g_pPlayerObject)
            current = g_pPlayerObject->GetUpdateRange();
        if (zoomed != current) request(zoomed, false);
    }
    sendPending();
}

void SetFromServer(int32_t range, bool keepDesired) {
    CPlayerMobile* player = g_pPlayerObject.get();
    if (player == nullptr) return;
    State& s = g_State;
    // The server has answered, so the next request goes out even when it repeats the last one
    // sent.
    s.lastSent = -1;
    const int32_t old = player->GetUpdateRange();
    player->SetUpdateRange(static_cast<uint8_t>(range));
    // The player's range is set first, because the removal is given no range of its own. A larger
    // range leaves nothing out.
    if (range < old) CObjectManager::RemoveOutOfRange();
    if (g_ConfigOptions.colorOutOfRange) {
        const MapManager::PlayerPosition& p = MapManager::GetPlayerPosition();
        SceneFace::DirtyRangeChanges(p.x, p.y, old, p.x, p.y, range, 0);
    }
    if (!keepDesired) s.desired = range;
}

void Set(int32_t range) {
    request(range, true);
}
void Modify(int32_t delta) {
    // Counts from the desired range, not the confirmed one, so that quick repeats add up before
    // the server answers: three increases from 10 ask for 13. At 18 a further one stays at 18.
    request(g_State.desired + delta, true);
}
void Increase() {
    Modify(1);
}
void Decrease() {
    Modify(-1);
}
void SetMinimum() {
    request(kMinRange, true);
}
void SetMaximum() {
    request(kMaxRange, true);
}

void Report() {
    const CPlayerMobile* player = g_pPlayerObject.get();
    if (player == nullptr) return;
    char text[80];
    if (player->GetUpdateRange() != g_State.desired)
        std::snprintf(text, sizeof text, "Desired update range is %d, current is %d", g_State.desired,
                      player->GetUpdateRange());
    else
        std::snprintf(text, sizeof text, "Current update range is %d", player->GetUpdateRange());
    systemText(text);
}

void EnableRangeColor() {
    applyRangeColor(true);
}
void DisableRangeColor() {
    applyRangeColor(false);
}
void ToggleRangeColor() {
    applyRangeColor(!g_ConfigOptions.colorOutOfRange);
}
void SetRangeColor(bool on) {
    applyRangeColor(on);
}
bool GetRangeColor() {
    return g_ConfigOptions.colorOutOfRange;
}

void ToggleZoomLock() {
    g_State.zoomLock = !g_State.zoomLock;
    systemText(g_State.zoomLock ? "Update range locked to zoom." : "Update range not locked to zoom.");
}

void OnPlayerMoved() {
    if (!g_ConfigOptions.colorOutOfRange) return;
    State& s = g_State;
    const MapManager::PlayerPosition& p = MapManager::GetPlayerPosition();
    // The first colouring has no earlier position; the current one stands in for it, and the flag
    // passed below asks for everything.
    if (s.recolour) {
        s.lastColouredX = p.x;
        s.lastColouredY = p.y;
    } else if (s.lastColouredX == p.x && s.lastColouredY == p.y) {
        return;
    }
    if (const CPlayerMobile* player = g_pPlayerObject.get()) {
        const int32_t range = player->GetUpdateRange();
        SceneFace::DirtyRangeChanges(s.lastColouredX, s.lastColouredY, range, p.x, p.y, range,
                                     s.recolour ? 1 : 0);
    }
    s.recolour = false;
    s.lastColouredX = p.x;
    s.lastColouredY = p.y;
}

} // namespace UpdateRange

// Reset covers only the state that GetState shows; the applied colouring is kept outside it and
// goes back separately.
void ResetUpdateRange() {
    UpdateRange::Reset();
    UpdateRange::g_AppliedRangeColor = true;
}
