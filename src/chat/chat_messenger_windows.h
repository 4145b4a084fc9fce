// The messenger's other windows: the address book and its picker, the compose window (reply,
// forward, new), the new-message window of the help mail, the read window and the web window; the
// registry of the one window of each kind, and the pending read that waits for a body.
#pragma once

#include "chat/chat_conference.h"
#include "chat/chat_messenger_gump.h"
#include "chat/chat_messenger_store.h"

#include <cstdint>
#include <optional>
#include <string>

namespace GMS {
struct HelpEmail;
struct GMSServices;
} // namespace GMS

class CAddressBookGump : public CMessengerGump {
public:
    CAddressBookGump(CMessengerGump* owner, int32_t x, int32_t y, int32_t w, int32_t h);
    ~CAddressBookGump() override;
    void HandleButtonPress(int32_t id) override;
    bool OnSubDialogResult(int32_t action, const char16_t* text, int32_t index) override;
    void UpdateButtons() override;
};

class CAddressPickerGump : public CMessengerGump {
public:
    CAddressPickerGump(CMessengerGump* owner, int32_t x, int32_t y, int32_t w, int32_t h);
    ~CAddressPickerGump() override;
    void HandleButtonPress(int32_t id) override;
};

// The compose window: a reply, a forward or a new message to a picked entry.
class CReplyMessageGump : public CMessengerGump {
public:
    static constexpr std::u16string_view kBodyPlaceholder = u"[Enter message body here.]\n";
    static constexpr std::u16string_view kSubjectPlaceholder = u"[Enter message subject here.]";
    static constexpr std::u16string_view kPickPlaceholder = u"[Click here to select recipient.]";

    // recipient: an address-book index or -1; replyTo, forwardOf: a message index or -1.
    CReplyMessageGump(CMessengerGump* owner, int32_t x, int32_t y, int32_t w, int32_t h, int32_t recipient,
                      int32_t replyTo, int32_t forwardOf);
    ~CReplyMessageGump() override;
    void HandleButtonPress(int32_t id) override;
    bool OnSubDialogResult(int32_t action, const char16_t* text, int32_t index) override;
    void UpdateButtons() override;
    void OnTab() override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    // Sends the message as command 7; false when it cannot go yet.
    virtual bool Send();
    virtual bool CanSend() const;

    CHTMLBox* bodyField() const { return mainField; }
    bool includeOriginal = false;
    std::u16string quoted;
    // The given address and name of a new-message window without a picked entry.
    std::u16string givenAddress, givenName;

protected:
    CReplyMessageGump(CMessengerGump* owner, int32_t x, int32_t y, int32_t w, int32_t h);
    void setRecipient(int32_t index);
    void setBody();
    std::u16string bodyText() const;
    std::u16string subjectText() const;
    bool useAccountName_ = false;
    // The picked entry as it was picked: a new book from the service leaves it be.
    std::optional<AddressBookEntry> recipient_;
};

// The help mail's window, prefilled with what the game server gave.
class CNewMessageGump : public CReplyMessageGump {
public:
    CNewMessageGump(CMessengerGump* owner, int32_t x, int32_t y, int32_t w, int32_t h,
                    const GMS::HelpEmail& mail);
    bool Send() override;
    bool CanSend() const override;
};

class CReadMessageGump : public CMessengerGump {
public:
    CReadMessageGump(CMessengerGump* owner, int32_t x, int32_t y, int32_t w, int32_t h, int32_t index);
    ~CReadMessageGump() override;
    void HandleButtonPress(int32_t id) override;
    bool OnSubDialogResult(int32_t action, const char16_t* text, int32_t index) override;
    void UpdateButtons() override;
    // The shown message's place in the store now; -1 when it is gone.
    int32_t Index();

private:
    uint32_t messageId_ = 0;
};

class CMessengerWebGump : public CMessengerGump {
public:
    static constexpr std::u16string_view kLoading =
        u"<TITLE>LOADING</TITLE><BODY>Loading page, please wait...</BODY>";

    CMessengerWebGump(int32_t x, int32_t y, int32_t w, int32_t h);
    // Tells the service it is left (command 0, "leaving").
    ~CMessengerWebGump() override;
    void HandleButtonPress(int32_t id) override;
    void UpdateButtons() override;
    // A page from the service; its own title becomes the window's.
    void ShowPage(std::u16string_view html);
};

extern CMessengerWebGump* g_pWebGump;

// Where a messenger window opens next, as the desktop file keeps it (the panel sizes unused).
extern ChatWindowPlace g_WebWindowPlace;
extern ChatWindowPlace g_MessageListPlace;
extern CAddressBookGump* g_pAddressBookGump;
extern CAddressPickerGump* g_pAddressPickerGump;
extern CReplyMessageGump* g_pComposeGump;
extern CReadMessageGump* g_pReadMessageGump;

namespace Messenger {
// A read, reply or forward that waits for its body: the action (-1 none, 7, 10, 49) and where the
// request came from.
struct PendingRead {
    int32_t action = -1;
    bool fromList = false;
    bool fromRead = false;
};
extern PendingRead g_PendingRead;

// Reply (7), forward (10) or read (49) message index from a window: at once when its body is
// loaded, else asked for (command 6) and kept pending.
void ReplyForwardOrRead(CMessengerGump* from, int32_t action, int32_t index);
// A body arrived for index: the pending window opens.
void BodyArrived(int32_t index);
// The deletes behind the yes/no answers: command 8 and the store; for a given card, the entry of
// its sender with command 5 first, and command 9 after all.
void DeleteMessages(int32_t first, int32_t last, bool given);
// Lays out again the windows that show the stores.
void LayOutViews();
// The entry's name with its description when the description is an ordinary one.
std::u16string EntryLabel(int32_t index);
} // namespace Messenger

namespace CGumpManager {
// Raises the open web window or opens one, then asks for the start page (command 1).
void OpenWebPageGump();
} // namespace CGumpManager

// "/h", "/f", "/r" and the help mail's window.
void InstallMessengerWindowServices(GMS::GMSServices& services);
// Every window's part of the line protocol's and the store's services over the given ones, then
// both installed.
void InstallMessengerWindows(GMS::GMSServices services);
