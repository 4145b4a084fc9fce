// The shard commands of the speech line: connecting to another shard, the shard menu, switching the
// main connection between shards and back, and closing one. A switch empties the world of the old
// shard and restores the player this shard's record kept.
#include "app/app_main_window.h"
#include "app/app_speech_throttle.h"
#include "app/app_state.h"
#include "core/config_file.h"
#include "core/game_flags.h"
#include "core/protocol_profile.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "net/client_sock.h"
#include "net/shard_record.h"
#include "scene/scene_sequence.h"
#include "session/login_flow.h"
#include "windows/windows_choice_list.h"
#include "windows/windows_journal.h"
#include "world/world_map_manager.h"
#include "world/world_object_manager.h"
#include "world/world_seasons.h"
#include "world/world_update_range.h"
#include "world/world_walk.h"
#include "world/world_weather.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kMenuArt = 3500;
constexpr int32_t kMenuWidth = 220;
constexpr int32_t kMenuRowHeight = 18;
constexpr uint16_t kGreyHue = 946;
constexpr size_t kTitleChars = 63;

using ShardAction = void (*)(int32_t socketHandle);

ShardRecord* recordOfHandle(int32_t socketHandle) {
    for (ShardRecord* record : ConnectionList()) {
        if (record->connection != nullptr && record->connection->IsOpen() &&
            static_cast<int32_t>(record->connection->Handle()) == socketHandle)
            return record;
    }
    return nullptr;
}

// The pop-up of the shard menu. Hidden once picked; the next menu or the gump manager deletes it.
class ShardMenuGump;
ShardMenuGump* g_menu = nullptr;

class ShardMenuGump final : public CPopupChoiceGump, public ChoiceListener {
public:
    ShardMenuGump(int32_t rows, ShardAction action)
        : CPopupChoiceGump(nullptr, kMenuArt, kMenuWidth, 35 + rows * kMenuRowHeight), action_(action) {
        debugName = "shard menu";
        listener = this;
        g_menu = this;
    }
    ~ShardMenuGump() override {
        if (g_menu == this) g_menu = nullptr;
    }
    void AddShard(uint32_t handle, const std::string& text, bool grey) {
        if (AddChoice(handle, text, grey ? kGreyHue : uint16_t{0})) greyed_.push_back(grey);
    }
    void OnChoice(int32_t) override {
        if (picked < 0 || picked >= count || greyed_[static_cast<size_t>(picked)]) return;
        action_(static_cast<int32_t>(entries[static_cast<size_t>(picked)].id));
    }

private:
    ShardAction action_;
    std::vector<bool> greyed_;
};

// The shard menu: an entry per record, its id the socket handle; the current shard greyed when
// asked, and a shard still connecting greyed with " (connecting)". The pick runs the action.
void chooseShardFromMenu(bool greyCurrent, ShardAction action) {
    if (g_menu != nullptr) CloseGumpCallback(g_menu);
    auto* menu = new ShardMenuGump(static_cast<int32_t>(ConnectionList().size()), action);
    for (ShardRecord* record : ConnectionList()) {
        if (record->connection == nullptr) continue;
        const bool current = record->connection == g_pClientSock;
        if (current) CApp::SaveShardPlayerState();
        std::string text = record->name;
        const bool confirmed = record->connection->m_loginConfirmed != 0;
        if (!confirmed) text += " (connecting)";
        menu->AddShard(static_cast<uint32_t>(record->connection->Handle()), text,
                       !confirmed || (current && greyCurrent));
    }
    int32_t x = 0, y = 0;
    MouseManager::GetMousePos(&x, &y);
    menu->SetPosition(x, y);
    CGumpManager::AddGump(menu, nullptr, 0);
    menu->ClampToScreen();
    menu->Redraw();
}

void switchToHandle(int32_t socketHandle) {
    if (ShardRecord* record = recordOfHandle(socketHandle)) SwitchToShardRecord(*record);
}

void closeHandle(int32_t socketHandle) {
    if (ShardRecord* record = recordOfHandle(socketHandle)) record->closeFlag = 1;
}

// Every switch, whether asked for or after a loss: what the old shard's player was is kept first
// (a lost connection has no record left), so that a switch back finds it.
void activate(ShardRecord& record) {
    CApp::SaveShardPlayerState();
    CApp::ClearWorldForSwitch();
    CApp::ActivateShardRecord(record);
}

} // namespace

namespace CApp {

void ConnectToShardByName(const char* name) {
    Login::AddShardConnection(name != nullptr ? name : "", -1);
}

void ChooseShardFromMenu(bool greyCurrent) {
    chooseShardFromMenu(greyCurrent, switchToHandle);
}

void SwitchToShard(int socketHandle) {
    if (socketHandle == -1) {
        chooseShardFromMenu(true, switchToHandle);
        return;
    }
    switchToHandle(socketHandle);
}

void DisconnectShard() {
    chooseShardFromMenu(false, closeHandle);
}

void SaveShardPlayerState() {
    ShardRecord* record = FindShardRecord(g_pClientSock);
    const CPlayerMobile* player = g_pPlayerObject.get();
    if (record == nullptr || player == nullptr) return;
    const MapManager::PlayerPosition& at = MapManager::GetPlayerPosition();
    record->x = static_cast<uint16_t>(at.x);
    record->y = static_cast<uint16_t>(at.y);
    record->z = static_cast<int8_t>(at.z);
    record->direction = player->GetDirection();
    record->updateRange = player->GetUpdateRange();
    record->facet = g_CurrentFacet;
    record->season = g_Season;
}

void ClearWorldForSwitch() {
    // Every one of the player's layer slots goes with the world, the bank box's too.
    CObjectManager::ClearWorld();
    if (g_pPlayerObject) g_pPlayerObject->ResetUpdateRange();
    MapManager::ResetBlocks();
    ResetWalkQueue();
    UpdateRange::Reset();
    // No shower or sequence of the old shard outlives its world.
    WeatherManager::Clear();
    Sequencing::Reset();
}

void ActivateShardRecord(ShardRecord& record) {
    ShowSystemText(0, 3, "Switching server!");
    SetMainConnection(record.connection);
    g_PlayerSerial = record.serial;
    g_Season = record.season;
    MapManager::SetFacet(record.facet);
    if (CPlayerMobile* player = g_pPlayerObject.get()) {
        player->SetSerial(record.serial);
        player->SetUpdateRange(record.updateRange);
        player->SetDirection(record.direction);
        player->SetZ(record.z);
        player->PlaceInWorld(static_cast<int16_t>(record.x), static_cast<int16_t>(record.y), record.z);
        // The old shard's keys mean nothing here: the new main shard's keys replace them all.
        for (size_t i = 0; i < record.walkKeys.size(); ++i)
            player->SetWalkKey(record.walkKeys[i], static_cast<int32_t>(i));
        record.walkKeys = {};
    }
    MapManager::SetPlayerPosition(record.x, record.y, record.z);
    // The view follows the player to its new place at once, not at its first step.
    if (CPlayerMobile* player = g_pPlayerObject.get()) player->UpdateWalk();
    if (g_ProtocolProfile.shardSwitchTeleport != 0) {
        char text[64];
        const int n = std::snprintf(text, sizeof text, "=tp (%d %d %d)", record.x, record.y, record.z);
        SendAsciiSpeech(text, n, 0);
    }
    std::string title = g_Login.account + " (" + record.name + ")";
    if (title.size() > kTitleChars) title.resize(kTitleChars);
    SetWindowTitle(title.c_str());
}

void InstallShardServices() {
    SetShardActivationHook(activate);
}

} // namespace CApp
