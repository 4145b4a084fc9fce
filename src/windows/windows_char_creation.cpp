// The character creation screen.
#include "windows/windows_char_creation.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_list_box.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_text_input.h"
#include "render/render_font_manager.h"
#include "render/render_gump_art.h"
#include "render/render_hues.h"
#include "render/render_spans.h"
#include "windows/windows_choice_list.h"
#include "windows/windows_creation_screens.h"
#include "windows/windows_hue_picker.h"
#include "windows/windows_main_menu.h"
#include "windows/windows_profession.h"
#include "windows/windows_start_city.h"
#include "windows/windows_status_gump.h"

#include <algorithm>
#include <string>

// Runs the screen where a new character gets a name, a gender, hair and colours, with a preview
// painted from the current choices. Child gumps report through OnChildKey and OnChildDropDown; a
// new choice updates the style, item or hue fields and ends in Redraw, which paints the preview
// from them and writes the style names back into the choosers. The buttons reach free functions
// that take a plain gump pointer, which screenOf checks against CharCreationGumpPtr.
// StoreAppearance copies the choices into CreationRecord, and CharCreationNext and
// CharCreationBack hide the screen rather than delete it, so its choices survive a visit to
// another screen.
CCharCreationGump* CharCreationGumpPtr = nullptr;

// The row number is the hair chooser's value and the item is what the character wears, 0 for none.
// Men are offered the first kMaleHairStyles rows, so a style for women alone has to stay at the
// end.
const std::array<HairStyle, CCharCreationGump::kFemaleHairStyles> CCharCreationGump::kHairStyles = {{
    {"NONE", 0},
    {"Short", 8251},
    {"Long", 8252},
    {"Pony Tail", 8253},
    {"Mohawk", 8260},
    {"Pageboy", 8261},
    {"Topknot", 8266},
    {"Curly", 8263},
    {"Receding", 8264},
    {"2 Tails", 8265},
    {"Buns", 8262},
}};

// Rows are in list order, not item order: row 1 is item 8256 and row 2 is item 8254. The row
// number is the facial chooser's value, so moving a row changes what a stored facialHairStyle
// means.
const std::array<HairStyle, CCharCreationGump::kFacialHairStyles> CCharCreationGump::kFacialHairStyles_ = {{
    {"NONE", 0},
    {"Goatee", 8256},
    {"Long beard", 8254},
    {"Short beard", 8255},
    {"Moustache", 8257},
    {"Short beard/moustache", 8267},
    {"Long beard/moustache", 8268},
    {"Vandyke", 8269},
}};

namespace {

// The body, clothes and hair are all drawn at this one origin, so their arts line up without
// offsets of their own.
constexpr int32_t kPreviewX = 238, kPreviewY = 98;
// A row starts with its label, and its field or swatch lies kLabelStep below: row 2 has its label
// at 140 + 2 * 45 = 230 and its swatch at 244.
constexpr int32_t kLeftColumn = 97, kRightColumn = 490, kFirstRow = 140, kRowStep = 45, kLabelStep = 14;
constexpr int32_t kFieldWidth = 121, kFieldHeight = 24;
constexpr uint16_t kLabelHue = 1153;

// The preview art of one hair item for each gender; it is found by item number, so the order of
// the table is free.
struct HairArt {
    int32_t item;
    uint32_t female;
    uint32_t male;
};
constexpr std::array<HairArt, 10> kHairArts = {{{8251, 1847, 1875},
                                                {8252, 1842, 1876},
                                                {8253, 1845, 1879},
                                                {8260, 1843, 1877},
                                                {8261, 1844, 1871},
                                                {8262, 1841, 1841},
                                                {8263, 1839, 1873},
                                                {8264, 1846, 1880},
                                                {8265, 1836, 1870},
                                                {8266, 1840, 1874}}};
constexpr std::array<std::pair<int32_t, uint32_t>, 7> kFacialArts = {
    {{8254, 1883}, {8255, 1885}, {8256, 1881}, {8257, 1884}, {8267, 1886}, {8268, 1882}, {8269, 1887}}};

// Turns the plain gump of a button callback into the screen by comparing pointers, with no cast.
// Null or another gump gives null, and the callers then do nothing.
CCharCreationGump* screenOf(CGump* gump) {
    return gump != nullptr && gump == CharCreationGumpPtr ? CharCreationGumpPtr : nullptr;
}

// Paints one layer of the preview. Art 0, the answer of the lookups for an unknown item, paints
// nothing; a hue of 0 or less leaves the art in its own colours.
void drawArt(const BitmapBuf& bitmap, uint32_t art, int32_t hue) {
    if (art == 0) return;
    SpanFunction span = SpanCopyTrans;
    if (hue > 0) {
        // The hue span takes no hue argument, so the row is set in this global before the draw.
        g_CurrentHueRow = hue;
        span = SpanHueTrans;
    }
    GumpArt::Draw(span, art, kPreviewX, kPreviewY, bitmap.pixels.data(), bitmap.width, bitmap.height);
}

// Paints a flat sample of a hue beside its panel's label, using entry 16 of the hue row as the
// colour. Row 1 covers y 199 to 222.
void fillSwatch(const BitmapBuf& bitmap, int32_t row, int32_t hue) {
    const uint16_t colour = HueManager::HueRow(hue)[16];
    const int32_t top = kFirstRow + kLabelStep + kRowStep * row;
    // Both loops also stop at the bitmap's edge, so a smaller frame cuts the swatch off instead of
    // being written past its end.
    for (int32_t y = top; y < top + kFieldHeight && y < bitmap.height; ++y)
        for (int32_t x = kRightColumn; x < kRightColumn + kFieldWidth && x < bitmap.width; ++x)
            bitmap.pixels[static_cast<size_t>(y) * bitmap.width + static_cast<size_t>(x)] = colour;
}

// The two choosers differ in height, font and tool tip; the text they show comes later, from
// setChooser.
CLoginInputControlGump* makeChooser(CGump* screen, int32_t y, uint16_t font, int32_t toolTip) {
    auto* chooser = new CLoginInputControlGump(kLeftColumn, y, screen, {kFieldWidth, kFieldHeight},
                                               CInputControlGump::kChosen, 10, font, 902, false, true, 0);
    chooser->artIcon = 253;
    chooser->toolTipId = toolTip;
    CGumpManager::AddGump(chooser, screen, 0);
    return chooser;
}

// Keeps the chooser's value and its text in step; OnChildKey reads the same value back as a row
// number.
void setChooser(CLoginInputControlGump* chooser, int32_t index, const char* name) {
    chooser->value = static_cast<uint32_t>(index);
    chooser->SetText(name);
    chooser->Render();
}

} // namespace

CCharCreationGump::CCharCreationGump() : CGump(0, 0, 0, nullptr, 1, 640, 480) {
    debugName = "char creation gump";
    artId = 1260;
    toolTipId = -1;
    // Set before any child exists, since screenOf accepts this screen only once the pointer names
    // it.
    CharCreationGumpPtr = this;
    pitch = 640;
    AllocateFrame(0, "framedata for CCharCreationGump");
    // The position in this list is the picker's index, as used by hueOf and the kHairPicker
    // family: hair, facial hair, skin, shirt, pants. Reordering it would send a picked hue to the
    // wrong field.
    const std::array<std::pair<int32_t, int32_t>, 5> kinds{
        {{1, 100035}, {2, 100037}, {0, 100039}, {3, 100040}, {4, 100041}}};
    for (size_t i = 0; i < kinds.size(); ++i) {
        // All five pickers share one place and start hidden; showPicker raises the one asked for.
        // The last argument is true for the shirt and the pants alone.
        auto* picker = new CHueControl(489, 138, 125, 280, kinds[i].first, this, 3604, i >= kShirtPicker);
        picker->toolTipId = kinds[i].second;
        picker->SetVisible(0);
        CGumpManager::AddGump(picker, this, 0);
        pickers[i] = picker;
        *hueOf(i) = picker->selectedHue;
    }
    nameField =
        new CInputControlGump(250, 63, this, {210, 30}, CInputControlGump::kText, 16, 5, 902, true, false, 0);
    nameField->marginLeft = 7;
    nameField->marginTop = 2;
    nameField->nameCharsOnly = true;
    nameField->toolTipId = 100043;
    CGumpManager::AddGump(nameField, this, 0);
    hairChooser = makeChooser(this, kFirstRow + kLabelStep, 9, 100036);
    facialChooser = makeChooser(this, kFirstRow + kRowStep + kLabelStep, 1, 100037);
    const std::array<std::pair<const char*, int32_t>, 6> panelTexts{{{"Skin Tone", 100039},
                                                                     {"Shirt Color", 100040},
                                                                     {"Pants Color", 100041},
                                                                     {"Skirt Color", 100042},
                                                                     {"Hair Color", 100035},
                                                                     {"Facial Hair Color", 100037}}};
    // The heights follow the rows of Redraw's swatches. Pants and skirt share 230, as just one of
    // the two is shown at a time. A panel 40 high spans the label and the swatch, which ends 14 +
    // 24 = 38 below its top.
    const std::array<int32_t, 6> panelY{140, 185, 230, 230, 275, 320};
    for (size_t i = 0; i < panels.size(); ++i) {
        auto* panel = new CPanelChoiceGump(kRightColumn, panelY[i], 130, 40, this, nullptr, 3500, false);
        panel->AddChoice(1, panelTexts[i].first, kLabelHue);
        panel->Redraw();
        panel->toolTipId = panelTexts[i].second;
        if (i == kSkirtPanel) panel->SetVisible(0);
        CGumpManager::AddGump(panel, this, 0);
        panels[i] = panel;
    }
    // Both gender buttons lie on the same spot and ToggleGender swaps them; the visible one shows
    // the present gender.
    maleButton = AddLoginButton(this, 310, 408, 1808, 1810, 1809, 100038, ToggleGender);
    femaleButton = AddLoginButton(this, 310, 408, 1805, 1807, 1806, 100038, ToggleGender);
    femaleButton->SetVisible(0);
    AddLoginButton(this, 610, 445, 5540, 5542, 5541, 100045, CharCreationNext);
    AddLoginButton(this, 586, 445, 5537, 5539, 5538, 100044, CharCreationBack);
    AddLoginScreenButtons(this);
    // Comes last because Redraw writes through both choosers and needs the hues taken from the
    // pickers above.
    Redraw();
}

CCharCreationGump::~CCharCreationGump() {
    // A later screen may already have put itself in the pointer, and must not be forgotten when an
    // older one goes.
    if (CharCreationGumpPtr == this) CharCreationGumpPtr = nullptr;
}

// Gives 0 for an item outside the table, which drawArt skips. Item 8261 gives 1844 for a woman and
// 1871 for a man.
uint32_t CCharCreationGump::HairArt(int32_t item, bool female) {
    for (const auto& art : kHairArts)
        if (art.item == item) return female ? art.female : art.male;
    return 0;
}

uint32_t CCharCreationGump::FacialHairArt(int32_t item) {
    for (const auto& art : kFacialArts)
        if (art.first == item) return art.second;
    return 0;
}

// Ties a picker's index to the field holding its hue, for the constructor and OnChildKey alike.
// Any index not named falls to the pants, so a new picker needs its own case.
int32_t* CCharCreationGump::hueOf(size_t picker) {
    switch (picker) {
    case kHairPicker:
        return &hairHue;
    case kFacialPicker:
        return &facialHairHue;
    case kSkinPicker:
        return &skinHue;
    case kShirtPicker:
        return &shirtHue;
    default:
        return &pantsHue;
    }
}

// Rebuilds the whole frame from the fields, so it may be called after any change. It needs both
// choosers in place, and hairStyle and facialHairStyle must be valid rows, as they index the
// tables unchecked.
void CCharCreationGump::Redraw() {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint16_t{0});
    const bool female = gender != 0;
    const uint32_t body = female ? 1888 : 1889;
    // Without the body's art the frame stays zeroed and the choosers keep their former text.
    if (GumpArt::Width(body) == 0) return;
    DrawGumpArtBoxInFrame(82, 125, 151, 310, 3600, bitmap, false);
    DrawGumpArtBoxInFrame(475, 125, 151, 310, 3600, bitmap, false);
    const std::array<std::array<int32_t, 3>, 5> trims{
        {{1800, 238, 98}, {1801, 280, 53}, {1802, 240, 73}, {1803, 247, 73}, {1804, 463, 73}}};
    for (const auto& trim : trims)
        GumpArt::Draw(SpanCopyTrans, static_cast<uint32_t>(trim[0]), trim[1], trim[2], bitmap.pixels.data(),
                      bitmap.width, bitmap.height);
    // The layers go from back to front: body, the unhued layer, legs, shirt, then hair, each
    // covering the ones before.
    drawArt(bitmap, body, skinHue);
    drawArt(bitmap, female ? 1891 : 1890, 0);
    drawArt(bitmap, female ? 1892 : 1848, pantsHue);
    drawArt(bitmap, female ? 1812 : 1849, shirtHue);
    if (hairItem != 0) drawArt(bitmap, HairArt(hairItem, female), hairHue);
    // The item is kept while the character is a woman and merely not drawn, so switching back to a
    // man brings the beard back.
    if (!female && facialHairItem != 0) drawArt(bitmap, FacialHairArt(facialHairItem), facialHairHue);
    fillSwatch(bitmap, 0, skinHue);
    fillSwatch(bitmap, 1, shirtHue);
    fillSwatch(bitmap, 2, pantsHue);
    fillSwatch(bitmap, 3, hairHue);
    if (!female) fillSwatch(bitmap, 4, facialHairHue);
    DrawLabelInFrame(this, kLeftColumn, kFirstRow, 160, 9, kLabelHue, "Hair Style", false);
    if (!female)
        DrawLabelInFrame(this, kLeftColumn, kFirstRow + kRowStep, 160, 9, kLabelHue, "Facial Hair Style",
                         false);
    setChooser(hairChooser, hairStyle, kHairStyles[static_cast<size_t>(hairStyle)].name);
    setChooser(facialChooser, facialHairStyle, kFacialHairStyles_[static_cast<size_t>(facialHairStyle)].name);
}

bool CCharCreationGump::IsPointInGump(int32_t px, int32_t py) {
    return IsPointInOwnFrame(this, px, py);
}
void CCharCreationGump::HandleLButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}
void CCharCreationGump::HandleRButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}

// Redraws the picker once it is visible, then raises it above the others standing in the same
// place.
void CCharCreationGump::showPicker(size_t picker) {
    CHueControl* control = pickers[picker];
    control->SetVisible(1);
    control->Redraw();
    control->BringToFront(0);
}

// A click on a panel opens its picker, a pick in a picker sets the hue, and a choice in a chooser
// sets the style with its item. Each child matches one case at most.
void CCharCreationGump::OnChildKey(CGump* child) {
    const bool female = gender != 0;
    // Pants and skirt lead to the same picker and so to one pantsHue: a colour chosen for the one
    // is kept for the other after a change of gender.
    const std::array<std::pair<size_t, size_t>, 6> panelPicker{{{kSkinPanel, kSkinPicker},
                                                                {kShirtPanel, kShirtPicker},
                                                                {kPantsPanel, kPantsPicker},
                                                                {kSkirtPanel, kPantsPicker},
                                                                {kHairPanel, kHairPicker},
                                                                {kFacialPanel, kFacialPicker}}};
    for (const auto& [panel, picker] : panelPicker) {
        if (child != panels[panel]) continue;
        if (picker == kFacialPicker && female) return;
        showPicker(picker);
        return;
    }
    for (size_t i = 0; i < pickers.size(); ++i) {
        if (child != pickers[i]) continue;
        if (i == kFacialPicker && female) return;
        *hueOf(i) = pickers[i]->selectedHue;
        Redraw();
        return;
    }
    if (child == hairChooser) {
        const int32_t styles = female ? kFemaleHairStyles : kMaleHairStyles;
        // The value is unsigned, so it is made signed and then held to the rows this gender may
        // have: 0xFFFFFFFF becomes -1 and then 0.
        hairStyle = std::clamp(static_cast<int32_t>(hairChooser->value), 0, styles - 1);
        hairItem = kHairStyles[static_cast<size_t>(hairStyle)].item;
        Redraw();
    } else if (child == facialChooser) {
        facialHairStyle = std::clamp(static_cast<int32_t>(facialChooser->value), 0, kFacialHairStyles - 1);
        facialHairItem = kFacialHairStyles_[static_cast<size_t>(facialHairStyle)].item;
        Redraw();
    }
}

// Opens the list of styles under the mouse. Each string's number is its row in the style table,
// the same number the chooser holds as its value. The facial list opens for men alone.
void CCharCreationGump::OnChildDropDown(CGump* child) {
    CListBoxControlGump2* list = nullptr;
    if (child == hairChooser) {
        const int32_t styles = gender != 0 ? kFemaleHairStyles : kMaleHairStyles;
        list = new CListBoxControlGump2(kLeftColumn, kFirstRow + kLabelStep, 3000, 130, 30, 0, 1, 902,
                                        static_cast<uint8_t>(styles));
        for (int32_t i = 0; i < styles; ++i)
            list->AddString(static_cast<uint32_t>(i), kHairStyles[static_cast<size_t>(i)].name);
        // Names the chooser the list works for; the choice is handled in OnChildKey.
        list->target = hairChooser;
    } else if (child == facialChooser && gender == 0) {
        list = new CListBoxControlGump2(100, kFirstRow + kRowStep + kLabelStep, 3000, 170, 30, 0, 1, 902,
                                        kFacialHairStyles);
        for (int32_t i = 0; i < kFacialHairStyles; ++i)
            list->AddString(static_cast<uint32_t>(i), kFacialHairStyles_[static_cast<size_t>(i)].name);
        list->target = facialChooser;
    }
    if (list == nullptr) return;
    list->SetVisible(1);
    list->Render(-1);
    // Added without a parent, so its coordinates are not relative to this screen; they still match
    // because the screen is built at 0, 0.
    CGumpManager::AddGump(list, nullptr, 0);
    // The list takes the mouse while the button may still be down, so the drag that follows goes
    // to it and not to the chooser.
    MouseManager::SetCapture(list);
    int32_t px = 0, py = 0;
    MouseManager::GetMousePos(&px, &py);
    list->ScreenToGumpCoords(&px, &py);
    // Hands the list the present mouse position at once, in its own coordinates, instead of
    // waiting for the next movement.
    list->HandleMouseDrag(px, py);
}

void CCharCreationGump::OnEnter() {
    CharCreationNext(this);
}
void CCharCreationGump::OnEscape() {
    CharCreationBack(this);
}

// The view points into the name field's own text, so it holds only until that text changes; copy
// it to keep it.
std::string_view CCharCreationGump::Name() const {
    return std::string_view(nameField->text.data(), static_cast<size_t>(nameField->TextLength()));
}

// Hues are kept here as rows from 0 and stored one higher, so row 0 is stored as 1. The order of
// the seven values is fixed by their place alone: skin, hair and its hue, facial hair and its hue,
// shirt, pants. A woman gets facial item 0, though the field may still hold a beard.
void CCharCreationGump::StoreAppearance() const {
    CreationRecord.flag = static_cast<uint8_t>(gender);
    CreationRecord.appearance = {
        static_cast<uint16_t>(skinHue + 1),       static_cast<uint16_t>(hairItem),
        static_cast<uint16_t>(hairHue + 1),       static_cast<uint16_t>(gender != 0 ? 0 : facialHairItem),
        static_cast<uint16_t>(facialHairHue + 1), static_cast<uint16_t>(shirtHue + 1),
        static_cast<uint16_t>(pantsHue + 1)};
}

void ToggleGender(CGump* gump) {
    CCharCreationGump* creation = screenOf(gump);
    if (creation == nullptr) return;
    const bool toFemale = creation->gender == 0;
    creation->gender = toFemale ? 1 : 0;
    creation->maleButton->SetVisible(toFemale ? 0 : 1);
    creation->femaleButton->SetVisible(toFemale ? 1 : 0);
    // Buns are not among the men's styles, so a man would be left with a style his list does not
    // offer. The item is cleared along with the row, as the preview and the record use the item.
    if (!toFemale && creation->hairStyle == CCharCreationGump::kBuns) {
        creation->hairStyle = 0;
        creation->hairItem = 0;
    }
    creation->facialChooser->SetVisible(toFemale ? 0 : 1);
    creation->panels[CCharCreationGump::kFacialPanel]->SetVisible(toFemale ? 0 : 1);
    creation->panels[CCharCreationGump::kPantsPanel]->SetVisible(toFemale ? 0 : 1);
    creation->panels[CCharCreationGump::kSkirtPanel]->SetVisible(toFemale ? 1 : 0);
    // The facial picker may be open at this moment, and its picks are ignored for a woman.
    if (toFemale) creation->pickers[CCharCreationGump::kFacialPicker]->SetVisible(0);
    creation->Redraw();
}

void CharCreationNext(CGump* gump) {
    CCharCreationGump* creation = screenOf(gump);
    if (creation == nullptr) return;
    // A copy, because nameRejected takes a C string and the view carries no promise of a closing
    // zero.
    const std::string name(creation->Name());
    // Hidden before the checks, so on a refused name the message box stands without the form; the
    // box is given LoginScreen::Creation.
    creation->SetVisible(0);
    if (name.size() < 2) {
        LoginScreens::ShowBox("Your character name is too short.", LoginScreen::Creation, true, false);
        return;
    }
    if (StatusWindows().nameRejected(name.c_str())) {
        LoginScreens::ShowBox("Unacceptable name.", LoginScreen::Creation, true, false);
        return;
    }
    // A map left from an earlier pass is shown again rather than made anew.
    if (SolMapGumpPtr != nullptr) {
        SolMapGumpPtr->SetVisible(1);
        return;
    }
    auto* map = new CSolMapGump(creation, 5528);
    CGumpManager::AddGump(map, nullptr, 0);
    AddLoginScreenButtons(map);
}

void CharCreationBack(CGump* gump) {
    CCharCreationGump* creation = screenOf(gump);
    if (creation == nullptr) return;
    // Returns to the profession screen if it still exists, else makes a new one.
    if (ProfessionGumpPtr != nullptr) {
        ProfessionGumpPtr->SetVisible(1);
    } else {
        CGumpManager::AddGump(new ProfessionGump(), nullptr, 0);
    }
    creation->SetVisible(0);
}
