// The least forms of the game windows that the application state, the journal, the log-in flow and
// the gump framework call. An overhead text is journalled as its window would journal it, and no
// window is made; the log-in screens keep what they were asked to show; a bark keeps its chain
// linked; a waiting box and a tool tip are plain boxes of their size; the rest does nothing. The
// windows' own code replaces them here.
#include "core/config_file.h"
#include "gump/gump_manager.h"
#include "net/login_confirm.h"
#include "render/render_graphic_manager.h"
#include "render/render_gump_art.h"
#include "render/render_pixels.h"
#include "render/render_text.h"
#include "windows/bark_gump.h"
#include "windows/generic_gump.h"
#include "windows/journal.h"
#include "windows/login_screens.h"
#include "windows/main_menu_gump.h"
#include "windows/object_windows.h"
#include "windows/options_gump.h"
#include "windows/party_list.h"
#include "windows/player_windows.h"
#include "windows/radar_gump.h"
#include "windows/skill_gump.h"
#include "windows/status_gump.h"
#include "windows/tool_tip_gump.h"
#include "windows/waiting_gump.h"
#include "world/world_object.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

bool g_DeletingObjectTexts = false;

// A text over an object keeps only what its owner's chain and the stash read back; it never
// expires, and is drawn nowhere. Its owner's chain owns it.
CBarkGump::CBarkGump(CObj* owner_, BarkContent content, int pin) : content_(std::move(content)) {
    owner = owner_;
    pinned = pin != 0 ? 1 : 0;
    if (owner == nullptr) return;
    older = owner->TextChain();
    if (older != nullptr) older->newer = this;
    owner->TextChain() = this;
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
// The question is not drawn yet: the box only keeps what its asker gave it.
CYesNoGump::CYesNoGump(const char*, ButtonCallback, ButtonCallback, uint32_t value) : userValue(value) {
    debugName = "yes no gump";
}
CYesNoGump::~CYesNoGump() = default;

CBarkGump::~CBarkGump() {
    if (owner != nullptr && owner->TextChain() == this) owner->TextChain() = older;
    if (older != nullptr && older->newer == this) older->newer = newer;
    if (newer != nullptr && newer->older == this) newer->older = older;
}
void CBarkGump::UpdatePosition() {}
void CBarkGump::UpdateStackPosition() {}

namespace {

constexpr uint16_t kLeastBoxColour = 0x0842;

void fillFrame(CGump& gump, const char* tag, uint16_t colour) {
    if (uint16_t* frame = gump.AllocateFrame(0, tag))
        std::fill_n(FramePixels(frame), static_cast<size_t>(gump.pitch) * static_cast<size_t>(gump.height),
                    colour);
}

} // namespace

CWaitingGump::CWaitingGump(int32_t, int32_t, const char* text_, CGump* owner_, int busy_, int large_,
                           int logOutOnClose_, int unicode_)
    : CGump(0, 0, 0, nullptr, 1, 0, 0), text(text_ != nullptr ? text_ : ""), coveredGump(owner_), busy(busy_),
      large(large_), logOutOnClose(logOutOnClose_), unicode(unicode_) {
    debugName = "waiting gump";
    int32_t bw = 0, bh = 0;
    GumpArt::GetSize(2600, &bw, &bh);
    width = (large != 0 ? 268 : 115) + 2 * bw;
    height = (large != 0 ? 124 : 33) + 2 * bh;
    pitch = (width + 7) / 8 * 8;
    x = (g_bInWorld ? GraphicManager::GetScreenCenterX() : 320) - width / 2;
    y = (g_bInWorld ? GraphicManager::GetScreenCenterY() : 240) - height / 2;
    fillFrame(*this, "framedata for CWaitingGump", kLeastBoxColour);
}

bool CWaitingGump::IsPointInGump(int32_t px, int32_t py) {
    return large != 0 || CGump::IsPointInGump(px, py);
}

void LoadSkillGroups() {}
void CStatusGump::Redraw() {}
void CRadarGump::Update() {}
void CRadarGump::BlinkCenter() {}

void GenericGump::CloseByServer(uint32_t type, uint32_t) {
    if (type == typeId) delete this;
}

ToolTipGump::ToolTipGump(int32_t x_, int32_t y_, const char16_t* text) : CGump(x_, y_, 0, nullptr, 1, 0, 0) {
    debugName = "tool tip gump";
    const int font = UnicodeGetFont();
    UnicodeSetFont(g_ConfigOptions.toolTipStateFont);
    int w = 0, h = 0, baseline = 0;
    UnicodeCalcInfo(text, &w, &h, &baseline);
    width = w + 10;
    height = h + 8;
    pitch = (width + 7) / 8 * 8;
    if (uint16_t* frame = AllocateFrame(0, "framedata for ToolTipGump")) {
        uint16_t* pixels = FramePixels(frame);
        std::fill_n(pixels, static_cast<size_t>(pitch) * static_cast<size_t>(height), kLeastBoxColour);
        const uint16_t colour = static_cast<uint16_t>(g_ConfigOptions.toolTipTextColor);
        UnicodeDrawString(pixels, pitch, text, 5, 4, g_ConfigOptions.use565 ? pixel::to565(colour) : colour,
                          {0, 0, width, height});
    }
    UnicodeSetFont(font);
    CGumpManager::AddGump(this, nullptr, 0);
}

void ToolTipGump::HandleMouseMoveAway() {
    CloseGumpCallback(this);
}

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
