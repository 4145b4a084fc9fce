// The profession screen, its sliders and buttons.
#include "windows/windows_profession.h"
#include "core/language_manager.h"
#include "core/language_section.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_html_box.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_skill_names.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "render/render_font_manager.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "render/render_text.h"
#include "windows/windows_char_creation.h"
#include "windows/windows_creation_screens.h"
#include "windows/windows_login_screens.h"
#include "windows/windows_main_menu.h"

#include <algorithm>

// Runs the profession screen as a small state machine over a tree of records. Choosing a picture
// button leads through ChooseNode and ShowNode, which put up either the child buttons or the
// sliders, and then the description, CreationRecord and the frame are brought up to date. A
// dragged thumb goes from its slider to the slider's group, which balances all three values before
// the screen stores and draws them. ProfessionGumpPtr names the live screen, and the button
// callbacks act only on that one. ProfessionNext lets the player go on once three different skills
// are chosen.
ProfessionGump* ProfessionGumpPtr = nullptr;
// Set to 1 by the advanced button and back to 0 by each ShowNode. It differs from advancedMode,
// which is also true while a finished profession shows its sliders.
uint8_t AdvancedProfessionChosen = 0;

namespace {

// Controls share one range of ids in OnControlChanged: 0 goes up a level, 1 to 3 are the stat
// sliders, 4 to 6 the skill sliders, 7 to 9 the pick fields, then the list and the two groups. A
// new control needs an id of its own.
constexpr int32_t kStatsGroup = 11;
constexpr int32_t kSkillsGroup = 12;
constexpr int32_t kSkillListArgument = 10;
constexpr int32_t kButtonStep = 79;
constexpr int32_t kCaptionWidth = 145;
constexpr uint32_t kNoNodeArt = 5504;
constexpr uint32_t kUpArt = 5545;
constexpr int32_t kUpX = 232, kUpY = 52;

const LanguageSection* professionTexts() {
    return LanguageManager::loadSection("professn", LanguageManager::getUserLanguageCodeString(), "professn",
                                        false, false, false);
}

// A missing section or string gives an empty text, so callers need no null check.
std::u16string sectionString(int32_t n) {
    const LanguageSection* section = professionTexts();
    const std::u16string* text = section != nullptr ? section->getStr(n, true) : nullptr;
    return text != nullptr ? *text : std::u16string();
}

// The index of the first empty string: titles lie below it, descriptions above.
int32_t firstEmpty() {
    const LanguageSection* section = professionTexts();
    if (section == nullptr) return 0;
    for (int32_t n = 0; n < section->getCount(); ++n) {
        const std::u16string* text = section->getStr(n, true);
        if (text == nullptr || text->empty()) return n;
    }
    return section->getCount();
}

// Hit test by picture: a hidden gump or a zero pixel is never hit, and the index is checked
// against the frame before it is read.
bool opaqueAt(CGump* gump, int32_t px, int32_t py) {
    if (!gump->IsVisible() || !IsPointInOwnFrame(gump, px, py)) return false;
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(gump);
    const size_t at = static_cast<size_t>(py) * bitmap.width + static_cast<size_t>(px);
    return at < bitmap.pixels.size() && bitmap.pixels[at] != 0;
}

void drawArt(const BitmapBuf& bitmap, uint32_t art, int32_t x, int32_t y, bool transparent) {
    GumpArt::Draw(transparent ? SpanCopyTrans : SpanCopy, art, x, y, bitmap.pixels.data(), bitmap.width,
                  bitmap.height);
}

void frameOfArtSize(CGump* gump, uint32_t art, const char* tag) {
    int32_t w = 0, h = 0;
    GumpArt::GetSize(art, &w, &h);
    // Art without a size still gets a frame of one pixel, so no gump ends up with a zero width or
    // pitch.
    gump->width = std::max(w, 1);
    gump->height = std::max(h, 1);
    gump->pitch = gump->width;
    gump->AllocateFrame(0, tag);
}

ProfessionGump* screenOf(CGump* gump) {
    // The pointer is only compared, not followed, so a callback for a screen that is already gone
    // comes to nothing.
    return gump != nullptr && gump == ProfessionGumpPtr ? ProfessionGumpPtr : nullptr;
}

void backCallback(CGump* screen) {
    if (screenOf(screen) != nullptr) CreationScreens::Services().professionBack();
}

} // namespace

// --- sliders --------------------------------------------------------------------------------------

SliderThumbGump::SliderThumbGump(SliderGump* owner) : CGump(0, 0, 0, nullptr, 1, 1, 1), slider(owner) {
    debugName = "slider thumb gump";
    frameOfArtSize(this, kArt, "framedata for SliderThumbGump");
    drawArt(GumpCurrentFrameBitmap(this), kArt, 0, 0, true);
}

bool SliderThumbGump::IsPointInGump(int32_t px, int32_t py) {
    return opaqueAt(this, px, py);
}

void SliderThumbGump::HandleLButtonDown(int32_t px, int32_t) {
    dragging = true;
    // Remembers where inside the thumb it was grabbed, so that the thumb does not jump to the
    // pointer when the drag begins.
    grabX = px;
    MouseManager::SetCapture(this);
}

void SliderThumbGump::HandleLButtonUp(int32_t, int32_t) {
    dragging = false;
    MouseManager::ReleaseCaptureOf(this);
    drawArt(GumpCurrentFrameBitmap(this), kArt, 0, 0, true);
}

void SliderThumbGump::HandleMouseDrag(int32_t px, int32_t) {
    if (!dragging || slider == nullptr) return;
    // A thumb at 40 grabbed at 3 with the pointer now at 10 moves to 40 - 3 + 10 = 47. The inner
    // max keeps the clamp's upper bound from falling below 0 on a very narrow slider.
    const int32_t moved = std::clamp(x - grabX + px, 0, std::max(slider->width - 5, 0));
    // Without a real move the group is not balanced and the screen is not redrawn.
    if (moved == x) return;
    x = moved;
    // Balancing sets the sliders again, this one included, so x may differ from the dragged place
    // when the call returns.
    slider->OnThumbMoved(moved);
}

SliderGump::SliderGump(CGump* parent_, int32_t px, int32_t py, int32_t sliderId, SliderGroup* owner)
    : CGump(px, py, 0, nullptr, 1, 1, 1), id(sliderId), group(owner) {
    debugName = "slider gump";
    x = px;
    y = py;
    int32_t w = 0, h = 0;
    // The bar is a left end, three middle pieces and a right end, so this sum must match the list
    // of arts drawn below.
    width = GumpArt::Width(213) + 3 * GumpArt::Width(214) + GumpArt::Width(215);
    GumpArt::GetSize(214, &w, &h);
    width = std::max(width, 1);
    height = std::max(h, 1);
    pitch = width;
    AllocateFrame(0, "framedata for SliderGump");
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    int32_t at = 0;
    for (uint32_t art : {213u, 214u, 214u, 214u, 215u}) {
        drawArt(bitmap, art, at, 0, true);
        at += GumpArt::Width(art);
    }
    // The slider adds itself to its parent, so its maker must not call AddGump for it, unlike for
    // the pick fields and profession buttons.
    CGumpManager::AddGump(this, parent_, 0);
    thumb = new SliderThumbGump(this);
    CGumpManager::AddGump(thumb, this, 0);
}

void SliderGump::Draw(const plat::Rect& clip) {
    if (visible) CGump::Draw(clip);
}

bool SliderGump::IsPointInGump(int32_t px, int32_t py) {
    return opaqueAt(this, px, py);
}

// A press on the bar changes nothing; the value follows the thumb alone.
void SliderGump::HandleLButtonDown(int32_t, int32_t) {}

void SliderGump::HandleLButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}

void SliderGump::OnThumbMoved(int32_t thumbX) {
    // On a skill slider, 0 to 50, a thumb at 48 gives 0 + 50 * 48 / 96 = 25. The clamp matters
    // because the thumb may travel further than kTrack on a wide bar.
    value = std::clamp(minimum + (maximum - minimum) * thumbX / kTrack, minimum, maximum);
    if (group != nullptr) group->OnSliderMoved(id);
}

void SliderGump::PlaceThumb() {
    // The check on maximum avoids a division by zero. A value of 25 of 50 is placed at 25 * 96 /
    // 50 = 48.
    if (thumb != nullptr && maximum != 0) thumb->x = value * kTrack / maximum;
}

// Does not tell the group, which lets Balance call it without starting another round. The value is
// clamped to the present range, so minimum and maximum must be set first.
void SliderGump::SetValue(int32_t v) {
    value = std::clamp(v, minimum, maximum);
    PlaceThumb();
}

SliderGroup::SliderGroup(int32_t total_, int32_t floor_, int32_t id_, ControlListener* listener_)
    : total(total_), floor(floor_), id(id_), listener(listener_) {}

std::array<int32_t, 3> SliderGroup::Values() const {
    std::array<int32_t, 3> values{};
    // An empty slot counts as 0.
    for (size_t i = 0; i < sliders.size(); ++i) values[i] = sliders[i] != nullptr ? sliders[i]->value : 0;
    return values;
}

void SliderGroup::Balance(int32_t sliderId) {
    // The first slider also supplies the range for the whole group, so its three sliders must
    // share one minimum and maximum.
    if (sliders[0] == nullptr) return;
    // Stays -1 when no slider of the group has the id.
    int32_t moved = -1;
    for (size_t i = 0; i < sliders.size(); ++i)
        if (sliders[i] != nullptr && sliders[i]->id == sliderId) moved = static_cast<int32_t>(i);
    std::array<int32_t, 3> values = Values();
    // Works on a copy of the values; the sliders change only in the loop below, which moves their
    // thumbs too.
    BalanceSliders(values, moved, {total, floor, sliders[0]->minimum, sliders[0]->maximum});
    for (size_t i = 0; i < sliders.size(); ++i)
        if (sliders[i] != nullptr) sliders[i]->SetValue(values[i]);
}

void SliderGroup::OnSliderMoved(int32_t sliderId) {
    // Balancing comes first because the listener reads the sliders at once to store and draw them.
    // It is told the group's id, not the slider's.
    Balance(sliderId);
    if (listener != nullptr) listener->OnControlChanged(id);
}

// --- buttons and fields ---------------------------------------------------------------------------

ProfessionButtonGump::ProfessionButtonGump(ProfessionGump* owner_, const ProfessionRecord* record_,
                                           int32_t px, int32_t py)
    : CGump(px, py, 0, nullptr, 1, 1, 1), record(record_), ownerScreen(owner_) {
    debugName = "profession button gump";
    x = px;
    y = py;
    frameOfArtSize(this, kFrameArt, "framedata for ProfessionButtonGump");
    Redraw();
}

void ProfessionButtonGump::Redraw() {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    // Drawn without transparency over the whole frame, which wipes the previous picture before the
    // new one goes on top.
    drawArt(bitmap, kFrameArt, 0, 0, false);
    // The pressed picture is the next art for a profession but two further on for the advanced
    // button, 5506 instead of 5504.
    const uint32_t art = record != nullptr ? static_cast<uint32_t>(record->gumpArt) + (pressed ? 1 : 0)
                                           : kAdvancedArt + (pressed ? 2 : 0);
    drawArt(bitmap, art, 9, 8, true);
}

bool ProfessionButtonGump::IsPointInGump(int32_t px, int32_t py) {
    // The whole rectangle takes clicks, unlike the sliders, which go by their pixels.
    return IsPointInOwnFrame(this, px, py);
}

void ProfessionButtonGump::HandleLButtonDown(int32_t, int32_t) {
    pressed = true;
    Redraw();
}

void ProfessionButtonGump::HandleLButtonUp(int32_t, int32_t) {
    pressed = false;
    MouseManager::ReleaseCaptureOf(this);
    Redraw();
    // Must stay the last step: ChooseNode deletes the screen's buttons, this one among them, so no
    // member may be touched afterwards.
    if (ownerScreen != nullptr) ownerScreen->ChooseNode(this);
}

CSkillPickField::CSkillPickField(CGump* parent_, int32_t px, int32_t py, ControlListener* listener_,
                                 int32_t id_)
    : CLoginInputControlGump(px, py, parent_, {105, 25}, CInputControlGump::kText, 30, 1, 902, true, true, 0),
      listener(listener_), id(id_) {
    readOnly = true;
    hueHover = 696;
    hueSelected = 35;
    toolTipId = -1;
    SetText("Click here");
    // Starts hidden; showSliders reveals the field only for the advanced choice.
    SetVisible(0);
    Render();
}

void CSkillPickField::HandleLButtonUp(int32_t px, int32_t py) {
    CLoginInputControlGump::HandleLButtonUp(px, py);
    // The id, 7 to 9, tells the screen which of the three skills the list will fill.
    if (listener != nullptr) listener->OnControlChanged(id);
}

// --- the screen -----------------------------------------------------------------------------------

ProfessionGump::ProfessionGump()
    : CGump(0, 0, 0, nullptr, 1, 640, 480), statGroup(65, 65, kStatsGroup, this),
      skillGroup(100, 100, kSkillsGroup, this) {
    debugName = "profession gump";
    toolTipId = -1;
    ProfessionGumpPtr = this;
    pitch = 640;
    AllocateFrame(0, "framedata for ProfessionGump");
    AddLoginScreenButtons(this);
    ReadProfessions();
    // The sliders do not exist yet. This works because advancedMode is still false, so Redraw
    // leaves them alone.
    Redraw();
    UpdateDescription();
    upButton = new SimpleButtonGump(200, 356, 4506, 4509, 4510, this, 0);
    CGumpManager::AddGump(upButton, this, 0);
    // The starting values match the groups' totals: 44 + 11 + 10 = 65 for the stats and 50 + 50 +
    // 0 = 100 for the skills.
    const std::array<int32_t, 3> statY{137, 167, 197}, statValue{44, 11, 10};
    const std::array<int32_t, 3> skillY{256, 289, 319}, skillValue{50, 50, 0};
    for (size_t i = 0; i < 3; ++i) {
        statSliders[i] = new SliderGump(this, 500, statY[i], static_cast<int32_t>(i) + 1, &statGroup);
        // The range goes in before the value, since SetValue clamps to it and a new slider runs
        // from 0 to 100.
        statSliders[i]->minimum = 10;
        statSliders[i]->maximum = 45;
        statSliders[i]->SetValue(statValue[i]);
        statGroup.sliders[i] = statSliders[i];
        skillSliders[i] = new SliderGump(this, 500, skillY[i], static_cast<int32_t>(i) + 4, &skillGroup);
        skillSliders[i]->minimum = 0;
        skillSliders[i]->maximum = 50;
        skillSliders[i]->SetValue(skillValue[i]);
        skillGroup.sliders[i] = skillSliders[i];
    }
    for (size_t i = 0; i < 3; ++i) {
        pickFields[i] = new CSkillPickField(this, 350, skillY[i], this, static_cast<int32_t>(i) + 7);
        CGumpManager::AddGump(pickFields[i], this, 0);
    }
    skillList = new CPopupChoiceGump(this, 3000, 224, 214);
    skillList->font = 9;
    skillList->listener = this;
    skillList->listenerArgument = kSkillListArgument;
    for (int32_t i = 0; i < g_SkillNames.count; ++i) {
        const int32_t skill = g_SkillNames.sorted[i];
        // Skills that may not be chosen get no row, so a row's number can be lower than i. Its id
        // therefore carries i.
        if (IsChoosableSkill(skill))
            skillList->AddChoice(static_cast<uint32_t>(i), g_SkillNames.names[skill], 0);
    }
    // The list's frame was drawn empty when it was made; the rows show only once it is drawn again.
    skillList->Redraw();
    skillList->SetPosition(120, 137);
    skillList->SetVisible(0);
    CGumpManager::AddGump(skillList, this, 0);
    nextButton = AddLoginButton(this, 610, 445, 5540, 5542, 5541, -1, ProfessionNext);
    backButton = AddLoginButton(this, 586, 445, 5537, 5539, 5538, -1, backCallback);
    // The node is null here, so the top level appears. It has to wait until the sliders and pick
    // fields exist, because ShowNode hides them without a null check.
    ShowNode(previousNode);
    CreationRecord.skills = {};
    // Three equal skills fail SkillsUnique, so the player cannot go on before choosing a
    // profession or picking skills.
    chosenSkills = {0, 0, 0};
}

ProfessionGump::~ProfessionGump() {
    if (ProfessionGumpPtr == this) ProfessionGumpPtr = nullptr;
}

void ProfessionGump::ReadProfessions() {
    // The nodes and the buttons' records point into this vector. Filling it anew leaves such
    // pointers dangling, hence the resets below; buttons must not outlive the old records either.
    records = ReadProfessionFile();
    currentNode = nullptr;
    previousNode = nullptr;
}

// Any pointer to one of these buttons is dead after this, including the one handed to ChooseNode.
void ProfessionGump::deleteButtons() {
    for (ProfessionButtonGump* button : buttons) delete button;
    buttons.clear();
}

void ProfessionGump::addButton(const ProfessionRecord* record) {
    auto* button =
        new ProfessionButtonGump(this, record, 500, 100 + kButtonStep * static_cast<int32_t>(buttons.size()));
    CGumpManager::AddGump(button, this, 0);
    buttons.push_back(button);
}

// The pick fields appear only when both flags are set; a ready profession shows its sliders
// without them.
void ProfessionGump::showSliders(bool on, bool pickFieldsToo) {
    for (SliderGump* slider : statSliders) slider->SetVisible(on ? 1 : 0);
    for (SliderGump* slider : skillSliders) slider->SetVisible(on ? 1 : 0);
    for (CSkillPickField* field : pickFields) field->SetVisible(on && pickFieldsToo ? 1 : 0);
}

void ProfessionGump::placeThumbs() {
    for (SliderGump* slider : statSliders) slider->PlaceThumb();
    for (SliderGump* slider : skillSliders) slider->PlaceThumb();
}

// Null shows the top level, type 0 a finished profession with its sliders, and other types their
// children. It only adds buttons, so the caller deletes the old ones first, and it leaves
// currentNode for the caller to set.
void ProfessionGump::ShowNode(const ProfessionRecord* record) {
    showSliders(false, false);
    advancedMode = false;
    AdvancedProfessionChosen = 0;
    if (record == nullptr) {
        for (const ProfessionRecord& r : records)
            if (r.topLevel != 0) addButton(&r);
        // The null record makes the advanced button, which comes last and only at the top level.
        addButton(nullptr);
    } else if (record->type == 0) {
        showSliders(true, false);
        advancedMode = true;
        // SetValue does not balance, so the record's numbers stand as given, apart from the clamp
        // to each slider's range.
        statSliders[0]->SetValue(record->strength);
        statSliders[1]->SetValue(record->dexterity);
        statSliders[2]->SetValue(record->intelligence);
        // The reader keeps only professions with three skills.
        for (size_t i = 0; i < 3 && i < record->skills.size(); ++i) {
            skillSliders[i]->SetValue(record->skills[i].value);
            chosenSkills[i] = record->skills[i].skill;
        }
        placeThumbs();
    } else {
        for (const std::string& child : record->children) {
            const ProfessionRecord* found = FindProfession(records, child);
            // The first child without a record ends the loop after the message; buttons already
            // added stay.
            if (found == nullptr) {
                const std::string text = "Couldn't find Profession " + child +
                                         " in profession.txt.  Please insure that VH is fully installed on "
                                         "your computer.";
                plat::messageBox(nullptr, text.c_str(), "Profession Gump", plat::MB_OK);
                break;
            }
            addButton(found);
        }
    }
    Redraw();
}

void ProfessionGump::ChooseNode(ProfessionButtonGump* button) {
    if (button == nullptr) return;
    // Taken out now because deleteButtons destroys the button, after which it must not be read.
    const ProfessionRecord* record = button->record;
    if (record != nullptr) {
        deleteButtons();
        ShowNode(record);
        previousNode = currentNode;
        // Set only after ShowNode, whose own redraw still shows the old node's picture; the Redraw
        // at the end puts the new one in.
        currentNode = record;
    } else {
        // ShowNode is not called on this path, so the flag, the sliders and the mode are set here
        // by hand. currentNode stays as it was.
        AdvancedProfessionChosen = 1;
        deleteButtons();
        showSliders(true, true);
        advancedMode = true;
        // Drops the skills of an earlier choice, so that all three have to be picked again.
        chosenSkills = {0, 0, 0};
        for (CSkillPickField* field : pickFields) {
            field->SetText("Click here");
            field->Render();
        }
        delete description;
        description = nullptr;
    }
    UpdateDescription();
    StoreCreationData();
    Redraw();
}

std::u16string ProfessionGump::Title(int32_t t) {
    return sectionString(t);
}

std::u16string ProfessionGump::Description(int32_t t) {
    // With the first empty string at 20, title 3 has its description at 3 + 20 + 2 = 25. The
    // string at 21 belongs to no title; UpdateDescription shows it when nothing is chosen.
    return sectionString(t) + u"\n" + sectionString(t + firstEmpty() + 2);
}

void ProfessionGump::UpdateDescription() {
    std::u16string text;
    // A chosen node goes before the advanced flag. The index is raised by one because title 0
    // belongs to the advanced button.
    if (currentNode != nullptr)
        text = Description(currentNode->descIndex + 1);
    else if (AdvancedProfessionChosen != 0)
        text = Description(0);
    else
        text = sectionString(firstEmpty() + 1);
    // The box is made anew for each text. Deleting null does nothing, so the first call and the
    // one after the advanced choice need no check.
    delete description;
    description = new CHTMLBox(this, 0, 0x2022, 0, true);
    description->SetText(text.c_str(), 0);
    description->SetRect(120, 137, 219, 214);
}

// Copies the sliders and skills into the shared CreationRecord. It reads all six sliders without a
// null check, so it may run only once the constructor has made them.
void ProfessionGump::StoreCreationData() {
    for (size_t i = 0; i < 3; ++i) {
        CreationRecord.skills[i].value = static_cast<uint8_t>(skillSliders[i]->value);
        CreationRecord.skills[i].id = static_cast<uint8_t>(chosenSkills[i]);
        CreationRecord.attributes[i] = static_cast<uint8_t>(std::max(statSliders[i]->value, 10));
    }
}

bool ProfessionGump::SkillsUnique() const {
    return chosenSkills[0] != chosenSkills[1] && chosenSkills[0] != chosenSkills[2] &&
           chosenSkills[1] != chosenSkills[2];
}

void ProfessionGump::OnControlChanged(int32_t id) {
    if (id == 0) {
        // At the top level the node is already null and stays so, which simply shows the top level
        // again. That is also the way back from the advanced choice.
        if (currentNode != nullptr) currentNode = currentNode->parent;
        deleteButtons();
        ShowNode(currentNode);
        UpdateDescription();
    } else if (id >= 7 && id <= 9) {
        skillList->SetVisible(1);
        skillList->BringToFront(0);
        // Remembered until the list answers, since its id does not say which field asked.
        choosingField = id - 7;
    } else if (id == kSkillListArgument) {
        // The row's id is its place in the sorted list, whatever rows were left out before it.
        const int32_t row = skillList->picked;
        // With no valid row picked, the field and its skill stay as they were.
        if (row >= 0 && row < skillList->count) {
            const uint32_t position = skillList->entries[static_cast<size_t>(row)].id;
            const int32_t skill = g_SkillNames.sorted[std::min<uint32_t>(position, kMaxSkills)];
            chosenSkills[static_cast<size_t>(choosingField)] = skill;
            CSkillPickField* field = pickFields[static_cast<size_t>(choosingField)];
            field->SetText(g_SkillNames.names[skill]);
            field->Render();
        }
    }
    // The groups' ids 11 and 12 have no branch above; they come here so that a drag's new values
    // are stored and drawn.
    if (id >= 0 && id <= 12) {
        StoreCreationData();
        Redraw();
    }
}

void ProfessionGump::OnChoice(int32_t argument) {
    // The list hands back its listenerArgument, 10, which leads to the branch that reads the
    // picked row.
    OnControlChanged(argument);
}

void ProfessionGump::Redraw() {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint16_t{0});
    DrawGumpArtBoxInFrame(80, 80, 546, 352, 2600, bitmap, false);
    drawArt(bitmap, 1419, 145, 57, false);
    drawArt(bitmap, ProfessionButtonGump::kFrameArt, 222, 44, true);
    const plat::Rect whole{0, 0, bitmap.width, bitmap.height};
    // The names and numbers are painted into the screen's own frame, not the sliders', so each
    // change of a value needs a Redraw to show.
    if (advancedMode) {
        const std::array<const char*, 3> names{"Strength", "Dexterity", "Intelligence"};
        for (size_t i = 0; i < 3; ++i) {
            const int32_t y = 146 + 30 * static_cast<int32_t>(i);
            FontManager::DrawStringLine(360, y, 1, 1, names[i], bitmap.pixels.data(), bitmap.width, whole);
            const std::string value = std::to_string(statSliders[i]->value);
            FontManager::DrawStringLine(460, y, 1, 1, value.c_str(), bitmap.pixels.data(), bitmap.width,
                                        whole);
        }
        const std::array<int32_t, 3> skillY{270, 303, 333};
        for (size_t i = 0; i < 3; ++i) {
            const int32_t skill = chosenSkills[i];
            // A skill outside the name table is drawn as an empty name instead of reading past it.
            const std::string name = skill >= 0 && skill < kMaxSkills ? g_SkillNames.names[skill] : "";
            FontManager::DrawStringBufEllips(360, skillY[i], 1, 1, name.c_str(), bitmap.pixels.data(),
                                             bitmap.width, {360, 0, 440, bitmap.height});
            const std::string value = std::to_string(skillSliders[i]->value);
            FontManager::DrawStringBufEllips(460, skillY[i], 1, 1, value.c_str(), bitmap.pixels.data(),
                                             bitmap.width, {460, 0, 500, bitmap.height});
        }
    }
    UnicodeSetFontByStyle(18);
    for (const ProfessionButtonGump* button : buttons) {
        const std::u16string caption = Title(button->record != nullptr ? button->record->descIndex + 1 : 0);
        int w = 0, h = 0, base = 0;
        UnicodeCalcInfoWrap(caption.c_str(), kCaptionWidth, &w, &h, &base);
        // The caption ends where its button begins: a button at 500 has it from 355 to 500. It is
        // centred in a height of 85, so a text 25 high starts 30 below the button's top.
        UnicodeDrawStringWrap(bitmap.pixels.data(), kCaptionWidth, bitmap.width, caption.c_str(),
                              button->x - kCaptionWidth, button->y + (85 - h) / 2, 0x7FFF, whole, 0);
    }
    // The font style is shared by later text drawing, so it is put back to 0.
    UnicodeSetFontByStyle(0);
    // Without a current node, at the top level or after the advanced choice, the general picture
    // stands in.
    const uint32_t nodeArt =
        currentNode != nullptr ? static_cast<uint32_t>(currentNode->gumpArt) : kNoNodeArt;
    drawArt(bitmap, nodeArt, 231, 51, true);
}

void ProfessionGump::HandleLButtonDown(int32_t px, int32_t py) {
    int32_t w = 0, h = 0;
    GumpArt::GetSize(kUpArt, &w, &h);
    // A press on the picture at the top acts as id 0 and goes up one level. The screen claims
    // every point, so the area is tested here; art with no size matches no point.
    if (px >= kUpX && px < kUpX + w && py >= kUpY && py < kUpY + h) OnControlChanged(0);
}

void ProfessionGump::HandleLButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}

void ProfessionNext(CGump* screen) {
    ProfessionGump* profession = screenOf(screen);
    if (profession == nullptr) return;
    profession->SetVisible(0);
    // Checked before anything is stored. On a repeat the screen is already hidden, the message box
    // takes over and character creation does not open.
    if (!profession->SkillsUnique()) {
        LoginScreens::ShowBox("You must have three unique skills chosen!", LoginScreen::Profession, true,
                              false);
        return;
    }
    profession->StoreCreationData();
    // An existing creation screen is shown again rather than replaced; a new one is made only when
    // there is none.
    if (CharCreationGumpPtr != nullptr) {
        CharCreationGumpPtr->SetVisible(1);
    } else {
        auto* creation = new CCharCreationGump();
        CGumpManager::AddGump(creation, nullptr, 0);
    }
}
