// The least forms of the game windows that the application state, the journal, the log-in flow and
// the gump framework call. An overhead text is journalled as its window would journal it, and no
// window is made; a bark keeps its chain linked; a tool tip is a plain box of its size; the rest does
// nothing. The windows' own code replaces them here.
#include "core/config_file.h"
#include "gump/gump_manager.h"
#include "render/render_pixels.h"
#include "render/render_text.h"
#include "windows/bark_gump.h"
#include "windows/generic_gump.h"
#include "windows/journal.h"
#include "windows/options_gump.h"
#include "windows/party_list.h"
#include "windows/player_windows.h"
#include "windows/radar_gump.h"
#include "windows/skill_gump.h"
#include "windows/status_gump.h"
#include "windows/tool_tip_gump.h"

#include <algorithm>
#include <string>
#include <vector>

CBarkGump* CreateBarkGump(CObj*, const char* text, uint16_t hue, int, uint16_t, int) {
    if (text == nullptr) return nullptr;
    JournalSpeaker& speaker = TextManager::Speaker();
    if (speaker.kind == kSpeechKindSpoken) {
        TextManager::AddJournalText((speaker.name + ": " + text).c_str(), hue);
    } else {
        TextManager::AddJournalText(text, hue);
    }
    speaker = JournalSpeaker{};
    return nullptr;
}

void OptionsGump::OnChildKey(CGump*) {}
void LoadSkillNames() {}

void PartyList::Clear() {}

CBarkGump::~CBarkGump() {
    if (older != nullptr && older->newer == this) older->newer = newer;
    if (newer != nullptr && newer->older == this) newer->older = older;
}
void CBarkGump::UpdatePosition() {}
void CBarkGump::UpdateStackPosition() {}

namespace {

constexpr uint16_t kLeastBoxColour = 0x0842;

} // namespace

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
void SetPlayerPaperdollWarButtons(const CPlayerMobile*, std::array<uint16_t, 3>) {}
