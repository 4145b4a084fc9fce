// The escalation window, built of the chat family's text boxes: a prompt over an edit line.
#include "chat/chat_escalate.h"

#include "chat/chat_help_queue.h"
#include "gump/gump_button.h"
#include "gump/gump_helpers.h"
#include "gump/gump_html_box.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "net/client_sock.h"
#include "net/packet_send.h"

namespace {

constexpr int32_t kX = 170;
constexpr int32_t kY = 90;
constexpr int32_t kWidth = 300;
constexpr int32_t kHeight = 300;
constexpr int32_t kPromptColour = 0x0860;
constexpr int32_t kBackground = 0x1CE7;
constexpr uint32_t kArtConfirm = 2074;
constexpr uint32_t kArtConfirmPressed = 2075;
constexpr uint32_t kArtCancel = 2071;
constexpr uint32_t kArtCancelPressed = 2072;

CButtonGump* makeButton(CGump* window, int32_t id, int32_t bx, int32_t by, uint32_t up, uint32_t down) {
    auto* button = new CButtonGump(bx, by, window, CButtonGump::kPush, 0, ButtonPressCallback, up, down, 0);
    button->reportsId = true;
    button->id = static_cast<uint32_t>(id);
    CGumpManager::AddGump(button, window, 0);
    return button;
}

} // namespace

CEscalateGump::CEscalateGump(int32_t code, CHTMLBox* box)
    : CGump(kX, kY, 0, nullptr, 1, kWidth, kHeight), action(code), queueBox(box) {
    debugName = "escalate gump";
    prompt = new CChatTextBox(this, true, false, 1, 0, kBackground);
    prompt->SetGeometry(20, 20, kWidth - 40, 40);
    prompt->AddText(u"Enter call escalation text to be passed to the GQ menu.", kPromptColour, 0, -1, -1,
                    nullptr);
    edit = new CChatTextBox(this, true, false, 1, 0, kBackground);
    edit->SetGeometry(20, 70, kWidth - 40, 150);
    edit->AddText(u"", kPromptColour, 0, -1, -1, nullptr);
    confirmButton = makeButton(this, kConfirm, 65, 240, kArtConfirm, kArtConfirmPressed);
    cancelButton = makeButton(this, kCancel, 190, 240, kArtCancel, kArtCancelPressed);
    CGumpManager::AddGump(this, nullptr, 0);
}

std::u16string CEscalateGump::Text() const {
    std::u16string text = edit->GetText();
    if (text.size() > static_cast<size_t>(kMaxText)) text.resize(kMaxText);
    return text;
}

void CEscalateGump::HandleButtonPress(int32_t id) {
    if (id == kConfirm) {
        MessageBuffer message;
        PacketManager::SendEscalation(message, action, Text());
        if (g_pClientSock != nullptr) g_pClientSock->Send(message);
        // The box may have gone meanwhile; only the live queue box is closed.
        if (queueBox != nullptr && queueBox == g_pQueueBox) RunGMMenuCommand(1);
    }
    if (id == kConfirm || id == kCancel) CloseGumpCallback(this);
}

void CEscalateGump::HandleLButtonDown(int32_t px, int32_t py) {
    BringToFront(1);
    dragging = true;
    pressX = px;
    pressY = py;
    MouseManager::SetCapture(this);
}

void CEscalateGump::HandleMouseDrag(int32_t px, int32_t py) {
    if (dragging) Move(px - pressX, py - pressY, 1, nullptr, 1);
}

void CEscalateGump::HandleLButtonUp(int32_t, int32_t) {
    dragging = false;
    MouseManager::SetCapture(nullptr);
    CGumpManager::SetFocus(this);
    edit->ShowCaretAtEnd();
}

void CEscalateGump::OnChar(int32_t key) {
    if (key == 9) return;
    if (key == 27) {
        CGumpManager::KillFocus();
        return;
    }
    // Enter goes into the text, as the text may run over lines.
    if (key == 13) key = u'\n';
    const bool inserts = key != 8 && key < 0xE000;
    if (inserts && std::u16string_view(edit->GetText()).size() >= static_cast<size_t>(kMaxText)) return;
    edit->OnChar(key);
}

bool CEscalateGump::OnTextEntered(const char16_t*, CGump*) {
    return false;
}

CGump* CEscalateGump::GetGumpAt(int32_t px, int32_t py, CGump* skip) {
    if (!IsPointInGump(px, py)) return nullptr;
    for (CGump* child = firstChild; child != nullptr; child = child->next) {
        if (child == skip || !child->IsVisible() || !child->IsButtonGump()) continue;
        if (child->IsPointInGump(px - child->GetX(), py - child->GetY())) return child;
    }
    return this;
}

bool CEscalateGump::IsPointInGump(int32_t px, int32_t py) {
    return px >= 0 && py >= 0 && px < width && py < height;
}

void CEscalateGump::Draw(const plat::Rect& clip) {
    if (!visible) return;
    for (CGump* child = lastChild; child != nullptr; child = child->prev) child->Draw(clip);
}
