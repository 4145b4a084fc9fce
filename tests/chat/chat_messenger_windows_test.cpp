/*
 * Runs the messenger, web, help mail and game-master chat windows against a loopback peer that
 * plays the service. Incoming lines are passed straight to GMS::HandleLine, user actions are made
 * by pressing rows and buttons, and the lines sent in answer are read back with sent(). The
 * windows, the message list and the address book are globals shared by the code under test and the
 * checks. Closes and row rebuilds are deferred, so a test calls update() after a press before it
 * looks at the result or fetches rows again.
 */
#include "chat_messenger_fixture.h"

#include "chat/chat_desktop_places.h"
#include "chat/chat_gms_line.h"
#include "chat/chat_messenger_gump.h"
#include "chat/chat_messenger_windows.h"
#include "core/game_flags.h"
#include "gump/gump_desktop.h"
#include "gump/gump_html_box.h"
#include "gump/gump_html_document.h"

namespace {

using namespace vhtest;

// Three messages for Bo (one unread), one from Cy; Bo's sender is in the book with Dee.
constexpr std::u16string_view kList = u"/s  1\r\nTo: <b@x> \"Bo\"\r\nFrom: <c@x> \"Cy\"\r\nSubject: one\r\n"
                                      u"Date: Mon, Jan 05 10:00:00 2004 UT\r\nRead: 1\r\n"
                                      u"2\r\nTo: <b@x> \"Bo\"\r\nFrom: <c@x> \"Cy\"\r\nSubject: two\r\n"
                                      u"Date: Tue, Jan 06 10:00:00 2004 UT\r\nRead: 0\r\n"
                                      u"3\r\nTo: <b@x> \"Bo\"\r\nFrom: <d@x> \"Dee\"\r\nSubject: three\r\n"
                                      u"Date: Wed, Jan 07 10:00:00 2004 UT\r\nRead: 1\r\n"
                                      u"4\r\nFrom: <c@x> \"Cy\"\r\nSubject: gift\r\nRead: 1\r\n";
// One entry per line as address, name and description in brackets, ended by a lone dot. Cy has the
// description "friend" and Dee an empty one, which lets the tests tell a book entry from a bare
// sender.
constexpr std::u16string_view kBook = u"/b  <c@x> \"Cy\" (friend)\r\n<d@x> \"Dee\" ()\r\n.\r\n";

// Adds a player, a filled list window and press helpers to the chat fixture.
class Messenger_ : public GMChat {
protected:
    void SetUp() override {
        GMChat::SetUp();
        // Fixes the sender's address: the mail lines expected below begin it with "<77@".
        g_PlayerSerial = 77;
    }
    // The list window over a connected service, with the list and the book received.
    void openWithList() {
        // The connection must exist before the window opens. What the client sends while opening
        // is thrown away at the end, so the first sent() in a test shows that test's own traffic.
        connect();
        CGumpManager::OpenMessageList();
        GMS::HandleLine(kBook);
        GMS::HandleLine(kList);
        (void)sent();
        ASSERT_NE(g_pMessageListGump, nullptr);
    }
    // Valid while the list window is open; g_pMessageListGump is used without a check.
    CMessageListBox* box() { return g_pMessageListGump->listBox; }
    // Each top-level window's update, as the main loop runs it: deferred closes and rebuilds happen.
    static void update() { CGumpManager::Update(); }
    // Looks the row up afresh at each call, because an update may have rebuilt the rows. A wrong
    // index throws and fails the test.
    static CMessengerRow* groupRow(size_t i) { return g_pMessageListGump->listBox->groupRowsBefore.at(i); }
    // Finds the messenger window nearest the top. With no question box open this can be the list
    // window itself, which some tests use to show that a box has gone.
    static CMessengerGump* topBox() {
        for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next)
            if (g->IsMessengerGump()) return static_cast<CMessengerGump*>(g);
        return nullptr;
    }
    // Clicks as a user would and refuses a disabled button. Where a test has just changed what a
    // button depends on, it calls UpdateButtons() first so that the disabled flag is current.
    static void press(CButtonGump* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_FALSE(button->disabled);
        button->HandleLButtonDown(1, 1);
        button->HandleLButtonUp(1, 1);
    }
};

TEST_F(Messenger_, SelectingAGroupOpensItsRowsAndASecondPressReadsTheMessage) {
    openWithList();
    // The four messages fall into two groups: the one with no To line, and the three for Bo.
    ASSERT_EQ(box()->groupRowsBefore.size(), 2u);
    // Without a to name a message sorts first.
    EXPECT_EQ(*groupRow(0)->boxes.at(0)->Text(), u"1 Message from Cy");
    EXPECT_EQ(groupRow(0)->boxes.at(0)->style, CMessengerRow::kStyleRead);
    EXPECT_EQ(*groupRow(1)->boxes.at(0)->Text(), u"3 Messages for Bo");
    EXPECT_EQ(groupRow(1)->boxes.at(0)->style, CMessengerRow::kStyleUnread) << "one of them is unread";
    g_pMessageListGump->UpdateButtons();
    EXPECT_TRUE(g_pMessageListGump->buttons[8]->disabled) << "nothing chosen yet";

    // The press selects the group's first message; the rows are rebuilt after it, not under it.
    groupRow(1)->HandleLButtonDown(20, 5);
    // Selection counts messages in sorted order, not by id: index 0 is id 4, the gift, and indices
    // 1 to 3 are ids 1 to 3 for Bo.
    EXPECT_EQ(box()->firstSelected, 1);
    update();
    ASSERT_EQ(box()->messageRows.size(), 3u);
    ASSERT_EQ(box()->groupRowsBefore.size(), 2u);
    EXPECT_TRUE(groupRow(1)->expanded);
    EXPECT_TRUE(box()->messageRows[0]->selected);
    EXPECT_EQ(*box()->messageRows[1]->boxes.at(1)->Text(), u"two");
    // The third box turns the message's date, Jan 05 2004, into month/day/year without leading
    // zeros.
    EXPECT_EQ(*box()->messageRows[0]->boxes.at(2)->Text(), u"1/5/04");
    g_pMessageListGump->UpdateButtons();
    EXPECT_FALSE(g_pMessageListGump->buttons[8]->disabled);

    // A shift-press makes a range; a plain press on the one selected row asks for its body.
    box()->RowPressed(*box()->messageRows[2], true);
    // The range runs from the earlier selection at index 1 to the pressed third row at index 3.
    EXPECT_EQ(box()->lastSelected, 3);
    EXPECT_TRUE(box()->HasRange());
    update();
    // This first plain press only shrinks the range to the one row. The second, after the rows are
    // rebuilt, finds that row already selected and sends the request for id 2.
    box()->messageRows[1]->HandleLButtonDown(5, 5);
    update();
    box()->messageRows[1]->HandleLButtonDown(5, 5);
    EXPECT_EQ(sent(), u"/r 2\r\n|");
    EXPECT_EQ(g_pReadMessageGump, nullptr) << "waits for the body";
    // The answer has headers, a blank line, the body and a closing dot; just the body reaches the
    // field. It carries no From line, so the name checked below comes from the list entry.
    GMS::HandleLine(u"/r  2\r\nTo: Bo\r\n\r\nHello there\r\n.\r\n");
    ASSERT_NE(g_pReadMessageGump, nullptr);
    EXPECT_EQ(*g_pReadMessageGump->mainField->Text(), u"Hello there");
    EXPECT_EQ(g_pReadMessageGump->fromText, u"Cy");
    // The line carries the message's id and then the new read flag; the local entry is changed as
    // well.
    EXPECT_EQ(sent(), u"/j 2 1\r\n|") << "marked read";
    EXPECT_EQ(Messenger::g_Messages[2]->read, 1);

    // A press on the open group closes it.
    groupRow(1)->HandleLButtonDown(20, 5);
    update();
    // Closing the group also drops the selection, which leaves no message rows to build.
    EXPECT_FALSE(box()->HasSelection());
    EXPECT_TRUE(box()->messageRows.empty());
}

TEST_F(Messenger_, TheReadWindowClosesAfterItsQuestionAndTakesTheBoxWithIt) {
    openWithList();
    // With the body filled in by hand the window can show the message without asking the service
    // for it.
    Messenger::g_Messages[1]->bodyLoaded = true;
    Messenger::g_Messages[1]->body = u"body";
    // The new window registers itself in g_pReadMessageGump, so the returned pointer is not kept
    // here. The last argument is the message's index, 1, which is id 1.
    new CReadMessageGump(g_pMessageListGump, 0, 0, 450, 300, 1);
    CReadMessageGump* read = g_pReadMessageGump;
    (void)sent();
    press(read->buttons[8]);
    CMessengerGump* question = topBox();
    ASSERT_NE(question, nullptr);
    ASSERT_EQ(question->Owner(), read);
    EXPECT_EQ(question->description, u"Are you sure you want to delete this message?");

    // A new list that moves the message leaves the window on it.
    GMS::HandleLine(u"/s  9\r\nTo: <a> \"Al\"\r\nRead: 1\r\n1\r\nTo: <b@x> \"Bo\"\r\nRead: 1\r\n");
    // The new list holds ids 9 and 1. Al sorts before Bo, so id 9 takes index 0, where the gift
    // was, and the shown message is at index 1 again.
    EXPECT_EQ(read->Index(), 1) << "Al's message sorts first";
    (void)sent();

    // Yes deletes, and the read window answers no to closing the box: both go in the next update,
    // never while the box's button is still firing.
    press(question->buttons[3]);
    EXPECT_EQ(g_pReadMessageGump, read) << "still alive under the box's callback";
    // The window is only marked here. Deleting it now would also delete the question box it owns,
    // whose button handler is still on the call stack.
    EXPECT_TRUE(read->closePending);
    EXPECT_EQ(sent(), u"/o 1\r\n|");
    // The message leaves the local list at once, without waiting for an answer; only the windows
    // wait for the update.
    ASSERT_EQ(Messenger::g_Messages.size(), 1u);
    EXPECT_EQ(Messenger::g_Messages[0]->id, 9u);
    update();
    EXPECT_EQ(g_pReadMessageGump, nullptr);
    EXPECT_EQ(topBox(), g_pMessageListGump) << "the question box went with its owner";
}

TEST_F(Messenger_, DeletingARangeSendsOneLinePerMessageAndAGivenCardDropsItsSender) {
    openWithList();
    // Sets the selection directly to indices 1 to 3, Bo's three messages, to skip the row presses
    // tested elsewhere.
    box()->firstSelected = 1;
    box()->lastSelected = 3;
    g_pMessageListGump->HandleButtonPress(8);
    CMessengerGump* question = topBox();
    ASSERT_NE(question, g_pMessageListGump);
    EXPECT_EQ(question->description, u"Are you sure you want to delete these messages?");
    // The list is 400 wide and the box 260, so the box starts (400 - 260) / 2 = 70 to the right of
    // the list's left edge.
    EXPECT_EQ(question->GetX(), g_pMessageListGump->GetX() + (400 - 260) / 2) << "centred in the list";
    press(question->buttons[3]);
    // The range is deleted from its end, ids 3, 2, 1. Removing the highest index first leaves the
    // lower indices of the range pointing at the right messages.
    EXPECT_EQ(sent(), u"/o 3\r\n|/o 2\r\n|/o 1\r\n|");
    ASSERT_EQ(Messenger::g_Messages.size(), 1u);
    update();

    // The card given to Cy: the book entry of its sender goes (command 5), then the list is asked for.
    box()->firstSelected = box()->lastSelected = 0;
    g_pMessageListGump->HandleButtonPress(9);
    question = topBox();
    EXPECT_EQ(
        question->description,
        u"This will permanently delete the greeting card you gave Cy. Are you sure you want to do this?");
    press(question->buttons[3]);
    // The book line is sent whole, as it was received, followed by the request for a new list. The
    // local messages are emptied until that list arrives, and the book falls from two entries to
    // one.
    EXPECT_EQ(sent(), u"/v <c@x> \"Cy\" (friend)\r\n|/s \r\n|");
    EXPECT_TRUE(Messenger::g_Messages.empty());
    EXPECT_EQ(Messenger::g_AddressBook.size(), 1u);
}

TEST_F(Messenger_, ComposeSendsOnlyOnceARecipientIsPickedAndTheBodyTyped) {
    openWithList();
    press(g_pMessageListGump->buttons[12]);
    CReplyMessageGump* compose = g_pComposeGump;
    ASSERT_NE(compose, nullptr);
    EXPECT_EQ(compose->title, u"Send Message");
    compose->UpdateButtons();
    EXPECT_TRUE(compose->buttons[6]->disabled);
    g_pMessageListGump->UpdateButtons();
    // The list's button follows g_pComposeGump, so it stays off while that window is open.
    EXPECT_TRUE(g_pMessageListGump->buttons[12]->disabled) << "one compose window at a time";

    // The To field opens the picker at a quarter of the window, half its size.
    compose->HandleButtonPress(kActionPicked);
    ASSERT_NE(g_pAddressPickerGump, nullptr);
    EXPECT_EQ(g_pAddressPickerGump->GetX(), compose->GetX() + compose->GetWidth() / 4);
    // Row 0 of the picker is Cy. The row press only selects; the button press hands the entry to
    // the compose window, and the picker closes in the update.
    g_pAddressPickerGump->addressList->rows.at(0)->HandleLButtonDown(3, 3);
    press(g_pAddressPickerGump->buttons[3]);
    update();
    EXPECT_EQ(g_pAddressPickerGump, nullptr);
    EXPECT_EQ(*compose->toField->Text(), u"Cy (friend)");
    // A new book without Cy arrives while the window is open. The recipient already picked must
    // survive it, as the To line sent below still names Cy in full.
    GMS::HandleLine(u"/b  <a@x> \"Al\" ()\r\n.\r\n");
    (void)sent();
    compose->UpdateButtons();
    EXPECT_TRUE(compose->buttons[6]->disabled) << "the body still holds its placeholder";

    // Pressing in the body before typing gets rid of the placeholder: the text sent below is just
    // "Hi".
    compose->mainField->HandleLButtonDown(30, 30);
    compose->mainField->OnChar('H');
    compose->mainField->OnChar('i');
    compose->UpdateButtons();
    press(compose->buttons[6]);
    // The mail is one line to the service: To, From and Subject, an empty line, the body and the
    // end mark. An empty subject still sends its header and does not hold the mail back.
    EXPECT_EQ(sent(), u"/x\r\nTo: <c@x> \"Cy\" (friend)\r\nFrom: <77@" + std::u16string(GMS::kMailDomain) +
                          u"> \"" + GMS::DisplayName(false) + u"\"\r\nSubject: \r\n\r\nHi\r\n|");
    update();
    EXPECT_EQ(g_pComposeGump, nullptr);
}

TEST_F(Messenger_, AReplyQuotesTheMessageAndTheCheckBoxTakesTheQuoteOut) {
    openWithList();
    Messenger::g_Messages[0]->bodyLoaded = true;
    Messenger::g_Messages[0]->body = u"old";
    // Index 0 is the gift from Cy, whose subject becomes "Re: gift" in the reply.
    box()->firstSelected = box()->lastSelected = 0;
    g_pMessageListGump->HandleButtonPress(7);
    CReplyMessageGump* reply = g_pComposeGump;
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->title, u"Reply To Message");
    // The message gives only the address and name; the "(friend)" part shows that the sender was
    // looked up in the book.
    EXPECT_EQ(reply->toText, u"Cy (friend)") << "the sender's book entry";
    EXPECT_EQ(*reply->subjectField->Text(), u"Re: gift");
    // One run is for the reply and one for the quoted text. Clearing the check box below leaves
    // only the first.
    EXPECT_EQ(reply->mainField->document->runs.size(), 2u);
    // Replying sends the read mark for id 4 even though the list already had it as read. The body
    // is loaded, so no request for it goes out.
    EXPECT_EQ(sent(), u"/j 4 1\r\n|");
    press(reply->buttons[14]);
    EXPECT_FALSE(reply->includeOriginal);
    EXPECT_EQ(reply->mainField->document->runs.size(), 1u);
}

TEST_F(Messenger_, TheAddressBookOpensCentredAndEditsADescription) {
    openWithList();
    press(g_pMessageListGump->buttons[13]);
    ASSERT_NE(g_pAddressBookGump, nullptr);
    // The list stands at x = 120 and is 400 wide, so the book opens a quarter of that width in, at
    // 220.
    EXPECT_EQ(g_pAddressBookGump->GetX(), 120 + 400 / 4);
    ASSERT_EQ(g_pAddressBookGump->addressList->rows.size(), 2u);
    EXPECT_EQ(*g_pAddressBookGump->addressList->rows[0]->boxes.at(0)->Text(), u"Cy (friend)");
    g_pAddressBookGump->addressList->rows[0]->HandleLButtonDown(3, 3);
    // The edit button depends on a chosen row, so its state is refreshed between the row press and
    // the button press.
    g_pAddressBookGump->UpdateButtons();
    press(g_pAddressBookGump->buttons[11]);
    CMessengerGump* edit = topBox();
    ASSERT_NE(edit, g_pAddressBookGump);
    EXPECT_EQ(*edit->mainField->Text(), u"friend");
    // The press at x = 200 lands well past the end of "friend", so the typed letter is added at
    // the end and gives "friends".
    edit->mainField->HandleLButtonDown(200, 5);
    edit->mainField->OnChar('s');
    press(edit->buttons[3]);
    EXPECT_EQ(Messenger::g_AddressBook[0]->description, u"friends");
    // The line holds the player's own mail address first and then the whole changed entry.
    EXPECT_EQ(sent(), u"/a <77@" + std::u16string(GMS::kMailDomain) + u"> <c@x> \"Cy\" (friends)\r\n|");

    // Closing the list closes its dependants.
    delete g_pMessageListGump;
    EXPECT_EQ(g_pAddressBookGump, nullptr);
}

TEST_F(Messenger_, AMinimisedWindowIsRestoredByADoubleClickButNotByADrag) {
    openWithList();
    CMessageListGump* list = g_pMessageListGump;
    // Minimising sets the flag at once, but the window takes the size of its small art only when
    // it is drawn, hence the Draw before the width check.
    press(list->buttons[1]);
    ASSERT_TRUE(list->minimized);
    list->Draw({0, 0, 640, 480});
    EXPECT_EQ(list->GetWidth(), 20) << "the minimised look's art";
    const auto click = [list] {
        list->HandleLButtonDown(2, 2);
        list->HandleLButtonUp(2, 2);
    };
    // Press, drag, release, twice over. The window must stay small, or moving it about would
    // restore it.
    list->HandleLButtonDown(2, 2);
    list->HandleMouseDrag(9, 9);
    list->HandleLButtonUp(9, 9);
    list->HandleLButtonDown(2, 2);
    list->HandleMouseDrag(5, 5);
    list->HandleLButtonUp(5, 5);
    EXPECT_TRUE(list->minimized) << "two presses with a drag between are no double click";
    // Two plain clicks in a row restore the window, its old width of 400 and its hidden list box.
    click();
    click();
    EXPECT_FALSE(list->minimized);
    EXPECT_EQ(list->GetWidth(), 400);
    EXPECT_TRUE(list->listBox->IsVisible());

    // The resize frame's size is kept to the window's minimum, and the list follows it.
    list->Resize(100, 700, 0);
    // The asked width of 100 is raised to the minimum of 400, while the height of 700 is above the
    // minimum and is taken as given.
    EXPECT_EQ(list->GetWidth(), 400);
    EXPECT_EQ(list->GetHeight(), 700);
    EXPECT_GT(list->listBox->GetHeight(), 600);
    // The bottom button is placed from the lower edge, so its y plus its height equals the new
    // window height.
    EXPECT_EQ(list->buttons[0]->GetY(), 700 - list->buttons[0]->GetHeight());
}

TEST_F(Messenger_, TheWebWindowShowsPagesAndStepsThroughItsHistory) {
    connect();
    CGumpManager::OpenWebPageGump();
    ASSERT_NE(g_pWebGump, nullptr);
    EXPECT_EQ(g_pWebGump->title, u"LOADING");
    // Opening the window asks for the start page by itself, and the title says LOADING until a
    // page arrives.
    EXPECT_EQ(sent(), u"/g " + std::u16string(GMS::kStartPage) + u"\r\n|");
    GMS::HandleLine(u"/h  <TITLE>News</TITLE><BODY>hi</BODY>");
    EXPECT_EQ(g_pWebGump->title, u"News");
    // This line reports a failed request: the window stays open and shows a fixed message as its
    // text.
    GMS::HandleLine(u"/f  ");
    EXPECT_EQ(*g_pWebGump->mainField->Text(), u"Cannot load the requested page.");

    // An INT link asks the service for its page and is kept in the history, the position on the
    // page before it.
    SetHtmlBoxServices(
        {.askMessengerPage = [](const std::u16string& href) { GMS::SendLine(GMS::kGetPage, href); }});
    g_pWebGump->ShowPage(u"<BODY><A INT HREF=\"http://a/\">go</A></BODY>");
    const HtmlLink& link = g_pWebGump->mainField->document->links.at(0);
    // The layout gives a link its clickable regions; without one there would be no place to press.
    ASSERT_FALSE(link.regions.empty());
    // The rectangle is copied, as link points into the page's document and the click may change
    // that document.
    const plat::Rect at = link.regions[0];
    g_pWebGump->mainField->HandleLButtonDown(at.left + 1, at.top + 1);
    g_pWebGump->mainField->HandleLButtonUp(at.left + 1, at.top + 1);
    // The hook is needed for the link alone. The history steps below send their requests without
    // it.
    SetHtmlBoxServices({});
    EXPECT_EQ(sent(), u"/g http://a/\r\n|");
    // The history holds the start page at 0 and the linked page at 1. The position is the entry
    // the next press of this button asks for: the first press asks for entry 0 and wraps to 1, the
    // second asks for entry 1 and steps down to 0.
    EXPECT_EQ(HtmlPageHistoryPosition(), 0);
    EXPECT_EQ(HtmlPageHistoryCount(), 2);
    press(g_pWebGump->buttons[5]);
    EXPECT_EQ(sent(), u"/g " + std::u16string(GMS::kStartPage) + u"\r\n|");
    EXPECT_EQ(HtmlPageHistoryPosition(), 1);
    press(g_pWebGump->buttons[5]);
    EXPECT_EQ(sent(), u"/g http://a/\r\n|");
    EXPECT_EQ(HtmlPageHistoryPosition(), 0) << "back from the last entry";
    delete g_pWebGump;
    // Closing the web window tells the service so while the connection stays open.
    EXPECT_EQ(sent(), u"ECHO: leaving\r\n|");
}

// Returns a pointer into file.records, or null when the tag is absent. It is good only as long as
// the file lives, so a caller that reads the record must keep the file in a variable.
const DesktopRecord* findRecord(const DesktopFile& file, uint8_t tag) {
    for (const DesktopRecord& rec : file.records)
        if (rec.tag == tag) return &rec;
    return nullptr;
}

// Copies the values to the front of the record. The caller must not give more than rec.values can
// hold, as the copy does not check.
DesktopRecord placeRecord(uint8_t tag, std::initializer_list<int32_t> values) {
    DesktopRecord rec;
    rec.tag = tag;
    std::copy(values.begin(), values.end(), rec.values);
    return rec;
}

// The desktop carries the web and message-list windows' places: windows open at saving reopen
// there at load, an open one writes its record, a closed one none but keeps its place.
TEST_F(Messenger_, TheDesktopKeepsTheWebAndListPlacesAndReopensWhatWasOpen) {
    InstallChatDesktopPlaces();
    connect();
    DesktopFile file;
    // The first four values are x, y, width and height, as the checks after loading show.
    file.records = {placeRecord(DSK_WEBPAGE, {30, 40, 500, 300, 0, 1}),
                    placeRecord(DSK_MESSAGELIST, {50, 60, 420, 380, 0, 1})};
    CGumpManager::LoadDesktop(WriteDesktop(file), "desktop.vhs");
    ASSERT_NE(g_pWebGump, nullptr);
    ASSERT_NE(g_pMessageListGump, nullptr);
    EXPECT_EQ(g_pWebGump->GetX(), 30);
    EXPECT_EQ(g_pWebGump->GetY(), 40);
    EXPECT_EQ(g_pWebGump->GetWidth(), 500);
    EXPECT_EQ(g_pMessageListGump->GetX(), 50);
    EXPECT_EQ(g_pMessageListGump->GetHeight(), 380);

    // Moving the window after the load shows that the saved record takes its present position, 70
    // and 80, and not the place it was loaded with.
    g_pWebGump->SetPosition(70, 80);
    // Kept by name because the two record pointers below point into it.
    const DesktopFile saved = CollectDesktop();
    const DesktopRecord* web = findRecord(saved, DSK_WEBPAGE);
    const DesktopRecord* list = findRecord(saved, DSK_MESSAGELIST);
    ASSERT_NE(web, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::vector<int32_t>(web->values, web->values + 6),
              (std::vector<int32_t>{70, 80, 500, 300, 0, 1}));
    EXPECT_EQ(std::vector<int32_t>(list->values, list->values + 6),
              (std::vector<int32_t>{50, 60, 420, 380, 0, 1}));

    delete g_pMessageListGump;
    // The temporary file is gone after this line, which is fine as the pointer is only compared
    // with null.
    EXPECT_EQ(findRecord(CollectDesktop(), DSK_MESSAGELIST), nullptr);
    CGumpManager::OpenMessageList();
    ASSERT_NE(g_pMessageListGump, nullptr);
    // With no record to read, the place comes from what was remembered when the window closed.
    EXPECT_EQ(g_pMessageListGump->GetX(), 50);
    EXPECT_EQ(g_pMessageListGump->GetY(), 60);
    delete g_pMessageListGump;
    delete g_pWebGump;

    // A size that holds no window is no place: the window opens where it would without one.
    file.records = {placeRecord(DSK_MESSAGELIST, {50, 60, 0, 380, 0, 1})};
    // The width of 0 makes the place unusable, so the default x of 120 and width of 400 apply. The
    // window still opens, as its record asked.
    CGumpManager::LoadDesktop(WriteDesktop(file), "desktop.vhs");
    ASSERT_NE(g_pMessageListGump, nullptr);
    EXPECT_EQ(g_pMessageListGump->GetX(), 120);
    EXPECT_EQ(g_pMessageListGump->GetWidth(), 400);
    // The fixture's TearDown does not reset these globals. A place left behind would move the
    // windows of later tests, which count on the list standing at x = 120.
    SetDesktopPlaceServices({});
    g_MessageListPlace = {};
    g_WebWindowPlace = {};
}

TEST_F(Messenger_, TheHelpMailOpensForEditingWhenAFieldIsToBeEdited) {
    connect();
    GMS::HelpEmail mail;
    // This flag makes SendHelpEmail open the compose window with the given fields instead of
    // sending the mail at once.
    mail.editBody = true;
    mail.address = u"help@x";
    mail.name = u"Help";
    mail.subject = u"Stuck";
    mail.title = u"Help Email";
    GMS::SendHelpEmail(mail);
    EXPECT_EQ(sent(), u"") << "nothing goes before the user sends it";
    ASSERT_NE(g_pComposeGump, nullptr);
    EXPECT_EQ(g_pComposeGump->title, u"Help Email");
    EXPECT_EQ(g_pComposeGump->toText, u"Help");
    g_pComposeGump->UpdateButtons();
    // The recipient is already set, so it is the untouched body that keeps the send button off.
    EXPECT_TRUE(g_pComposeGump->buttons[6]->disabled);
    g_pComposeGump->mainField->HandleLButtonDown(30, 30);
    g_pComposeGump->mainField->OnChar('?');
    g_pComposeGump->UpdateButtons();
    press(g_pComposeGump->buttons[6]);
    // The To line is built from the mail's own address and name, with "dummy" where a book entry
    // has its description. The given subject goes out unchanged.
    EXPECT_EQ(sent(), u"/x\r\nTo: <help@x> \"Help\" (dummy)\r\nFrom: <77@" +
                          std::u16string(GMS::kMailDomain) + u"> \"" + GMS::DisplayName(false) +
                          u"\"\r\nSubject: Stuck\r\n\r\n?\r\n|");
}

TEST_F(Messenger_, AGMRequestAsksInAMessengerBoxAndTheEndIsANotice) {
    connect();
    GMS::HandleLine(u"/i  9 Gwen");
    CMessengerGump* ask = topBox();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->description, u"A GM is requesting a chat session.");
    // The box carries the action to run on its answer.
    EXPECT_EQ(ask->value, kActionGMChat);
    // Yes opens the chat window and sends the request's id and name back as the acceptance.
    press(ask->buttons[3]);
    ASSERT_NE(g_pGMChatGump, nullptr);
    EXPECT_EQ(sent(), u"/i 9 Gwen\r\n|");
    // Removes the answered box, so that topBox() further down can only find the notice.
    update();
    GMS::HandleLine(u"/e  ");
    // Unlike the answered boxes, the chat window is gone as soon as the end line has been handled.
    EXPECT_EQ(g_pGMChatGump, nullptr);
    CMessengerGump* notice = topBox();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->description, u"The GM has ended this chat session.");
    // A notice has nothing to refuse, so only the button in slot 3 exists and slot 4 is null.
    EXPECT_EQ(notice->buttons[4], nullptr);
    EXPECT_EQ(notice->GetWidth(), 150);
    press(notice->buttons[3]);
    update();
    // The list window was not opened in this test, so no messenger window at all is left.
    EXPECT_EQ(topBox(), nullptr);
}

TEST_F(Messenger_, TheWindowsAsShown) {
    openWithList();
    // Opens Bo's group first, so that the list's picture has message rows as well as group rows.
    groupRow(1)->HandleLButtonDown(20, 5);
    update();
    Messenger::g_Messages[1]->bodyLoaded = true;
    Messenger::g_Messages[1]->body = u"Hello";
    new CReadMessageGump(g_pMessageListGump, 0, 0, 450, 300, 1);
    // Turns pixel values into letters for the expected pictures; the colours are those of the
    // fixture's arts.
    const std::map<uint16_t, char> key{{0x2108, '#'}, {0x7FFF, 'w'}, {0x7C00, 'r'}, {0x001F, 'b'},
                                       {0x03E0, 'g'}, {0x4210, '='}, {0x0C63, 't'}, {0x7FE0, 'y'}};
    new CReplyMessageGump(g_pMessageListGump, 5, 5, 450, 300, 0, -1, -1);
    new CAddressBookGump(g_pMessageListGump, 0, 0, 400, 400);
    g_pAddressBookGump->addressList->rows.at(1)->HandleLButtonDown(3, 3);
    update();
    CMessengerGump* question = CMessengerYesNoGump::Ask(g_pMessageListGump, 260, 190, kActionDeleteOne,
                                                        u"Are you sure you want to delete this message?");
    CGumpManager::OpenWebPageGump();
    // The window is made smaller before its page arrives, so the page is shown at the size the
    // picture will have.
    g_pWebGump->Resize(320, 160, 0);
    GMS::HandleLine(u"/h  <TITLE>News</TITLE><BODY>Today <A HREF=\"http://a/\">more</A></BODY>");
    for (const auto& [name, window] :
         {std::pair<const char*, CGump*>{"message_list_window", g_pMessageListGump},
          {"read_message_window", g_pReadMessageGump},
          {"compose_window", g_pComposeGump},
          {"address_book_window", g_pAddressBookGump},
          {"messenger_yes_no_box", question},
          {"messenger_web_window", g_pWebGump}}) {
        // The canvas is as large as the window and drawing starts at 0, 0, so where the window
        // stands on the screen does not affect the picture.
        Canvas canvas(window->GetWidth(), window->GetHeight());
        compose(window, 0, 0, canvas);
        // If this variable names a directory, a colour picture of each window is also written
        // there for viewing. The comparison below runs either way.
        if (const char* dir = std::getenv("VH_MESSENGER_DUMP"))
            std::ofstream(std::string(dir) + "/" + name + ".ppm", std::ios::binary)
                << encodePpm555(std::vector<uint16_t>(canvas.data(), canvas.data() + window->GetWidth() *
                                                                                         window->GetHeight()),
                                window->GetWidth(), window->GetHeight());
        expectGolden(name, canvas.picture(key));
    }
}

} // namespace
