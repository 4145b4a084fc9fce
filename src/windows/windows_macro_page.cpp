/*
 * Edits macros on copies of the records in MacroList. The window holds the copies and the index of
 * the current one; showing a macro builds a row for each action, plus a blank row where there is
 * room. A change climbs from control to row to list to window, and the window then reads the rows
 * back into the current copy. That read-back leaves the rows standing, because the row that
 * reported the change may still be running its handler. Switching to another macro deletes the
 * rows and builds them afresh.
 */
#include "windows/windows_macro_page.h"

#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_list_box.h"
#include "gump/gump_macros.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_skill_names.h"
#include "gump/gump_text_input.h"
#include "render/render_gump_art.h"
#include "windows/windows_dumb_gump.h"
#include "windows/windows_options_gump.h"
#include "windows/windows_options_pages.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint16_t kFieldHue = 902;
constexpr uint32_t kArtAction = 2445, kArtArgument = 2446, kArtDropDown = 2485, kArtKeyField = 2443;
constexpr uint32_t kArtSwitchOff = 2151, kArtSwitchOffOver = 2152, kArtSwitchOn = 2153,
                   kArtSwitchOnOver = 2154;
// Rows sit at 14 plus or minus whole steps of 26, such as -12, 14 and 40, so no row lands on y 0.
// The scroll code relies on this when it splits rows by y < 0 and y > 0.
constexpr int32_t kFirstRowY = 14;

// The index is the direction number stored as the Walk argument, so reordering the names would
// relabel macros already stored.
constexpr const char* kDirections[] = {"NW (top)",    "N (topright)",   "NE (right)", "E (bottomright)",
                                       "SE (bottom)", "S (bottomleft)", "SW (left)",  "W (topleft)"};

// A null or empty name falls back to the number, as in "63 missing name", so the entry can still
// be seen and picked.
std::string actionName(int32_t type) {
    const char* name = MacroActionName(type);
    return name != nullptr && *name != '\0' ? std::string(name) : std::to_string(type) + " missing name";
}

// The range test must come first, since the number indexes both arrays. Bit 0 of the flags and a
// non-empty name are then both required.
bool usableSkill(int32_t skill) {
    return skill >= 0 && skill < kMaxSkills && (g_SkillNames.useFlags[skill] & 1) != 0 &&
           !g_SkillNames.names[skill].empty();
}

} // namespace

// Decides which control a row builds beside its action. Each Choice type here needs its values in
// MacroChoices and its label in MacroChoiceLabel too, so a new one means changing all three.
MacroArgumentKind MacroArgumentKindOf(int32_t type) {
    switch (type) {
    case MA_Say:
    case MA_Emote:
    case MA_Whisper:
    case MA_Yell:
    case MA_Delay:
    case MA_Command:
    case MA_SetUpdateRange:
    case MA_ModifyUpdateRange:
        return MacroArgumentKind::Text;
    case MA_Walk:
    case MA_Open:
    case MA_Close:
    case MA_Minimize:
    case MA_Maximize:
    case MA_UseSkill:
    case MA_CastSpell:
    case MA_ArmDisarm:
        return MacroArgumentKind::Choice;
    default:
        return MacroArgumentKind::None;
    }
}

// The first half of each pair ends up in a control's value and from there in the macro record, so
// it is a stored number and not a position in the list. A type without choices gives an empty
// vector, and the row then opens no list.
std::vector<std::pair<uint32_t, std::string>> MacroChoices(int32_t type) {
    std::vector<std::pair<uint32_t, std::string>> out;
    switch (type) {
    // Type 0 is left out because it marks a blank row. MA_Command cannot be picked either, yet a
    // stored one still shows its name and gets a text field.
    case -1:
        for (int32_t t = 1; t < kMacroActionTypes; ++t)
            if (t != MA_Command) out.emplace_back(t, actionName(t));
        // Picking this entry deletes the row. Its value, 99, has to stay different from the action
        // types, or choosing the action with that number would remove the row.
        out.emplace_back(kMacroNoneChoice, "(NONE)");
        break;
    case MA_Walk:
        for (uint32_t d = 0; d < 8; ++d) out.emplace_back(d, kDirections[d]);
        break;
    case MA_Open:
    case MA_Close:
    case MA_Minimize:
    case MA_Maximize:
        for (int32_t w = 0; w < kMacroWindows; ++w) {
            // Minimize and Maximize do not offer these two windows. MacroChoiceLabel makes no such
            // cut, so a stored argument naming one still gets its label.
            const bool dropped =
                (type == MA_Minimize || type == MA_Maximize) && (w == MW_Overview || w == MW_Mail);
            if (!dropped) out.emplace_back(w, MacroWindowName(w));
        }
        break;
    case MA_UseSkill:
        // The sorted table gives the order and the skill number gives the value: with 5 and 2
        // first in the table, the list offers 5 and then 2.
        for (int i = 0; i < g_SkillNames.count && i < kMaxSkills; ++i) {
            const int32_t skill = g_SkillNames.sorted[i];
            if (usableSkill(skill)) out.emplace_back(skill, g_SkillNames.names[skill]);
        }
        break;
    case MA_CastSpell: {
        const auto& spells = MacroSpellNames();
        // The first empty name ends the list, so a spell after a gap is not offered. The value is
        // the index into the table.
        for (size_t i = 0; i < spells.size() && !spells[i].empty(); ++i) out.emplace_back(i, spells[i]);
        break;
    }
    case MA_ArmDisarm:
        // The hands count from 1. An argument of 0 names neither, and MacroChoiceLabel gives it an
        // empty label.
        out.emplace_back(1, "Left Hand");
        out.emplace_back(2, "Right Hand");
        break;
    default:
        break;
    }
    return out;
}

// The number comes back unchanged even when no label fits, so showing a macro does not alter its
// argument. An argument of -1 travels as 4294967295 and Argument() turns it back into -1.
std::pair<uint32_t, std::string> MacroChoiceLabel(int32_t type, int32_t argument) {
    const auto value = static_cast<uint32_t>(argument);
    switch (type) {
    case MA_Walk:
        return {value, argument >= 0 && argument < 8 ? kDirections[argument] : ""};
    case MA_UseSkill:
        // A stored skill that cannot be used shows the next one that can, keeping its number.
        for (int32_t s = std::max(argument, 0); s < kMaxSkills; ++s)
            if (usableSkill(s)) return {value, g_SkillNames.names[s]};
        // Reached when no skill from the stored number up to kMaxSkills is usable. In the loop
        // above, a stored 7 with 7 and 8 unusable shows the name of skill 9 but keeps 7.
        return {value, ""};
    case MA_CastSpell: {
        const auto& spells = MacroSpellNames();
        return {value, argument >= 0 && static_cast<size_t>(argument) < spells.size()
                           ? spells[static_cast<size_t>(argument)]
                           : ""};
    }
    case MA_ArmDisarm:
        return {value, argument == 1 ? "Left Hand" : argument == 2 ? "Right Hand" : ""};
    default:
        // Serves the four window actions. The row asks for a label only when it has an argument
        // control, so types without choices do not get here.
        return {value, argument >= 0 && argument < kMacroWindows ? MacroWindowName(argument) : ""};
    }
}

// --- a row --------------------------------------------------------------------------------------

CMacroCmdGump::CMacroCmdGump(int32_t x, int32_t y, int32_t w, int32_t h, int32_t type, int32_t argument,
                             const std::u16string& text)
    : CGump(x, y, 0, nullptr, 1, w, h) {
    debugName = "macro cmd gump";
    // Rounds the row length up to a multiple of 8: a width of 270 gives 277 / 8 = 34, and 34 * 8 =
    // 272.
    pitch = (width + 7) / 8 * 8;
    AllocateFrame(0, "framedata for CMacroCmdGump");
    actionControl = new CInputControlGump(4, 4, this, kArtAction, 0, 2, 16, 1, kFieldHue, false, true, 0);
    actionControl->marginTop = 4;
    // This value is the row's only record of its action; Type() reads it back. It must be set
    // before BuildArgumentControl, which picks the second control from it.
    actionControl->value = static_cast<uint32_t>(type);
    if (type != 0) actionControl->SetText(actionName(type));
    CGumpManager::AddGump(actionControl, this, 0);
    actionControl->Render();
    BuildArgumentControl();
    if (argumentControl != nullptr) {
        // Replaces the first choice that BuildArgumentControl has just filled in with the stored
        // argument.
        const auto [value, label] = MacroChoiceLabel(type, argument);
        argumentControl->value = value;
        argumentControl->SetText(label);
        argumentControl->Render();
    }
    if (textControl != nullptr && !text.empty()) {
        textControl->SetText(text);
        textControl->Render();
    }
}

// Called by the constructor and again whenever the action changes, so an argument or text entered
// for the old action is dropped. The action control is left alone, since its change is what leads
// here.
void CMacroCmdGump::BuildArgumentControl() {
    delete argumentControl;
    delete textControl;
    // Both pointers must be null before the switch. Argument() and Text() test them, and a type
    // that takes nothing sets neither.
    argumentControl = nullptr;
    textControl = nullptr;
    const int32_t type = Type();
    const int32_t ax = actionControl->GetX() + actionControl->GetWidth() + 4;
    switch (MacroArgumentKindOf(type)) {
    case MacroArgumentKind::Text:
        textControl =
            new CUnicodeInputControlGump(ax, 4, this, kArtArgument, 0, 0, 80, 1, kFieldHue, true, false, 0);
        textControl->marginLeft = 10;
        textControl->marginTop = 4;
        CGumpManager::AddGump(textControl, this, 0);
        textControl->Render();
        break;
    case MacroArgumentKind::Choice: {
        // Not focusable: a press opens its list instead of a caret.
        argumentControl =
            new CInputControlGump(ax, 4, this, kArtArgument, 0, 2, 16, 1, kFieldHue, false, true, 0);
        argumentControl->marginTop = 4;
        const auto choices = MacroChoices(type);
        // Starts a new row on a valid argument, such as 0 with "NW (top)" for Walk. ArmDisarm
        // starts without a label, so a hand has to be picked.
        if (type != MA_ArmDisarm && !choices.empty()) {
            argumentControl->value = choices.front().first;
            argumentControl->SetText(choices.front().second);
        }
        CGumpManager::AddGump(argumentControl, this, 0);
        argumentControl->Render();
        break;
    }
    case MacroArgumentKind::None:
        break;
    }
}

// Gives 0 for a blank row, and kMacroNoneChoice for the moment between the pick of "(NONE)" and
// the row's removal.
int32_t CMacroCmdGump::Type() const {
    return static_cast<int32_t>(actionControl->value);
}
// A row with a text field or no second control reports 0.
int32_t CMacroCmdGump::Argument() const {
    return argumentControl != nullptr ? static_cast<int32_t>(argumentControl->value) : 0;
}
// The length comes from TextLength(), not from the size of the buffer. A row without a text field
// gives an empty string.
std::u16string CMacroCmdGump::Text() const {
    if (textControl == nullptr) return {};
    return std::u16string(textControl->text.data(), static_cast<size_t>(textControl->TextLength()));
}

void CMacroCmdGump::Draw(const plat::Rect& clip) {
    if (!visible) return;
    CGump::Draw(clip);
}

bool CMacroCmdGump::IsPointInGump(int32_t px, int32_t py) {
    return IsPointInOwnFrame(this, px, py);
}

void CMacroCmdGump::HandleLButtonDown(int32_t, int32_t) {
    pressed = true;
    if (parent != nullptr) parent->BringToFront(0);
}

void CMacroCmdGump::HandleLButtonUp(int32_t, int32_t) {
    pressed = false;
    MouseManager::SetCapture(nullptr);
}

// Handed up unchanged in the row's own coordinates; the list ignores them and passes 0, 0 to its
// parent.
void CMacroCmdGump::HandleRButtonUp(int32_t px, int32_t py) {
    if (parent != nullptr) parent->HandleRButtonUp(px, py);
}

// Runs when one of the row's controls has changed. A new action rebuilds the second control, while
// a new argument or text needs only the report to the list.
void CMacroCmdGump::OnChildKey(CGump* child) {
    auto* list = static_cast<CMacroListGump*>(parent);
    if (child == actionControl && Type() == static_cast<int32_t>(kMacroNoneChoice)) {
        // The row goes; nothing of it is touched after.
        if (list != nullptr) {
            // The row leaves the list first, so the report that follows makes the window collect
            // the remaining rows. The null child tells the list that no row was filled in, and it
            // just passes the change on.
            list->DeleteRow(this);
            list->OnChildKey(nullptr);
        }
        return;
    }
    // Must happen before the report: the window reads Argument() and Text() at once, and would
    // otherwise store the old action's argument with the new type.
    if (child == actionControl) BuildArgumentControl();
    if (list != nullptr) list->OnChildKey(this);
}

void CMacroCmdGump::OnChildDropDown(CGump* child) {
    auto* control = static_cast<CInputControlGump*>(child);
    // Here -1 asks for the list of actions, the row's own type asks for its arguments, and -2
    // marks a control that has no list.
    const int32_t type = control == actionControl ? -1 : control == argumentControl ? Type() : -2;
    if (type == -2) return;
    const auto choices = MacroChoices(type);
    if (choices.empty()) return;
    int32_t sx = 0, sy = 0;
    // The box is added without a parent, so it is placed in screen coordinates.
    control->GumpToScreenCoords(&sx, &sy);
    const uint8_t rows = type == MA_Walk ? 0 : 10;
    auto* box = new CListBoxControlGump(sx - 2, sy + control->GetHeight() + 1, kArtDropDown, 0, 0, 1,
                                        kFieldHue, rows);
    // Together with the shift of 2 to the left this overhangs the control by 2 pixels on both
    // sides: a control from 100 to 180 gets a box from 98 to 182.
    box->width = control->GetWidth() + 4;
    for (const auto& [value, label] : choices) box->AddString(value, label);
    box->Render(-1);
    box->SetVisible(1);
    CGumpManager::AddGump(box, nullptr, 0);
    box->target = control;
    // The box takes the mouse and is handed the present position in its own coordinates, so the
    // press that opened it carries on as a drag inside the list.
    MouseManager::SetCapture(box);
    int32_t px = 0, py = 0;
    MouseManager::GetMousePos(&px, &py);
    box->ScreenToGumpCoords(&px, &py);
    box->HandleMouseDrag(px, py);
}

// --- the list -----------------------------------------------------------------------------------

CMacroListGump::CMacroListGump(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t, int32_t rowsAtMost)
    : CGump(x, y, 0, nullptr, 1, w, h), maxRows(rowsAtMost) {
    debugName = "macro list gump";
    pitch = (width + 7) / 8 * 8;
    AllocateFrame(0, "framedata for CMacroListGump");
    // Both arrows start hidden; AddRow and the scroll functions show them when there is somewhere
    // to scroll. The callbacks are static and cast the gump they receive back to the list.
    auto arrow = [this](int32_t ay, uint32_t art, uint32_t over, ButtonCallback callback) {
        auto* button = new CButtonGump(width - 8, ay, this, CButtonGump::kRepeat, 0, callback, art, art, 0);
        button->artOver = over;
        button->SetVisible(0);
        CGumpManager::AddGump(button, this, 0);
        return button;
    };
    upArrow = arrow(4, 2435, 2436, ScrollUp);
    downArrow = arrow(height - 14, 2437, 2438, ScrollDown);
}

// The vector is emptied by the swap before any row is deleted, so nothing that runs during a
// deletion finds these rows in it.
void CMacroListGump::flushRetired() {
    std::vector<CMacroCmdGump*> gone;
    gone.swap(retired);
    for (CMacroCmdGump* row : gone)
        if (VH_GUMP_VALID(row)) delete row;
}

// Places the row one step below the lowest row with a positive y: 14 and 40 give 66, which stays
// hidden in a list 70 high because 66 + 26 is 92. If the other rows are all scrolled above, firstY
// is the next step after -12. Appending keeps the vector in top-to-bottom order.
CMacroCmdGump* CMacroListGump::AddRow(int32_t type, int32_t argument, const std::u16string& text,
                                      int32_t firstY) {
    int32_t largest = 0;
    bool found = false;
    for (CMacroCmdGump* row : rows)
        if (row->GetY() > 0 && (!found || row->GetY() > largest)) {
            largest = row->GetY();
            found = true;
        }
    const int32_t rowY = found ? largest + CMacroCmdGump::kRowHeight : firstY;
    auto* row = new CMacroCmdGump(10, rowY, 270, CMacroCmdGump::kRowHeight, type, argument, text);
    row->SetVisible(rowShown(rowY) ? 1 : 0);
    CGumpManager::AddGump(row, this, 0);
    rows.push_back(row);
    // A row was already at y > 0 and this one joins it, which makes the two that ScrollDown asks
    // for.
    if (found) downArrow->SetVisible(1);
    return row;
}

// Closes the gap by moving the lower rows up one step: with rows at 14, 40 and 66, deleting the
// middle one brings the last to 40 and into view. A row not in the list is ignored.
void CMacroListGump::DeleteRow(CMacroCmdGump* row) {
    const auto it = std::find(rows.begin(), rows.end(), row);
    if (it == rows.end()) return;
    const int32_t goneY = row->GetY();
    rows.erase(it);
    for (CMacroCmdGump* other : rows)
        if (other->GetY() > goneY) {
            other->y -= CMacroCmdGump::kRowHeight;
            other->SetVisible(rowShown(other->GetY()) ? 1 : 0);
        }
    // The focus must not stay on a control inside a row that is about to be hidden and later
    // deleted.
    if (CGumpManager::GetFocusGump() != nullptr && CGumpManager::GetFocusGump()->IsChildOf(row))
        CGumpManager::KillFocus();
    row->SetVisible(0);
    // The row is out of rows by now, so the window's next read-back skips it although the object
    // still exists.
    retired.push_back(row);
    // An empty row stays at the foot while there is room for one.
    const bool hasEmpty =
        std::any_of(rows.begin(), rows.end(), [](CMacroCmdGump* r) { return r->Type() == 0; });
    // With ten actions filled in, deleting one leaves nine rows and no blank, so a blank tenth is
    // added.
    if (!hasEmpty && static_cast<int32_t>(rows.size()) < maxRows) AddRow(0, 0, {}, kFirstRowY);
}

// Deletes the rows outright, so it must not run from inside a row's own handler; DeleteRow serves
// that case. The next AddRow finds no rows and starts again at firstY, which also resets the
// scrolling.
void CMacroListGump::DeleteAllRows() {
    flushRetired();
    for (CMacroCmdGump* row : rows) delete row;
    rows.clear();
    upArrow->SetVisible(0);
    downArrow->SetVisible(0);
}

// Moves the rows down one step, from -12, 14, 40 to 14, 40, 66. If just one row was above the top,
// none is left there afterwards and the up arrow goes.
void CMacroListGump::ScrollUp(CGump* gump) {
    auto* list = static_cast<CMacroListGump*>(gump);
    const auto above =
        std::count_if(list->rows.begin(), list->rows.end(), [](CMacroCmdGump* r) { return r->GetY() < 0; });
    if (above == 0) return;
    for (CMacroCmdGump* row : list->rows) {
        row->y += CMacroCmdGump::kRowHeight;
        row->SetVisible(list->rowShown(row->GetY()) ? 1 : 0);
    }
    if (above == 1) list->upArrow->SetVisible(0);
    list->downArrow->SetVisible(1);
}

// Needs two rows at y > 0, so the last row can reach the first place but not leave it. Rows at 14
// and 40 become -12 and 14, and the down arrow then goes.
void CMacroListGump::ScrollDown(CGump* gump) {
    auto* list = static_cast<CMacroListGump*>(gump);
    const auto below =
        std::count_if(list->rows.begin(), list->rows.end(), [](CMacroCmdGump* r) { return r->GetY() > 0; });
    if (below < 2) return;
    for (CMacroCmdGump* row : list->rows) {
        row->y -= CMacroCmdGump::kRowHeight;
        row->SetVisible(list->rowShown(row->GetY()) ? 1 : 0);
    }
    if (below == 2) list->downArrow->SetVisible(0);
    list->upArrow->SetVisible(1);
}

void CMacroListGump::Draw(const plat::Rect& clip) {
    // Comes before the visibility test, so a hidden list also gives up its retired rows when it is
    // drawn.
    flushRetired();
    if (!visible) return;
    DrawFrame(CurrentFrame(), clip);
    for (CGump* child = lastChild; child != nullptr; child = child->prev)
        if (child->IsVisible()) child->Draw(clip);
}

bool CMacroListGump::IsPointInGump(int32_t px, int32_t py) {
    return px >= 0 && py >= 0 && px < width && py < height;
}

void CMacroListGump::HandleLButtonDown(int32_t px, int32_t py) {
    pressX = px;
    pressY = py;
    if (parent != nullptr) parent->BringToFront(0);
}

void CMacroListGump::HandleLButtonUp(int32_t, int32_t) {
    MouseManager::SetCapture(nullptr);
}

void CMacroListGump::HandleRButtonUp(int32_t, int32_t) {
    if (parent != nullptr) parent->HandleRButtonUp(0, 0);
}

void CMacroListGump::OnChildKey(CGump* child) {
    // Giving the last row an action puts a new blank row under it until maxRows is reached. A
    // blank row, a row further up or a null child adds nothing.
    if (child != nullptr && static_cast<int32_t>(rows.size()) < maxRows && !rows.empty() &&
        rows.back() == child && static_cast<CMacroCmdGump*>(child)->Type() != 0)
        AddRow(0, 0, {}, kFirstRowY);
    if (parent != nullptr) parent->OnChildKey(this);
}

// --- the page of the options window -------------------------------------------------------------

void OptionsGump::buildMacroPage() {
    // Copies the linked list into the vector. The link is cleared because it would point into
    // MacroList and not at the next copy.
    for (const MacroRecord* m = MacroList; m != nullptr; m = m->next) {
        macros.push_back(*m);
        macros.back().next = nullptr;
    }
    actionList = new CMacroListGump(130, 220, 314, 70, 0, 10);
    actionList->page = kMacroTab;
    CGumpManager::AddGump(actionList, this, 0);
    AddOptionsButton(this, kMacroAdd, 162, 111, 2460, 2461, 2462, CButtonGump::kRepeat, kMacroTab);
    AddOptionsButton(this, kMacroDelete, 215, 111, 2463, 2464, 2465, CButtonGump::kRepeat, kMacroTab);
    AddOptionsButton(this, kMacroPrevious, 283, 111, 2466, 2467, 2468, CButtonGump::kRepeat, kMacroTab);
    AddOptionsButton(this, kMacroNext, 367, 111, 2469, 2470, 2471, CButtonGump::kRepeat, kMacroTab);
    auto addSwitch = [this](int32_t sx, int32_t sy) {
        auto* toggle = new CToggleControlGump(sx, sy, this, kArtSwitchOff, kArtSwitchOn, 1, kFieldHue, "",
                                              false, kArtSwitchOff, kArtSwitchOn);
        toggle->artHoverOff = kArtSwitchOffOver;
        toggle->artHoverOn = kArtSwitchOnOver;
        toggle->page = kMacroTab;
        CGumpManager::AddGump(toggle, this, 0);
        return toggle;
    };
    shiftSwitch = addSwitch(258, 130);
    altSwitch = addSwitch(258, 158);
    ctrlSwitch = addSwitch(258, 186);
    keyField = new CInputControlGump(143, 163, this, kArtKeyField, 0, 0, 16, 1, kFieldHue, true, false, 0);
    keyField->marginLeft = 7;
    keyField->marginTop = 5;
    keyField->page = kMacroTab;
    CGumpManager::AddGump(keyField, this, 0);
    // OnChildKey later fetches the key pressed in this field through GetCapturedKey.
    CGumpManager::SetKeyCaptureField(keyField);
    AddOptionsLabels(this, kMacroTab,
                     {{147, 135}, {212, 163}, {294, 135}, {294, 163}, {294, 191}, {147, 215}}, kMacroTab);
    // Guarantees a record at index 0, so the page opens with a macro that can be edited.
    if (macros.empty()) macros.emplace_back();
    currentMacro = 0;
    // Must come last, since it fills the key field, the three switches and the action list made
    // above.
    ShowCurrentMacro();
}

// Fills the controls from the current record. With no current macro, as after the last one is
// deleted, the key is empty, the switches are off and one blank row remains.
void OptionsGump::ShowCurrentMacro() {
    const MacroRecord* macro = currentMacro >= 0 && currentMacro < static_cast<int32_t>(macros.size())
                                   ? &macros[static_cast<size_t>(currentMacro)]
                                   : nullptr;
    // Bit 30 is masked out only for the name lookup; the record keeps it. The name is cut to 19
    // characters, and a keyData of 0 shows as no key.
    keyField->SetText(macro != nullptr && macro->keyData != 0
                          ? MacroKeyName(macro->keyData & ~(1u << 30)).substr(0, 19)
                          : std::string());
    keyField->Render();
    const std::pair<CToggleControlGump*, bool> states[] = {
        {ctrlSwitch, macro != nullptr && macro->ctrl != 0},
        {altSwitch, macro != nullptr && macro->alt != 0},
        {shiftSwitch, macro != nullptr && macro->shift != 0}};
    for (const auto& [toggle, on] : states) {
        toggle->isOn = on;
        toggle->Draw();
    }
    actionList->DeleteAllRows();
    // The stored count is limited to the size of the actions array before it bounds the loop.
    const int32_t actions = macro != nullptr ? std::clamp(macro->actionCount, 0, kMaxMacroActions) : 0;
    for (int32_t i = 0; i < actions; ++i) {
        const MacroAction& a = macro->actions[i];
        actionList->AddRow(a.type, a.argument, a.text, 14);
    }
    // Three actions take the places 14, 40 and 66, and the blank row follows at 92. A full macro
    // gets none.
    if (actions < kMaxMacroActions) actionList->AddRow(0, 0, {}, 14);
}

void OptionsGump::OnChildKey(CGump* child) {
    // With no current macro there is no record to write to, so the change is dropped.
    if (currentMacro < 0 || currentMacro >= static_cast<int32_t>(macros.size())) return;
    MacroRecord& macro = macros[static_cast<size_t>(currentMacro)];
    if (child == keyField) {
        const CGumpManager::CapturedKey key = CGumpManager::GetCapturedKey();
        macro.vk = key.vk;
        macro.keyData = static_cast<uint32_t>(key.flags);
        // Shows the new key by its name. The rows are rebuilt too, from the actions already in the
        // record.
        ShowCurrentMacro();
    } else if (child == ctrlSwitch) {
        macro.ctrl = ctrlSwitch->isOn ? 1 : 0;
    } else if (child == altSwitch) {
        macro.alt = altSwitch->isOn ? 1 : 0;
    } else if (child == shiftSwitch) {
        macro.shift = shiftSwitch->isOn ? 1 : 0;
    } else if (child == actionList) {
        // Packs the filled rows together: an action, a blank row and another action become entries
        // 0 and 1. Rows beyond kMaxMacroActions are passed over.
        int32_t n = 0;
        for (CMacroCmdGump* row : actionList->Rows()) {
            if (row->Type() == 0 || row->Type() == static_cast<int32_t>(kMacroNoneChoice) ||
                n == kMaxMacroActions)
                continue;
            macro.actions[n++] = {row->Type(), row->Argument(), row->Text()};
        }
        // Clears the rest of the array, so a macro that got shorter keeps no old actions past its
        // count.
        for (int32_t i = n; i < kMaxMacroActions; ++i) macro.actions[i] = {};
        macro.actionCount = n;
    }
}

void MacroPageButton(OptionsGump* window, int32_t id) {
    if (CGumpManager::GetFocusGump() == window->keyField) CGumpManager::KillFocus();
    auto& macros = window->macros;
    // A reference, so the changes below move the window's own index. The size was taken before any
    // record is added or removed.
    int32_t& current = window->currentMacro;
    const auto size = static_cast<int32_t>(macros.size());
    switch (id) {
    case OptionsGump::kMacroAdd:
        macros.emplace_back();
        current = static_cast<int32_t>(macros.size()) - 1;
        break;
    case OptionsGump::kMacroDelete:
        if (current < 0 || current >= size) return;
        macros.erase(macros.begin() + current);
        // The index stays and so names the macro that followed the deleted one. Deleting the last
        // of three moves from 2 to 1, and deleting the only one gives -1, which ShowCurrentMacro
        // shows as an empty page.
        if (current >= static_cast<int32_t>(macros.size())) current = static_cast<int32_t>(macros.size()) - 1;
        break;
    case OptionsGump::kMacroPrevious:
        // Previous and Next stop at the ends without wrapping, and return before the redraw.
        if (current <= 0) return;
        --current;
        break;
    case OptionsGump::kMacroNext:
        if (current < 0 || current + 1 >= size) return;
        ++current;
        break;
    default:
        return;
    }
    window->ShowCurrentMacro();
}
