// What the object model tells the container windows, the stack amount box and the drag picture,
// and the gump factory's container kind.
#include "windows/windows_object_windows.h"

#include "gump/gump_manager.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "render/render_gump_art.h"
#include "windows/windows_bb_gump.h"
#include "windows/windows_container_gump.h"
#include "windows/windows_drag_gump.h"
#include "windows/windows_paperdoll_gump.h"
#include "windows/windows_shop_gump.h"
#include "windows/windows_spellbook_gump.h"
#include "world/world_items.h"
#include "world/world_object_manager.h"

namespace {

// The container's open window when it is a container window. The kind test is what makes the cast
// valid, as the same pointer may hold a spellbook or a bulletin board, which gives null here.
CContainerGump* windowOf(const CContainerObj& container) {
    CGump* const gump = container.GetOpenGump();
    if (gump == nullptr || !VH_GUMP_VALID(gump) || !gump->IsContainerGump()) return nullptr;
    return static_cast<CContainerGump*>(gump);
}

// A stock container's item changed: the vendor's buy windows whose deal is not pending follow.
void stockChanged(const CContainerObj& container, const CDynamicItem& item) {
    // A container whose owner is not a mobile is no vendor's stock, and nothing is listed for it.
    const CContainerObj* const vendor = container.GetOwner();
    if (vendor == nullptr || !vendor->IsMobile()) return;
    for (CShopGump* shop : ShopWindowsOf(vendor)) {
        if (shop->dealPending) continue;
        shop->UpdateShoppingListItem(item.GetSerial());
        shop->RebuildList();
    }
}

CSpellbookGump* spellbookOf(const CContainerObj& container) {
    CGump* const gump = container.GetOpenGump();
    if (gump == nullptr || !VH_GUMP_VALID(gump) || !gump->IsSpellbookGump()) return nullptr;
    return static_cast<CSpellbookGump*>(gump);
}

CBBGump* boardWindowOf(const CContainerObj& container) {
    CGump* const gump = container.GetOpenGump();
    if (gump == nullptr || !VH_GUMP_VALID(gump) || !gump->IsBBGump()) return nullptr;
    return static_cast<CBBGump*>(gump);
}

void deleteWindow(CGump* gump) {
    // The window's container is going or gone: the window must not release it again.
    gump->owner = nullptr;
    delete gump;
}

} // namespace

void ObjectWindows::ItemAddedToContainer(CContainerObj& container, CDynamicItem& item) {
    if (CContainerGump* window = windowOf(container)) window->PlaceItem(item);
    if (CSpellbookGump* book = spellbookOf(container)) book->RedrawPages();
    // A message on an open board: its summary is asked for.
    if (boardWindowOf(container) != nullptr) {
        MessageBuffer message;
        PacketManager::SendBulletinRequest(message, 4, container.GetSerial(), item.GetSerial());
        SendOnMainConnection(message);
    }
    stockChanged(container, item);
}

void ObjectWindows::ItemLeftContainer(CContainerObj& container, CDynamicItem& item) {
    stockChanged(container, item);
    if (CSpellbookGump* book = spellbookOf(container)) book->RedrawPages();
    CContainerGump* const window = windowOf(container);
    if (window == nullptr) return;
    // The item is no longer in this window, so the window may not keep a pointer to it.
    if (window->hotItem == &item) window->hotItem = nullptr;
    const plat::Rect r = window->ItemRect(item);
    // The item's old place is handed over 5 pixels larger to the right and below: (10, 20, 54, 64)
    // becomes (10, 20, 59, 69).
    window->AddItem({r.left, r.top, r.right + 5, r.bottom + 5});
}

// Closes windows tied to the item but leaves its own container window alone; ObjectDestroyed calls
// this first and then closes that too.
void ObjectWindows::ObjectLeftWorld(CDynamicItem& item) {
    if (item.gump != nullptr && VH_GUMP_VALID(item.gump) && item.gump->IsBBLineGump()) {
        auto* line = static_cast<CBBLineGump*>(item.gump);
        CGump* const board = line->GetParent();
        // A line on a board is removed through the board, which knows its messages. One without a
        // board is deleted directly.
        if (board != nullptr && board->IsBBGump())
            static_cast<CBBGump*>(board)->RemoveMessage(line);
        else
            delete line;
    }
    if (item.stackGump != nullptr && VH_GUMP_VALID(item.stackGump)) delete item.stackGump;
    for (CShopGump* shop : ShopWindowsOf(&item)) delete shop;
}

// After this the item's memory may go. Beyond the windows closed for leaving the world, the
// paperdolls and the container window go, and the hot item of other container windows is cleared.
void ObjectWindows::ObjectDestroyed(CDynamicItem& item) {
    ObjectLeftWorld(item);
    ClosePaperdollsOf(&item);
    if (item.IsContainer()) DeleteContainerWindow(static_cast<CContainerObj&>(item));
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) {
        if (g->IsContainerGump() && static_cast<CContainerGump*>(g)->hotItem == &item)
            static_cast<CContainerGump*>(g)->hotItem = nullptr;
    }
}

// The container forgets its window before the delete, so that nothing run by the window's
// destructor finds it through the container. The later lookups then find null and fall through.
void ObjectWindows::DeleteContainerWindow(CContainerObj& container) {
    if (CContainerGump* window = windowOf(container)) {
        container.SetOpenGump(nullptr);
        deleteWindow(window);
    }
    if (CSpellbookGump* book = spellbookOf(container)) {
        container.SetOpenGump(nullptr);
        // The spellbook window holds a second pointer to its container, which has to be cleared as
        // well as the owner.
        book->book = nullptr;
        deleteWindow(book);
    }
    if (CBBGump* board = boardWindowOf(container)) {
        container.SetOpenGump(nullptr);
        deleteWindow(board);
    }
}

void ObjectWindows::CloseContainersOutOfReach() {
    // The bank box goes before the walk begins; deleted during it, it could be the very window
    // that next points to.
    if (g_pBankBoxGump != nullptr) delete g_pBankBoxGump;
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr;) {
        // The link is read first, because deleting the window frees it.
        CGump* const next = g->next;
        if (g->IsContainerGump()) {
            const CContainerObj* const container = static_cast<CContainerGump*>(g)->Container();
            // A container window that has lost its container is closed too.
            if (container == nullptr || !container->IsWithinReach()) delete g;
        }
        g = next;
    }
}

// Looks for a spellbook first, then for a container window. An open bulletin board is not reported
// and gives null.
CGump* ObjectWindows::FindGumpForObject(const CObj& object) {
    if (!object.IsContainer()) return nullptr;
    const auto& container = static_cast<const CContainerObj&>(object);
    if (CSpellbookGump* book = spellbookOf(container)) return book;
    return windowOf(container);
}

uint32_t ObjectWindows::GumpObjectSerial(const CGump* gump) {
    // The owner is checked against the live objects before it is dereferenced, since a window's
    // pointer may outlast its object. Owners without a serial of the dynamic kind give 0.
    if (gump == nullptr || gump->owner == nullptr || !CObjectManager::IsLiveObject(gump->owner) ||
        !gump->owner->IsDynamic())
        return 0;
    return static_cast<const CDynamicItem*>(gump->owner)->GetSerial();
}

CGump* ObjectWindows::MakeDragGump() {
    auto* drag = new CDragGump();
    CGumpManager::AddGump(drag, nullptr, 0);
    return drag;
}

namespace {

CGump* makeContainerWindow(const CGumpManager::GumpOpenRequest& request) {
    // The requested type is also the id of the background art, and that art's size becomes the
    // window's size.
    int32_t w = 0, h = 0;
    GumpArt::GetSize(static_cast<uint32_t>(request.type), &w, &h);
    return new CContainerGump(request.x, request.y, nullptr, request.object, 1, w, h, request.type);
}

} // namespace

// Has to run before a container window is requested, as this is what ties that kind to
// makeContainerWindow.
void InstallContainerWindows() {
    CGumpManager::SetGumpFactory(CGumpManager::GumpFactoryKind::Container, makeContainerWindow);
}
