// The character selection screen.
#include "windows/windows_char_select.h"
#include "core/config_file.h"
#include "core/report_log.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_text_input.h"
#include "render/render_font_manager.h"
#include "render/render_graphic_manager.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "windows/windows_login_screens.h"
#include "windows/windows_main_menu.h"

#include <algorithm>
#include <string>

// Draws the character selection screen into one frame, keeps its five slots and passes requests on
// to LoginScreenFlow. Names and slot ids sit in parallel arrays filled from the top without gaps,
// and the selected index points into both. Events from a name field are turned into its slot,
// SelectSlot moves the highlight and reports the id, and OnEnter asks to play it. A question box
// registers itself and takes the focus; its destructor shows the screen again and hands the focus
// back. Button callbacks compare their gump with the two global pointers, so each destructor must
// clear its own.
CLoginGump* LoginGumpPtr = nullptr;
CLoginQuestionGump* LoginQuestionGumpPtr = nullptr;

namespace {

constexpr int32_t kEmptyToolTip = 100023;
constexpr int32_t kFilledToolTip = 100022;
constexpr int kOrdinaryPointer = 17;
// The length limit of the password field in CPlayCharGump; the name fields of the selection screen
// pass their own 30.
constexpr int64_t kNameChars = 30;
constexpr uint16_t kQuestionHue = 902;

// Compares addresses only and never reads through the argument, so null or a gump other than the
// current screen gives null and the callback does nothing.
CLoginGump* screenOf(CGump* gump) {
    return gump != nullptr && gump == LoginGumpPtr ? LoginGumpPtr : nullptr;
}

void playCallback(CGump* screen) {
    if (CLoginGump* selection = screenOf(screen)) selection->OnEnter();
}
void backCallback(CGump* screen) {
    if (screenOf(screen) != nullptr) LoginScreenFlow().connectToShard();
}
void newCallback(CGump* screen) {
    if (screenOf(screen) != nullptr) LoginScreenFlow().newCharacter();
}
void deleteCallback(CGump* screen) {
    if (screenOf(screen) != nullptr) LoginScreenFlow().askDeleteCharacter();
}
void deleteCharacterCallback(CGump* box) {
    if (box != nullptr && box == LoginQuestionGumpPtr) LoginScreenFlow().deleteCharacter();
}
void cancelQuestionCallback(CGump* box) {
    if (box != nullptr && box == LoginQuestionGumpPtr) LoginScreens::CloseQuestion();
}
// Goes through the virtual OnEnter, so a click on play and the Enter key take the same path and
// both read the password field.
void playCharacterCallback(CGump* box) {
    if (box != nullptr && box == LoginQuestionGumpPtr) box->OnEnter();
}

} // namespace

// The background is painted into the frame before the children are added. The pitch can equal the
// width because 640 is already a multiple of 8.
CLoginGump::CLoginGump() : CGump(0, 0, 0, nullptr, 1, 640, 480) {
    debugName = "login gump";
    artId = 1100;
    toolTipId = -1;
    LoginGumpPtr = this;
    // A configured slot outside the array is pulled to the nearest end: 9 becomes 4 and -2 becomes
    // 0. Everything below indexes with this value unchecked.
    selected = std::clamp(g_ConfigOptions.defaultChar, 0, kSlots - 1);
    pitch = 640;
    AllocateFrame(0, "framedata for CLoginGump");
    int32_t w = 0, h = 0;
    GumpArt::GetSize(2600, &w, &h);
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    TileGumpArt(3604, bitmap);
    DrawGumpArtBoxInFrame(160, 70, 2 * w + 320, 2 * h + 255, 2600, bitmap, false);
    DrawLabelInFrame(this, w + 220, h + 60, 320, 2, 847, "Character Selection", false);
    // The rows are 40 pixels apart, so the five fields start at y 150, 190, 230, 270 and 310,
    // above the buttons at 350.
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        auto* field = new CLoginInputControlGump(w + 180, 150 + 40 * slot, this, {280, 30},
                                                 CInputControlGump::kText, 30, 5, 902, true, true, 0);
        field->readOnly = true;
        field->hueHover = 696;
        field->hueSelected = 35;
        field->marginLeft = slot == 3 ? 11 : 22;
        field->marginTop = 0;
        field->toolTipId = kEmptyToolTip;
        names[static_cast<size_t>(slot)] = field;
        CGumpManager::AddGump(field, this, 0);
    }
    // Only the highlight is set here. All slot ids are still -1, so there is no character to
    // report to the log-in flow yet.
    names[static_cast<size_t>(selected)]->selected = true;
    for (CLoginInputControlGump* field : names) field->Render();
    AddLoginButton(this, w + 180, 350, 5533, 5535, 5534, 100025, newCallback);
    AddLoginButton(this, w + 398, 350, 5530, 5532, 5531, 100024, deleteCallback);
    nextButton = AddLoginButton(this, 610, 445, 5540, 5542, 5541, 100027, playCallback);
    backButton = AddLoginButton(this, 586, 445, 5537, 5539, 5538, 100026, backCallback);
    AddLoginScreenButtons(this);
}

CLoginGump::~CLoginGump() {
    if (LoginGumpPtr == this) LoginGumpPtr = nullptr;
}

// Keeps the text, the tool tip and the picture of a field in step. An empty name turns the field
// back into an empty slot, but the slot id is left to the caller.
void CLoginGump::setName(int32_t slot, std::string_view name) {
    CLoginInputControlGump* field = names[static_cast<size_t>(slot)];
    field->SetText(name);
    field->toolTipId = name.empty() ? kEmptyToolTip : kFilledToolTip;
    field->Render();
    if (!name.empty() && field->HasFocus()) field->OnChar(CInputControlGump::kKeyEnd);
}

// New characters go into the first free slot, which is the one at index count, since used slots
// are 0 to count - 1. The result is the count after adding, so the first character returns 1 and
// the fifth returns 5.
int32_t CLoginGump::AddCharacter(std::string_view name, int32_t, int32_t slotId) {
    if (name.empty()) return 0;
    if (count >= kSlots) {
        VHReport::warning("CLoginGump::AddCharacter(): every slot is taken; the character is not shown.");
        return 0;
    }
    setName(count, name);
    slotIds[static_cast<size_t>(count)] = slotId;
    return ++count;
}

// Closes the gap by moving later characters up one slot. With ids 7, 9, 4, removing 9 leaves 7, 4
// and an empty third slot. The selected index stays where it is, so the selection then names
// whatever moved into that slot.
void CLoginGump::RemoveCharacter(int32_t slotId) {
    const auto used = slotIds.begin() + count;
    // The search stops at the used part, so an id of -1 cannot match one of the empty slots behind
    // it.
    const auto found = std::find(slotIds.begin(), used, slotId);
    if (found == used) return;
    // Runs upwards so that each name and id is read from the slot below before that slot is itself
    // overwritten.
    for (auto slot = static_cast<int32_t>(found - slotIds.begin()); slot + 1 < count; ++slot) {
        const CLoginInputControlGump* below = names[static_cast<size_t>(slot + 1)];
        setName(slot, std::string_view(below->text.data(), static_cast<size_t>(below->TextLength())));
        slotIds[static_cast<size_t>(slot)] = slotIds[static_cast<size_t>(slot + 1)];
    }
    --count;
    setName(count, "");
    slotIds[static_cast<size_t>(count)] = -1;
}

// Indexes outside the slots are ignored, which covers the -1 that slotOf gives for a gump that is
// not a name field. Choosing the slot already selected redraws nothing but still reports its id,
// which may have changed since.
void CLoginGump::SelectSlot(int32_t slot) {
    if (slot < 0 || slot >= kSlots) return;
    if (slot != selected) {
        names[static_cast<size_t>(selected)]->selected = false;
        names[static_cast<size_t>(selected)]->Render();
        selected = slot;
        names[static_cast<size_t>(selected)]->selected = true;
        names[static_cast<size_t>(selected)]->Render();
    }
    // An empty slot names no character: the flow says so when it is played or deleted.
    LoginScreens::SelectSlot(slotIds[static_cast<size_t>(selected)]);
}

void CLoginGump::AutoLogIn() {
    OnEnter();
}

int32_t CLoginGump::SelectedSlotId() const {
    return slotIds[static_cast<size_t>(selected)];
}

int32_t CLoginGump::slotOf(const CGump* child) const {
    const auto it = std::find(names.begin(), names.end(), child);
    return it != names.end() ? static_cast<int32_t>(it - names.begin()) : -1;
}

bool CLoginGump::IsPointInGump(int32_t px, int32_t py) {
    return IsPointInOwnFrame(this, px, py);
}
void CLoginGump::HandleLButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}
void CLoginGump::HandleRButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}

void CLoginGump::OnChar(int32_t key) {
    if (key == 13) OnEnter();
    if (key == 27) OnEscape();
}

// The id is sent again before asking, because AddCharacter and RemoveCharacter change the ids
// without telling the flow.
void CLoginGump::OnEnter() {
    LoginScreens::SelectSlot(SelectedSlotId());
    LoginScreenFlow().playCharacterAsk();
}

void CLoginGump::HandleMouseMove(int32_t, int32_t) {
    // A field the pointer left shows its own hue again.
    for (CLoginInputControlGump* field : names) field->Render();
    MouseManager::SetCursor(kOrdinaryPointer);
}

void CLoginGump::OnEscape() {
    LoginScreenFlow().cancelToMainMenu();
}

void CLoginGump::OnChildSelect(CGump* child) {
    SelectSlot(slotOf(child));
}

// Activating a filled slot plays it, while an empty one leads to creating a character. The id is
// read after SelectSlot so that it belongs to the activated slot.
void CLoginGump::OnChildActivate(CGump* child) {
    SelectSlot(slotOf(child));
    if (SelectedSlotId() >= 0) {
        OnEnter();
    } else {
        LoginScreenFlow().newCharacter();
    }
}

// --- the question boxes --------------------------------------------------------------------------

CLoginQuestionGump::CLoginQuestionGump() : CGump(0, 0, 0, nullptr, 1, 0, 0) {
    // The box has no size yet: the derived constructor must set width, height and pitch before it
    // calls AllocateFrame, and only then can it draw.
    LoginQuestionGumpPtr = this;
    CGumpManager::SetFocus(this);
}

CLoginQuestionGump::~CLoginQuestionGump() {
    // If another box has registered itself in the meantime, the pointer is that box's and stays.
    if (LoginQuestionGumpPtr == this) LoginQuestionGumpPtr = nullptr;
    if (LoginGumpPtr == nullptr) return;
    LoginGumpPtr->SetVisible(1);
    CGump* focus = CGumpManager::GetFocusGump();
    // The focus returns to the screen only if this box or one of its children held it; a gump that
    // took the focus elsewhere keeps it.
    if (focus == this || (focus != nullptr && focus->IsChildOf(this))) CGumpManager::SetFocus(LoginGumpPtr);
}

void CLoginQuestionGump::OnChar(int32_t key) {
    if (key == 13) OnEnter();
    if (key == 27) OnEscape();
}

// Needs an allocated frame and the final width, since the text wraps at width - 120, which leaves
// 60 pixels on either side.
void CLoginQuestionGump::drawQuestion(const char* format, std::string_view name) {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    std::string text = format;
    const size_t at = text.find("%s");
    // The name is spliced in as text at the first %s, so a percent sign within the name is not
    // read as a format.
    if (at != std::string::npos) text.replace(at, 2, name);
    const plat::Rect clip{0, 0, bitmap.width, bitmap.height};
    FontManager::DrawstringBuf(60, 50, 2, kQuestionHue, text.c_str(), width - 120, bitmap.pixels.data(),
                               bitmap.width, clip, 0, 0, true);
}

void CLoginQuestionGump::HandleLButtonDown(int32_t px, int32_t py) {
    BringToFront(1);
    dragging = 1;
    grabX = px;
    grabY = py;
}

void CLoginQuestionGump::HandleLButtonUp(int32_t, int32_t) {
    dragging = 0;
    MouseManager::ReleaseCaptureOf(this);
}

// The grab point stays as it was at the press: grabbed at x 20 with the pointer now at 26, the box
// is asked to move by 6.
void CLoginQuestionGump::HandleMouseDrag(int32_t px, int32_t py) {
    if (dragging == 0) return;
    Move(px - grabX, py - grabY, 1, nullptr, 1);
}

void CLoginQuestionGump::HandleRButtonUp(int32_t, int32_t) {
    // The capture is released before the box is closed, so no member is used after CloseQuestion.
    MouseManager::ReleaseCaptureOf(this);
    LoginScreens::CloseQuestion();
}

void CLoginQuestionGump::OnEscape() {
    LoginScreens::CloseQuestion();
}

CDeleteCharGump::CDeleteCharGump(std::string_view name, int32_t) {
    debugName = "delete char gump";
    artId = 2600;
    int32_t bw = 0, bh = 0;
    GumpArt::GetSize(2600, &bw, &bh);
    width = 2 * bw + 268;
    height = 2 * bh + 124;
    // Rounds the row length up to a multiple of 8: a width of 348 gives a pitch of 352.
    pitch = (width + 7) / 8 * 8;
    x = GraphicManager::GetScreenCenterX() - width / 2;
    y = GraphicManager::GetScreenCenterY() - height / 2;
    AllocateFrame(0, "framedata for CDeleteCharGump");
    FillFrameWithGumpArtBox(2600, GumpCurrentFrameBitmap(this), false);
    drawQuestion("Permanently delete %s?", name);
    int32_t aw = 0, ah = 0;
    GumpArt::GetSize(1150, &aw, &ah);
    // The two buttons and the gap between them span four button widths, centred. With a width of
    // 348 and buttons of 60, OK starts at 54 and cancel at 234, leaving 54 on the right as well.
    const int32_t okX = (width - 4 * aw) / 2;
    AddLoginButton(this, okX, height - 2 * ah, 1153, 1155, 1154, CGump::kNoToolTipId,
                   deleteCharacterCallback);
    AddLoginButton(this, okX + 3 * aw, height - 2 * ah, 1150, 1152, 1151, CGump::kNoToolTipId,
                   cancelQuestionCallback);
}

void CDeleteCharGump::OnEnter() {
    LoginScreenFlow().deleteCharacter();
}

CPlayCharGump::CPlayCharGump(std::string_view name, int32_t) {
    debugName = "play char gump";
    artId = 1140;
    GumpArt::GetSize(1140, &width, &height);
    pitch = (width + 7) / 8 * 8;
    x = 121;
    y = 102;
    AllocateFrame(0, "framedata for CPlayCharGump");
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (!bitmap.pixels.empty()) {
        GumpArt::Draw(SpanCopyTrans, 1140, 0, 0, bitmap.pixels.data(), bitmap.width, bitmap.height);
        DrawLabelInFrame(this, 60, 125, width - 60, 2, kQuestionHue, "Password", false);
    }
    drawQuestion("Play as %s?", name);
    password = new CInputControlGump(60, 130, this, 1141, 1141, CInputControlGump::kText, kNameChars, 1,
                                     kQuestionHue, true, false, 0);
    // Art, margins and masking are set after construction, so the field is rendered once more
    // below when they are all in place.
    password->artHover = 1142;
    password->artSelected = 1143;
    password->marginLeft = 12;
    password->marginTop = 5;
    password->password = true;
    password->selected = true;
    CGumpManager::AddGump(password, this, 0);
    // Moves the focus from the box, where the base constructor put it, to the field, so typing
    // goes straight into the password.
    CGumpManager::SetFocus(password);
    password->Render();
    AddLoginButton(this, 117, 190, 1147, 1148, 1149, CGump::kNoToolTipId, playCharacterCallback);
    AddLoginButton(this, 204, 190, 1144, 1145, 1146, CGump::kNoToolTipId, cancelQuestionCallback);
}

bool CPlayCharGump::IsPointInGump(int32_t px, int32_t py) {
    return IsPointInOwnFrame(this, px, py);
}

void CPlayCharGump::OnEnter() {
    // The password is copied out of the field first, so the string stays valid even if the call
    // closes this box.
    const std::string typed(password->text.data(), static_cast<size_t>(password->TextLength()));
    LoginScreenFlow().playCharacter(typed);
}
