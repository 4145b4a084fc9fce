// The incoming message catalogue: every id that has a handler, its length and its handler, and the
// handlers themselves by family (handlers_<family>.cpp). Handlers take one framed message, id first;
// the current shard record says which connection it came on.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct WorldTarget;

using IncomingHandler = void (*)(std::span<const uint8_t> message);

struct CatalogueRow {
    uint8_t id;
    // The whole length; 0 for an id that carries its own length word.
    uint16_t length;
    std::string_view name;
    // Null for the ids that are consumed without effect.
    IncomingHandler handler;
};

// In id order.
std::span<const CatalogueRow> IncomingCatalogue();
// Null when the id has no row.
const CatalogueRow* FindCatalogueRow(uint8_t id);
// Fills the dispatch table: every row's handler, the default for every other id.
void InstallIncomingHandlers();

namespace PacketManager {

// Installs the handlers and the log-in flow's part of a connection loss; shutdown puts both back.
void startup();
void shutdown();

// --- log-in (handlers_login.cpp, login_relay.cpp, login_confirm.cpp) ------------------------------

void HandleLoginConfirm(std::span<const uint8_t> message);
void HandlePlayerUpdate(std::span<const uint8_t> message);
void HandleMoveReject(std::span<const uint8_t> message);
void HandleMoveAck(std::span<const uint8_t> message);
void HandleGameError(std::span<const uint8_t> message);
void HandleLoginComplete(std::span<const uint8_t> message);
void HandleEditCheck(std::span<const uint8_t> message);
void HandleServerChange(std::span<const uint8_t> message);
void HandleLoginReply(std::span<const uint8_t> message);
void HandleLoginDenied(std::span<const uint8_t> message);
void HandleDeleteResult(std::span<const uint8_t> message);
void HandleCharacterListUpdate(std::span<const uint8_t> message);
void HandleRelay(std::span<const uint8_t> message);
void HandleServerList(std::span<const uint8_t> message);
void HandleCharacterList(std::span<const uint8_t> message);
void HandleBlockCheckOn(std::span<const uint8_t> message);

// --- world objects: items, mobiles and their moves ------------------------------------------

void HandleWorldItem(std::span<const uint8_t> message);
void HandleDeleteObject(std::span<const uint8_t> message);
void HandleEquipItem(std::span<const uint8_t> message);
void HandleMobileMoving(std::span<const uint8_t> message);
void HandleMobileIncoming(std::span<const uint8_t> message);
void HandleCorpseEquipment(std::span<const uint8_t> message);
void HandleMovePlayer(std::span<const uint8_t> message);
void HandleMarkMobile(std::span<const uint8_t> message);
void HandleMobileMovingLong(std::span<const uint8_t> message);
void HandleMobileIncomingLong(std::span<const uint8_t> message);

// --- speech and messages --------------------------------------------------------------------

void HandleFollow(std::span<const uint8_t> message);
void HandleAsciiSpeech(std::span<const uint8_t> message);
void HandleGroup(std::span<const uint8_t> message);
void HandleLocalizedMessage(std::span<const uint8_t> message);
void HandleLocalizedAffix(std::span<const uint8_t> message);
// Shows the text by its type: over its speaker, as a label, or as a system line.
void ShowAsciiSpeech(uint32_t serial, uint16_t graphic, uint8_t type, uint16_t hue, uint16_t font,
                     const char* name, const char* text);

// --- status, combat and attributes ----------------------------------------------------------

void HandleMobileStatus(std::span<const uint8_t> message);
void HandleDeathScreen(std::span<const uint8_t> message);
void HandleMobileAttributes(std::span<const uint8_t> message);
void HandleOpponent(std::span<const uint8_t> message);
void HandleCombatant(std::span<const uint8_t> message);
void HandleCombatantClear(std::span<const uint8_t> message);
void HandleSkills(std::span<const uint8_t> message);
void HandleAnimation(std::span<const uint8_t> message);
void HandleWarMode(std::span<const uint8_t> message);
void HandleHits(std::span<const uint8_t> message);
void HandleMana(std::span<const uint8_t> message);
void HandleStamina(std::span<const uint8_t> message);
void HandleAttackTarget(std::span<const uint8_t> message);
void HandleDeathAnimation(std::span<const uint8_t> message);

// --- targets, prompts, menus and server gumps -----------------------------------------------

void HandlePathfind(std::span<const uint8_t> message);
void HandleTarget(std::span<const uint8_t> message);
void HandleItemMenu(std::span<const uint8_t> message);
void HandleHuePicker(std::span<const uint8_t> message);
void HandleName(std::span<const uint8_t> message);
void HandleMultiPlacement(std::span<const uint8_t> message);
void HandlePrompt(std::span<const uint8_t> message);
void HandleWebPage(std::span<const uint8_t> message);
void HandleTip(std::span<const uint8_t> message);
void HandleStringQuery(std::span<const uint8_t> message);
void HandleGenericGump(std::span<const uint8_t> message);
void HandleObjectListTarget(std::span<const uint8_t> message);
void HandleHelpText(std::span<const uint8_t> message);
void HandleQuestArrow(std::span<const uint8_t> message);
void HandleUnicodePrompt(std::span<const uint8_t> message);

// The answers to the server's target requests. The pick of the game view answers the open request:
// an object with its serial, a tile or a map item with its place (a placement with where its
// preview stood and the multi id); nothing is sent while no request is open.
void SendTargetPick(const WorldTarget* picked);
// The open request given up: the server hears it with the request's cursor id and flags.
void SendTargetCancel();

// What the last answer picked, for the macros' last-target action.
struct LastTargetRecord {
    // 0 none yet, 1 an object, 2 a land tile, 3 a map item.
    uint32_t kind = 0;
    uint32_t serial = 0;
    int32_t x = 0, y = 0, z = 0;
    uint16_t graphic = 0;
};
const LastTargetRecord& LastTarget();
void SetLastTarget(const LastTargetRecord& record);
// A server request is open.
bool TargetPending();
// Forgets every open request and the last target, as a new session starts.
void ResetTargeting();

// --- containers and moving items ------------------------------------------------------------

void HandleDragEffect(std::span<const uint8_t> message);
void HandleOpenContainer(std::span<const uint8_t> message);
void HandleAddToContainer(std::span<const uint8_t> message);
void HandleRejectMoveItem(std::span<const uint8_t> message);
void HandlePickUpClear(std::span<const uint8_t> message);
void HandlePickUpDone(std::span<const uint8_t> message);
void HandleContainerContents(std::span<const uint8_t> message);

// --- books, boards, trade, shops, signs and maps --------------------------------------------

void HandleEndBuy(std::span<const uint8_t> message);
void HandleMapPin(std::span<const uint8_t> message);
void HandleBookPages(std::span<const uint8_t> message);
void HandleSecureTrade(std::span<const uint8_t> message);
void HandleBulletinBoard(std::span<const uint8_t> message);
void HandleBuyList(std::span<const uint8_t> message);
void HandlePaperdoll(std::span<const uint8_t> message);
void HandleSign(std::span<const uint8_t> message);
void HandleCourseMap(std::span<const uint8_t> message);
void HandleBookHeader(std::span<const uint8_t> message);
void HandleSellList(std::span<const uint8_t> message);
void HandleBookHeaderNew(std::span<const uint8_t> message);

// --- light, sound, weather, time and the server's version requests --------------------------

void HandlePersonalLight(std::span<const uint8_t> message);
void HandleGlobalLight(std::span<const uint8_t> message);
void HandleSound(std::span<const uint8_t> message);
void HandleTime(std::span<const uint8_t> message);
void HandleWeather(std::span<const uint8_t> message);
void HandleMusic(std::span<const uint8_t> message);
void HandleEffect(std::span<const uint8_t> message);
void HandleSequence(std::span<const uint8_t> message);
void HandleFeatureFlag(std::span<const uint8_t> message);
void HandleBB(std::span<const uint8_t> message);
void HandleSeason(std::span<const uint8_t> message);
// One draw-map cell of the season's reload: its land tiles are unlinked and released.
void RemoveCellItemsForSeason(int32_t cellX, int32_t cellY);
void HandleVersionRequest(std::span<const uint8_t> message);
void HandleAssistVersion(std::span<const uint8_t> message);
void HandleHuedEffect(std::span<const uint8_t> message);
void HandleParticleEffect(std::span<const uint8_t> message);
void HandleUpdateRange(std::span<const uint8_t> message);
void HandleC9(std::span<const uint8_t> message);

// --- data file versions and updates ---------------------------------------------------------

void HandleVersionInfo(std::span<const uint8_t> message);
void HandleUpdateStatics(std::span<const uint8_t> message);
void HandleUpdateMap(std::span<const uint8_t> message);
void HandleUpdateTileData(std::span<const uint8_t> message);
void HandleUpdateArt(std::span<const uint8_t> message);
void HandleUpdateAnimData(std::span<const uint8_t> message);
void HandleUpdateHues(std::span<const uint8_t> message);
void HandleVersionOk(std::span<const uint8_t> message);
void HandleUpdateRegions(std::span<const uint8_t> message);
void HandleUpdateMulti(std::span<const uint8_t> message);
void HandleUpdateVersionedItem(std::span<const uint8_t> message);

// --- extended messages ----------------------------------------------------------------------

void HandleExtended(std::span<const uint8_t> message);
// Sub-command 6: the party's member list, its messages and invitations.
void HandleParty(std::span<const uint8_t> message);
// Sub-command 16: the property text of an object.
void HandleItemProperties(std::span<const uint8_t> message);
// Sub-command 4: the server closes its gumps of a type with a button.
void HandleCloseServerGump(std::span<const uint8_t> message);

// --- chat, help queue, profile and unicode speech -------------------------------------------

void HandleUnicodeSpeech(std::span<const uint8_t> message);
void HandleChatMessage(std::span<const uint8_t> message);
void HandleChatText(std::span<const uint8_t> message);
void HandleOpenChat(std::span<const uint8_t> message);
void HandleProfile(std::span<const uint8_t> message);
void HandleGlobalQueueList(std::span<const uint8_t> message);
void HandleGlobalQueueCount(std::span<const uint8_t> message);

} // namespace PacketManager
