// The game master's private chat.
#include "chat/chat_gm_chat.h"

#include "chat/chat_border.h"
#include "chat/chat_gms_line.h"
#include "chat/chat_text_box.h"
#include "core/config_file.h"
#include "core/language_manager.h"
#include "gump/gump_button.h"
#include "gump/gump_helpers.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "net/gms_sock.h"
#include "render/render_gump_art.h"
#include "windows/windows_main_menu.h"

#include <algorithm>

// OpenGMChat creates the window, which enters itself in g_pGMChatGump and announces itself to the
// service; its destructor announces the end, saves the place and clears the pointer. Typed lines
// go out through OnTextEntered, and incoming ones reach the message box through the installed
// services. Those services and the translation entry look at g_pGMChatGump when they are called,
// so a line that arrives after the window has closed is dropped.
CGMChatGump* g_pGMChatGump = nullptr;

namespace {

struct ArtSize {
    int32_t w = 0, h = 0;
};
// The size starts at 0 by 0, which is what the caller gets if GetSize stores nothing.
ArtSize artSize(uint32_t art) {
    ArtSize size;
    GumpArt::GetSize(art, &size.w, &size.h);
    return size;
}

void minimiseCallback(CGump* window) {
    if (window != nullptr) window->Minimize();
}

} // namespace

ChatWindowPlace g_GMChatPlace;

// The children and the pane come before layout, which positions every one of them. The accept line
// goes out last, from a finished window. The name is cut to 255 units before who can put it into a
// command.
CGMChatGump::CGMChatGump(int32_t atX, int32_t atY, int32_t w, int32_t h, uint32_t id,
                         std::u16string_view name)
    : CChatWindowGump(atX, atY, w, h, 2), gmId(id), gmName(name.substr(0, 255)) {
    debugName = "gm chat gump";
    g_pGMChatGump = this;
    const ConfigOptions& o = g_ConfigOptions;
    minimiseButton = new CButtonGump(0, 0, this, CButtonGump::kPush, 0, minimiseCallback, kArtMinimise,
                                     kArtMinimiseDown, 0);
    resizeButton = new CButtonGump(0, 0, this, CButtonGump::kPush, 0, StartResizeChatCallback, kArtResize,
                                   kArtResize, 0);
    closeButton =
        new CButtonGump(0, 0, this, CButtonGump::kPush, 0, CloseGumpCallback, kArtClose, kArtCloseDown, 0);
    for (CButtonGump* button : {minimiseButton, resizeButton, closeButton})
        CGumpManager::AddGump(button, this, 0);
    titleBox = new CGMChatTextBox(this, false, false, 1, 0, o.chatColorConferenceMenuBackground);
    titleBox->AddText(u"VARENHOLT GM CHAT", o.chatColorSystemMessage, 0, -1, -1, nullptr);
    editLine = new CGMChatTextBox(this, true, false, 12, 2, o.chatColorInputBackground);
    editLine->AddText(u"", o.chatColorInput, 0, -1, -1, nullptr);
    messageBox = new CGMChatTextBox(this, true, false, 256, 1, o.chatColorTextBackground);
    messageBox->AddText(u"Welcome to Varenholt GM chat!", o.chatColorSystemMessage, 0, -1, -1, nullptr);
    scrollBar = new CGMChatScrollBar(this);
    // The borders are alike until layout gives each index its art, direction and place.
    for (CGMChatBorder*& border : borders) border = new CGMChatBorder(this);
    // The bar follows the message box and drives it, as conference chat's bars do.
    pane_.textBox = messageBox;
    pane_.scrollBar = scrollBar;
    scrollPane = &pane_;
    layout();
    CGumpManager::AddGump(this, nullptr, 0);
    GMS::SendLine(GMS::kAcceptGMChat, who());
}

// However the window is closed, the end line is sent from here. A minimised window saves its
// normal position, so the next one does not open where the icon stood.
CGMChatGump::~CGMChatGump() {
    GMS::SendLine(GMS::kEndGMChat, who());
    g_GMChatPlace.x = minimized != 0 ? normalX : x;
    g_GMChatPlace.y = minimized != 0 ? normalY : y;
    g_GMChatPlace.width = width;
    g_GMChatPlace.height = height;
    g_GMChatPlace.minimized = minimized != 0;
    // Only its own entry is cleared, so another window's pointer would survive.
    if (g_pGMChatGump == this) g_pGMChatGump = nullptr;
}

// Id 42 and the name Mod give "42 Mod". Decimal digits are ASCII, so widening them one by one is
// enough.
std::u16string CGMChatGump::who() const {
    const std::string id = std::to_string(gmId);
    return std::u16string(id.begin(), id.end()) + u" " + gmName;
}

void CGMChatGump::layout() {
    const int32_t e = artSize(ChatPane::kArtEdge).h;
    const int32_t v = artSize(ChatPane::kArtSide).w;
    const int32_t a = artSize(kArtScrollBar).w;
    const int32_t hh = artSize(kArtScrollBar).h;
    const int32_t w = width, h = height;
    // The split between messages and edit line lies 120 above the bottom, but never higher than
    // row 90: a height of 480 gives 360, and heights under 210 give 90.
    const int32_t splitY = std::max(h - kBottomPanel, 90);
    borders[0]->SetGeometry(false, ChatPane::kArtEdge, 0, 0, w);
    borders[1]->SetGeometry(false, ChatPane::kArtEdge, 0, h - e, w);
    borders[2]->SetGeometry(false, ChatPane::kArtEdge, v, hh + e, w - 2 * v);
    borders[3]->SetGeometry(false, ChatPane::kArtEdge, v, splitY, w - 2 * v);
    borders[4]->SetGeometry(true, ChatPane::kArtSide, 0, e, h - 2 * e);
    borders[5]->SetGeometry(true, ChatPane::kArtSide, w - v, e, h - 2 * e);
    borders[6]->SetGeometry(true, kArtShortPiece, v, e, hh);
    resizeButton->SetPosition(w - resizeButton->GetWidth() - v, h - resizeButton->GetHeight() - e);
    // The order matters from here: the minimise button is placed against the close button's
    // position, and the title fills the row up to the minimise button.
    closeButton->SetPosition(w - closeButton->GetWidth() - v, e);
    minimiseButton->SetPosition(closeButton->GetX() - minimiseButton->GetWidth(), e);
    titleBox->SetGeometry(v, e, std::max(minimiseButton->GetX() - v, 1), std::max(hh, 1));
    // The pane starts below the top edge, the title row and the second edge, and ends at the
    // split. With e = 4, hh = 20 and the split at 360, it starts at 28 and is 332 high.
    const int32_t paneHeight = std::max(splitY - 2 * e - hh, 1);
    scrollBar->MoveAndResize(v, 2 * e + hh, paneHeight);
    // The box gives up the bar's width and a gap of 2 on its left, and so ends at w - v, where the
    // right side piece begins.
    messageBox->SetGeometry(a + v + 2, 2 * e + hh, std::max(w - 2 * v - 2 - a, 1), paneHeight);
    // In the same example the edit line runs from 364 for 112 rows, to 476, where the bottom edge
    // starts.
    editLine->SetGeometry(v, splitY + e, std::max(w - 2 * v, 1), std::max(h - e - splitY - e, 1));
}

// The status is ignored; the colours are read from the options for each line, so a changed setting
// applies to later lines.
void CGMChatGump::AddText(const char16_t* text, int32_t, int32_t highlightStart, int32_t highlightEnd,
                          const char16_t* tag) {
    messageBox->AddText(text, g_ConfigOptions.chatColorText, g_ConfigOptions.chatColorName, highlightStart,
                        highlightEnd, tag);
    if (minimized) newMessage = true;
}

bool CGMChatGump::OnTextEntered(const char16_t* text, CGump*) {
    // The typed line is not shown: the window shows only what the service sends back.
    GMS::SendLine(GMS::kGMChatLine, who() + u" " + (text != nullptr ? text : u""));
    return true;
}

void CGMChatGump::OnFocusLost() {
    editLine->OnFocusLost();
}

// Keys that reach the window itself go on to the edit line, so typing works with the focus on
// either.
void CGMChatGump::OnChar(int32_t key) {
    editLine->OnChar(key);
}

// The smallest height, 98, keeps the bottom of the window below the lowest split, 90.
void CGMChatGump::Resize(int32_t w, int32_t h, int32_t) {
    width = std::max(w, 93);
    height = std::max(h, 98);
    layout();
}

void CGMChatGump::Draw(const plat::Rect& clip) {
    // The minimised look has to be applied before the base class draws.
    if (visible && minimized) look_.Shrink(*this, kArtMinimised, 1);
    CChatWindowGump::Draw(clip);
}

void CGMChatGump::HandleLButtonDown(int32_t px, int32_t py) {
    raiseAndDrag(px, py);
    look_.Press(minimized != 0);
}

void CGMChatGump::HandleLButtonUp(int32_t px, int32_t py) {
    endDrag();
    // layout works from width and height, so it runs after Restore and Unshrink. The new-message
    // mark goes too, as the messages are in view again.
    if (look_.Release(minimized != 0)) {
        Restore();
        look_.Unshrink(*this);
        newMessage = false;
        layout();
        return;
    }
    if (minimized) return;
    // A click on the title ends here: it neither moves the focus to the edit line nor asks for a
    // translation.
    const int32_t tx = px - titleBox->GetX(), ty = py - titleBox->GetY();
    if (tx >= 0 && ty >= 0 && tx < titleBox->GetWidth() && ty < titleBox->GetHeight()) {
        HandleButtonPress(0);
        return;
    }
    CGumpManager::SetFocus(editLine);
    editLine->ShowCaretAtEnd();
    // A clicked line in another language is translated on request while translation is not automatic.
    if (g_ConfigOptions.translationAutomatic) return;
    const CChatTextBox::Line* line = messageBox->LineUnderPointer();
    if (line == nullptr || line->tag.empty()) return;
    // Copies, because a translation is added to this same box, and adding a line could invalidate
    // the one pointed to.
    const std::u16string text = line->text, tag = line->tag;
    GMS::Services().translateLine(text.c_str(), tag.c_str());
}

void CGMChatGump::HandleMouseDrag(int32_t px, int32_t py) {
    // A drag event at the press point itself is no movement and is not reported to the look.
    if (dragging && (px != pressX || py != pressY)) look_.Drag();
    dragTo(px, py);
}

// The name and text become one line, "Mod: hello"; without a name it starts with the colon.
// Without a language code the tag is empty, and a click does not send such a line for translation.
void AddTranslatedGMChatLine(const char16_t* name, const char16_t* text) {
    if (g_pGMChatGump == nullptr || text == nullptr) return;
    std::u16string line = name != nullptr ? name : u"";
    line.append(u": ").append(text);
    const char* code = LanguageManager::getUserLanguageCodeString();
    const std::string code8 = code != nullptr ? code : "";
    const std::u16string tag(code8.begin(), code8.end());
    g_pGMChatGump->messageBox->AddText(line.c_str(), g_ConfigOptions.chatColorText,
                                       g_ConfigOptions.chatColorText, -1, -1, tag.c_str());
}

void CGumpManager::OpenGMChat() {
    if (g_pGMChatGump != nullptr) {
        g_pGMChatGump->BringToFront(1);
        return;
    }
    if (g_pGMSSock == nullptr || !g_pGMSSock->connected()) return;
    const ChatWindowPlace& place = g_GMChatPlace;
    // A negative x means no saved place, so the window opens at 0, 0 with 640 by 480. The result
    // of new is not kept here: the constructor registers the window itself.
    if (place.x >= 0)
        new CGMChatGump(place.x, place.y, place.width, place.height, GMS::g_GMId, GMS::g_GMName);
    else
        new CGMChatGump(0, 0, 640, 480, GMS::g_GMId, GMS::g_GMName);
    // Command 10 went out from the window; it is not sent a second time.
}

namespace {

// The callback has to delete the box itself. The connection is tested again in OpenGMChat, since
// it may have dropped while the question stood open.
void acceptGMChat(CGump* box) {
    delete box;
    CGumpManager::OpenGMChat();
}

void refuseGMChat(CGump* box) {
    delete box;
}

} // namespace

void InstallGMChatServices(GMS::GMSServices& services) {
    services.gmChatOpen = [] { return g_pGMChatGump != nullptr; };
    services.askGMChat = [] {
        CGumpManager::AddGump(
            new CYesNoGump("A GM is requesting a chat session.", acceptGMChat, refuseGMChat, 51), nullptr, 1);
    };
    services.endGMChat = [] {
        GMS::Services().systemText(u"The GM has ended this chat session.");
        // Deleting null does nothing, so this also holds when no chat is open. The destructor
        // clears the pointer.
        delete g_pGMChatGump;
    };
    services.addGMChatLine = [](std::u16string_view line) {
        if (g_pGMChatGump == nullptr) return;
        // A view need not end in a null character, but AddText takes a plain pointer, so the line
        // is copied first.
        const std::u16string text(line);
        g_pGMChatGump->AddText(text.c_str(), 0, -1, -1, nullptr);
    };
}
