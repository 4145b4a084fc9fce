// What the object model tells the windows that show objects: container, spellbook, bulletin-board,
// shop, paperdoll, status, map, trade and stack-amount windows, the drag picture and the radar.
// Each call names what happened to an object; the windows decide what that means for them.
#pragma once

#include <cstdint>

class CContainerObj;
class CDynamicItem;
class CGump;
class CMapItem;
class CMobile;
class CObj;

namespace ObjectWindows {

// The item joined the container's child list: its open window places it (a spellbook is
// refreshed, a bulletin board asks the server for the message's summary), and a vendor's buy
// windows list it.
void ItemAddedToContainer(CContainerObj& container, CDynamicItem& item);
// The item left the container: every open window of the container redraws where it was, and a
// vendor's shop windows drop it.
void ItemLeftContainer(CContainerObj& container, CDynamicItem& item);
// A worn item came or went: every open paperdoll of the mobile redraws.
void WornItemsChanged(CMobile& mobile);
// The item left the world: its windows go, except a status bar of the player or of a party
// member; a board message line leaves its board.
void ObjectLeftWorld(CDynamicItem& item);
// The object is destroyed: no window keeps a pointer to it.
void ObjectDestroyed(CDynamicItem& item);
// The window of a container that is destroyed goes.
void DeleteContainerWindow(CContainerObj& container);
// The map window of a map item that is destroyed goes.
void DeleteMapWindow(CMapItem& map);
// The mobile is destroyed: its trade is cancelled and its trade and effect windows go.
void MobileDestroyed(CMobile& mobile);
// The mobile became hidden: every window it owns goes (overhead texts and the like).
void MobileHidden(CMobile& mobile);
// After a step: the bank box's window goes, and every container window whose container is out of
// the player's reach.
void CloseContainersOutOfReach();
// The player's personal light changed: the radar is rebuilt.
void RebuildRadar();
// The server deleted the object: when it was the last target, the target windows of the last
// target, the combatant and the third kind close.
void TargetDeleted(uint32_t serial);
// The window that shows the object; null when none.
CGump* FindGumpForObject(const CObj& object);
// The serial of the object a window shows; 0 when none.
uint32_t GumpObjectSerial(const CGump* gump);
// An open map window of the map item comes to the front; false when none is open.
bool BringMapWindowToFront(CMapItem& map);
// The stack-amount window for a pile, capturing the mouse; false when it cannot be made.
bool OpenStackAmount(CObj& pile);
// The picture that follows the pointer while an item is lifted; null when none can be made.
CGump* MakeDragGump();

} // namespace ObjectWindows

// Registers the container window with the gump factory.
void InstallContainerWindows();
