#include "windows/windows_world_services.h"

#include "windows/windows_object_windows.h"
#include "world/world_object_windows.h"

namespace {

class WindowsForObjects final : public ObjectWindowServices {
public:
    void ItemAddedToContainer(CContainerObj& container, CDynamicItem& item) override {
        ObjectWindows::ItemAddedToContainer(container, item);
    }
    void ItemLeftContainer(CContainerObj& container, CDynamicItem& item) override {
        ObjectWindows::ItemLeftContainer(container, item);
    }
    void WornItemsChanged(CMobile& mobile) override { ObjectWindows::WornItemsChanged(mobile); }
    void ObjectLeftWorld(CDynamicItem& item) override { ObjectWindows::ObjectLeftWorld(item); }
    void ObjectDestroyed(CDynamicItem& item) override { ObjectWindows::ObjectDestroyed(item); }
    void DeleteContainerWindow(CContainerObj& container) override {
        ObjectWindows::DeleteContainerWindow(container);
    }
    void DeleteMapWindow(CMapItem& map) override { ObjectWindows::DeleteMapWindow(map); }
    void MobileDestroyed(CMobile& mobile) override { ObjectWindows::MobileDestroyed(mobile); }
    void MobileHidden(CMobile& mobile) override { ObjectWindows::MobileHidden(mobile); }
    void CloseContainersOutOfReach() override { ObjectWindows::CloseContainersOutOfReach(); }
    void RebuildRadar() override { ObjectWindows::RebuildRadar(); }
    bool BringMapWindowToFront(CMapItem& map) override { return ObjectWindows::BringMapWindowToFront(map); }
    bool OpenStackAmount(CObj& pile) override { return ObjectWindows::OpenStackAmount(pile); }
    CGump* MakeDragGump() override { return ObjectWindows::MakeDragGump(); }
};

WindowsForObjects g_WindowsForObjects;

} // namespace

void InstallWorldWindowServices() {
    SetObjectWindowServices(&g_WindowsForObjects);
}
