// The conference chat window: channel and user headers with their drop-down lists, the message
// box, the user list and the edit line, laid out around a split the user can move.
#include "chat/chat_conference.h"

#include "core/config_file.h"
#include "core/language_manager.h"
#include "gump/gump_button.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "render/render_gump_art.h"

#include <algorithm>

// Runs the chat window from both ends: server messages enter through the Apply functions and
// change its lists and boxes, while clicks, dialogs and typed lines end as chat commands or as
// text in the edit line. One registered window is shared through a global pointer, which the entry
// points test before use. Every size is derived from the window's size and two stored panel sizes,
// so a change to any of them needs a new layout. The window's place outlives it in a second
// global, which the next opening reads.
ChatWindowPlace g_ChatWindowPlace;
// Null while no window is registered. The constructor sets it and the destructor clears it, so it
// does not own the window in the way a smart pointer would.
CChatGump* g_pChatGump = nullptr;

namespace {

constexpr uint32_t kArtEdge = 2700;
constexpr uint32_t kArtSide = 2701;
constexpr uint32_t kArtResize = 2703;
constexpr uint32_t kArtClose = 2708;
constexpr uint32_t kArtClosePressed = 2709;
constexpr uint32_t kArtMinimise = 2710;
constexpr uint32_t kArtMinimisePressed = 2711;
constexpr uint32_t kArtMenu = 252;
constexpr uint32_t kArtMenuPressed = 253;
constexpr uint32_t kArtShortPiece = 256;
// The boxes hand these ids back in OnScrollPosChanged, which picks the scroll bar by them; the
// edit line's id has no bar there.
constexpr int32_t kMessageBoxId = 2;
constexpr int32_t kEditLineId = 3;
constexpr int32_t kUserListId = 4;
// A message's type plus this is its text entry: type 1 reads entry 21 and type 39 reads entry 59.
constexpr int32_t kSystemLineBase = 20;
constexpr int32_t kWelcomeEntry = 94;

// The command list: its labels' entries and its commands' entries, in this order.
constexpr int32_t kCommandLabels[10] = {3, 4, 5, 6, 7, 9, 10, 11, 12, 14};
// Paired with the labels by index, so both arrays must keep the same order and length. The index
// also makes the dialog's action number, and the order decides which prompt entry a command gets.
constexpr int32_t kCommandEntries[10] = {68, 71, 84, 83, 80, 72, 73, 75, 76, 85};

// The chat window's drop-down lists tell it when they go.
class ChatDropDown final : public CChatListPanel {
public:
    ChatDropDown(CChatGump* window, std::span<const ChatListEntry> entries, int32_t background)
        : CChatListPanel(window, entries, background), window_(window) {}
    ~ChatDropDown() override { window_->PanelGone(this); }

private:
    CChatGump* window_;
};

CButtonGump* makeButton(CGump* window, ButtonCallback callback, uint32_t up, uint32_t down) {
    auto* button = new CButtonGump(0, 0, window, CButtonGump::kPush, 0, callback, up, down, 0);
    CGumpManager::AddGump(button, window, 0);
    return button;
}

void closeChatCallback(CGump* window) {
    CloseGumpCallback(window);
}

void minimiseChatCallback(CGump* window) {
    if (window != nullptr) window->Minimize();
}

struct StatusColours {
    int32_t text;
    int32_t name;
};
// Besides the server's status digit, AddUserLine passes 4 for the user's own name, and
// AddStatusLine passes a message type. An unlisted value takes the ordinary colours.
StatusColours statusColours(int32_t status) {
    const ConfigOptions& o = g_ConfigOptions;
    switch (status) {
    case 1:
    case 3:
        return {o.chatColorOpsText, o.chatColorOpsName};
    case 2:
        return {o.chatColorMutedText, o.chatColorMutedName};
    case 4:
        return {o.chatColorSelfText, o.chatColorSelfName};
    case 5:
        return {o.chatColorSystemMessage, o.chatColorSystemMessage};
    default:
        return {o.chatColorText, o.chatColorName};
    }
}

// Stops at a zero or after three characters, so a fourth byte makes no difference; null gives an
// empty code.
std::u16string widenCode(const char* language) {
    std::u16string out;
    for (size_t i = 0; language != nullptr && i < 3 && language[i] != '\0'; ++i)
        out += static_cast<char16_t>(static_cast<unsigned char>(language[i]));
    return out;
}

bool sameLanguage(const char* language) {
    const std::u16string mine = widenCode(LanguageManager::getUserLanguageCodeString());
    return widenCode(language) == mine;
}

} // namespace

CChatGump::CChatGump(int32_t atX, int32_t atY, int32_t w, int32_t h, const char16_t* title)
    : CChatWindowGump(atX, atY, w, h, 2), chatName(title != nullptr ? title : u"") {
    debugName = "chat gump";
    const ConfigOptions& o = g_ConfigOptions;
    minimiseButton = makeButton(this, minimiseChatCallback, kArtMinimise, kArtMinimisePressed);
    resizeButton = makeButton(this, StartResizeChatCallback, kArtResize, kArtResize);
    splitButton = makeButton(this, StartResizeChatTextCallback, kArtResize, kArtResize);
    closeButton = makeButton(this, closeChatCallback, kArtClose, kArtClosePressed);
    channelMenuButton = makeButton(this, ButtonPressCallback, kArtMenu, kArtMenuPressed);
    // Ids 0 and 1 are the ones HandleButtonPress accepts, and TogglePanel reads them as the
    // channel list and the command list.
    channelMenuButton->reportsId = true;
    channelMenuButton->id = 0;
    userMenuButton = makeButton(this, ButtonPressCallback, kArtMenu, kArtMenuPressed);
    userMenuButton->reportsId = true;
    userMenuButton->id = 1;
    // The boxes report their scrolling to the bars from their first line on.
    messageBar = new CChatScrollBar(this);
    userBar = new CChatScrollBar(this);
    channelHeader = new CChatTextBox(this, false, false, 1, 0, o.chatColorConferenceMenuBackground);
    channelHeader->AddText(GetChatText(1).c_str(), o.chatColorMenuOption, 0, -1, -1, nullptr);
    userHeader = new CChatTextBox(this, false, false, 1, 0, o.chatColorCommandMenuBackground);
    userHeader->AddText(GetChatText(2).c_str(), o.chatColorMenuOption, 0, -1, -1, nullptr);
    editLine = new CChatTextBox(this, true, false, kEditLines, kEditLineId, o.chatColorInputBackground);
    editLine->AddText(u"", o.chatColorInput, 0, -1, -1, nullptr);
    userList = new CChatTextBox(this, false, true, kUserLines, kUserListId, o.chatColorUserListBackground);
    messageBox = new CChatTextBox(this, true, false, kMessageLines, kMessageBoxId, o.chatColorTextBackground);
    messageBox->AddText(GetChatText(kWelcomeEntry).c_str(), o.chatColorSystemMessage, 0, -1, -1, nullptr);
    for (CChatBorder*& border : borders) border = new CChatBorder(this);
    // Entry 0 is the fixed line that opens the new channel dialog, not a channel. It has no
    // command, and the searches by name start at 1 so that no server message can change or remove
    // it.
    channels.push_back({GetChatText(0), {}});
    for (size_t i = 0; i < std::size(kCommandLabels); ++i)
        commands.push_back({GetChatText(kCommandLabels[i]), GetChatText(kCommandEntries[i])});
    g_pChatGump = this;
    // The layout uses every button, bar, box and border, so it has to wait until all of them
    // exist.
    layout();
    CGumpManager::AddGump(this, nullptr, 0);
}

CChatGump::~CChatGump() {
    // Read while the size, the look and the panel sizes still hold, since the next window is
    // opened from them.
    savePlace();
    // Only the registered window forgets the registration: another may have taken it.
    if (g_pChatGump == this) {
        // Unregistered before the command goes out, so anything that looks for the window from
        // then on finds none.
        g_pChatGump = nullptr;
        SendChatCommand(u'X', u"");
    }
    // The lists tell the window when they go: they go while it is whole.
    if (channelPanel != nullptr) CloseGumpCallback(channelPanel);
    if (userPanel != nullptr) CloseGumpCallback(userPanel);
}

void CChatGump::savePlace() const {
    // Shrunk, the window's own size is the look's.
    const bool shrunk = look_.Shrunk();
    // A minimised window's x and y are those of its small form, so the normal place is saved
    // instead, along with the flag that lets OpenChatWindow minimise it again.
    g_ChatWindowPlace = {minimized ? normalX : x,
                         minimized ? normalY : y,
                         shrunk ? look_.NormalWidth() : width,
                         shrunk ? look_.NormalHeight() : height,
                         minimized != 0,
                         bottomPanelHeight,
                         sidePanelWidth};
}

int32_t CChatGump::splitX() const {
    // The split is stored as the right side's width and so follows the right edge. Width 640 with
    // a side panel of 140 splits at 500; a side panel of 620 would give 20, which is raised to 34.
    return std::max(width - sidePanelWidth, 34);
}
int32_t CChatGump::splitY() const {
    // Measured from the bottom like the side split from the right, and held at 90 or more.
    return std::max(height - bottomPanelHeight, 90);
}
int32_t CChatGump::GetTextAreaWidth() const {
    return splitX();
}
int32_t CChatGump::GetTextAreaHeight() const {
    return splitY();
}

// Works from the outside in: e is the thickness of a horizontal edge, v that of a vertical one, a
// and hh the arrow button's size, and sx, sy the split. Changing the order of the buttons breaks
// it, because later places are read from earlier ones.
void CChatGump::layout() {
    const int32_t e = GumpArt::Height(kArtEdge), v = GumpArt::Width(kArtSide);
    const int32_t a = GumpArt::Width(kArtMenu), hh = GumpArt::Height(kArtMenu);
    const int32_t sx = splitX(), sy = splitY();
    borders[0]->SetGeometry(false, kArtEdge, 0, 0, width);
    borders[1]->SetGeometry(false, kArtEdge, 0, height - e, width);
    borders[2]->SetGeometry(false, kArtEdge, v, hh + e, width - 2 * v);
    borders[3]->SetGeometry(false, kArtEdge, v, sy, sx - v);
    borders[4]->SetGeometry(true, kArtSide, 0, e, height - 2 * e);
    borders[5]->SetGeometry(true, kArtSide, width - v, e, height - 2 * e);
    borders[6]->SetGeometry(true, kArtSide, sx, e, height - 2 * e);
    borders[7]->SetGeometry(true, kArtShortPiece, v, e, hh);
    borders[8]->SetGeometry(true, kArtShortPiece, sx + v, e, hh);
    closeButton->SetPosition(width - v - closeButton->GetWidth(), e);
    // Stands directly left of the close button, which must therefore be placed first; the user
    // header's width in turn ends at this button.
    minimiseButton->SetPosition(closeButton->GetX() - minimiseButton->GetWidth(), e);
    resizeButton->SetPosition(width - v - resizeButton->GetWidth(), height - e - resizeButton->GetHeight());
    splitButton->SetPosition(sx - splitButton->GetWidth(), sy - splitButton->GetHeight());
    channelMenuButton->SetPosition(v, e);
    userMenuButton->SetPosition(sx + v, e);
    channelHeader->SetGeometry(a + v, e, sx - a - v, hh);
    userHeader->SetGeometry(sx + a + v, e, std::max(minimiseButton->GetX() - (sx + a + v), 1), hh);
    // The boxes and bars start below the top edge, the header row and the second edge, hence twice
    // e.
    const int32_t top = 2 * e + hh;
    messageBox->SetGeometry(a + v, top, sx - a - v, sy - top);
    messageBar->MoveAndResize(v, top, sy - top);
    editLine->SetGeometry(v, sy + e, sx - v, height - e - (sy + e));
    userList->SetGeometry(sx + a + v, top, width - v - (sx + a + v), height - e - top);
    userBar->MoveAndResize(sx + v, top, height - e - top);
    // The list has a new height by now, so its scroll position starts again from the top.
    userList->ScrollTo(0);
}

void CChatGump::Resize(int32_t w, int32_t h, int32_t split) {
    // With split set, w and h are the wanted split point, not a window size. In a window 640 wide,
    // w = 500 stores a side panel of 140, which splitX turns back into 500.
    if (split != 0) {
        sidePanelWidth = width - w;
        bottomPanelHeight = height - h;
    } else {
        width = std::max(w, 1);
        height = std::max(h, 1);
    }
    layout();
    // The open lists are fitted last, after the window has its new shape.
    if (channelPanel != nullptr) channelPanel->FitToParent();
    if (userPanel != nullptr) userPanel->FitToParent();
}

void CChatGump::AddChannel(const char16_t* name, bool passworded) {
    const std::u16string wanted = name != nullptr ? name : u"";
    // The command's last character carries the password state: a blank for a passworded channel,
    // "$" for an open one. A repeated announcement of a known channel changes just this character,
    // so the list gets no duplicate.
    const char16_t mark = passworded ? u' ' : u'$';
    for (size_t i = 1; i < channels.size(); ++i) {
        if (channels[i].name != wanted) continue;
        if (!channels[i].command.empty()) channels[i].command.back() = mark;
        return;
    }
    channels.push_back({wanted, GetChatText(65) + u"\"" + wanted + u"\"" + mark});
}

void CChatGump::RemoveChannel(const char16_t* name) {
    const std::u16string wanted = name != nullptr ? name : u"";
    for (size_t i = 1; i < channels.size(); ++i) {
        // Stops at the first match and passes over entry 0; an unknown name changes nothing.
        if (channels[i].name != wanted) continue;
        channels.erase(channels.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void CChatGump::AddSystemLine(const std::u16string& text) {
    messageBox->AddText(text.c_str(), g_ConfigOptions.chatColorSystemMessage, 0, -1, -1, nullptr);
}

void CChatGump::AddStatusLine(int32_t status, std::u16string_view text) {
    const StatusColours c = statusColours(status);
    const std::u16string line(text);
    messageBox->AddText(line.c_str(), c.text, c.name, -1, -1, nullptr);
}

void CChatGump::AddUserLine(int32_t type, const char* language, std::u16string_view s1,
                            std::u16string_view s2) {
    // The first character is the status, the rest the name; a line without one names nobody.
    if (s1.empty()) return;
    // "1Ann" gives status 1 and the name Ann; a first character that is no digit counts as status
    // 0 and is still cut off.
    int32_t status = s1[0] >= u'0' && s1[0] <= u'9' ? s1[0] - u'0' : 0;
    const std::u16string name(s1.substr(1));
    // The user's own colours override whatever status the server sent.
    if (name == chatName) status = 4;
    if (g_ConfigOptions.translationServerAutomatic && !sameLanguage(language)) {
        const std::u16string text(s2);
        // Once the request is taken, the original line is not added; otherwise it is shown below
        // as it came.
        if (RequestChatTranslation(name.c_str(), text.c_str(), language)) return;
    }
    int32_t start = -1, end = -1;
    const std::u16string line = FormatChatText(GetChatText(type + kSystemLineBase), name, s2, &start, &end);
    const StatusColours c = statusColours(status);
    // The language stays with the line so that a later click in HandleLButtonUp can tell whether
    // to ask for a translation.
    const std::u16string tag = widenCode(language);
    messageBox->AddText(line.c_str(), c.text, c.name, start, end, tag.c_str());
}

void CChatGump::TogglePanel(int32_t id) {
    // A reference to the member itself, so the new list is stored in the right one. On closing it
    // is not cleared here: the list's destructor does that through PanelGone.
    CChatListPanel*& panel = id == 0 ? channelPanel : userPanel;
    if (panel != nullptr) {
        CloseGumpCallback(panel);
        return;
    }
    std::vector<ChatListEntry> entries;
    if (id == 0) {
        // The entries borrow the names' storage, so the channels must not change before the list
        // is built from them.
        for (const Channel& channel : channels) entries.push_back({channel.name.c_str(), 0});
    } else {
        for (const Command& command : commands) entries.push_back({command.label.c_str(), 0});
    }
    const int32_t background = id == 0 ? g_ConfigOptions.chatColorConferenceMenuBackground
                                       : g_ConfigOptions.chatColorCommandMenuBackground;
    panel = new ChatDropDown(this, entries, background);
    panel->SetPosition(id == 0 ? 0 : splitX(), GumpArt::Height(kArtMenu) + GumpArt::Height(kArtEdge));
}

void CChatGump::PanelGone(CChatListPanel* panel) {
    // Compared by address, so a list that goes leaves the other one's pointer alone.
    if (channelPanel == panel) channelPanel = nullptr;
    if (userPanel == panel) userPanel = nullptr;
}

void CChatGump::HandleButtonPress(int32_t id) {
    if (id == 0 || id == 1) TogglePanel(id);
}

void CChatGump::focusEdit() {
    CGumpManager::SetFocus(this);
    editLine->ShowCaretAtEnd();
}

void CChatGump::ChildNotify(const char16_t* lineText, CGump* source) {
    // Copied before anything is closed, because the text may belong to the list that is about to
    // go.
    const std::u16string clicked = lineText != nullptr ? lineText : u"";
    if (source != nullptr && source == channelPanel) {
        CloseGumpCallback(channelPanel);
        if (clicked == channels.front().name) {
            // Action -1 marks the answer as a new channel for OnDialogResult. Returning here
            // leaves out the focus call at the end, which would take the focus to the chat window.
            new CChatDialog(this, -1, GetChatText(18).c_str(), GetChatText(19).c_str(),
                            GetChatText(20).c_str());
            return;
        }
        for (size_t i = 1; i < channels.size(); ++i) {
            if (channels[i].name != clicked) continue;
            editLine->SetText(channels[i].command.c_str());
            break;
        }
    } else if (source != nullptr && source == userPanel) {
        CloseGumpCallback(userPanel);
        // Counts the commands before the clicked one that need an argument, as their prompts
        // follow each other from entry 96. If commands 0 and 2 need one and 1 does not, a click on
        // 2 reads entry 97.
        int32_t waiting = 0;
        for (size_t i = 0; i < commands.size(); ++i) {
            const std::u16string& command = commands[i].command;
            // A command ending in "$" is complete and goes straight into the edit line; the others
            // first ask for their argument in a dialog.
            const bool immediate = !command.empty() && command.back() == u'$';
            if (commands[i].label == clicked) {
                if (immediate) {
                    editLine->SetText(command.c_str());
                    break;
                }
                // The action is 2 * i + 1, so command 2 sends 5 and OnDialogResult gets (5 - 1) /
                // 2 = 2 back. It cannot collide with the -1 of the channel dialog.
                new CChatDialog(this, 2 * static_cast<int32_t>(i) + 1, GetChatText(96 + waiting).c_str(), u"",
                                nullptr);
                return;
            }
            if (!immediate) ++waiting;
        }
    } else if (source == userList) {
        // On an empty line a clicked user starts a command from entry 68 addressed to that name;
        // on a started line just the name is added at the end.
        if (editLine->GetText()[0] == u'\0') {
            editLine->AppendText((GetChatText(68) + clicked + u" ").c_str());
        } else {
            editLine->AppendText(clicked.c_str());
        }
    }
    focusEdit();
}

void CChatGump::OnScrollPosChanged(int32_t pos, int32_t range, int32_t id) {
    if (id == kMessageBoxId) messageBar->SetValue(pos, range);
    if (id == kUserListId) userBar->SetValue(pos, range);
}

void CChatGump::OnThumbMoved(int32_t pos, int32_t max, CGump* scrollBar) {
    // The bar's position is on its own scale, so its maximum goes along for the box to convert it.
    if (scrollBar == messageBar) messageBox->ScrollToThumb(pos, max);
    if (scrollBar == userBar) userList->ScrollToThumb(pos, max);
}

void CChatGump::OnScrollStep(bool down, CGump* scrollBar) {
    if (scrollBar == messageBar) messageBox->ScrollStep(down);
    if (scrollBar == userBar) userList->ScrollStep(down);
}

bool CChatGump::OnTextEntered(const char16_t* text, CGump*) {
    const ChatCommand command = MatchChatCommand(text != nullptr ? text : u"");
    SendChatCommand(command.action, command.argument);
    return true;
}

void CChatGump::OnDialogResult(CGump* dialog, const char16_t* text, const char16_t* text2) {
    const std::u16string first = text != nullptr ? text : u"";
    const std::u16string second = text2 != nullptr ? text2 : u"";
    const auto* chatDialog = dynamic_cast<CChatDialog*>(dialog);
    const int32_t action = chatDialog != nullptr ? chatDialog->action : -1;
    if (action == -1) {
        // The second field is added in braces only when it is filled: "Den" and "key" send
        // "Den{key}", while "Den" alone sends "Den".
        SendChatCommand(u'c', second.empty() ? first : first + u"{" + second + u"}");
        return;
    }
    const auto index = static_cast<size_t>((action - 1) / 2);
    // Rejects an action that names no command before the index is used.
    if (action < 1 || index >= commands.size()) return;
    editLine->SetText(commands[index].command.c_str());
    editLine->AppendText(first.c_str());
    // The first command, action 1, ends in a blank so that the user can type on after the
    // argument; the others are closed with "$".
    editLine->AppendText(action == 1 ? u" " : u"$");
}

void CChatGump::OnFocusLost() {
    editLine->OnFocusLost();
}

void CChatGump::OnChar(int32_t key) {
    editLine->OnChar(key);
}

int32_t CChatGump::HeaderToggleAt(int32_t px, int32_t py) const {
    // The channel header toggles only on its left part, over the arrow's height; the user header
    // on the whole box.
    const int32_t cx = px - channelHeader->GetX(), cy = py - channelHeader->GetY();
    // The part is 10 pixels narrower than the arrow: with an arrow 30 wide, offsets 0 to 19 toggle
    // the list and 20 does not.
    if (cx >= 0 && cx < GumpArt::Width(kArtMenu) - 10 && cy >= 0 && cy < GumpArt::Height(kArtMenu)) return 0;
    const int32_t ux = px - userHeader->GetX(), uy = py - userHeader->GetY();
    if (ux >= 0 && uy >= 0 && ux < userHeader->GetWidth() && uy < userHeader->GetHeight()) return 1;
    return -1;
}

void CChatGump::Draw(const plat::Rect& clip) {
    // Shrinking is applied at each draw while minimised, so a message that arrives meanwhile
    // changes the art at the next one.
    if (visible && minimized) look_.Shrink(*this, kArtMinimised, 1, newMessage ? kArtNewMessage : 0);
    CChatWindowGump::Draw(clip);
}

void CChatGump::RestoreWindow() {
    if (minimized) Restore();
    // The normal size has to be back before the layout, which computes every child from width and
    // height.
    look_.Unshrink(*this);
    newMessage = false;
    layout();
}

void CChatGump::HandleLButtonDown(int32_t px, int32_t py) {
    BringToFront(1);
    beginDrag(px, py);
    MouseManager::SetCapture(this);
    look_.Press(minimized != 0);
}

void CChatGump::HandleMouseDrag(int32_t px, int32_t py) {
    // A move event at the press point does not count as a drag, so a still hand can complete a
    // click.
    if (dragging && (px != pressX || py != pressY)) look_.Drag();
    dragTo(px, py);
}

void CChatGump::HandleLButtonUp(int32_t px, int32_t py) {
    dragging = false;
    MouseManager::SetCapture(nullptr);
    // Minimised, only a double click does anything: it brings the window back.
    if (look_.Release(minimized != 0)) {
        // This test comes before the minimised one below, which would otherwise swallow the double
        // click.
        RestoreWindow();
        return;
    }
    if (minimized) return;
    const int32_t toggled = HeaderToggleAt(px, py);
    if (toggled >= 0) {
        TogglePanel(toggled);
        return;
    }
    focusEdit();
    // With automatic translation, foreign lines are already requested on arrival, so a click asks
    // for nothing more.
    if (g_ConfigOptions.translationServerAutomatic) return;
    if (const CChatTextBox::Line* line = messageBox->LineUnderPointer()) {
        // widenCode built the tag from single bytes, so narrowing it again loses nothing.
        const std::string tag(line->tag.begin(), line->tag.end());
        if (!line->tag.empty() && !sameLanguage(tag.c_str()))
            RequestChatTranslation(nullptr, line->text.c_str(), tag.c_str());
    }
}

CChatGump* OpenChatWindow(const char16_t* title) {
    if (g_pChatGump != nullptr) {
        if (g_pChatGump->minimized) g_pChatGump->RestoreWindow();
        g_pChatGump->BringToFront(0);
        return g_pChatGump;
    }
    const ChatWindowPlace place = g_ChatWindowPlace;
    CChatGump* window = nullptr;
    // An x of -1 means that no place is stored, and the default size is used.
    if (place.x != -1) {
        window = new CChatGump(place.x, place.y, place.width, place.height, title);
        // The constructor has already laid the window out with its initial panel sizes, so the
        // stored ones need the Resize below to take effect. Minimising comes last, after the
        // normal shape is complete.
        window->bottomPanelHeight = place.bottomPanelHeight;
        window->sidePanelWidth = place.sidePanelWidth;
        window->Resize(place.width, place.height, 0);
        if (place.minimized) window->Minimize();
    } else {
        window = new CChatGump(0, 0, 640, 480, title);
    }
    return window;
}

void RequestConferenceChat(const char16_t* chatName) {
    if (g_pChatGump != nullptr) {
        // The title may be null here, since an existing window is just restored and raised.
        // Without one, the server is asked, and its control message 1005 opens the window.
        OpenChatWindow(nullptr);
        return;
    }
    SendOpenChat(chatName != nullptr ? chatName : u"");
}

void ApplyChatControl(uint16_t type, const char* language, std::u16string_view s1, std::u16string_view s2) {
    const ConfigOptions& o = g_ConfigOptions;
    // This type and 1005 are handled before the window test because both must work while no window
    // is open.
    if (type == 1003) {
        new CChatDialog(nullptr, -1, GetChatText(16).c_str(), GetChatText(17).c_str(), nullptr);
        return;
    }
    if (type == 1005) {
        const std::u16string title(s1);
        OpenChatWindow(title.c_str());
        return;
    }
    CChatGump* window = g_pChatGump;
    if (window == nullptr) return;
    const std::u16string first(s1);
    if ((type >= 1 && type <= 36) || type == 40 || type == 41) {
        window->AddSystemLine(FormatChatText(GetChatText(type + kSystemLineBase), s1, s2));
        // Type 3 also takes the named user off the list, besides its system line.
        if (type == 3) window->userList->RemoveText(first.c_str());
        return;
    }
    switch (type) {
    case 37:
    case 38:
        window->AddUserLine(type, language, s1, s2);
        return;
    case 39:
        // Noted only while minimised: Draw shows it in the small form, and RestoreWindow clears
        // it.
        if (window->minimized && !window->newMessage) window->newMessage = true;
        window->AddUserLine(type, language, s1, s2);
        return;
    case 1000:
        window->AddChannel(first.c_str(), !s2.empty() && s2[0] == u'1');
        return;
    case 1001:
        window->RemoveChannel(first.c_str());
        return;
    case 1004:
        // The destructor saves the place, unregisters the window and sends its closing command, so
        // the pointer must not be used after this.
        delete window;
        return;
    case 1006: {
        // The first character is the status; an empty name is no user.
        if (s1.empty()) return;
        const int32_t colour = s1[0] == u'1' || s1[0] == u'3' ? o.chatColorOpsName
                               : s1[0] == u'2'                ? o.chatColorMutedName
                                                              : o.chatColorName;
        const std::u16string user(s1.substr(1));
        window->userList->UpdateText(user.c_str(), colour, 0, -1, -1, nullptr);
        return;
    }
    case 1007:
        window->userList->RemoveText(first.c_str());
        return;
    case 1008:
        window->userList->Clear();
        window->channelHeader->AddText(GetChatText(1).c_str(), o.chatColorMenuOption, 0, -1, -1, nullptr);
        return;
    case 1009:
        window->channelHeader->AddText(first.c_str(), o.chatColorMenuOption, 0, -1, -1, nullptr);
        window->AddSystemLine(FormatChatText(GetChatText(95), s1, u""));
        return;
    default:
        window->messageBox->AddText(u"Error", o.chatColorText, o.chatColorName, -1, -1, nullptr);
        return;
    }
}

void ApplyChatText(const char*, uint16_t type, std::u16string_view text) {
    if (g_pChatGump != nullptr) g_pChatGump->AddStatusLine(type, text);
}

void AddTranslatedChatLine(const char16_t* name, const char16_t* text) {
    const std::u16string who = name != nullptr ? name : u"";
    const std::u16string what = text != nullptr ? text : u"";
    if ((who.empty() && what.empty()) || g_pChatGump == nullptr) return;
    // Without a name, as for a clicked line, the translated text stands alone; otherwise "Ann" and
    // "hello" give "Ann: hello".
    const std::u16string line = who.empty() ? what : who + u": " + what;
    // Tagged with the user's own language, so sameLanguage holds for the line and a click does not
    // request its translation again.
    const std::u16string tag = widenCode(LanguageManager::getUserLanguageCodeString());
    g_pChatGump->messageBox->AddText(line.c_str(), g_ConfigOptions.chatColorText, 0, -1, -1, tag.c_str());
}
