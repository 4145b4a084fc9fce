// The object manager: owns every server object of the world model, keeps the lists through which
// objects are found, creates and updates objects from the server's messages, puts items into
// containers and onto mobiles, drops objects that leave the update range, clears the world at
// log-out, and carries out the player's use, naming and lifting of objects.
#pragma once

#include "world/world_player_mobile.h"

#include <cstdint>
#include <memory>

class CGump;
class CObj;
class CPreviewObj;

// The player's own mobile: made by CApp::LoadPlayerFile, never in the object list.
extern std::unique_ptr<CPlayerMobile> g_pPlayerObject;

// What a lift keeps of the lifted item until the server confirms it or sends it back.
struct DragState {
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t z = 0;
    uint16_t graphic = 0;
    uint16_t displayGraphic = 0;
    int8_t increment = 0;
    uint32_t serial = 0;
    uint16_t hue = 0;
    uint16_t drawHue = 0;
    uint16_t amount = 0;
    uint8_t statusFlags = 0;
    uint32_t tileFlags = 0;
    // Serials, so that nothing dangles when they go meanwhile; 0 when none.
    uint32_t sourceContainer = 0;
    uint32_t sourceMobile = 0;
    uint16_t sourceLayer = 0;
    CGump* dragGump = nullptr;
};

namespace CObjectManager {

// Empties the lists and loads the tile data into its tables.
void startup();
// Releases every object and frees the tile tables.
void shutdown();
// Per 76 ms tick: the objects' movement.
void UpdateMovement();

// The player when its serial matches, else the newest object of the object list with the serial.
CDynamicItem* FindObject(uint32_t serial);
// Creates or updates a world object from a world-item or mobile message.
void HandleMove(uint32_t serial, uint16_t graphic, int8_t increment, uint16_t amount, uint16_t x, uint16_t y,
                int8_t z, uint8_t direction, uint16_t hue, uint8_t flags);
// Creates an item inside a container; false (nothing changed) when the container is unknown, is no
// container, or is the item itself or inside it.
bool AddItemToContainer(uint32_t serial, uint16_t graphic, int8_t increment, uint16_t amount, uint16_t x,
                        uint16_t y, uint32_t containerSerial, uint16_t hue);
// A new server object of the class its serial and graphic ask for: a mobile without bit 30, a
// corpse for 0x2006, a map item, a container or a plain item by the tile flags.
CDynamicItem* CreateObject(uint32_t serial, uint16_t graphic, int8_t increment);
// Releases every object of the world except the player, and the player's worn items.
void ClearWorld();
// Drops the top-level objects outside the update range (party members are only taken out of the
// world) and takes multi parts out of the world or back in.
void RemoveOutOfRange();
// Its first half: each multi part outside the update range leaves the world, each inside it that
// was left out is placed again.
void PlaceMultiPartsByRange();
// A top-level object outside the update range: a party member only leaves the world (and stops
// being drawable), anything else is released.
void DropOutOfRange(CDynamicItem* item);
// The object under a back-buffer pixel, land skipped; null when none.
CObj* GetObjAtScreenLoc(int32_t x, int32_t y);
// The player's lift: amount 0 of a stack asks for the amount first.
void GetObject(CObj* object, uint16_t amount);
// Releases an object unless it is the player.
void ReleaseObject(CObj* object);
// True while shut-down releases what is left: the windows are gone by then.
bool IsShuttingDown();

// The object list, newest first, and the other lists of the world model: the ground list holds
// every object placed in the world, oldest first; the light and animated lists are newest first.
CDynamicItem* ObjectListHead();
CMobile* MobileListHead();
int32_t MobileCount();
CObj* GroundListOldest();
CObj* GroundListNewest();
CObj* LightListHead();
CObj* AnimatedListHead();
CObj* FoliageListHead();
CObj* MultiPartListHead();
CPreviewObj* PreviewListHead();

// The ground list holds every object placed in the world, oldest first; the light, animated,
// foliage and multi-part lists are newest first.
void AppendToGroundList(CObj* obj);
void RemoveFromGroundList(CObj* obj);
// An object already in the list keeps its place. The lighting code hears of every change.
void JoinLightList(CObj* obj);
void LeaveLightList(CObj* obj);
void JoinAnimatedList(CObj* obj);
void LeaveAnimatedList(CObj* obj);
void JoinFoliageList(CObj* obj);
void LeaveFoliageList(CObj* obj);
// Every server object is in the object list from construction to release or destruction; the
// serial index follows it.
void LinkObject(CDynamicItem* item);
void UnlinkObject(CDynamicItem* item);
void ReindexObject(CDynamicItem* item, uint32_t oldSerial);
void LinkMobile(CMobile* mobile);
void UnlinkMobile(CMobile* mobile);
void LinkPreview(CPreviewObj* preview);
void UnlinkPreview(CPreviewObj* preview);
// An object of the object list, found without reading through the pointer.
bool IsLiveObject(const CObj* obj);

// Light-source tile flag, or one of the graphics that always shine.
bool IsLightSource(const CObj& obj);
// After the tile data of light sources or animated items changed: every object leaves the light
// and animated lists, then each placed object joins them again by its tile data.
void RebuildLightAndAnimatedLists();

DragState& Drag();
// Set by a lift until the server answers it.
bool IsLiftPending();
void SetLiftPending(bool pending);
// The serial of the last object used, for the macros.
uint32_t LastUsedObject();
void SetLastUsedObject(uint32_t serial);

} // namespace CObjectManager

// Once before each presentation: the animated objects and the moving effects advance.
void UpdateAnimatedObjects();
// The multi parts: the object manager's list of every part of every multi.
void AddMultiComp(CObj* part);
void RemoveMultiComp(CObj* part);

// The application's local targeting, which a scroll starts: its name, mode (0 at once, 1 any object
// or location, 2 a mobile) and number. Null while the application is not started.
using LocalTargetStarter = void (*)(const char* text, int mode, int number);
void SetLocalTargetStarter(LocalTargetStarter starter);

// The player's double click and single click.
void UseObject(CObj* object);
void ShowObjectName(CObj* object);

bool IsScrollGraphic(uint16_t graphic);
// Item tile flags 0x200000 and 0x100000.
bool IsContainerGraphic(uint16_t graphic);
bool IsMapGraphic(uint16_t graphic);
// 654, 3821 and 3824.
bool IsCoinGraphicId(uint16_t graphic);

// The height at which something put on (x, y) stands: the land, or the top of what lies there.
int32_t GetTopItemZ(int32_t x, int32_t y);
// The newest placed object at (x, y) whose height span holds z; null when none.
CObj* GetObjectAt(int32_t x, int32_t y, int32_t z);

// The death records: a dying mobile (its serial with bit 31) and the corpse that takes its place.
namespace DeathAnimList {

void Add(uint32_t corpseSerial, uint32_t mobileSerial, uint32_t direction, uint32_t flag);
bool Contains(uint32_t corpseSerial, uint32_t mobileSerial);
// The corpse of the record with this mobile serial; null when none.
CDynamicItem* FindCorpse(uint32_t mobileSerial);
// Removes the matching records, turns their corpses to the recorded direction, and releases the
// mobile unless keepMobile.
void Remove(uint32_t corpseSerial, uint32_t mobileSerial, int keepMobile);
int32_t Count();
void Clear();

} // namespace DeathAnimList
