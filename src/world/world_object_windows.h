// What the object model tells the windows that show objects: container, spellbook, bulletin-board,
// shop, paperdoll, status, map, trade and stack-amount windows, the drag picture and the radar.
// Each call names what happened to an object; the windows decide what that means for them. The
// windows install theirs at start-up; until then nothing is shown, so nothing needs telling.
#pragma once

#include <cstdint>

class CContainerObj;
class CDynamicItem;
class CGump;
class CMapItem;
class CMobile;
class CObj;

class ObjectWindowServices {
public:
    virtual ~ObjectWindowServices() = default;
    virtual void ItemAddedToContainer(CContainerObj&, CDynamicItem&) {}
    virtual void ItemLeftContainer(CContainerObj&, CDynamicItem&) {}
    virtual void WornItemsChanged(CMobile&) {}
    virtual void ObjectLeftWorld(CDynamicItem&) {}
    virtual void ObjectDestroyed(CDynamicItem&) {}
    virtual void DeleteContainerWindow(CContainerObj&) {}
    virtual void DeleteMapWindow(CMapItem&) {}
    virtual void MobileDestroyed(CMobile&) {}
    virtual void MobileHidden(CMobile&) {}
    virtual void CloseContainersOutOfReach() {}
    virtual void RebuildRadar() {}
    // False when no map window of the item is open.
    virtual bool BringMapWindowToFront(CMapItem&) { return false; }
    // False when no stack-amount window could be made.
    virtual bool OpenStackAmount(CObj&) { return false; }
    virtual CGump* MakeDragGump() { return nullptr; }
    // A party member out of range stays, undrawn, for the party's windows.
    virtual bool IsPartyMember(uint32_t) { return false; }
};

ObjectWindowServices& WorldObjectWindows();
// Null puts back the services that tell no one.
void SetObjectWindowServices(ObjectWindowServices* services);
