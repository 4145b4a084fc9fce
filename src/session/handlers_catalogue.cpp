/*
 * Ties each incoming message id to its length, a readable name and the function that handles it,
 * and puts those functions into the dispatch table. One constant table is the source for
 * everything here: lookups return pointers into it, and installing copies its handlers out by id.
 * Startup installs the handlers before it hooks connection loss and clears targeting; shutdown
 * unhooks, resets the handlers and clears targeting again. Changing a handler therefore means
 * changing its row, and the change reaches dispatch at the next install.
 */
#include "session/handlers_catalogue.h"

#include "core/report_log.h"
#include "net/client_sock.h"
#include "net/shard_record.h"
#include "session/login_flow.h"

#include <algorithm>
#include <array>

namespace {

using namespace PacketManager;

// Each id may have one row only: a lookup would return the first of two, while installing would
// leave the handler of the last. The length counts the id byte, so "move acknowledge" with 3 is
// the id and two more bytes, and "pick-up done" with 1 is the id alone. A fixed length must agree
// with what the handler reads, as the 99 of 0x93 does with HandleBookHeader. One handler may serve
// several ids, as HandleC9 does for 0xC9 and 0xCA. New rows go in by id to keep the order promised
// to callers.
constexpr CatalogueRow kCatalogue[] = {
    {0x11, 0, "mobile status", HandleMobileStatus},
    {0x15, 9, "follow", HandleFollow},
    {0x1A, 0, "world item", HandleWorldItem},
    {0x1B, 37, "log-in confirmation", HandleLoginConfirm},
    {0x1C, 0, "ASCII speech", HandleAsciiSpeech},
    {0x1D, 5, "delete object", HandleDeleteObject},
    {0x20, 19, "player update", HandlePlayerUpdate},
    {0x21, 8, "move reject", HandleMoveReject},
    {0x22, 3, "move acknowledge", HandleMoveAck},
    {0x23, 26, "drag effect", HandleDragEffect},
    {0x24, 7, "open container", HandleOpenContainer},
    {0x25, 20, "add to container", HandleAddToContainer},
    {0x27, 2, "reject move item", HandleRejectMoveItem},
    {0x28, 5, "pick-up cleared", HandlePickUpClear},
    {0x29, 1, "pick-up done", HandlePickUpDone},
    {0x2C, 2, "death screen", HandleDeathScreen},
    {0x2D, 17, "mobile attributes", HandleMobileAttributes},
    {0x2E, 15, "equip item", HandleEquipItem},
    {0x2F, 10, "opponent", HandleOpponent},
    {0x30, 5, "combatant", HandleCombatant},
    {0x31, 1, "combatant cleared", HandleCombatantClear},
    // The dispatcher runs the pause itself; its dispatch only counts it.
    {0x33, 2, "pause", nullptr},
    {0x38, 7, "path to a location", HandlePathfind},
    {0x39, 9, "group", HandleGroup},
    {0x3A, 0, "skills", HandleSkills},
    {0x3B, 0, "end of buying", HandleEndBuy},
    {0x3C, 0, "container contents", HandleContainerContents},
    {0x3E, 37, "version of a data file", HandleVersionInfo},
    {0x3F, 0, "statics update", HandleUpdateStatics},
    {0x40, 201, "map update", HandleUpdateMap},
    {0x41, 0, "tile data update", HandleUpdateTileData},
    {0x42, 0, "art update", HandleUpdateArt},
    {0x43, 553, "animation data update", HandleUpdateAnimData},
    {0x44, 713, "hues update", HandleUpdateHues},
    {0x45, 5, "version confirmation", HandleVersionOk},
    {0x4E, 6, "personal light", HandlePersonalLight},
    {0x4F, 2, "global light", HandleGlobalLight},
    {0x53, 2, "game error", HandleGameError},
    {0x54, 12, "sound", HandleSound},
    {0x55, 1, "log-in complete", HandleLoginComplete},
    {0x56, 11, "map pin", HandleMapPin},
    {0x57, 110, "region update", HandleUpdateRegions},
    {0x5B, 4, "time of day", HandleTime},
    {0x5C, 2, "edit-server check", HandleEditCheck},
    {0x65, 4, "weather", HandleWeather},
    {0x66, 0, "book pages", HandleBookPages},
    {0x69, 0, "(ignored)", nullptr},
    {0x6A, 3, "(ignored)", nullptr},
    {0x6C, 19, "target cursor", HandleTarget},
    {0x6D, 3, "music", HandleMusic},
    {0x6E, 14, "animation", HandleAnimation},
    {0x6F, 0, "secure trade", HandleSecureTrade},
    {0x70, 28, "graphic effect", HandleEffect},
    {0x71, 0, "bulletin board", HandleBulletinBoard},
    {0x72, 5, "war mode", HandleWarMode},
    {0x73, 2, "ping (ignored)", nullptr},
    {0x74, 0, "buy list", HandleBuyList},
    {0x76, 16, "server change", HandleServerChange},
    {0x77, 17, "mobile moving", HandleMobileMoving},
    {0x78, 0, "mobile incoming", HandleMobileIncoming},
    {0x7B, 2, "sequence", HandleSequence},
    {0x7C, 0, "item menu", HandleItemMenu},
    {0x81, 0, "log-in reply (older form)", HandleLoginReply},
    {0x82, 2, "log-in denied", HandleLoginDenied},
    {0x85, 2, "character deletion result", HandleDeleteResult},
    {0x86, 0, "character list update", HandleCharacterListUpdate},
    {0x88, 66, "paperdoll", HandlePaperdoll},
    {0x89, 0, "corpse equipment", HandleCorpseEquipment},
    {0x8B, 0, "sign", HandleSign},
    {0x8C, 11, "relay to a game server", HandleRelay},
    {0x90, 19, "course map", HandleCourseMap},
    {0x92, 0, "multi data update", HandleUpdateMulti},
    {0x93, 99, "book header", HandleBookHeader},
    {0x94, 0, "versioned item update", HandleUpdateVersionedItem},
    {0x95, 9, "hue picker", HandleHuePicker},
    {0x97, 2, "forced step", HandleMovePlayer},
    {0x98, 0, "name", HandleName},
    {0x99, 26, "multi placement", HandleMultiPlacement},
    {0x9A, 0, "text prompt", HandlePrompt},
    {0x9E, 0, "sell list", HandleSellList},
    {0xA1, 9, "hit points", HandleHits},
    {0xA2, 9, "mana", HandleMana},
    {0xA3, 9, "stamina", HandleStamina},
    {0xA5, 0, "web page", HandleWebPage},
    {0xA6, 0, "tip or notice", HandleTip},
    {0xA8, 0, "server list", HandleServerList},
    {0xA9, 0, "character list", HandleCharacterList},
    {0xAA, 5, "attack target", HandleAttackTarget},
    {0xAB, 0, "string query", HandleStringQuery},
    {0xAE, 0, "unicode speech", HandleUnicodeSpeech},
    {0xAF, 13, "death animation", HandleDeathAnimation},
    {0xB0, 0, "server gump", HandleGenericGump},
    {0xB2, 0, "chat message", HandleChatMessage},
    {0xB3, 0, "chat text", HandleChatText},
    {0xB4, 0, "object-list target", HandleObjectListTarget},
    {0xB5, 64, "open chat", HandleOpenChat},
    {0xB7, 0, "help text", HandleHelpText},
    {0xB8, 0, "profile", HandleProfile},
    {0xB9, 3, "feature flag", HandleFeatureFlag},
    {0xBA, 6, "quest arrow", HandleQuestArrow},
    {0xBB, 9, "(read, no action)", HandleBB},
    {0xBC, 3, "season", HandleSeason},
    {0xBD, 0, "client version request", HandleVersionRequest},
    {0xBE, 0, "assist version request", HandleAssistVersion},
    {0xBF, 0, "extended message", HandleExtended},
    {0xC0, 36, "hued graphic effect", HandleHuedEffect},
    {0xC1, 0, "localised message", HandleLocalizedMessage},
    {0xC2, 0, "unicode text prompt", HandleUnicodePrompt},
    {0xC3, 0, "global help-queue list", HandleGlobalQueueList},
    {0xC4, 6, "mark mobile", HandleMarkMobile},
    {0xC6, 1, "map-block check on", HandleBlockCheckOn},
    {0xC7, 49, "particle effect", HandleParticleEffect},
    {0xC8, 2, "update range", HandleUpdateRange},
    {0xC9, 6, "(read, no action)", HandleC9},
    {0xCA, 6, "(read, no action)", HandleC9},
    {0xCB, 7, "global help-queue count", HandleGlobalQueueCount},
    {0xCC, 0, "localised message with affix", HandleLocalizedAffix},
    {0xCD, 1, "(ignored)", nullptr},
    {0xD2, 25, "mobile moving (long form)", HandleMobileMovingLong},
    {0xD3, 0, "mobile incoming (long form)", HandleMobileIncomingLong},
    {0xD4, 0, "book header (long form)", HandleBookHeaderNew},
};

} // namespace

// The span views the constant table itself, so it stays valid for the whole run and nothing is
// copied.
std::span<const CatalogueRow> IncomingCatalogue() {
    return kCatalogue;
}

// Scans from the front, so it does not depend on the rows being sorted. A null result differs from
// a row with a null handler: 0x10 has no row and gives null, while 0x73 gives its "ping (ignored)"
// row, whose handler is null. Callers have to test both before calling through it.
const CatalogueRow* FindCatalogueRow(uint8_t id) {
    const auto* row = std::find_if(std::begin(kCatalogue), std::end(kCatalogue),
                                   [id](const CatalogueRow& r) { return r.id == id; });
    // The end position is no row and must not be read, so it is turned into null here.
    return row != std::end(kCatalogue) ? row : nullptr;
}

// Clears all 256 ids first and fills in the rows second; the other order would wipe the handlers
// just set. Because of the clearing, a repeated call gives the same table and leaves no handler
// from before.
void InstallIncomingHandlers() {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int id = 0; id < 256; ++id) SetPacketHandler(static_cast<uint8_t>(id), nullptr);
    // Rows with a null handler pass null again, so for dispatch 0x73 ends up the same as an id
    // without a row.
    for (const CatalogueRow& row : kCatalogue) SetPacketHandler(row.id, row.handler);
}

// The handlers go in before the hook is set, and targeting is cleared last so that no request or
// last target is carried over from an earlier session.
void PacketManager::startup() {
    VHReport::message("PacketManager::startup: begin.\n");
    InstallIncomingHandlers();
    SetConnectionLossHook(Login::OnLastConnectionLost);
    ResetTargeting();
}

// Takes the log-in flow's hook out before the handlers are reset. Targeting is cleared here as
// well as in startup, so an open request does not outlive the handlers that could have served it.
void PacketManager::shutdown() {
    SetConnectionLossHook(nullptr);
    ResetPacketHandlers();
    ResetTargeting();
}
