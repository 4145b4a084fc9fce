// The season message: a new season reloads the world around the player with its graphics.
#include "core/config_file.h"
#include "media/media_sound_manager.h"
#include "net/client_sock.h"
#include "net/message_fields.h"
#include "net/shard_record.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_draw_item.h"
#include "render/render_lighting.h"
#include "scene/scene_draw_manager.h"
#include "session/handlers_catalogue.h"
#include "world/world_items.h"
#include "world/world_map_manager.h"
#include "world/world_object_manager.h"
#include "world/world_seasons.h"
#include "world/world_walk.h"

#include <vector>

namespace {

// Takes a season message either to a stored value or to a full rebuild. HandleSeason stores the
// season in the current shard record when that record belongs to a connection other than the main
// one, and otherwise changes g_Season and calls reloadWorld. The reload takes the player out,
// drops statics and land tiles, resets the walk queue, then puts the player back where it stood
// before the roof cut is computed and everything is redrawn. g_Season must be set before the
// reload starts.
constexpr int32_t kDesolation = 4;
constexpr uint16_t kDesolationSound = 0x245;

// 4 only with the option on (else the old season stays); anything past it is 0.
int32_t acceptedSeason(uint8_t season, int32_t current) {
    // With current 2, a 7 gives 0, a 4 gives 2 while the option is off and 4 while it is on, and a
    // 3 gives 3.
    if (season > kDesolation) return 0;
    if (season == kDesolation && !g_ConfigOptions.desolation) return current;
    return season;
}

void resetLight(CPlayerMobile* player) {
    g_GlobalLightLevel = 0;
    g_PersonalLightLevel = 0;
    if (player != nullptr) player->SetPersonalLight(0);
}

// The statics go; server objects, multi parts and the placement preview's objects stay.
void releaseStatics() {
    for (CObj* obj = CObjectManager::GroundListOldest(); obj != nullptr;) {
        // The successor is read before Release, because obj must not be touched afterwards.
        CObj* const next = obj->ground.next;
        if (!obj->IsPlayer() && !obj->IsDynamic() && !obj->IsMultiPart() &&
            dynamic_cast<const CPreviewObj*>(obj) == nullptr)
            obj->Release();
        obj = next;
    }
}

void reloadWorld() {
    CPlayerMobile* const player = g_pPlayerObject.get();
    const bool placed = player != nullptr && !player->IsFresh();
    // Copied before RemoveFromWorld, since the same spot is needed to place the player again; the
    // zeros for a missing or fresh player are never used.
    const int16_t x = placed ? player->GetX() : 0, y = placed ? player->GetY() : 0,
                  z = placed ? player->GetZ() : 0;
    resetLight(player);
    if (placed) player->RemoveFromWorld();
    releaseStatics();
    MapManager::ResetStaticsWindow();
    for (int32_t cellY = 0; cellY < DrawMapThingie::kCells; ++cellY) {
        for (int32_t cellX = 0; cellX < DrawMapThingie::kCells; ++cellX)
            PacketManager::RemoveCellItemsForSeason(cellX, cellY);
    }
    ResetWalkQueue();
    if (placed) {
        player->PlaceInWorld(x, y, z);
        MapManager::SetPlayerPosition(x, y, z);
    }
    CApp::ClearScreen();
    DrawManager::ComputeRoofCut();
    DrawManager::InvalidateAll();
}

} // namespace

void PacketManager::RemoveCellItemsForSeason(int32_t cellX, int32_t cellY) {
    CDrawItem*& head = DrawMapThingie::Head(cellX, cellY);
    // Taken out first, then let go, as every purge of a cell does.
    std::vector<CDrawItem*> land;
    // The successor is fetched before DetachSilently unlinks the item, and head is a reference, so
    // the cell's own list start follows when its first item goes. Items other than land stay
    // linked.
    for (CDrawItem* item = head; item != nullptr;) {
        CDrawItem* const after = item->GetNext();
        if (item->IsLandTile()) {
            item->DetachSilently(head);
            land.push_back(item);
        }
        item = after;
    }
    for (CDrawItem* item : land) item->Release();
}

void PacketManager::HandleSeason(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t season = fields.ReadU8();
    const uint8_t playSound = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleSeason");

    ShardRecord* const record = g_pCurrentRecord;
    // A record on another connection only remembers its season; the world in view is not reloaded.
    if (record != nullptr && record->connection != g_pClientSock) {
        if (record->season != kDesolation || playSound != 0)
            record->season = acceptedSeason(season, record->season);
        return;
    }
    // Season 4 is left only by a message whose second byte is not zero: from 4, the pair 1, 0
    // changes nothing while 1, 1 goes to season 1. A repeat of the current season costs no reload.
    if ((g_Season == kDesolation && playSound == 0) || season == g_Season) return;
    g_Season = acceptedSeason(season, g_Season);
    reloadWorld();
    const CPlayerMobile* const player = g_pPlayerObject.get();
    if (g_Season == kDesolation && player != nullptr && !player->IsFresh())
        SoundManager::PlaySoundAt(kDesolationSound, player->GetX(), player->GetY(), player->GetZ(), 1.0f, 0,
                                  0, 0);
}
