// War mode and the target requests the client makes of its own: the target cursor, and the answers
// to local target requests sent as text commands.
#include "app/app_state.h"

#include "app/app_main_window.h"
#include "gump/gump_game_view.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_targeting.h"
#include "net/outgoing.h"
#include "session/handlers_catalogue.h"
#include "windows/windows_player_windows.h"
#include "world/world_object_manager.h"
#include "world/world_placement_preview.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace {

constexpr uint8_t kTextCommandLocalTarget = 0x27;
constexpr uint8_t kTextCommandNumberedTarget = 0x2F;
constexpr uint8_t kTextCommand43 = 0x43;
constexpr int kLocalTargetCursorShape = 39;
constexpr std::array<uint16_t, 3> kWarButtonArts = {2024, 2025, 2026};
constexpr std::array<uint16_t, 3> kPeaceButtonArts = {2021, 2022, 2023};

// The words joined by blanks, as the server reads a target answer.
std::string words(std::initializer_list<std::string> parts) {
    std::string text;
    const char* separator = "";
    for (const std::string& part : parts) {
        text.append(separator).append(part);
        separator = " ";
    }
    return text;
}

// The text of a local target answer, or false when the pick does not answer the request. Serials go
// out as signed numbers.
bool localTargetText(const CApp::LocalTargetRequest& request, const TargetPick* target, std::string* text) {
    using std::to_string;
    const std::string lead = request.number != 0 ? to_string(request.number) : request.text;
    switch (request.mode) {
    case 0:
        *text = lead;
        return true;
    case 1:
        if (target == nullptr) return false;
        *text = words({lead, to_string(target->x), to_string(target->y), to_string(target->z)});
        return true;
    case 2:
        if (target == nullptr || target->kind != TargetPick::Kind::Mobile) return false;
        *text = words({lead, to_string(static_cast<int32_t>(target->serial))});
        return true;
    default:
        return false;
    }
}

// The game view's pick and the application's carry the same kinds and place.
template <class To, class From> To convertedPick(const From& from) {
    To to;
    to.kind = from.kind == From::Kind::Mobile   ? To::Kind::Mobile
              : from.kind == From::Kind::Object ? To::Kind::Object
                                                : To::Kind::Location;
    to.serial = from.serial;
    to.x = from.x;
    to.y = from.y;
    to.z = from.z;
    return to;
}

// The control waiting for the pick it asked for.
TargetPicked g_ControlPick = nullptr;

void onControlTarget(const TargetPick* target) {
    CApp::g_PendingTargetCallback = nullptr;
    const TargetPicked picked = std::exchange(g_ControlPick, nullptr);
    if (picked == nullptr) return;
    if (target == nullptr) {
        picked(nullptr);
        return;
    }
    const TargetedObject object{target->kind == TargetPick::Kind::Mobile, target->serial};
    picked(&object);
}

// The server's request waiting for its pick, and whether it takes bare locations.
WorldPicked g_WorldPick = nullptr;
bool g_WorldTakesLocation = false;

// A pick handed on as a target pick (a macro's) reaches the server's request as the game view's.
void onWorldTarget(const TargetPick* target) {
    CApp::g_PendingTargetCallback = nullptr;
    const WorldPicked picked = std::exchange(g_WorldPick, nullptr);
    if (picked == nullptr || target == nullptr) return;
    const WorldTarget world = convertedPick<WorldTarget>(*target);
    picked(&world);
}

// The game view's pick, as the waiting handler takes it.
void pickInWorld(const WorldTarget* picked) {
    if (CApp::g_PendingTargetCallback == onWorldTarget) {
        // The server's request stays open over a click on nothing.
        if (picked == nullptr) return;
        CApp::g_PendingTargetCallback = nullptr;
        const WorldPicked handler = std::exchange(g_WorldPick, nullptr);
        if (handler != nullptr) handler(picked);
        return;
    }
    const CApp::TargetCallback handler = CApp::g_PendingTargetCallback;
    if (handler == nullptr) return;
    if (picked == nullptr) {
        handler(nullptr);
        return;
    }
    const TargetPick pick = convertedPick<TargetPick>(*picked);
    handler(&pick);
}

} // namespace

namespace CApp {

void InstallTargetCursor() {
    SetTargetCursor({[] { return g_bTargeting; },
                     [](TargetPicked picked) {
                         g_ControlPick = picked;
                         BeginTargeting();
                         g_PendingTargetCallback = onControlTarget;
                     },
                     [] { EndTargeting(); }, pickInWorld,
                     // A local request of mode 1 takes any object or a location, as do the server's
                     // location and placement requests.
                     [] {
                         if (g_PendingTargetCallback == onWorldTarget) return g_WorldTakesLocation;
                         return g_LocalTarget.mode == 1 && g_PendingTargetCallback == OnLocalTarget;
                     },
                     // The client's own requests neither harm nor help.
                     [] { return TargetIntent::Neutral; },
                     [](WorldPicked picked, bool takesLocation) {
                         g_WorldPick = picked;
                         g_WorldTakesLocation = takesLocation;
                         BeginTargeting();
                         g_PendingTargetCallback = onWorldTarget;
                     },
                     CancelTarget});
}

void CancelTarget() {
    g_PendingTargetCallback = nullptr;
    g_WorldPick = nullptr;
    if (const TargetPicked picked = std::exchange(g_ControlPick, nullptr)) picked(nullptr);
    // Answers the server's own request, if one is open, and takes the cursor down.
    PacketManager::SendTargetCancel();
}

void SetWarMode(int mode) {
    CPlayerMobile* player = g_pPlayerObject.get();
    if (player != nullptr && player->IsGhostBody()) Outgoing().DeathAction(0);
    if (mode == -1) mode = (player != nullptr && player->IsWarMode()) ? 0 : 1;
    mode = mode != 0 ? 1 : 0;
    g_PendingWarMode = mode;
    Outgoing().WarMode(static_cast<uint8_t>(mode), g_WarModeStyle);
    MarkedMobileList::Clear();
    GameView::ClearHighlightedObject();
}

void OnWarModeChanged(int mode) {
    mode = mode != 0 ? 1 : 0;
    if (mode == g_PendingWarMode) g_PendingWarMode = -1;
    CPlayerMobile* player = g_pPlayerObject.get();
    if (player == nullptr) return;
    player->SetWarMode(static_cast<uint8_t>(mode));
    RedrawPlayerStatusGumps(player);
    SetPlayerPaperdollWarButtons(player, mode != 0 ? kWarButtonArts : kPeaceButtonArts);
}

void BeginTargeting() {
    g_bTargeting = true;
    MouseManager::SetCursor(MouseManager::kTargetCursor);
}

void EndTargeting() {
    g_bTargeting = false;
    MouseManager::SetCursor(MouseManager::kNormalCursor);
    PlacementPreview* preview = g_pPlacementPreview.get();
    if (preview != nullptr && !preview->Cancel()) preview->DeleteObjects();
}

void SendTextCommand(int type, const char* text) {
    Outgoing().TextCommand(static_cast<uint8_t>(type), text != nullptr ? text : "");
}

void SendCommand43() {
    Outgoing().TextCommand(kTextCommand43, "");
}

void BeginLocalTarget(const char* text, int mode, int number) {
    g_LocalTarget = {text != nullptr ? text : "", mode, number};
    if (mode == 0) {
        OnLocalTarget(nullptr);
    } else if (mode == 1 || mode == 2) {
        SetCursorShape(kLocalTargetCursorShape);
        BeginTargeting();
        g_PendingTargetCallback = OnLocalTarget;
    }
}

void OnLocalTarget(const TargetPick* target) {
    g_PendingTargetCallback = nullptr;
    std::string text;
    if (localTargetText(g_LocalTarget, target, &text))
        Outgoing().TextCommand(
            g_LocalTarget.number != 0 ? kTextCommandNumberedTarget : kTextCommandLocalTarget, text);
    EndTargeting();
}

} // namespace CApp
