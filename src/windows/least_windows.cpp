// The least forms of the game windows that the application state, the journal, the log-in flow and
// the gump framework call. An overhead text is journalled as its window would journal it, and no
// window is made; a bark keeps its chain linked; a tool tip is a plain box of its size; the rest does
// nothing. The windows' own code replaces them here.
#include "core/config_file.h"
#include "gump/gump_manager.h"
#include "render/render_pixels.h"
#include "render/render_text.h"
#include "windows/windows_bark_gump.h"
#include "windows/windows_creation_screens.h"
#include "windows/windows_generic_gump.h"
#include "windows/windows_journal.h"
#include "windows/windows_login_screens.h"
#include "windows/windows_object_windows.h"
#include "windows/windows_options_gump.h"
#include "windows/windows_player_windows.h"
#include "windows/windows_radar_gump.h"
#include "windows/windows_skill_gump.h"
#include "windows/windows_status_gump.h"
#include "windows/windows_tool_tip_gump.h"
#include "world/world_object.h"

#include <algorithm>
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
    JournalSpeaker& speaker = TextManager::Speaker();
    if (speaker.kind == kSpeechKindSpoken) {
        std::u16string line;
        for (const char c : speaker.name) line += static_cast<char16_t>(static_cast<unsigned char>(c));
        TextManager::AddUnicodeJournalText((line + u": " + text).c_str(), hue);
    } else {
        TextManager::AddUnicodeJournalText(text, hue);
    }
    speaker = JournalSpeaker{};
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

CBarkGump::~CBarkGump() {
    if (owner != nullptr && owner->TextChain() == this) owner->TextChain() = older;
    if (older != nullptr && older->newer == this) older->newer = newer;
    if (newer != nullptr && newer->older == this) newer->older = older;
}
void CBarkGump::UpdatePosition() {}
void CBarkGump::UpdateStackPosition() {}

namespace {

constexpr uint16_t kLeastBoxColour = 0x0842;

} // namespace

void LoadSkillGroups() {}

void CreationScreens::OpenProfession() {
    LoginScreens::ShowBox("Character creation is not part of this client yet.",
                          LoginScreen::CharacterSelection, true, false);
}
void CreationScreens::CloseAll() {}
void CreditsScreen::Run() {
    LoginScreens::ShowBox("The credits screen is not part of this client yet.", LoginScreen::None, true,
                          false);
}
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
