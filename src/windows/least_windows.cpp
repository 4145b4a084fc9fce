// The least forms of the game windows that the application state, the journal and the log-in flow
// call. An overhead text is journalled as its window would journal it, and one over an object is kept
// in its owner's chain, but no window is drawn; the log-in screens keep what they were asked to
// show; the object model's windows are never open; the rest does nothing. The windows' own code
// replaces them here.
#include "windows/bark_gump.h"
#include "windows/journal.h"
#include "windows/login_screens.h"
#include "windows/main_menu_gump.h"
#include "windows/object_windows.h"
#include "windows/options_gump.h"
#include "windows/party_list.h"
#include "windows/player_windows.h"
#include "windows/skill_gump.h"
#include "world/world_object.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

bool g_DeletingObjectTexts = false;

// A text over an object keeps only what its owner's chain and the stash read back; it never
// expires, and is drawn nowhere. Its owner's chain owns it.
CBarkGump::CBarkGump(CObj* owner, BarkContent content, int pin)
    : owner_(owner), content_(std::move(content)), pinned_(pin != 0) {
    if (owner_ == nullptr) return;
    older_ = owner_->TextChain();
    owner_->TextChain() = this;
}

CBarkGump::~CBarkGump() {
    if (owner_ == nullptr) return;
    CBarkGump** link = &owner_->TextChain();
    while (*link != nullptr && *link != this) link = &(*link)->older_;
    if (*link == this) *link = older_;
}

CBarkGump* CreateBarkGump(CObj* owner, const char* text, uint16_t hue, int font, uint16_t, int pin) {
    if (text == nullptr) return nullptr;
    JournalSpeaker& speaker = TextManager::Speaker();
    if (speaker.kind == kSpeechKindSpoken) {
        TextManager::AddJournalText((speaker.name + ": " + text).c_str(), hue);
    } else {
        TextManager::AddJournalText(text, hue);
    }
    speaker = JournalSpeaker{};
    if (owner == nullptr) return nullptr;
    BarkContent content;
    content.text = text;
    content.hue = hue;
    content.font = font;
    return new CBarkGump(owner, std::move(content), pin);
}

CBarkGump* CreateUnicodeBarkGump(CObj* owner, const char16_t* text, uint16_t hue, int font, const char*,
                                 CGump*) {
    if (text == nullptr) return nullptr;
    TextManager::AddUnicodeJournalText(text, hue);
    TextManager::Speaker() = JournalSpeaker{};
    if (owner == nullptr) return nullptr;
    BarkContent content;
    for (const char16_t* unit = text; *unit != 0; ++unit)
        content.text += static_cast<char>(*unit < 0x100 ? *unit : '?');
    content.hue = hue;
    content.font = font;
    return new CBarkGump(owner, std::move(content), 0);
}

// Overhead texts are not drawn yet: there is nothing to stack.
void CBarkGump::UpdateStackPosition(CObj*) {}

void DeleteBarkGump(CBarkGump* bark) {
    delete bark;
}

void OptionsGump::OnChildKey(CGump*) {}
void LoadSkillNames() {}

void PartyList::Clear() {}
bool PartyList::IsMember(uint32_t) {
    return false;
}

CMainMenuGump::CMainMenuGump() = default;

void RedrawPlayerStatusGumps(const CPlayerMobile*) {}

void ObjectWindows::ItemAddedToContainer(CContainerObj&, CDynamicItem&) {}
void ObjectWindows::ItemLeftContainer(CContainerObj&, CDynamicItem&) {}
void ObjectWindows::WornItemsChanged(CMobile&) {}
void ObjectWindows::ObjectLeftWorld(CDynamicItem&) {}
void ObjectWindows::ObjectDestroyed(CDynamicItem&) {}
void ObjectWindows::DeleteContainerWindow(CContainerObj&) {}
void ObjectWindows::DeleteMapWindow(CMapItem&) {}
void ObjectWindows::MobileDestroyed(CMobile&) {}
void ObjectWindows::MobileHidden(CMobile&) {}
void ObjectWindows::RebuildRadar() {}
void ObjectWindows::CloseContainersOutOfReach() {}
void ObjectWindows::TargetDeleted(uint32_t) {}
CGump* ObjectWindows::FindGumpForObject(const CObj&) {
    return nullptr;
}
uint32_t ObjectWindows::GumpObjectSerial(const CGump*) {
    return 0;
}
bool ObjectWindows::BringMapWindowToFront(CMapItem&) {
    return false;
}
bool ObjectWindows::OpenStackAmount(CObj&) {
    return false;
}
CGump* ObjectWindows::MakeDragGump() {
    return nullptr;
}
void SetPlayerPaperdollWarButtons(const CPlayerMobile*, std::array<uint16_t, 3>) {}

namespace {

struct LoginScreenState {
    std::optional<WaitingBox> box;
    std::vector<WaitingBox> boxes;
    LoginScreen shown = LoginScreen::MainMenu;
    std::vector<ShardChoice> shards;
    bool characterSelection = false;
    std::vector<std::string> characters = std::vector<std::string>(5);
    int selected = 0;
};

LoginScreenState g_loginScreens;

} // namespace

void LoginScreens::ShowBox(std::string_view text, LoginScreen owner, bool button, bool logOut) {
    WaitingBox box{std::string(text), owner, button, logOut};
    g_loginScreens.boxes.push_back(box);
    g_loginScreens.box = std::move(box);
}
void LoginScreens::DeleteBox() {
    g_loginScreens.box.reset();
}
const WaitingBox* LoginScreens::CurrentBox() {
    return g_loginScreens.box ? &*g_loginScreens.box : nullptr;
}
const std::vector<WaitingBox>& LoginScreens::BoxesShown() {
    return g_loginScreens.boxes;
}
void LoginScreens::Show(LoginScreen screen) {
    g_loginScreens.shown = screen;
}
LoginScreen LoginScreens::Shown() {
    return g_loginScreens.shown;
}
void LoginScreens::OfferShards(std::vector<ShardChoice> choices) {
    g_loginScreens.shards = std::move(choices);
}
const std::vector<ShardChoice>& LoginScreens::OfferedShards() {
    return g_loginScreens.shards;
}
void LoginScreens::OpenCharacterSelection() {
    g_loginScreens.characterSelection = true;
    RemoveCharacters();
    g_loginScreens.selected = 0;
}
void LoginScreens::CloseCharacterSelection() {
    g_loginScreens.characterSelection = false;
    RemoveCharacters();
}
bool LoginScreens::CharacterSelectionOpen() {
    return g_loginScreens.characterSelection;
}
void LoginScreens::AddCharacter(int slot, std::string_view name) {
    if (slot >= 0 && slot < static_cast<int>(g_loginScreens.characters.size()))
        g_loginScreens.characters[static_cast<size_t>(slot)] = name;
}
void LoginScreens::RemoveCharacters() {
    for (std::string& name : g_loginScreens.characters) name.clear();
}
void LoginScreens::RemoveCharacter(int slot) {
    AddCharacter(slot, "");
    if (g_loginScreens.selected > 0) --g_loginScreens.selected;
}
const std::vector<std::string>& LoginScreens::CharactersShown() {
    return g_loginScreens.characters;
}
int LoginScreens::SelectedSlot() {
    return g_loginScreens.selected;
}
void LoginScreens::SelectSlot(int slot) {
    g_loginScreens.selected = slot;
}
void LoginScreens::Reset() {
    g_loginScreens = LoginScreenState{};
}
