/*
 * Drives the GM chat window and the message list against the connection kept by the shared
 * fixture. Service lines go in through GMS::HandleLine, which updates the GMS and Messenger
 * globals and the open window, and the client's answers are read back with sent(), a bar after
 * each line. Windows opened through CGumpManager are reached by global pointers that are null
 * while the window is closed, so the tests read opening and closing from them. Other tests build a
 * CGMChatGump directly and call its handlers without a connection.
 */
#include "chat/chat_desktop_places.h"
#include "chat_messenger_fixture.h"
#include "gump/gump_desktop.h"
#include "gump/gump_mouse_manager.h"

namespace {

using namespace vhtest;

TEST_F(GMChat, OpensOnlyOverAConnectedServiceAndSendsTheAcceptOnce) {
    // The id and name are stored even without a connection, and the window opened further down
    // takes its GM from them.
    GMS::HandleLine(u"/i  42 Ann");
    EXPECT_EQ(GMS::g_GMId, 42u);
    CGumpManager::OpenGMChat();
    EXPECT_EQ(g_pGMChatGump, nullptr) << "no connected service";

    connect();
    CGumpManager::OpenGMChat();
    ASSERT_NE(g_pGMChatGump, nullptr);
    EXPECT_EQ(g_pGMChatGump->gmName, u"Ann");
    // sent() returns only what went out since its last call, so each later check names a single
    // line.
    EXPECT_EQ(sent(), u"/i 42 Ann\r\n|");

    // A typed line goes out with the GM's id and name and is not shown; what comes back is.
    EXPECT_TRUE(g_pGMChatGump->OnTextEntered(u"hello", g_pGMChatGump->editLine));
    EXPECT_EQ(sent(), u"/m 42 Ann hello\r\n|");
    // The one line was there before the typing; a local echo would make it two.
    EXPECT_EQ(g_pGMChatGump->messageBox->Lines().size(), 1u);
    GMS::HandleLine(u"/m  42 Ann hi there");
    ASSERT_EQ(g_pGMChatGump->messageBox->Lines().size(), 2u);
    EXPECT_EQ(g_pGMChatGump->messageBox->Lines().back().text, u"/m  42 Ann hi there");

    // A second request while the window is open is ignored; the GM's end closes it with command 11.
    GMS::HandleLine(u"/i  7 Other");
    EXPECT_EQ(GMS::g_GMId, 42u);
    GMS::HandleLine(u"/e  ");
    EXPECT_EQ(g_pGMChatGump, nullptr);
    EXPECT_EQ(sent(), u"/e 42 Ann\r\n|");
}

TEST_F(GMChat, TheScrollBarFollowsTheMessageBoxAndDrivesIt) {
    auto* window = new CGMChatGump(0, 0, 200, 220, 1, u"Gm");
    // Twenty lines overflow the box, so there is a range to scroll, and the view stays on the
    // newest line at the bottom.
    for (int i = 0; i < 20; ++i) window->AddText(u"line", 0, -1, -1, nullptr);
    CGMChatTextBox* box = window->messageBox;
    ASSERT_GT(box->range, 0);
    EXPECT_EQ(box->pos, box->range);
    // False steps up, towards older lines, by one kStep; the thumb at 0 then goes all the way to
    // the top.
    window->OnScrollStep(false, window->scrollBar);
    EXPECT_EQ(box->pos, box->range - CChatTextBox::kStep);
    window->OnThumbMoved(0, 100, window->scrollBar);
    EXPECT_EQ(box->pos, 0);
}

TEST_F(GMChat, TheMinimisedWindowComesBackOnADoubleClickAndAClickedLineIsTranslated) {
    auto* window = new CGMChatGump(10, 10, 200, 220, 1, u"Gm");
    window->Minimize();
    window->AddText(u"hola", 0, -1, -1, u"ESP");
    EXPECT_TRUE(window->newMessage);
    window->Draw({0, 0, 640, 480});
    EXPECT_EQ(window->GetWidth(), 10) << "the minimised look's art";
    EXPECT_FALSE(window->messageBox->IsVisible());
    // Three presses in all. The first turns into a drag and does not count, the second is
    // therefore a first click, and only the third completes a double click and restores the
    // window.
    window->HandleLButtonDown(1, 1);
    window->HandleMouseDrag(6, 6);
    window->HandleLButtonUp(6, 6);
    window->HandleLButtonDown(1, 1);
    window->HandleLButtonUp(1, 1);
    EXPECT_TRUE(window->minimized) << "a drag between the presses is no double click";
    window->HandleLButtonDown(1, 1);
    window->HandleLButtonUp(1, 1);
    ASSERT_FALSE(window->minimized);
    EXPECT_EQ(window->GetWidth(), 200);
    EXPECT_FALSE(window->newMessage);
    EXPECT_TRUE(window->messageBox->IsVisible());

    // A release over the Spanish line asks for its translation while translation is not automatic;
    // what comes back is added in the user's language.
    static std::u16string asked;
    asked.clear();
    // Starting from a copy replaces translateLine alone and keeps the fixture's other services.
    GMS::GMSServices services = GMS::Services();
    services.translateLine = [](const char16_t* text, const char16_t* code) {
        asked = std::u16string(text) + u"|" + code;
        return true;
    };
    GMS::SetGMSServices(services);
    g_ConfigOptions.translationAutomatic = false;
    CChatTextBox* box = window->messageBox;
    int32_t sx = 0, sy = 0;
    box->GumpToScreenCoords(&sx, &sy);
    // The mouse manager is given screen coordinates and the release below window coordinates. Both
    // points are near the bottom of the box, where the newest line is, so they have to be moved
    // together.
    MouseManager::SetMousePos(sx + 5, sy + box->GetHeight() - box->Lines().back().height / 2);
    window->HandleLButtonUp(box->GetX() + 5, box->GetY() + box->GetHeight() - 2);
    EXPECT_EQ(asked, u"hola|ESP");
    AddTranslatedGMChatLine(u"Gm", u"hello");
    EXPECT_EQ(box->Lines().back().text, u"Gm: hello");
    asked.clear();
    g_ConfigOptions.translationAutomatic = true;
    window->HandleLButtonUp(box->GetX() + 5, box->GetY() + box->GetHeight() - 2);
    EXPECT_TRUE(asked.empty()) << "the automatic translation already did it";
}

// An open GM chat writes its place with the desktop (tag 12, open); a closed one writes none. The
// place read back is where the next GM chat opens; reading it opens no window.
TEST_F(GMChat, TheDesktopKeepsThePlaceAndOpensNoWindow) {
    InstallChatDesktopPlaces();
    g_GMChatPlace = {};
    connect();
    CGumpManager::OpenGMChat();
    ASSERT_NE(g_pGMChatGump, nullptr);
    g_pGMChatGump->SetPosition(30, 40);
    // Packs each number as four bytes, lowest first, as the desktop data holds them: 30 becomes 1E
    // 00 00 00.
    const auto le = [](std::initializer_list<int32_t> values) {
        std::string out;
        for (int32_t v : values)
            for (int shift = 0; shift < 32; shift += 8)
                out += static_cast<char>(static_cast<uint32_t>(v) >> shift);
        return out;
    };
    const std::string saved = WriteDesktop(CollectDesktop());
    // The record is the tag byte and six numbers, 25 bytes: x 30, y 40, width 640, height 480,
    // then 0 and 1.
    EXPECT_NE(saved.find("\x0C" + le({30, 40, 640, 480, 0, 1})), std::string::npos);
    delete g_pGMChatGump;
    // This looks for the byte 0x0C in the whole output, so another record with a 12 in its numbers
    // would fail it too.
    EXPECT_EQ(WriteDesktop(CollectDesktop()).find('\x0C'), std::string::npos) << "no window, no record";

    // The four zero bytes need this constructor, because a plain literal would end at its first
    // zero.
    CGumpManager::LoadDesktop(std::string(4, '\0') + "\x0C" + le({50, 60, 300, 200, 0, 1}), "desktop.vhs");
    EXPECT_EQ(g_pGMChatGump, nullptr);
    CGumpManager::OpenGMChat();
    ASSERT_NE(g_pGMChatGump, nullptr);
    EXPECT_EQ(g_pGMChatGump->GetX(), 50);
    EXPECT_EQ(g_pGMChatGump->GetY(), 60);
    EXPECT_EQ(g_pGMChatGump->GetWidth(), 300);
    EXPECT_EQ(g_pGMChatGump->GetHeight(), 200);
    delete g_pGMChatGump;
    // The place is global and would otherwise decide where a later test's window opens.
    SetDesktopPlaceServices({});
    g_GMChatPlace = {};
}

TEST_F(GMChat, TheWindowAsShown) {
    auto* window = new CGMChatGump(0, 0, 120, 150, 5, u"Gm");
    window->AddText(u"ab", 0, -1, -1, nullptr);
    Canvas canvas(window->GetWidth(), window->GetHeight());
    compose(window, 0, 0, canvas);
    // Each 555 colour gets one character, which makes the golden picture readable as text: 0x7C00
    // has only the red bits set and is 'r', 0x7FE0 has red and green and is 'y'.
    const std::string frame = canvas.picture({{0x2108, '#'},
                                              {0x7FFF, 'w'},
                                              {0x7C00, 'r'},
                                              {0x001F, 'b'},
                                              {0x03E0, 'g'},
                                              {0x4210, '='},
                                              {0x0C63, 't'},
                                              {0x7FE0, 'y'}});
    if (const char* dump = std::getenv("VH_GMCHAT_DUMP"))
        std::ofstream(dump, std::ios::binary)
            << encodePpm555(std::vector<uint16_t>(canvas.data(), canvas.data() + 120 * 150), 120, 150);
    expectGolden("gm_chat_window", frame);
}

} // namespace

namespace {

// Adds nothing to the fixture; the new name gives these tests a suite of their own.
class MessageList : public GMChat {};

TEST_F(MessageList, SaysTheServiceIsNotAvailableUntilItIsConnectedThenShowsTheGroups) {
    CGumpManager::OpenMessageList();
    ASSERT_NE(g_pMessageListGump, nullptr);
    EXPECT_EQ(g_pMessageListGump->GetX(), 120);
    EXPECT_EQ(g_pMessageListGump->GetWidth(), 400);
    EXPECT_EQ(Messenger::g_MessageListState, Messenger::kNotAvailable) << "the refresh finds no service";
    CMessageListBox* box = g_pMessageListGump->listBox;
    // A box of 200 by 40 keeps the golden picture small. Layout further down gives the box its
    // normal place again.
    box->SetRect({0, 0, 200, 40}, -1, -1, -1);
    Canvas canvas(200, 40);
    compose(box, 0, 0, canvas);
    expectGolden(
        "message_list_not_available",
        canvas.picture(
            {{0x3c00, 'r'}, {0x7FFF, 'w'}, {0x001F, 'b'}, {0x03E0, 'g'}, {0x4210, '='}, {0x0421, '-'}}));

    connect();
    Messenger::StoreServices store{.send = GMS::SendLine};
    GMS::GMSServices lines = GMS::Services();
    // Works on the two local sets, so both have to be handed back with the setters before the list
    // arrives.
    InstallMessageListServices(lines, store);
    GMS::SetGMSServices(lines);
    Messenger::SetStoreServices(store);
    // Two messages with the same To line, one read and one unread, make a single group row.
    GMS::HandleLine(u"/s  1\r\nTo: <a> \"Bo\"\r\nRead: 1\r\n2\r\nTo: <a> \"Bo\"\r\nRead: 0\r\n");
    EXPECT_EQ(Messenger::g_MessageListState, Messenger::kReceived);
    ASSERT_EQ(box->groupRowsBefore.size(), 1u);
    box->SetRect({0, 0, 200, 40}, -1, -1, -1);
    EXPECT_EQ(box->scrollRange, 18) << "one group row and the titles in a box of 40";
    // Back in the window's own place, below the title (font 20 at y 16).
    g_pMessageListGump->Layout();
    EXPECT_GE(box->GetY(), 16 + 20);
    Canvas shown(400, 400);
    compose(g_pMessageListGump, 0, 0, shown);
    if (const char* dump = std::getenv("VH_LIST_DUMP"))
        std::ofstream(dump, std::ios::binary)
            << encodePpm555(std::vector<uint16_t>(shown.data(), shown.data() + 400 * 400), 400, 400);
    delete g_pMessageListGump;
    EXPECT_EQ(g_pMessageListGump, nullptr);
    EXPECT_EQ(sent(), u"/y \r\n|") << "closing tells the service";
    Messenger::SetStoreServices({});
    Messenger::FreeMessages();
}

} // namespace
