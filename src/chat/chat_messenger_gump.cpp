// The messenger windows' base and its small boxes.
#include "chat/chat_messenger_gump.h"

#include "chat/chat_gm_chat.h"
#include "chat/chat_gms_line.h"
#include "chat/chat_list_panel.h"
#include "chat/chat_messenger_list.h"
#include "chat/chat_messenger_store.h"
#include "core/config_file.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_helpers.h"
#include "gump/gump_html_box.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "media/media_sound_manager.h"
#include "render/render_gump_art.h"
#include "render/render_text.h"
#include "render/render_unicode_font.h"

#include <algorithm>
#include <vector>

namespace {

// Builds the messenger windows and carries input from their frame buttons to their handlers. A
// derived constructor sets its texts, child fields and minimum size, then finish makes the
// buttons, sizes the window and registers it. Resize and Layout place the children and redraw the
// frame, whose art also carries the title, header and check-box texts. A press reaches
// HandleButtonPress through pressCallback, and a small box hands its answer to its owner's
// OnSubDialogResult. CloseLater sets a flag that the next Update acts on by deleting the window,
// and a shared list of windows lets a destructor find those it owns.
struct ButtonArts {
    uint32_t normal, hover, pressed;
};
// By index; 0 to 2 are the frame's own, 14 the check box (off, on).
constexpr std::array<ButtonArts, CMessengerGump::kButtonCount> kButtonArts{{
    {2703, 0, 2703},
    {2710, 0, 2711},
    {2708, 0, 2709},
    {4023, 4024, 4025},
    {4020, 4021, 4022},
    {4014, 4015, 4016},
    {4029, 4030, 4031},
    {4014, 4015, 4016},
    {4017, 4018, 4019},
    {4002, 4003, 4004},
    {4005, 4006, 4007},
    {4026, 4027, 4028},
    {4011, 4012, 4013},
    {4008, 4009, 4010},
    {211, 0, 210},
}};

int32_t textWidth(int font, std::u16string_view text) {
    // The measuring call takes a null-terminated string and a view need not end in one, hence the
    // copy. Set and restore of the font must stay paired around the call.
    const std::u16string line(text);
    UnicodeSetFont(font);
    const int32_t w = UnicodeGetStringWidth(line.c_str());
    UnicodeRestoreFont();
    return w;
}

// Words laid into lines no wider than width; a word wider than that stands alone.
std::vector<std::u16string> wrapWords(int font, std::u16string_view text, int32_t width) {
    std::vector<std::u16string> lines;
    std::u16string line;
    size_t at = 0;
    while (at < text.size()) {
        // Without a further space find gives npos, which min turns into the text's end. For "ab
        // cd" the words end at 2 and 5, and the last step puts at to 6, past the size of 5, which
        // ends the loop.
        const size_t end = std::min(text.find(u' ', at), text.size());
        const std::u16string_view word = text.substr(at, end - at);
        const std::u16string tried = line.empty() ? std::u16string(word) : line + u" " + std::u16string(word);
        // The first word on a line is taken unmeasured, so an overlong word gets its own line and
        // no empty line is pushed before it.
        if (!line.empty() && textWidth(font, tried) > width) {
            lines.push_back(line);
            line = std::u16string(word);
        } else {
            line = tried;
        }
        at = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void pressCallback(CGump* window) {
    // The callback receives nothing but the window, so the pressed button's id travels in
    // lastPressedButton.
    if (window != nullptr) window->HandleButtonPress(window->lastPressedButton);
}

void minimiseCallback(CGump* window) {
    if (window != nullptr) window->Minimize();
}

// Every messenger window, so that an owner can find its sub-windows.
std::vector<CMessengerGump*>& allWindows() {
    // Built on first use and holding plain pointers: the base constructor adds a window and the
    // base destructor takes it out.
    static std::vector<CMessengerGump*> windows;
    return windows;
}

} // namespace

int32_t MessengerArtWidth(uint32_t art) {
    int32_t w = 0, h = 0;
    GumpArt::GetSize(art, &w, &h);
    return w;
}

int32_t MessengerArtHeight(uint32_t art) {
    int32_t w = 0, h = 0;
    GumpArt::GetSize(art, &w, &h);
    return h;
}

void MessengerDrawText(const BitmapBuf& bitmap, int font, std::u16string_view text, int32_t x, int32_t y,
                       uint16_t colour) {
    if (bitmap.pixels.empty() || text.empty()) return;
    const std::u16string line(text);
    UnicodeSetFont(font);
    // The bitmap's own bounds are the clip rectangle, so a line too long for the window is cut at
    // its edge.
    UnicodeDrawString(bitmap.pixels.data(), bitmap.width, line.c_str(), x, y, colour,
                      {0, 0, bitmap.width, bitmap.height});
    UnicodeRestoreFont();
}

void CMessengerGump::finish(std::initializer_list<std::pair<int32_t, int32_t>> buttonsAt, int32_t w,
                            int32_t h) {
    // Buttons come before Resize, whose Layout places the ones that exist by then. Fields, title
    // and minimum size must likewise be set before finish is called, because Resize reads them.
    for (const auto& [index, position] : buttonsAt) CreateButton(index, position);
    Resize(w, h, 0);
    CGumpManager::AddGump(this, nullptr, 0);
}

CMessengerGump::CMessengerGump(int32_t atX, int32_t atY, int32_t w, int32_t h, CMessengerGump* owner)
    : CChatWindowGump(atX, atY, std::max(w, 1), std::max(h, 1), 2), owner_(owner) {
    debugName = "messenger gump";
    allWindows().push_back(this);
}

CMessengerGump::~CMessengerGump() {
    auto& windows = allWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    // Sub-windows go with their owner; each one's own destructor takes it out of the list.
    for (;;) {
        // The search starts afresh after each deletion, because a sub-window's destructor erases
        // from this same vector and may delete windows of its own, which invalidates iterators.
        auto it = std::find_if(windows.begin(), windows.end(),
                               [this](const CMessengerGump* g) { return g->owner_ == this; });
        if (it == windows.end()) break;
        delete *it;
    }
}

CButtonGump* CMessengerGump::CreateButton(int32_t index, int32_t position) {
    if (index < 0 || index >= kButtonCount) return nullptr;
    // The position is stored even when the button already exists, so a second call moves a button;
    // the move shows after the next Layout.
    positions[index] = position;
    if (buttons[index] != nullptr) return buttons[index];
    const ButtonArts& arts = kButtonArts[index];
    ButtonCallback callback = pressCallback;
    // The frame's three buttons act through their own callbacks and never reach HandleButtonPress;
    // the buttons from 3 on keep pressCallback and report their id for it.
    if (index == 0) callback = StartResizeChatCallback;
    if (index == 1) callback = minimiseCallback;
    if (index == 2) callback = CloseGumpCallback;
    const int32_t kind = index == 14 ? CButtonGump::kToggle : CButtonGump::kPush;
    auto* button = new CButtonGump(0, 0, this, kind, 0, callback, arts.normal, arts.pressed, 0);
    button->artOver = arts.hover;
    button->id = static_cast<uint32_t>(index);
    button->reportsId = index >= 3;
    CGumpManager::AddGump(button, this, 0);
    buttons[index] = button;
    return button;
}

void CMessengerGump::Resize(int32_t w, int32_t h, int32_t) {
    // A size below 1 keeps the present one, and the minimum is applied after that. Resize(0, 100)
    // on a window 400 wide with the default minimums gives 400 x 160.
    width = std::max(w >= 1 ? w : width, minWidth);
    height = std::max(h >= 1 ? h : height, minHeight);
    // Rounded up to a multiple of 8: a width of 321 gives a pitch of 328, while 400 stays 400.
    pitch = (width + 7) / 8 * 8;
    DrawFrame();
    Layout();
}

int32_t CMessengerGump::headerLines() const {
    return int32_t{showTo} + showFrom + showDate + showSubject;
}

void CMessengerGump::DrawFrame() {
    // The minimised look keeps its art until the window is restored.
    if (look_.Shrunk()) return;
    currentFrame = 0;
    // Computed here as well as in Resize, because RestoreWindow reaches this through Layout
    // without passing Resize.
    pitch = (width + 7) / 8 * 8;
    AllocateFrame(0, "framedata for CMessengerGump");
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    DrawGumpArtBoxInFrame(0, 0, width, height, kArtFrame, bitmap, true);
    const int32_t left = MessengerArtWidth(kArtFrame + kPieceLeft) + 2;
    const int32_t titleX = titleCentred ? std::max((width - textWidth(20, title)) / 2, 0) : left;
    MessengerDrawText(bitmap, 20, title, titleX, 16, 1);
    int32_t lineY = 16 + MessengerArtHeight(kArtFrame + kPieceTop) + 6;
    // The left inset is taken off both sides, so the wrapped text keeps equal margins.
    for (const std::u16string& line : wrapWords(0, description, width - 2 * left))
        MessengerDrawText(bitmap, 0, line, left, lineY, 1), lineY += 16;
    int32_t headerY = MessengerArtHeight(kArtFrame + kPieceTopRight) + 5;
    // The order of this table is the order on screen, and Layout's sum for the subject field
    // relies on the subject coming last. A header with an edit field draws just its label, since
    // the field shows the value.
    const struct {
        bool shown;
        std::u16string_view label;
        const std::u16string& value;
        bool hasField;
    } headers[] = {{showTo, u"TO: ", toText, toField != nullptr},
                   {showFrom, u"FROM: ", fromText, false},
                   {showDate, u"DATE: ", dateText, false},
                   {showSubject, u"SUBJECT: ", subjectText, subjectField != nullptr}};
    for (const auto& header : headers) {
        if (!header.shown) continue;
        // Labels end at x 120, where values and fields begin: a label 40 pixels wide starts at 80.
        MessengerDrawText(bitmap, 4, header.label, 120 - textWidth(4, header.label), headerY, 1);
        if (!header.hasField) MessengerDrawText(bitmap, 4, header.value, 120, headerY, 1);
        headerY += 23;
    }
    // The label's place is read from the check box itself, so it is right only once Layout has
    // positioned that button; this is why Layout ends by drawing the frame again.
    if (buttons[14] != nullptr)
        MessengerDrawText(bitmap, 4, checkLabel, buttons[14]->GetX() + buttons[14]->GetWidth() + 5,
                          buttons[14]->GetY(), static_cast<uint16_t>(g_ConfigOptions.chatColorInput));
}

void CMessengerGump::Layout() {
    if (look_.Shrunk()) return;
    const int32_t e = MessengerArtWidth(kArtFrame + kPieceTopRight);
    const int32_t b = MessengerArtHeight(kArtFrame + kPieceTopRight);
    const int32_t w = width, h = height;
    // In a window too narrow for its buttons the computed place can be negative; it is held at 0.
    auto place = [](CButtonGump* button, int32_t bx, int32_t by) {
        button->SetPosition(std::max(bx, 0), std::max(by, 0));
    };
    for (int32_t i = 0; i < kButtonCount; ++i) {
        CButtonGump* button = buttons[i];
        if (button == nullptr) continue;
        const int32_t bw = button->GetWidth();
        if (i == 0) {
            place(button, w - bw, h - button->GetHeight());
        } else if (i == 2) {
            place(button, w - bw - e, 12);
        } else if (i == 1) {
            // Minimise stands directly left of close, or takes close's place in a window without
            // that button.
            const int32_t closeWidth = buttons[2] != nullptr ? buttons[2]->GetWidth() : 0;
            place(button, w - bw - e - closeWidth, 12);
        } else {
            const int32_t pos = positions[i];
            // Centred unless one of the positions below applies, which is how position 2 works.
            int32_t bx = (w - bw) / 2;
            if (pos == 1) bx = e + 5;
            if (pos == 5) bx = w - bw - e - 5;
            if (pos == 3 || pos == 4) {
                // Positions 1, 3, 4 and 5 form a row of four with three equal gaps. With w 400, e
                // 20 and bw 30, d3 is 230 and x3 is 76 + 30 + 25 = 131; position 4 mirrors it at
                // 239, between the outer buttons at 25 and 345.
                const int32_t d3 = w - 2 * (e + 2 * bw + 5);
                const int32_t x3 = d3 / 3 + bw + e + 5;
                bx = pos == 3 ? x3 : w - x3 - bw;
            }
            if (pos >= 6 && pos <= 9) {
                const int32_t k = pos - 5;
                // Positions 6 to 9 stand between 1 and 5 in a row of six with five gaps. With w
                // 400, e 20 and bw 30, d5 is 170, so position 6 lands at 34 + 30 + 25 = 89 and
                // position 9 at 281. Multiplying before dividing keeps rounding from adding up
                // along the row.
                const int32_t d5 = w - 2 * (e + 3 * bw + 5);
                bx = (k * d5) / 5 + k * bw + e + 5;
            }
            place(button, bx, h - b);
        }
    }
    const int32_t fieldHeight = 2 * MessengerArtHeight(2700) + 18;
    const int32_t fieldWidth = w - e / 2 - 120;
    if (toField != nullptr && fieldWidth >= 1) toField->SetRect(120, b + 5, fieldWidth, fieldHeight);
    // The subject field goes below the header lines shown above it: with two of them it starts 46
    // pixels under the first line's place.
    if (subjectField != nullptr && fieldWidth >= 1)
        subjectField->SetRect(120, b + 5 + 23 * (int32_t{showTo} + showFrom + showDate), fieldWidth,
                              fieldHeight);
    const int32_t top = b + 5 + 23 * headerLines();
    const plat::Rect listRect{e / 2, top, w - e + e / 2, h - b - 5};
    if (addressList != nullptr) addressList->SetRect(listRect);
    // The -1 values let the list work out its own columns for the new width. SetRect also rebuilds
    // the rows, so a Layout refreshes the list.
    if (messageList != nullptr) messageList->SetRect(listRect, -1, -1, -1);
    if (mainField != nullptr) {
        if (singleLineField)
            mainField->SetRect(e / 2, top + 31, std::max(w - e, 1), fieldHeight);
        else
            mainField->SetRect(e / 2, top + 4, std::max(w - e, 1), std::max(h - top - b - 5, 1));
    }
    DrawFrame();
}

void CMessengerGump::Draw(const plat::Rect& clip) {
    if (!visible) return;
    UpdateButtons();
    // Applied on every draw while minimised, so the icon follows the unread count as messages
    // arrive or are read.
    if (minimized)
        look_.Shrink(*this, Messenger::CountUnreadMessages() > 0 ? kArtMinimisedUnread : kArtMinimised, 1);
    CGump::Draw(clip);
}

void CMessengerGump::RestoreWindow() {
    if (!minimized) return;
    Restore();
    // The look must be undone before Layout, because Layout and DrawFrame return at once while it
    // is shrunk.
    look_.Unshrink(*this);
    currentFrame = 0;
    Layout();
}

bool CMessengerGump::IsPointInGump(int32_t px, int32_t py) {
    if (minimized) return CChatWindowGump::IsPointInGump(px, py);
    // Children are tried first, as one may lie over a part of the frame whose pixels are 0; such
    // pixels count as outside the window.
    if (ChatAnyChildHit(this, px, py)) return true;
    if (px < 0 || py < 0 || px >= width || py >= height) return false;
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    const size_t at = static_cast<size_t>(py) * bitmap.width + static_cast<size_t>(px);
    return px < bitmap.width && at < bitmap.pixels.size() && bitmap.pixels[at] != 0;
}

void CMessengerGump::HandleLButtonDown(int32_t px, int32_t py) {
    raiseAndDrag(px, py);
    look_.Press(minimized != 0);
}

void CMessengerGump::HandleLButtonUp(int32_t, int32_t) {
    endDrag();
    if (!look_.Release(minimized != 0)) return;
    RestoreWindow();
    SoundManager::PlaySoundIfEnabled(kRestoreSound, 0, 0);
    newMessageMark = false;
}

void CMessengerGump::HandleMouseDrag(int32_t px, int32_t py) {
    // A window without the resize button is not moved here, so the yes/no, notice and edit boxes
    // stay where they were put.
    if (!dragging || buttons[0] == nullptr) return;
    if (px != pressX || py != pressY) look_.Drag();
    dragTo(px, py);
}

void CMessengerGump::HandleRButtonUp(int32_t, int32_t) {
    CloseLater();
}

void CMessengerGump::OnChar(int32_t key) {
    if (mainField != nullptr) mainField->OnChar(key);
}

void CMessengerGump::Update() {
    if (closePending) {
        // No member may be touched after this, hence the immediate return.
        delete this;
        return;
    }
    // A press on a row changed the selection; the rows are rebuilt now that no row is on the stack.
    if (messageList != nullptr) messageList->RefreshIfPending();
    if (addressList != nullptr) addressList->RefreshIfPending();
}

void CMessengerGump::Raise() {
    RestoreWindow();
    BringToFront(1);
}

void CMessengerGump::CentreIn(int32_t w, int32_t h, int32_t* outX, int32_t* outY) const {
    *outX = x + (width - w) / 2;
    *outY = y + (height - h) / 2;
}

CMessengerYesNoGump::CMessengerYesNoGump(CMessengerGump* owner, int32_t atX, int32_t atY, int32_t w,
                                         int32_t h, int32_t action, std::u16string_view text)
    : CMessengerGump(atX, atY, w, h, owner) {
    debugName = "messenger yes/no gump";
    // Set before finish, since its Resize applies them; the base's 320 x 160 would enlarge the
    // box.
    minWidth = 150;
    minHeight = 100;
    value = action;
    description = std::u16string(text.substr(0, 255));
    finish({{3, 1}, {4, 5}}, w, h);
}

CMessengerYesNoGump* CMessengerYesNoGump::Ask(CMessengerGump* owner, int32_t w, int32_t h, int32_t action,
                                              std::u16string_view text) {
    int32_t atX = 0, atY = 0;
    if (owner != nullptr) owner->CentreIn(w, h, &atX, &atY);
    return new CMessengerYesNoGump(owner, atX, atY, w, h, action, text);
}

void CMessengerYesNoGump::HandleButtonPress(int32_t id) {
    if (id == 3) {
        CMessengerGump* owner = Owner();
        if (owner != nullptr) {
            // An owner that returns false keeps the box open, and the user can answer again.
            if (!owner->OnSubDialogResult(value, nullptr, 0)) return;
        } else if (value == kActionGMChat) {
            CGumpManager::OpenGMChat();
        }
        // The press comes from a button that is this box's child, so deleting the box here would
        // destroy the button while its callback is still running.
        CloseLater();
    } else if (id == 4) {
        CloseLater();
    }
}

CMessengerNoticeGump::CMessengerNoticeGump(CMessengerGump* owner, int32_t atX, int32_t atY, int32_t w,
                                           int32_t h, int32_t action, std::u16string_view text)
    : CMessengerYesNoGump(owner, atX, atY, w, h, action, text) {
    debugName = "messenger notice gump";
    // The base constructor has already made and placed both buttons. The slot must be cleared with
    // the deletion, as Layout visits every non-null entry; CreateButton then just moves button 3
    // to the centre, and Layout applies it.
    delete buttons[4];
    buttons[4] = nullptr;
    CreateButton(3, 2);
    Layout();
}

CEditDescriptionGump::CEditDescriptionGump(CMessengerGump* owner, int32_t atX, int32_t atY, int32_t w,
                                           int32_t h, int32_t action, std::u16string_view name,
                                           std::u16string_view text)
    : CMessengerGump(atX, atY, w, h, owner) {
    debugName = "edit description gump";
    minWidth = 150;
    minHeight = 75;
    value = action;
    title = u"Edit Description";
    titleCentred = true;
    singleLineField = true;
    description = std::u16string(name.substr(0, 255));
    // Made before finish so that Layout sizes it; singleLineField gives it a one-line height.
    mainField = new CHTMLBox(this, 0, 309, 0, true);
    const std::u16string current(text.substr(0, 255));
    mainField->SetText(current.c_str(), g_ConfigOptions.chatColorInput);
    mainField->placeholder = false;
    finish({{3, 1}, {4, 5}}, w, h);
}

void CEditDescriptionGump::HandleButtonPress(int32_t id) {
    if (id == 3 && Owner() != nullptr) {
        const std::u16string* text = mainField->Text();
        const std::u16string given = text != nullptr ? *text : std::u16string();
        // The owner's result is not looked at: unlike the yes/no box, this one closes either way.
        // Without an owner the text is dropped.
        Owner()->OnSubDialogResult(value, given.c_str(), 0);
    }
    if (id == 3 || id == 4) CloseLater();
}

void InstallMessengerBoxServices(GMS::GMSServices& services) {
    services.askGMChat = [] {
        // No GM chat window exists yet to centre on: the box stands at the top left of the game area.
        CMessengerYesNoGump::Ask(nullptr, 150, 100, kActionGMChat, u"A GM is requesting a chat session.");
    };
    services.endGMChat = [] {
        if (g_pGMChatGump == nullptr) return;
        const int32_t atX = g_pGMChatGump->GetX() + (g_pGMChatGump->GetWidth() - 150) / 2;
        const int32_t atY = g_pGMChatGump->GetY() + (g_pGMChatGump->GetHeight() - 100) / 2;
        // The notice has no owner, so it outlives the chat window, whose place is read before the
        // deletion. With action 0 its button does nothing but close it.
        new CMessengerNoticeGump(nullptr, atX, atY, 150, 100, 0, u"The GM has ended this chat session.");
        delete g_pGMChatGump;
    };
}
