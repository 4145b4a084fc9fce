// The address book, its picker, the compose, new-message, read and web windows.
#include "chat/chat_messenger_windows.h"

#include "chat/chat_gm_chat.h"
#include "chat/chat_gms_line.h"
#include "chat/chat_messenger.h"
#include "chat/chat_messenger_list.h"
#include "chat/chat_messenger_store.h"
#include "core/config_file.h"
#include "core/game_flags.h"
#include "gump/gump_button.h"
#include "gump/gump_html_box.h"
#include "gump/gump_manager.h"

#include <algorithm>
#include <mutex>
#include <optional>

// Builds the messenger's windows and ties them to the line protocol. A button press reaches a
// window's HandleButtonPress, which sends a line, opens another window or asks a question whose
// answer comes back through OnSubDialogResult. Messages and address entries are passed about as
// indexes into shared stores that can change between events, so they are looked up again before
// use. A message without its body is requested first, and g_PendingRead holds the action until
// BodyArrived. The global pointers record the open windows, and InstallMessengerWindows must run
// before the service can reach them.
CMessengerWebGump* g_pWebGump = nullptr;
CAddressBookGump* g_pAddressBookGump = nullptr;
CAddressPickerGump* g_pAddressPickerGump = nullptr;
CReplyMessageGump* g_pComposeGump = nullptr;
CReadMessageGump* g_pReadMessageGump = nullptr;

namespace Messenger {

// One slot only: a second request overwrites the first, and BodyArrived empties it whichever
// message the body belongs to.
PendingRead g_PendingRead;
void FreePageTable() {
    ResetHtmlPageHistory();
}

} // namespace Messenger

namespace {

// Digits are plain ASCII, so widening them one by one gives correct UTF-16.
std::u16string decimal(uint64_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

// Returns a borrowed pointer, or null for -1 and for an index past the end. Don't hold it across a
// delete from the store.
MessengerMessage* message(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(Messenger::g_Messages.size())) return nullptr;
    return Messenger::g_Messages[static_cast<size_t>(index)].get();
}

AddressBookEntry* entry(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(Messenger::g_AddressBook.size())) return nullptr;
    return Messenger::g_AddressBook[static_cast<size_t>(index)].get();
}

// "<address> "name" (description)": how the service names an entry.
std::u16string entryForm(const AddressBookEntry& e) {
    return u"<" + e.address + u"> \"" + e.name + u"\" (" + e.description + u")";
}

// The user's own address, as command 3 begins.
std::u16string ownAddress() {
    // The trailing space matters: the edit in CAddressBookGump joins entryForm directly behind
    // this.
    return u"<" + decimal(g_PlayerSerial) + u"@" + std::u16string(GMS::kMailDomain) + u"> ";
}

// An ordinary description (not a service mark) is shown after the name.
bool ordinaryDescription(const AddressBookEntry& e) {
    // A first unit of 1 to 5 is a mark and stays hidden, while "friend" is shown. The empty test
    // has to come first, before the first unit is read.
    return !e.description.empty() && e.description[0] > 5;
}

int32_t selectedEntry(const CMessengerGump& window) {
    return window.addressList != nullptr ? window.addressList->selected : -1;
}

// A button the window doesn't have is skipped, so callers may name an id without checking for it.
void enable(CMessengerGump& window, int32_t index, bool on) {
    if (window.buttons[index] != nullptr) window.buttons[index]->disabled = !on;
}

// Changes the local copy, tells the service and redraws. For id 42 the line carries "42 1".
void markRead(MessengerMessage& m) {
    m.read = 1;
    GMS::SendLine(GMS::kMarkRead, decimal(m.id) + u" 1");
    Messenger::RedrawMessengerViews();
}

} // namespace

namespace Messenger {

std::u16string EntryLabel(int32_t index) {
    const AddressBookEntry* e = entry(index);
    if (e == nullptr) return {};
    return ordinaryDescription(*e) ? e->name + u" (" + e->description + u")" : e->name;
}

// Minimized windows are left out. The casts give the three pointers one common type, which the
// braced list needs.
void LayOutViews() {
    for (CMessengerGump* window :
         {static_cast<CMessengerGump*>(g_pMessageListGump), static_cast<CMessengerGump*>(g_pReadMessageGump),
          static_cast<CMessengerGump*>(g_pComposeGump)})
        if (window != nullptr && !window->minimized) window->Layout();
}

// The source window must exist, since it becomes the owner and gives the new window its size. For
// a loaded body, 7 passes the index as replyTo, 10 passes it as forwardOf, and kActionRead opens
// the read window.
void ReplyForwardOrRead(CMessengerGump* from, int32_t action, int32_t index) {
    const MessengerMessage* m = message(index);
    if (m == nullptr || from == nullptr) return;
    if (!m->bodyLoaded) {
        // Stored before the request goes out, so the answer finds it. It notes the kind of source
        // window rather than its pointer, because that window may be closed or replaced before the
        // body comes.
        g_PendingRead = {action, from == g_pMessageListGump, from == g_pReadMessageGump};
        GMS::SendLine(GMS::kGetBody, decimal(m->id));
        return;
    }
    if (action == kActionRead)
        new CReadMessageGump(from, 0, 0, from->width, from->height, index);
    else
        new CReplyMessageGump(from, 5, 5, from->width, from->height, -1, action == 7 ? index : -1,
                              action == 10 ? index : -1);
}

void BodyArrived(int32_t index) {
    // Copied and cleared first, so the request is served once and the windows built below start
    // with an empty slot.
    const PendingRead pending = g_PendingRead;
    g_PendingRead = {};
    CMessengerGump* over = nullptr;
    if (pending.fromList) over = g_pMessageListGump;
    // The source is looked up afresh. If the read window has closed meanwhile, over stays null for
    // a request that came from there, and nothing opens.
    if (pending.fromRead && g_pReadMessageGump != nullptr) over = g_pReadMessageGump;
    if (over == nullptr || message(index) == nullptr) return;
    if (pending.action == 7 || pending.action == 10)
        new CReplyMessageGump(over, 0, 0, over->width, over->height, -1, pending.action == 7 ? index : -1,
                              pending.action == 10 ? index : -1);
    else if (pending.action == kActionRead && pending.fromList)
        new CReadMessageGump(over, 0, 0, over->width, over->height, index);
}

void DeleteMessages(int32_t first, int32_t last, bool given) {
    // Runs from the highest index down, so removing one message doesn't shift those still to be
    // handled. The bounds may come in either order: 5 and 3 delete 5, 4, 3.
    for (int32_t i = std::max(first, last); i >= std::min(first, last); --i) {
        const MessengerMessage* m = message(i);
        if (m == nullptr) continue;
        if (given) {
            const auto& book = g_AddressBook;
            // The entry is matched by the sender's address alone. With no match no line is sent
            // for this message, but it still leaves the store below.
            const auto it = std::find_if(book.begin(), book.end(),
                                         [m](const auto& e) { return e->address == m->fromAddress; });
            if (it != book.end()) {
                // The line is built before the entry is deleted, as it reads from that entry.
                GMS::SendLine(GMS::kDeleteGivenEntry, entryForm(**it));
                DeleteAddressBookEntry(static_cast<int32_t>(it - book.begin()));
            }
        } else {
            GMS::SendLine(GMS::kDeleteMessage, decimal(m->id));
        }
        // Comes last in the loop, because m points into the store and its id and address are
        // needed above.
        DeleteMessageEntry(i);
    }
    RedrawMessengerViews();
    if (given) GMS::SendLine(GMS::kGetMessageList, {});
}

} // namespace Messenger

CAddressBookGump::CAddressBookGump(CMessengerGump* owner, int32_t atX, int32_t atY, int32_t w, int32_t h)
    : CMessengerGump(atX, atY, w, h, owner) {
    debugName = "address book gump";
    g_pAddressBookGump = this;
    minWidth = 400;
    minHeight = 400;
    title = u"Addresses";
    addressList = new CAddressListBox(this);
    finish({{2, 0}, {0, 0}, {6, 1}, {9, 2}, {11, 5}}, w, h);
}

// The test keeps an older window, destroyed late, from clearing the pointer of a newer one. The
// other windows here do the same.
CAddressBookGump::~CAddressBookGump() {
    if (g_pAddressBookGump == this) g_pAddressBookGump = nullptr;
}

void CAddressBookGump::UpdateButtons() {
    const AddressBookEntry* e = entry(selectedEntry(*this));
    // Writing to an entry is blocked while a compose window is open, because opening a second one
    // would delete the first along with its text. Special entries can be written to but not
    // deleted or edited.
    enable(*this, 6, g_pComposeGump == nullptr && e != nullptr);
    for (const int32_t i : {8, 9, 11}) enable(*this, i, e != nullptr && !e->special);
}

// Each action needs a selected entry, so nothing happens without one. The delete cases just ask;
// the deletion itself is done in OnSubDialogResult.
void CAddressBookGump::HandleButtonPress(int32_t id) {
    const int32_t index = selectedEntry(*this);
    const AddressBookEntry* e = entry(index);
    if (e == nullptr) return;
    const std::u16string who =
        e->name + (!e->description.empty() && e->description[0] > 5 ? u" (" + e->description + u")" : u"");
    switch (id) {
    case 6:
        if (g_pComposeGump == nullptr) new CReplyMessageGump(this, 5, 5, width, height, index, -1, -1);
        break;
    case 8:
        CMessengerYesNoGump::Ask(this, 260, 220, kActionDeleteOne,
                                 u"This will permanently delete the greeting card you received from " + who +
                                     u". Are you sure you want to do this?");
        break;
    case 9:
        CMessengerYesNoGump::Ask(this, 260, 190, kActionDeleteGiven,
                                 u"This will permanently delete the greeting card you gave " + who +
                                     u". Are you sure you want to do this?");
        break;
    case 11: {
        int32_t atX = 0, atY = 0;
        CentreIn(250, 150, &atX, &atY);
        new CEditDescriptionGump(this, atX, atY, 250, 150, kActionEditDescription, e->name, e->description);
        break;
    }
    default:
        break;
    }
}

bool CAddressBookGump::OnSubDialogResult(int32_t action, const char16_t* text, int32_t) {
    // The selection is read again, since the book may have changed while the question was open. If
    // the entry is gone, the answer has no effect.
    const int32_t index = selectedEntry(*this);
    AddressBookEntry* e = entry(index);
    if (e == nullptr) return true;
    switch (action) {
    case kActionDeleteOne:
        // Sent before the delete, which takes away the entry that e points to.
        GMS::SendLine(GMS::kDeleteReceivedEntry, entryForm(*e));
        Messenger::DeleteAddressBookEntry(index);
        break;
    case kActionDeleteGiven:
        GMS::SendLine(GMS::kDeleteGivenEntry, entryForm(*e));
        Messenger::DeleteAddressBookEntry(index);
        GMS::SendLine(GMS::kGetMessageList, {});
        break;
    case kActionEditDescription:
        // A null text counts as empty, and the text is cut to one unit less than kFieldUnits. The
        // entry is changed first so that the line below carries the new description.
        e->description = std::u16string(text != nullptr ? text : u"").substr(0, Messenger::kFieldUnits - 1);
        GMS::SendLine(GMS::kSetDescription, ownAddress() + entryForm(*e));
        break;
    default:
        return true;
    }
    // After a delete the old index would point at the next entry: removing entry 2 moves entry 3
    // into its place. Clearing the selection keeps a later press from acting on the wrong one.
    addressList->selected = -1;
    addressList->Refresh();
    return true;
}

CAddressPickerGump::CAddressPickerGump(CMessengerGump* owner, int32_t atX, int32_t atY, int32_t w, int32_t h)
    : CMessengerGump(atX, atY, w, h, owner) {
    debugName = "address picker gump";
    // The old picker must go before the pointer is set: its destructor clears the pointer, and
    // after the assignment this delete would hit the new window.
    delete g_pAddressPickerGump;
    g_pAddressPickerGump = this;
    minWidth = 400;
    minHeight = 200;
    title = u"Addresses";
    addressList = new CAddressListBox(this);
    finish({{2, 0}, {0, 0}, {3, 1}, {4, 5}}, w, h);
}

CAddressPickerGump::~CAddressPickerGump() {
    if (g_pAddressPickerGump == this) g_pAddressPickerGump = nullptr;
}

// Hands the chosen index to the owner as kActionPicked and then closes. Without a selection the
// window stays open.
void CAddressPickerGump::HandleButtonPress(int32_t id) {
    if (id == 3) {
        const int32_t index = selectedEntry(*this);
        if (index < 0) return;
        if (Owner() != nullptr) Owner()->OnSubDialogResult(kActionPicked, nullptr, index);
        CloseLater();
    } else if (id == 4) {
        CloseLater();
    }
}

// Sets up just the common state. The constructor that uses it must create mainField before CanSend
// or bodyText runs, as both use it unchecked.
CReplyMessageGump::CReplyMessageGump(CMessengerGump* owner, int32_t atX, int32_t atY, int32_t w, int32_t h)
    : CMessengerGump(atX, atY, w, h, owner) {
    debugName = "compose gump";
    // One compose window at a time.
    delete g_pComposeGump;
    g_pComposeGump = this;
    minWidth = 450;
    minHeight = 300;
    value = -1;
    showTo = showFrom = showSubject = true;
}

// A valid replyTo makes a reply, otherwise a valid forwardOf makes a forward, otherwise it is a
// new message. So 2, -1, -1 writes to entry 2, while -1, 4, -1 answers message 4. In a reply the
// recipient argument is replaced by the sender's entry.
CReplyMessageGump::CReplyMessageGump(CMessengerGump* owner, int32_t atX, int32_t atY, int32_t w, int32_t h,
                                     int32_t recipient, int32_t replyTo, int32_t forwardOf)
    : CReplyMessageGump(owner, atX, atY, w, h) {
    MessengerMessage* answered = message(replyTo >= 0 ? replyTo : forwardOf);
    const bool reply = replyTo >= 0 && answered != nullptr;
    const bool forward = !reply && answered != nullptr;
    if (reply) {
        const auto& book = Messenger::g_AddressBook;
        // Both address and name must match. A sender who isn't in the book gives -1, which leaves
        // recipient_ empty and so keeps CanSend false.
        const auto it = std::find_if(book.begin(), book.end(), [answered](const auto& e) {
            return e->address == answered->fromAddress && e->name == answered->fromName;
        });
        recipient = it != book.end() ? static_cast<int32_t>(it - book.begin()) : -1;
    }
    title = reply ? u"Reply To Message" : forward ? u"Forward Message" : u"Send Message";
    // A reply gets no recipient field, so its recipient can't be changed. setRecipient looks at
    // toField to choose where the name goes, so the field must exist before that call.
    if (!reply) {
        toField = new CHTMLBox(this, kActionPicked, 823, 0, true);
        toField->placeholder = false;
    }
    subjectField = new CHTMLBox(this, 0, 309, 0, true);
    if (answered != nullptr) {
        subjectField->SetText(std::u16string((reply ? u"Re: " : u"Fwd: ") + answered->subject).c_str(),
                              g_ConfigOptions.chatColorInput);
        subjectField->placeholder = false;
        // Kept apart from the typed text so that button 14 can take the quotation out and put it
        // back.
        quoted = answered->body;
        includeOriginal = true;
    } else {
        subjectField->SetText(std::u16string(kSubjectPlaceholder).c_str(), g_ConfigOptions.chatColorInput);
    }
    const uint32_t bodyStyle = answered != nullptr && !answered->toName.empty() ? 0 : 64;
    mainField = new CHTMLBox(this, 0, bodyStyle, 0, true);
    setBody();
    setRecipient(recipient);
    if (reply) {
        checkLabel = u"Include Original Message";
        // Frame 1 matches includeOriginal, which is already true here. A forward has no such
        // button, so its quotation stays in.
        CreateButton(14, 1)->currentFrame = 1;
        CreateButton(6, 4);
    } else {
        CreateButton(6, 1);
    }
    for (const int32_t i : {1, 2, 0}) CreateButton(i, 0);
    CreateButton(4, 5);
    Resize(w, h, 0);
    CGumpManager::AddGump(this, nullptr, 0);
    Messenger::LayOutViews();
    if (answered != nullptr) markRead(*answered);
}

CReplyMessageGump::~CReplyMessageGump() {
    if (g_pComposeGump == this) g_pComposeGump = nullptr;
}

// Rebuilds the shown body from the typed text, or the prompt, plus the quotation if it is
// included. With nothing typed and "Hi" quoted, the result is the prompt, an extra line break,
// then Hi in a BQ block.
void CReplyMessageGump::setBody() {
    std::u16string typed = std::u16string(kBodyPlaceholder);
    if (const std::u16string* text = mainField->Text(); text != nullptr && !mainField->placeholder)
        typed = *text;
    std::u16string html = std::u16string(typed);
    if (mainField->placeholder && !quoted.empty()) html += u"\n";
    if (includeOriginal && !quoted.empty()) html += u"<BQ>" + std::u16string(quoted) + u"\n</BQ>";
    // Read before SetText and put back after it. A box that has no text yet counts as a
    // placeholder, so the prompt alone doesn't make the message ready to send.
    const bool wasPlaceholder = mainField->placeholder || mainField->Text() == nullptr;
    mainField->SetText(html.c_str(), g_ConfigOptions.chatColorInput);
    mainField->placeholder = wasPlaceholder;
}

// An index without an entry clears the recipient and shows the pick prompt. The sender's name
// depends on the recipient, because a special entry switches useAccountName_, so fromText is
// worked out again at each pick.
void CReplyMessageGump::setRecipient(int32_t index) {
    const AddressBookEntry* e = entry(index);
    value = e != nullptr ? index : -1;
    recipient_ = e != nullptr ? std::optional<AddressBookEntry>(*e) : std::nullopt;
    useAccountName_ = e != nullptr && e->special;
    fromText = GMS::DisplayName(useAccountName_);
    const std::u16string label =
        e != nullptr ? Messenger::EntryLabel(index) : std::u16string(kPickPlaceholder);
    if (toField != nullptr)
        toField->SetText(std::u16string(label).c_str(), g_ConfigOptions.chatColorInput);
    else
        toText = label;
}

std::u16string CReplyMessageGump::bodyText() const {
    const std::u16string* text = mainField->Text();
    return text != nullptr ? *text : std::u16string();
}

std::u16string CReplyMessageGump::subjectText() const {
    const std::u16string* text = subjectField != nullptr ? subjectField->Text() : nullptr;
    // The prompt is treated as an empty subject. It is compared by text as well as by flag, so it
    // isn't sent even when the flag is clear.
    if (text == nullptr || subjectField->placeholder || *text == kSubjectPlaceholder) return {};
    return *text;
}

// A recipient and a body that isn't the prompt are required; a missing subject doesn't hold the
// message back.
bool CReplyMessageGump::CanSend() const {
    if (!recipient_) return false;
    return !mainField->placeholder && bodyText() != kBodyPlaceholder;
}

bool CReplyMessageGump::Send() {
    // This check also guarantees that recipient_ holds an entry before it is dereferenced below.
    if (!CanSend()) return false;
    const AddressBookEntry& to = *recipient_;
    std::u16string body = bodyText();
    if (includeOriginal && !quoted.empty()) body += u"<BQ>" + quoted + u"\n</BQ>";
    return GMS::SendLine(GMS::kSendMessage,
                         GMS::MessageText(to.address, to.name, to.description, decimal(g_PlayerSerial),
                                          fromText, subjectText(), body));
}

void CReplyMessageGump::UpdateButtons() {
    enable(*this, 6, CanSend());
}

void CReplyMessageGump::HandleButtonPress(int32_t id) {
    switch (id) {
    case 6:
        if (!CanSend()) break;
        Send();
        CloseLater();
        break;
    case 4:
        CMessengerYesNoGump::Ask(this, 260, 190, kActionDiscard,
                                 u"You have not sent this message. Are you sure you want to discard it?");
        break;
    case 14:
        includeOriginal = !includeOriginal;
        setBody();
        Layout();
        break;
    // The recipient field was created with this same id, and the picker answers with it too. The
    // picker is set a quarter in and at half size: an 800 by 600 window at 0, 0 asks for 400 by
    // 300 at 200, 150.
    case kActionPicked:
        if (toField != nullptr)
            new CAddressPickerGump(this, x + width / 4, y + height / 4, width / 2, height / 2);
        break;
    default:
        break;
    }
}

bool CReplyMessageGump::OnSubDialogResult(int32_t action, const char16_t*, int32_t index) {
    if (action == kActionPicked) setRecipient(index);
    if (action == kActionDiscard) CloseLater();
    DrawFrame();
    return true;
}

void CReplyMessageGump::OnTab() {
    mainField->Activate();
}

// The picker is raised after the base has handled the click, so that it stays in front of the
// window it belongs to.
void CReplyMessageGump::HandleLButtonDown(int32_t px, int32_t py) {
    CMessengerGump::HandleLButtonDown(px, py);
    if (g_pAddressPickerGump != nullptr) g_pAddressPickerGump->BringToFront(1);
}

// Shares the base constructor and g_pComposeGump, so opening it replaces any open compose window.
// The mail decides which parts can be edited, and an empty subject or body gets a prompt.
CNewMessageGump::CNewMessageGump(CMessengerGump* owner, int32_t atX, int32_t atY, int32_t w, int32_t h,
                                 const GMS::HelpEmail& mail)
    : CReplyMessageGump(owner, atX, atY, w, h) {
    debugName = "new message gump";
    title = mail.title.empty() ? u"Send Message" : mail.title.substr(0, Messenger::kFieldUnits - 1);
    givenAddress = mail.address;
    givenName = mail.name;
    useAccountName_ = mail.useAccountName;
    fromText = GMS::DisplayName(useAccountName_);
    // With an editable recipient the given name is just shown: recipient_ stays empty, and CanSend
    // refuses until an entry is picked. Otherwise the given address and name are used as they are.
    if (mail.editRecipient) {
        toField = new CHTMLBox(this, kActionPicked, 823, 0, true);
        toField->SetText(std::u16string(mail.name.empty() ? kPickPlaceholder : mail.name).c_str(),
                         g_ConfigOptions.chatColorInput);
        toField->placeholder = false;
    } else {
        toText = mail.name;
    }
    subjectField = new CHTMLBox(this, 0, mail.editSubject ? 309 : 311, 0, true);
    subjectField->SetText(std::u16string(mail.subject.empty() ? kSubjectPlaceholder : mail.subject).c_str(),
                          g_ConfigOptions.chatColorInput);
    subjectField->placeholder = mail.subject.empty();
    mainField = new CHTMLBox(this, 0, mail.editBody ? 0 : 2, 0, true);
    const std::u16string body = mail.body.empty() ? u"[Enter message body here.]" : mail.body;
    mainField->SetText(std::u16string(body).c_str(), g_ConfigOptions.chatColorInput);
    mainField->placeholder = mail.body.empty();
    includeOriginal = false;
    finish({{1, 0}, {2, 0}, {0, 0}, {6, 1}, {4, 5}}, w, h);
}

// A fixed recipient needs no picked entry. Both prompts are compared because this window's own has
// no line break at the end and the base's has one.
bool CNewMessageGump::CanSend() const {
    if (toField != nullptr && !recipient_) return false;
    const std::u16string text = bodyText();
    return !mainField->placeholder && text != u"[Enter message body here.]" && text != kBodyPlaceholder;
}

bool CNewMessageGump::Send() {
    if (!CanSend()) return false;
    // A picked entry overrides the given address and name. Without one there is no description to
    // send, so "dummy" fills that place.
    const AddressBookEntry* to = recipient_ ? &*recipient_ : nullptr;
    const std::u16string address = to != nullptr ? to->address : givenAddress;
    const std::u16string name = to != nullptr ? to->name : givenName;
    const std::u16string description = to != nullptr ? to->description : u"dummy";
    return GMS::SendLine(GMS::kSendMessage,
                         GMS::MessageText(address, name, description, decimal(g_PlayerSerial), fromText,
                                          subjectText(), bodyText()));
}

CReadMessageGump::CReadMessageGump(CMessengerGump* owner, int32_t atX, int32_t atY, int32_t w, int32_t h,
                                   int32_t index)
    : CMessengerGump(atX, atY, w, h, owner) {
    debugName = "read message gump";
    // One read window at a time.
    delete g_pReadMessageGump;
    g_pReadMessageGump = this;
    // A reply or forward still waiting for the replaced read window's body is dropped here;
    // otherwise it would open over this window, which shows another message.
    Messenger::g_PendingRead.fromRead = false;
    minWidth = 450;
    minHeight = 300;
    value = index;
    // The id outlasts changes to the list, the index doesn't. It stays 0 if there was no message,
    // which Index() turns into -1.
    if (const MessengerMessage* shown = message(index)) messageId_ = shown->id;
    title = u"Read Message";
    showTo = showFrom = showDate = showSubject = true;
    MessengerMessage* m = message(index);
    if (m != nullptr) {
        toText = m->toName.empty() ? GMS::DisplayName(true) : m->toName;
        fromText = m->fromName;
        dateText = m->displayDate;
        subjectText = m->subject;
    }
    mainField = new CHTMLBox(this, 0, m != nullptr && !m->toName.empty() ? 66 : 2, 0, true);
    mainField->SetRect(0, 0, 450, 300);
    mainField->SetText(std::u16string(m != nullptr ? m->body : u"").c_str(), g_ConfigOptions.chatColorInput);
    mainField->placeholder = false;
    finish({{1, 0}, {2, 0}, {0, 0}, {7, 1}, {10, 3}, {8, 4}, {9, 5}}, w, h);
    // Opening the window is what marks a message read, and the line is sent even if it was read
    // before.
    if (m != nullptr) markRead(*m);
}

CReadMessageGump::~CReadMessageGump() {
    if (g_pReadMessageGump == this) g_pReadMessageGump = nullptr;
}

// Both buttons open a compose window, which would delete one already open.
void CReadMessageGump::UpdateButtons() {
    enable(*this, 7, g_pComposeGump == nullptr);
    enable(*this, 10, g_pComposeGump == nullptr);
}

int32_t CReadMessageGump::Index() {
    // A new list may have moved or dropped the message: it is found by its id.
    value = messageId_ != 0 ? Messenger::FindMessage(messageId_) : -1;
    return value;
}

void CReadMessageGump::HandleButtonPress(int32_t id) {
    // Index() has to run first: it also refreshes value, which the reply and forward case passes
    // on.
    const MessengerMessage* m = message(Index());
    if (m == nullptr) return;
    switch (id) {
    case 7:
    case 10:
        if (g_pComposeGump == nullptr) Messenger::ReplyForwardOrRead(this, id, value);
        break;
    case 8:
        CMessengerYesNoGump::Ask(this, 260, 190, kActionDeleteOne,
                                 u"Are you sure you want to delete this message?");
        break;
    case 9:
        CMessengerYesNoGump::Ask(this, 260, 190, kActionDeleteGiven,
                                 u"This will permanently delete the greeting card you gave " + m->fromName +
                                     u". Are you sure you want to do this?");
        break;
    default:
        break;
    }
}

bool CReadMessageGump::OnSubDialogResult(int32_t action, const char16_t*, int32_t) {
    if (action != kActionDeleteOne && action != kActionDeleteGiven) return true;
    // The call to Index() in the condition brings value up to date, so the range is the message's
    // present place. If it has already gone, nothing is deleted, but the window still closes.
    if (message(Index()) != nullptr) Messenger::DeleteMessages(value, value, action == kActionDeleteGiven);
    if (g_pMessageListGump != nullptr) {
        g_pMessageListGump->listBox->ClearSelection();
        g_pMessageListGump->Layout();
    }
    // The question box is still on the stack: this window and the box go in the next update.
    CloseLater();
    return false;
}

CMessengerWebGump::CMessengerWebGump(int32_t atX, int32_t atY, int32_t w, int32_t h)
    : CMessengerGump(atX, atY, w, h, nullptr) {
    debugName = "messenger web gump";
    g_pWebGump = this;
    titleCentred = true;
    // The page history lives outside the window, so a reopened window finds the earlier pages and
    // adds the start page only to an empty history.
    if (HtmlPageHistoryCount() == 0) {
        // The start page is entry 0, and the history button starts on it.
        HtmlPageHistoryRecord(std::u16string(GMS::kStartPage));
        SetHtmlPageHistoryPosition(0);
    }
    mainField = new CHTMLBox(this, 0, 0, 0, true);
    ShowPage(kLoading);
    finish({{2, 0}, {0, 0}, {5, 5}}, w, h);
}

CMessengerWebGump::~CMessengerWebGump() {
    GMS::SendLine(GMS::kEcho, u"leaving");
    if (g_pWebGump == this) g_pWebGump = nullptr;
}

void CMessengerWebGump::ShowPage(std::u16string_view html) {
    // The view may lack a terminator and may be too long, so a cut copy is made for SetText. If no
    // document results, the title is empty.
    const std::u16string page(html.substr(0, CHTMLBox::kMaxText));
    mainField->SetText(page.c_str(), 1);
    mainField->placeholder = false;
    title = mainField->document != nullptr ? mainField->document->title : std::u16string();
    DrawFrame();
}

void CMessengerWebGump::UpdateButtons() {
    enable(*this, 5, HtmlPageHistoryPosition() >= 0);
}

void CMessengerWebGump::HandleButtonPress(int32_t id) {
    if (id != 5) return;
    const int32_t position = HtmlPageHistoryPosition();
    if (position < 0) return;
    GMS::SendLine(GMS::kGetPage, HtmlPageHistoryEntry(position));
    // Steps back from the newest entry and forward from the others. With three entries, 2 goes to
    // 1 and 1 back to 2. With just the start page, 0 goes to -1, which disables the button.
    SetHtmlPageHistoryPosition(position + 1 == HtmlPageHistoryCount() ? position - 1 : position + 1);
}

ChatWindowPlace g_WebWindowPlace;
ChatWindowPlace g_MessageListPlace;

// A negative x in the saved place means there is none, and the default size is used. The start
// page is requested in each case, also for a window that was already open, and arrives through
// showPage.
void CGumpManager::OpenWebPageGump() {
    if (g_pWebGump != nullptr) {
        g_pWebGump->Raise();
    } else if (const ChatWindowPlace& place = g_WebWindowPlace; place.x >= 0) {
        auto* web = new CMessengerWebGump(place.x, place.y, place.width, place.height);
        if (place.minimized) web->Minimize();
    } else {
        new CMessengerWebGump(0, 0, 640, 480);
    }
    GMS::SendLine(GMS::kGetPage, GMS::kStartPage);
}

void InstallMessengerWindowServices(GMS::GMSServices& services) {
    // The callbacks read the global pointers when called, so they can be installed before any
    // window exists. A false result tells the caller that no web window was there to show the
    // page.
    services.showPage = [](std::u16string_view html) {
        if (g_pWebGump == nullptr) return false;
        g_pWebGump->ShowPage(html);
        return true;
    };
    services.bodyArrived = Messenger::BodyArrived;
    services.openNewMessage = [](const GMS::HelpEmail& mail) {
        new CNewMessageGump(nullptr, 5, 5, 450, 300, mail);
    };
}

// The installers fill in their parts of both tables first, and the tables are handed over last, so
// that neither is put to use half filled.
void InstallMessengerWindows(GMS::GMSServices services) {
    InstallGMChatServices(services);
    InstallMessengerBoxServices(services);
    InstallMessengerWindowServices(services);
    Messenger::StoreServices store{.send = GMS::SendLine};
    InstallMessageListServices(services, store);
    GMS::SetGMSServices(services);
    Messenger::SetStoreServices(store);
}
