// The character selection screen.
#include "windows/windows_char_select.h"
#include "core/config_file.h"
#include "core/report_log.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_text_input.h"
#include "gump/mouse_manager.h"
#include "net/login_flow.h"
#include "render/render_gump_art.h"
#include "windows/main_menu_gump.h"

#include <algorithm>

CLoginGump* LoginGumpPtr = nullptr;

namespace {

constexpr int32_t kEmptyToolTip = 100023;
constexpr int32_t kFilledToolTip = 100022;

CLoginGump* screenOf(CGump* gump) {
    return gump != nullptr && gump == LoginGumpPtr ? LoginGumpPtr : nullptr;
}

void playCallback(CGump* screen) {
    if (CLoginGump* selection = screenOf(screen)) selection->OnEnter();
}
void backCallback(CGump* screen) {
    if (screenOf(screen) != nullptr) Login::CancelToMainMenu();
}
void newCallback(CGump* screen) {
    if (screenOf(screen) != nullptr) Login::NewCharacter();
}
void deleteCallback(CGump* screen) {
    if (screenOf(screen) == nullptr) return;
    LoginScreens::ShowBox("Deleting characters is not part of this client yet.",
                          LoginScreen::CharacterSelection, true, false);
}

} // namespace

CLoginGump::CLoginGump() : CGump(0, 0, 0, nullptr, 1, 640, 480) {
    debugName = "login gump";
    artId = 1100;
    toolTipId = -1;
    LoginGumpPtr = this;
    selected = std::clamp(g_ConfigOptions.defaultChar, 0, kSlots - 1);
    pitch = 640;
    AllocateFrame(0, "framedata for CLoginGump");
    int32_t w = 0, h = 0;
    GumpArt::GetSize(2600, &w, &h);
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    TileGumpArt(3604, bitmap);
    DrawGumpArtBoxInFrame(160, 70, 2 * w + 320, 2 * h + 255, 2600, bitmap, false);
    DrawLabelInFrame(this, w + 220, h + 60, 320, 2, 847, "Character Selection", false);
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

void CLoginGump::setName(int32_t slot, std::string_view name) {
    CLoginInputControlGump* field = names[static_cast<size_t>(slot)];
    field->SetText(name);
    field->toolTipId = name.empty() ? kEmptyToolTip : kFilledToolTip;
    field->Render();
    if (!name.empty() && field->HasFocus()) field->OnChar(CInputControlGump::kKeyEnd);
}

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

void CLoginGump::RemoveCharacter(int32_t slotId) {
    const auto used = slotIds.begin() + count;
    const auto found = std::find(slotIds.begin(), used, slotId);
    if (found == used) return;
    for (auto slot = static_cast<int32_t>(found - slotIds.begin()); slot + 1 < count; ++slot) {
        const CLoginInputControlGump* below = names[static_cast<size_t>(slot + 1)];
        setName(slot, std::string_view(below->text.data(), static_cast<size_t>(below->TextLength())));
        slotIds[static_cast<size_t>(slot)] = slotIds[static_cast<size_t>(slot + 1)];
    }
    --count;
    setName(count, "");
    slotIds[static_cast<size_t>(count)] = -1;
}

void CLoginGump::SelectSlot(int32_t slot) {
    if (slot < 0 || slot >= kSlots) return;
    if (slot != selected) {
        names[static_cast<size_t>(selected)]->selected = false;
        names[static_cast<size_t>(selected)]->Render();
        selected = slot;
        names[static_cast<size_t>(selected)]->selected = true;
        names[static_cast<size_t>(selected)]->Render();
    }
    if (slotIds[static_cast<size_t>(selected)] >= 0)
        LoginScreens::SelectSlot(slotIds[static_cast<size_t>(selected)]);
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

void CLoginGump::OnEnter() {
    // An empty slot names no character: the flow says so.
    LoginScreens::SelectSlot(SelectedSlotId() >= 0 ? SelectedSlotId() : -1);
    Login::PlayCharacterAsk();
}

void CLoginGump::OnEscape() {
    Login::CancelToMainMenu();
}

void CLoginGump::OnChildSelect(CGump* child) {
    SelectSlot(slotOf(child));
}

void CLoginGump::OnChildActivate(CGump* child) {
    SelectSlot(slotOf(child));
    if (SelectedSlotId() >= 0) {
        OnEnter();
    } else {
        Login::NewCharacter();
    }
}
