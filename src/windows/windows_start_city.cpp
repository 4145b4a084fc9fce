// The start-city map.
#include "windows/windows_start_city.h"
#include "core/language_manager.h"
#include "core/language_section.h"
#include "core/time_source.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_html_box.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "platform/input.h"
#include "render/render_font_manager.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "windows/windows_char_creation.h"
#include "windows/windows_creation_screens.h"
#include "windows/windows_login_screens.h"
#include "windows/windows_main_menu.h"
#include "windows/windows_profession.h"

#include <algorithm>
#include <cstring>

// Paints the town map, follows the mouse over the town names and turns the picked town into the
// start location of the creation record. A press goes through TownAt and pickAt, which change the
// selection and its description and repaint; Tick repeats the pick while the button is held and
// times the double-click. The next arrow and a double-click both end in StartCityNext, which
// completes the record and hands it to the create service. SolMapGumpPtr holds the live map: the
// constructor sets it, the destructor clears it, and the arrow callbacks check against it before
// they touch a map.
CSolMapGump* SolMapGumpPtr = nullptr;

const std::array<StartTown, CSolMapGump::kTowns> CSolMapGump::kStartTowns = {{
    {"Drun", 101, 143, 101, 143},
    {"Hesk", 247, 96, 247, 96},
    {"Calder", 173, 203, 173, 203},
    {"Sablewick", 335, 160, 395, 160},
    {"Ostrane", 200, 307, 200, 307},
    {"Pellomar", 335, 252, 335, 252},
    {"Vardun", 161, 396, 161, 396},
    {"Tolmere", 99, 247, 99, 247},
    {"Gellory", 277, 133, 277, 133},
}};

namespace {

constexpr int kTownFont = 3;
constexpr int kOrdinaryPointer = 17;

// Compares addresses without reading through gump, so a pointer to a map that has since been
// deleted gives null instead of being used.
CSolMapGump* mapOf(CGump* gump) {
    return gump != nullptr && gump == SolMapGumpPtr ? SolMapGumpPtr : nullptr;
}

void townNameSize(int32_t town, int* w, int* h) {
    int base = 0;
    *w = 0;
    *h = 0;
    FontManager::CalcInfo(kTownFont, CSolMapGump::kStartTowns[static_cast<size_t>(town)].name, w, h, &base);
}

} // namespace

// The section is a run of lines cut into blocks by ".END" lines, and ends counts those passed so
// far. A town's block starts after town + 1 of them: for town 2 the lines between the third and
// the fourth ".END" are joined. The lines ahead of the first ".END" belong to no town.
std::optional<std::u16string> BuildTownText(int32_t town) {
    if (town < 0) return std::nullopt;
    const LanguageSection* section = LanguageManager::loadSection(
        "citytext", LanguageManager::getUserLanguageCodeString(), "citytext", false, false, false);
    if (section == nullptr) return std::nullopt;
    int32_t ends = 0;
    std::u16string text;
    bool any = false;
    for (int32_t n = 0; n < section->getCount(); ++n) {
        const std::u16string* line = section->getStr(n, true);
        if (line == nullptr) continue;
        if (*line == u".END") {
            if (ends == town + 1) return any ? std::optional(text) : std::nullopt;
            ++ends;
            continue;
        }
        if (ends != town + 1) continue;
        if (any) text += u"\n\n";
        text += *line;
        any = true;
    }
    // The last block may end with the section.
    return ends == town + 1 && any ? std::optional(text) : std::nullopt;
}

bool CSolMapGump::IsOffered(int32_t town) {
    return town >= 0 && town < kTowns && (AdvancedProfessionChosen != 0 || (town >= 1 && town <= 4));
}

int32_t CSolMapGump::TownAt(int32_t px, int32_t py) {
    for (int32_t town = 0; town < kTowns; ++town) {
        if (!IsOffered(town)) continue;
        int w = 0, h = 0;
        townNameSize(town, &w, &h);
        const StartTown& t = kStartTowns[static_cast<size_t>(town)];
        // The accepted band reaches one text height above and one below nameY, edges included:
        // nameY 143 with a height of 20 takes 123 to 163. Where two bands overlap, the lower town
        // index wins.
        if (px >= t.nameX && px <= t.nameX + w && py >= t.nameY - h && py <= t.nameY + h) return town;
    }
    return -1;
}

CSolMapGump::CSolMapGump(CCharCreationGump* creationGump, uint32_t mapArt)
    : CGump(0, 0, 0, nullptr, 1, 640, 480), creation(creationGump) {
    debugName = "sol map gump";
    artId = static_cast<int32_t>(mapArt);
    toolTipId = -1;
    SolMapGumpPtr = this;
    pitch = 640;
    selectedName = kStartTowns[static_cast<size_t>(selectedTown)].name;
    // The frame must exist before Redraw, which returns without painting when there are no pixels.
    AllocateFrame(0, "framedata for CSolMapGump");
    nextButton = AddLoginButton(this, 610, 445, 5540, 5542, 5541, -1, StartCityNext);
    backButton = AddLoginButton(this, 586, 445, 5537, 5539, 5538, -1, StartCityBack);
    UpdateTownText();
    Redraw();
}

CSolMapGump::~CSolMapGump() {
    if (SolMapGumpPtr == this) SolMapGumpPtr = nullptr;
}

void CSolMapGump::Redraw() {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint16_t{0});
    GumpArt::Draw(SpanCopyTrans, static_cast<uint32_t>(artId), 57, 49, bitmap.pixels.data(), bitmap.width,
                  bitmap.height);
    GumpArt::Draw(SpanCopyTrans, 5536, 0, 4, bitmap.pixels.data(), bitmap.width, bitmap.height);
    for (int32_t town = 0; town < kTowns; ++town) {
        // The same test as in TownAt, so the names painted are the ones that can be picked.
        if (!IsOffered(town)) continue;
        const StartTown& t = kStartTowns[static_cast<size_t>(town)];
        GumpArt::Draw(SpanCopyTrans, town == selectedTown ? 1210 : 1209, t.markerX, t.markerY,
                      bitmap.pixels.data(), bitmap.width, bitmap.height);
        const int hue = town == selectedTown ? 1153 : town == hoverTown ? 153 : 88;
        FontManager::DrawStringBufEllips(t.nameX, t.nameY, kTownFont, hue, t.name, bitmap.pixels.data(),
                                         bitmap.width, textClip);
    }
}

void CSolMapGump::UpdateTownText() {
    const std::optional<std::u16string> text = BuildTownText(describedTown);
    // Without a text the box of the previous town stays as it is; it is deleted only once its
    // replacement is known to have content.
    if (!text) return;
    delete description;
    description = new CHTMLBox(this, 0, 0x2002, 0, true);
    description->SetText(text->c_str(), 0);
    description->SetRect(452, 60, 173, 367);
}

bool CSolMapGump::IsPointInGump(int32_t px, int32_t py) {
    // Reaches 200 past the width and 150 past the height and sets no lower bound, so negative
    // coordinates are accepted too.
    return px < width + 200 && py < height + 150;
}

void CSolMapGump::HandleMouseMove(int32_t px, int32_t py) {
    MouseManager::SetCursor(kOrdinaryPointer);
    const int32_t town = TownAt(px, py);
    // Repaints only on a change; moving off the names gives -1, which counts as one.
    if (town == hoverTown) return;
    hoverTown = town;
    Redraw();
}

void CSolMapGump::pickAt(int32_t px, int32_t py) {
    const int32_t town = TownAt(px, py);
    // A miss or the town already described leaves the selection alone, so clicking beside the
    // names does not unselect.
    if (town >= 0 && town != describedTown) {
        selectedName = kStartTowns[static_cast<size_t>(town)].name;
        selectedTown = town;
        describedTown = town;
        UpdateTownText();
    }
    Redraw();
}

void CSolMapGump::HandleLButtonDown(int32_t px, int32_t py) {
    pickAt(px, py);
    pressPointX = px;
    pressPointY = py;
    pressed = true;
    // Starting at 1 lets the first Tick of a held press repeat the pick; after that every second
    // Tick does.
    tickCounter = 1;
    BringToFront(0);
    // clickState is 1 after a first press and 2 when another press comes before Tick has timed the
    // first one out.
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        firstClickTime = g_TimeSource();
    }
}

void CSolMapGump::Tick() {
    if (clickState == 1 && g_TimeSource() - firstClickTime > plat::doubleClickTime()) {
        clickState = 0;
        // The button was held beyond the double-click time, so its release must not count towards
        // a double-click.
        if (pressed) singleClickConfirmed = true;
    }
    if (!pressed) return;
    if (++tickCounter >= 2) {
        tickCounter = 0;
        pickAt(pressPointX, pressPointY);
    }
}

void CSolMapGump::HandleLButtonUp(int32_t, int32_t) {
    pressed = false;
    if (singleClickConfirmed) {
        singleClickConfirmed = false;
        clickState = 0;
    }
    MouseManager::ReleaseCaptureOf(this);
    // The second press need not hit a name: whatever town is selected at that moment is confirmed.
    if (clickState == 2) {
        clickState = 0;
        StartCityNext(this);
    }
}

void StartCityNext(CGump* gump) {
    CSolMapGump* map = mapOf(gump);
    if (map == nullptr || map->creation == nullptr || map->creation != CharCreationGumpPtr) return;
    map->creation->StoreAppearance();
    // The shard's list decides: a town it does not list is refused, not sent as a guess.
    const std::vector<uint8_t> starts = CreationScreens::Services().startLocations();
    // The town number is an index into the shard's list: with starts {4, 7, 9}, town 2 stores 9
    // and town 3 is refused. An empty list stores 0xFF for whichever town was picked.
    const int32_t town = std::max(map->selectedTown, 0);
    if (starts.empty()) {
        CreationRecord.startLocation = 0xFF;
    } else if (static_cast<size_t>(town) < starts.size()) {
        CreationRecord.startLocation = starts[static_cast<size_t>(town)];
    } else {
        map->SetVisible(0);
        LoginScreens::ShowBox("This shard does not offer that town as a start.", LoginScreen::Creation, true,
                              false);
        return;
    }
    const std::vector<std::string>& names = LoginScreens::CharactersShown();
    // The new character takes the first empty name's position: with "A", "", "" the slot is 1.
    const auto free =
        std::find_if(names.begin(), names.end(), [](const std::string& n) { return n.empty(); });
    CreationRecord.slot = static_cast<uint32_t>(free - names.begin());
    map->SetVisible(0);
    CreationScreens::Services().createCharacter(map->creation->Name(), CreationRecord);
}

void StartCityBack(CGump* gump) {
    CSolMapGump* map = mapOf(gump);
    if (map == nullptr) return;
    if (CharCreationGumpPtr != nullptr) CharCreationGumpPtr->SetVisible(1);
    map->SetVisible(0);
    // The destructor clears SolMapGumpPtr, so a later callback with this pointer is turned away by
    // mapOf.
    delete map;
}
