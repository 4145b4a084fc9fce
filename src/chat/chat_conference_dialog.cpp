// The chat's prompt dialog: a prompt, one or two labelled edit lines, cancel and confirm. Its
// answer goes to the chat window that opened it, or, without one, asks the server for chat.
#include "chat/chat_conference.h"

#include "chat/chat_border.h"
#include "core/config_file.h"
#include "gump/gump_button.h"
#include "gump/gump_manager.h"
#include "render/render_gump_art.h"

#include <algorithm>

namespace {

constexpr uint32_t kArtEdge = 2700;
constexpr uint32_t kArtSide = 2701;
constexpr uint32_t kArtCancel = 2708;
constexpr uint32_t kArtCancelPressed = 2709;
constexpr uint32_t kArtConfirm = 2714;
constexpr uint32_t kArtConfirmPressed = 2715;
constexpr int32_t kPromptColour = 0x7C1F;
constexpr int32_t kLabelColour = 0x7FE0;
constexpr int32_t kEditColour = 0x7FFF;
constexpr int32_t kRowHeight = 18;

// A null text becomes an empty line, so a caller may pass a missing prompt or label straight
// through.
CChatTextBox* oneLine(CGump* dialog, const char16_t* text, int32_t colour) {
    auto* box = new CChatTextBox(dialog, true, false, 1, 0, g_ConfigOptions.chatColorDialogBackground);
    box->AddText(text != nullptr ? text : u"", colour, 0, -1, -1, nullptr);
    return box;
}

} // namespace

// Builds the children from the top down: the prompt's measured height fixes the dialog's height,
// which in turn places the buttons and borders. Only then is the dialog centred, handed to the
// gump manager and given the focus.
CChatDialog::CChatDialog(CGump* parentWindow, int32_t dialogAction, const char16_t* prompt,
                         const char16_t* label, const char16_t* secondLabel)
    : CGump(0, 0, 0, nullptr, 1, kWidth, 1), action(dialogAction), owner(parentWindow) {
    debugName = "chat dialog";
    const int32_t e = GumpArt::Height(kArtEdge), v = GumpArt::Width(kArtSide);
    const int32_t inner = kWidth - 2 * v;
    promptBox = oneLine(this, prompt, kPromptColour);
    // The box needs its width before the prompt can be measured. It is then set again with the
    // measured height, which is never less than one row.
    promptBox->SetGeometry(v, e, inner, kRowHeight);
    const int32_t promptHeight = std::max(promptBox->GetLineHeight(), kRowHeight);
    promptBox->SetGeometry(v, e, inner, promptHeight);
    promptBox->ScrollTo(0);
    cancelButton = new CButtonGump(0, 0, this, CButtonGump::kPush, 0, ButtonPressCallback, kArtCancel,
                                   kArtCancelPressed, 0);
    // HandleButtonPress tells the two buttons apart by this id: 0 cancels, 1 confirms.
    cancelButton->reportsId = true;
    cancelButton->id = 0;
    CGumpManager::AddGump(cancelButton, this, 0);
    confirmButton = new CButtonGump(0, 0, this, CButtonGump::kPush, 0, ButtonPressCallback, kArtConfirm,
                                    kArtConfirmPressed, 0);
    confirmButton->reportsId = true;
    confirmButton->id = 1;
    CGumpManager::AddGump(confirmButton, this, 0);
    // The pointer decides, not the text: an empty second label still gives a second row.
    const bool two = secondLabel != nullptr;
    // The four edges are the top, the one under the prompt, the one under the row and the bottom;
    // a second row adds a fifth. With an edge of 4, a prompt of 18 and a button of 20, the height
    // is 18 + 20 + 16 + 18 = 72, or 94 with two rows.
    height = promptHeight + confirmButton->GetHeight() + 4 * e + kRowHeight + (two ? e + kRowHeight : 0);

    const auto labelled = [&](const char16_t* text, int32_t y, CChatTextBox** labelOut,
                              CChatTextBox** editOut) {
        *labelOut = oneLine(this, text, kLabelColour);
        (*labelOut)->SetGeometry(v, y, 1, kRowHeight);
        const int32_t w = std::min((*labelOut)->GetTextWidth() + 4, inner - 1);
        (*labelOut)->SetGeometry(v, y, w, kRowHeight);
        *editOut = oneLine(this, u"", kEditColour);
        (*editOut)->SetGeometry(v + w, y, inner - w, kRowHeight);
    };
    const int32_t firstY = e + promptHeight + e;
    labelled(label, firstY, &labelBox, &edit);
    // Tops of the inner edge strips, one under the prompt and one under each row. They fill the
    // gaps of height e that the height above allows for.
    std::vector<int32_t> dividers = {e + promptHeight, firstY + kRowHeight};
    if (two) {
        const int32_t secondY = firstY + kRowHeight + e;
        labelled(secondLabel, secondY, &secondLabelBox, &secondEdit);
        dividers.push_back(secondY + kRowHeight);
    }
    const int32_t buttonsY = height - e - confirmButton->GetHeight();
    cancelButton->SetPosition(width - v - cancelButton->GetWidth(), buttonsY);
    confirmButton->SetPosition(cancelButton->GetX() - confirmButton->GetWidth(), buttonsY);
    const auto border = [this](bool vertical, uint32_t art, int32_t bx, int32_t by, int32_t length) {
        (new CChatBorder(this))->SetGeometry(vertical, art, bx, by, length);
    };
    // Top and bottom strips span the full width; the sides run between them, hence the length less
    // 2 * e.
    border(false, kArtEdge, 0, 0, width);
    border(false, kArtEdge, 0, height - e, width);
    border(true, kArtSide, 0, e, height - 2 * e);
    border(true, kArtSide, width - v, e, height - 2 * e);
    for (const int32_t y : dividers) border(false, kArtEdge, v, y, inner);

    // Without an owner the dialog is centred on (320, 240), the middle of a 640 by 480 area.
    int32_t cx = 320, cy = 240;
    if (owner != nullptr) {
        cx = owner->GetX() + owner->GetWidth() / 2;
        cy = owner->GetY() + owner->GetHeight() / 2;
    }
    SetPosition(cx - width / 2, cy - height / 2);
    CGumpManager::AddGump(this, nullptr, 0);
    focusedEdit = edit;
    // The dialog itself holds the focus, not the edit line; OnChar passes the keys on to
    // focusedEdit, which must therefore be set by now.
    CGumpManager::SetFocus(this);
    edit->ShowCaretAtEnd();
}

// The answer is delivered here, so every way of closing the dialog reports exactly once. The edit
// lines are read first, while they still exist.
CChatDialog::~CChatDialog() {
    const std::u16string first = edit != nullptr ? edit->GetText() : u"";
    const std::u16string second = secondEdit != nullptr ? secondEdit->GetText() : u"";
    // The window that opened the dialog may have closed meanwhile; only the live one hears back.
    if (owner != nullptr) {
        // Only the pointers are compared; owner is not dereferenced, as it may point to a
        // destroyed window.
        if (owner != g_pChatGump) return;
        if (cancelled)
            g_pChatGump->OnDialogCancelled(this);
        else
            g_pChatGump->OnDialogResult(this, first.c_str(),
                                        secondEdit != nullptr ? second.c_str() : nullptr);
        return;
    }
    // Without an owner the first line is the name to ask for chat with; a cancelled dialog sends
    // nothing.
    if (!cancelled) SendOpenChat(first);
}

// Entering text in either line confirms the whole dialog. The flag must be cleared before closing,
// because the destructor reads it.
bool CChatDialog::OnTextEntered(const char16_t*, CGump*) {
    cancelled = false;
    CloseGumpCallback(this);
    // The line must not clear itself: it is gone with the dialog.
    return false;
}

// Any id but 1 leaves cancelled at its initial true, as does a right click.
void CChatDialog::HandleButtonPress(int32_t id) {
    if (id == 1) cancelled = false;
    CloseGumpCallback(this);
}

// Only the height of the click counts. With the first edit line at 26 and 18 high, a release at 43
// picks the first line and one at 44 the second.
void CChatDialog::HandleLButtonUp(int32_t, int32_t py) {
    focusedEdit = secondEdit != nullptr && py >= edit->GetY() + edit->GetHeight() ? secondEdit : edit;
    CGumpManager::SetFocus(this);
    focusedEdit->ShowCaretAtEnd();
}

void CChatDialog::HandleRButtonUp(int32_t, int32_t) {
    CloseGumpCallback(this);
}

void CChatDialog::OnChar(int32_t key) {
    if (focusedEdit != nullptr) focusedEdit->OnChar(key);
}

// Only buttons are found as children. Text boxes and borders yield the dialog itself, so that a
// click on an edit line reaches HandleLButtonUp.
CGump* CChatDialog::GetGumpAt(int32_t px, int32_t py, CGump* skip) {
    if (!IsPointInGump(px, py)) return nullptr;
    for (CGump* child = firstChild; child != nullptr; child = child->next) {
        if (child == skip || !child->IsVisible() || !child->IsButtonGump()) continue;
        if (child->IsPointInGump(px - child->GetX(), py - child->GetY())) return child;
    }
    return this;
}

bool CChatDialog::IsPointInGump(int32_t px, int32_t py) {
    return px >= 0 && py >= 0 && px < width && py < height;
}

// Draws from the last child to the first, the reverse of the search in GetGumpAt, so the child
// drawn on top is also the first one hit.
void CChatDialog::Draw(const plat::Rect& clip) {
    if (!visible) return;
    for (CGump* child = lastChild; child != nullptr; child = child->prev) child->Draw(clip);
}
