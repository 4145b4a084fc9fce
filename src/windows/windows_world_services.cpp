/*
 * Connects the world code to the window code. Two adapter classes implement the service interfaces
 * of the object model and of the world's texts, and pass each call on to the window functions, the
 * party list, the barks or the text manager. They hold no state of their own; what they change
 * lives in the code they call. InstallWorldWindowServices hands over both adapters and runs the
 * installers of the single window kinds, so it has to run before world code relies on these
 * services.
 */
#include "windows/windows_world_services.h"

#include "windows/windows_bark_gump.h"
#include "windows/windows_journal.h"
#include "windows/windows_journal_gump.h"
#include "windows/windows_object_windows.h"
#include "windows/windows_options_gump.h"
#include "windows/windows_paperdoll_gump.h"
#include "windows/windows_party_list.h"
#include "windows/windows_radar_gump.h"
#include "windows/windows_shop_gump.h"
#include "windows/windows_stack_gump.h"
#include "windows/windows_status_gump.h"
#include "world/world_object_windows.h"
#include "world/world_text_services.h"

#include <utility>

namespace {

// Every call goes straight to the ObjectWindows function of the same name, except IsPartyMember,
// which asks the party list. A change in behaviour therefore belongs in those functions, not here.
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
    bool IsPartyMember(uint32_t serial) override { return PartyList::IsMember(serial); }
};

// Lets world code handle barks through pointers without knowing the gump class. The queries and
// SetTiming use the bark at once, so it must not be null.
class WindowsForTexts final : public WorldTextServices {
public:
    // The pinned flag is the last argument of CreateBarkGump, and the one before it is fixed at 0
    // for texts made through this service.
    void CreateText(CObj* owner, const char* text, uint16_t hue, int32_t font, int pinned) override {
        CreateBarkGump(owner, text, hue, font, 0, pinned);
    }
    void CreateUnicodeText(CObj* owner, const char16_t* text, uint16_t hue, int32_t font,
                           const char* language, CGump* parent) override {
        CreateUnicodeBarkGump(owner, text, hue, font, language, parent);
    }
    void DeleteText(CBarkGump* bark) override { DeleteBarkGump(bark); }
    CBarkGump* OlderText(const CBarkGump* bark) override { return bark->GetOlder(); }
    bool IsPinned(const CBarkGump* bark) override { return bark->IsPinned(); }
    BarkContent Content(const CBarkGump* bark) override { return bark->Content(); }
    void SetTiming(CBarkGump* bark, uint32_t first, uint32_t second) override {
        bark->SetTiming(first, second);
    }
    // Returns the flag's former value so that a caller can put it back: if it was false, setting
    // true returns false, and passing that false again ends the deletion. Nested callers stay
    // correct as long as each restores what it received.
    bool SetDeletingObjectTexts(bool deleting) override {
        return std::exchange(g_DeletingObjectTexts, deleting);
    }
    // Works on the owner rather than on one bark, as the whole stack of its texts is placed anew.
    void RestackTexts(CObj* owner) override { CBarkGump::UpdateStackPosition(owner); }

    bool IsJournalSuppressed() override { return TextManager::IsSuppressed(); }
    void SetJournalSuppressed(bool suppressed) override { TextManager::SetSuppressed(suppressed); }
    void SetLabelSpeaker() override { TextManager::SetSpeaker(kSpeechKindLabel, ""); }
    // The leading :: is needed. Inside the class the plain name means this method, which would
    // then call itself without end.
    void ShowSystemText(uint16_t hue, int32_t font, const char* text) override {
        ::ShowSystemText(hue, font, text);
    }
};

// These objects have static storage, so the addresses handed out below stay valid until the
// program's static objects are destroyed.
WindowsForObjects g_WindowsForObjects;
WindowsForTexts g_WindowsForTexts;

} // namespace

// Only the two adapters are passed as objects; the other window kinds register through their own
// install functions. A new kind of window that world code depends on needs its installer called
// here as well.
void InstallWorldWindowServices() {
    SetObjectWindowServices(&g_WindowsForObjects);
    InstallContainerWindows();
    InstallPaperdollWindows();
    InstallStackWindows();
    InstallStatusWindows();
    InstallOptionsWindow();
    InstallShopWindows();
    InstallRadarWindow();
    InstallJournalWindows();
    SetWorldTextServices(&g_WindowsForTexts);
}
