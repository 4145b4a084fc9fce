// The party-chat window.
#include "chat/chat_party_chat.h"

#include "chat/chat_list_panel.h"
#include "core/config_file.h"
#include "gump/gump_button.h"
#include "gump/gump_helpers.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_window_services.h"
#include "render/render_gump_art.h"
#include "world/world_object_manager.h"

// Shows party messages in a scrolling pane with a resize button in the corner. OpenPartyChat
// raises the existing window or creates one, and the destructor clears the shared pointer so that
// a later call can create another. The constructor and Resize both go through layout, which places
// the pane and the button from the current width and height.
CPartyChatGump* g_pPartyChatGump = nullptr;

CPartyChatGump::CPartyChatGump(int32_t atX, int32_t atY, int32_t w, int32_t h, const char16_t* title)
    : CChatWindowGump(atX, atY, w, h) {
    debugName = "party chat gump";
    scrollPane = &pane;
    pane.Create(this, true, false, kKeptLines, 1);
    // The button does not exist yet, so this call lays out the pane alone; the call after the
    // button is added places it.
    layout();
    AddText(title);
    resizeButton = new CButtonGump(0, 0, this, CButtonGump::kPush, 0, StartResizeChatCallback, kArtResize,
                                   kArtResize, 0);
    CGumpManager::AddGump(resizeButton, this, 0);
    layout();
    CGumpManager::AddGump(this, nullptr, 0);
}

CPartyChatGump::~CPartyChatGump() {
    // The comparison keeps the end of some other instance from clearing the pointer to the current
    // window.
    if (g_pPartyChatGump == this) g_pPartyChatGump = nullptr;
}

void CPartyChatGump::layout() {
    pane.Layout(width, height);
    if (resizeButton == nullptr) return;
    int32_t side = 0, edge = 0, unused = 0;
    GumpArt::GetSize(ChatPane::kArtSide, &side, &unused);
    GumpArt::GetSize(ChatPane::kArtEdge, &unused, &edge);
    // The button stays inside the border art: in a window 200 wide, a button 16 wide beside a 4
    // pixel side gets x = 180.
    resizeButton->SetPosition(width - resizeButton->GetWidth() - side,
                              height - resizeButton->GetHeight() - edge);
}

void CPartyChatGump::AddText(const char16_t* text) {
    // The setting is used as a 16-bit colour; the box keeps 15 bits.
    pane.textBox->AddText(text, g_ConfigOptions.partyMessageColor, 0, -1, -1, nullptr);
}

bool CPartyChatGump::IsPointInGump(int32_t px, int32_t py) {
    return CGump::IsPointInGump(px, py);
}

void CPartyChatGump::HandleLButtonDown(int32_t px, int32_t py) {
    beginDrag(px, py);
}

void CPartyChatGump::HandleLButtonUp(int32_t, int32_t) {
    dragging = false;
    MouseManager::SetCapture(nullptr);
}

void CPartyChatGump::HandleMouseDrag(int32_t px, int32_t py) {
    dragTo(px, py);
}

void CPartyChatGump::HandleRButtonUp(int32_t, int32_t) {
    CloseGumpCallback(this);
}

void CPartyChatGump::Resize(int32_t w, int32_t h, int32_t) {
    width = std::max(w, 1);
    height = std::max(h, 1);
    layout();
}

CPartyChatGump* OpenPartyChat() {
    if (g_pPartyChatGump != nullptr) {
        g_pPartyChatGump->BringToFront(0);
        return g_pPartyChatGump;
    }
    // Without a player object the serial is 0, and the membership test decides on that.
    const uint32_t player = g_pPlayerObject != nullptr ? g_pPlayerObject->GetSerial() : 0;
    if (!IsGumpPartyMember(player)) return nullptr;
    g_pPartyChatGump = new CPartyChatGump(1, 1, 200, 100, u"Party Chat");
    CGumpManager::Singletons().partyChat = g_pPartyChatGump;
    return g_pPartyChatGump;
}
