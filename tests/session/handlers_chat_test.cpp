/*
 * Feeds hand-built messages straight to the packet handlers and reads the result from the windows
 * they open, for the conference chat and for the help queue. Neither half needs a connection:
 * replies go through service callbacks into global lists that the tests compare byte by byte. The
 * chat fixture writes its language files before starting the language manager, and both fixtures
 * close their window before removing the callbacks. Since windows, places and options are global,
 * each test starts by resetting them.
 */
#include "chat/chat_conference.h"
#include "chat/chat_desktop_places.h"
#include "chat/chat_escalate.h"
#include "chat/chat_help_queue.h"
#include "core/config_file.h"
#include "core/language_manager.h"
#include "fixtures/iff_writer.h"
#include "fixtures/langcode_writer.h"
#include "gump/gump_button.h"
#include "gump/gump_controls_sandbox.h"
#include "gump/gump_desktop.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_html_box.h"
#include "net/packet_send.h"
#include "session/handlers_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Holds the messages the chat client sent, in order. Tests clear it after opening a window when
// they want only what follows.
std::vector<Bytes> g_sent;

// The chat section as these tests need it; unnamed entries stay empty.
std::vector<std::u16string> chatTexts() {
    // Entries up to 95 are used, so 100 leaves none of the indexes below out of range.
    std::vector<std::u16string> t(100);
    t[0] = u"New conference";
    t[1] = u"Conferences";
    t[2] = u"Commands";
    // A message's text sits 20 entries past its type: type 37 reads entry 57, where %1 becomes the
    // speaker and %2 the words, giving "Bob: hello". Type 1 reads entry 21.
    t[37 + 20] = u"%1: %2";
    t[1 + 20] = u"System %1 and %2";
    t[65] = u"/join ";
    t[66] = u"/conf ";
    t[68] = u"/msg ";
    t[69] = u"/me ";
    t[90] = u"/joinall ";
    t[94] = u"Welcome";
    t[95] = u"You joined %1.";
    return t;
}

// Writes each unit high byte first. The terminator is a whole zero unit, two bytes.
void putBigEndian(Bytes& out, std::u16string_view text, bool terminate) {
    for (char16_t c : text) {
        out.push_back(static_cast<uint8_t>(c >> 8));
        out.push_back(static_cast<uint8_t>(c));
    }
    if (terminate) out.insert(out.end(), {0, 0});
}

// 0xB2 with its length word; unterminated leaves the last string open.
Bytes chatControl(uint16_t type, std::u16string_view s1, std::u16string_view s2, bool unterminated = false) {
    // Here the type comes before the language code; in chatText it is the other way round.
    Bytes m = {0xB2, 0, 0, static_cast<uint8_t>(type >> 8), static_cast<uint8_t>(type), 'e', 'n', 'u', 0};
    putBigEndian(m, s1, true);
    putBigEndian(m, s2, !unterminated);
    // The length can only go in once both strings are written. It counts the whole message, so an
    // unterminated one still has a true length and only its last string is open.
    m[1] = static_cast<uint8_t>(m.size() >> 8);
    m[2] = static_cast<uint8_t>(m.size());
    return m;
}

Bytes chatText(uint16_t type, std::u16string_view text) {
    // The language differs from the client's "enu" on purpose of the layout only: the code is four
    // bytes with its zero, and the type follows at bytes 7 and 8.
    Bytes m = {0xB3, 0, 0, 'd', 'e', 'u', 0, static_cast<uint8_t>(type >> 8), static_cast<uint8_t>(type)};
    putBigEndian(m, text, true);
    m[1] = static_cast<uint8_t>(m.size() >> 8);
    m[2] = static_cast<uint8_t>(m.size());
    return m;
}

// Runs the chat window on a small English text section written for the test, with sent messages
// captured and no window place remembered.
class ConferenceChat : public vhtest::ControlsSandbox {
protected:
    void SetUp() override {
        ControlsSandbox::SetUp();
        // SetUp runs after construction is complete, so a derived fixture's own arts() is the one
        // used.
        startWith(arts());
        // The options are copied before the change below, so TearDown can put back the whole set.
        saved_ = g_ConfigOptions;
        g_ConfigOptions.translationServerAutomatic = false;
        const std::filesystem::path folder = hd() / "language";
        std::filesystem::create_directories(folder);
        fixtures::SectionDescription d;
        d.language = "enu";
        d.name = "chat";
        d.charSize = 2;
        d.strings = chatTexts();
        write(folder / "chat.enu", fixtures::writeLanguageSection(d));
        const fixtures::LanguageCodeEntry english{"enu", 'e', "English", "United States"};
        write(folder / "langcode.iff", fixtures::writeLanguageCodes(std::span(&english, 1)));
        // Both language files have to be on disk by now, as the manager takes its texts from them.
        LanguageManager::startup();
        g_sent.clear();
        SetConferenceChatServices(
            {[](std::span<const uint8_t> m) { g_sent.emplace_back(m.begin(), m.end()); }, nullptr, nullptr});
        // Closing a chat window stores its place and the next one opens there, so a place left by
        // another test would move or minimise this one.
        g_ChatWindowPlace = {};
    }
    void TearDown() override {
        // Goes first, while the send callback, texts and options are still in place, because
        // closing a window can use them. With no window open the pointer is null and delete does
        // nothing.
        delete g_pChatGump;
        SetConferenceChatServices({});
        LanguageManager::shutdown();
        g_ConfigOptions = saved_;
        ControlsSandbox::TearDown();
    }
    static void write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Needs an open window with at least one line. The tests call it right after a message to see
    // that message's line.
    static const CChatTextBox::Line& lastMessage() { return g_pChatGump->messageBox->Lines().back(); }
    virtual std::map<uint32_t, vhtest::Art> arts() const { return {}; }

private:
    ConfigOptions saved_;
};

TEST_F(ConferenceChat, ServerMessagesDriveTheWindowAndBadStringsAreBounded) {
    // Before the window opens, lines for it are dropped.
    PacketManager::HandleChatMessage(chatControl(37, u"0Bob", u"early"));
    EXPECT_EQ(g_pChatGump, nullptr);

    PacketManager::HandleChatMessage(chatControl(1005, u"Me", u""));
    ASSERT_NE(g_pChatGump, nullptr);
    CChatGump* window = g_pChatGump;
    EXPECT_EQ(lastMessage().text, u"Welcome");
    EXPECT_EQ(window->chatName, u"Me");

    struct Row {
        const char* what;
        Bytes message;
        std::u16string text;
        int32_t colour;
        int32_t highlightStart;
        int32_t highlightEnd;
    };
    const ConfigOptions& o = g_ConfigOptions;
    const std::u16string longName(2000, u'x');
    // The speaker's first character is a status digit: it is dropped from the text and picks the
    // colour, 0 plain and 3 operator, unless the name is the user's own. The highlight covers the
    // name with its end exclusive, so "Bob" is 0 to 3 and "Me" 0 to 2; -1 means no highlight.
    const Row rows[] = {
        {"user line", chatControl(37, u"0Bob", u"hello"), u"Bob: hello", o.chatColorText, 0, 3},
        {"moderator", chatControl(38 - 1, u"3Ann", u"hi"), u"Ann: hi", o.chatColorOpsText, 0, 3},
        {"own name whatever the digit", chatControl(37, u"2Me", u"mine"), u"Me: mine", o.chatColorSelfText, 0,
         2},
        {"system line", chatControl(1, u"one", u"two"), u"System one and two", o.chatColorSystemMessage, -1,
         -1},
        {"unterminated second string", chatControl(37, u"0Bob", u"open", true), u"Bob: open", o.chatColorText,
         0, 3},
        {"over-long string cut at 1023", chatControl(1, longName, u""),
         u"System " + std::u16string(1023, u'x') + u" and ", o.chatColorSystemMessage, -1, -1},
        {"chat text as status 5", chatText(5, u"notice"), u"notice", o.chatColorSystemMessage, -1, -1},
        {"unknown type", chatControl(999, u"a", u"b"), u"Error", o.chatColorText, -1, -1},
    };
    // All rows share one window and add to the same box, so each is checked as the last line
    // before the next is sent.
    for (const Row& row : rows) {
        if (row.message[0] == 0xB3)
            PacketManager::HandleChatText(row.message);
        else
            PacketManager::HandleChatMessage(row.message);
        const CChatTextBox::Line& line = lastMessage();
        EXPECT_EQ(line.text, row.text) << row.what;
        EXPECT_EQ(line.colour, row.colour) << row.what;
        EXPECT_EQ(line.highlightStart, row.highlightStart) << row.what;
        EXPECT_EQ(line.highlightEnd, row.highlightEnd) << row.what;
    }

    // Lines that add nothing: an empty speaker, a message cut inside its header, a dangling byte.
    const size_t before = window->messageBox->Lines().size();
    PacketManager::HandleChatMessage(chatControl(37, u"", u"nobody"));
    // This one ends after the first letter of the language code, and the 0xB3 below it after the
    // second, so neither reaches its strings.
    PacketManager::HandleChatMessage(Bytes{0xB2, 0, 6, 0, 37, 'e'});
    PacketManager::HandleChatText(Bytes{0xB3, 0, 5, 'e', 'n'});
    EXPECT_EQ(window->messageBox->Lines().size(), before);
    PacketManager::HandleChatMessage(chatControl(1006, u"", u""));
    EXPECT_TRUE(window->userList->Lines().empty()) << "a user without its status character is ignored";

    // Channels: a second 1000 flips only the password mark; an unknown channel is not removed.
    PacketManager::HandleChatMessage(chatControl(1000, u"Meadow", u"0"));
    // One entry is there before any channel arrives, so Meadow is number 1 and the count falls
    // back to 1, not 0, once it is removed.
    ASSERT_EQ(window->channels.size(), 2u);
    // A second string of "0" ends the command with $, which makes the edit line send it at once.
    // With "1" the command ends in a blank instead, leaving the line open for a password.
    EXPECT_EQ(window->channels[1].command, u"/join \"Meadow\"$");
    PacketManager::HandleChatMessage(chatControl(1000, u"Meadow", u"1"));
    ASSERT_EQ(window->channels.size(), 2u);
    EXPECT_EQ(window->channels[1].command, u"/join \"Meadow\" ");
    PacketManager::HandleChatMessage(chatControl(1001, u"Nowhere", u""));
    EXPECT_EQ(window->channels.size(), 2u);
    PacketManager::HandleChatMessage(chatControl(1001, u"Meadow", u""));
    EXPECT_EQ(window->channels.size(), 1u);

    PacketManager::HandleChatMessage(chatControl(1006, u"1Ann", u""));
    ASSERT_EQ(window->userList->Lines().size(), 1u);
    // The user list drops the status digit too, and here 1 picks the operator colour for names.
    EXPECT_EQ(window->userList->Lines().back().text, u"Ann");
    EXPECT_EQ(window->userList->Lines().back().colour, o.chatColorOpsName);
}

TEST_F(ConferenceChat, ASecondOpenRaisesTheWindowAndClosingTheOldOneKeepsItRegistered) {
    PacketManager::HandleChatMessage(chatControl(1005, u"Me", u""));
    CChatGump* first = g_pChatGump;
    PacketManager::HandleChatMessage(chatControl(1005, u"Me", u""));
    EXPECT_EQ(g_pChatGump, first) << "no second window";
    // Another window, not registered, going away leaves the registration alone.
    auto* stray = new CChatGump(0, 0, 300, 200, u"Other");
    // The first window is put back as the registered one before the stray goes, so the stray's
    // destructor runs with another window registered and must not clear it.
    g_pChatGump = first;
    delete stray;
    EXPECT_EQ(g_pChatGump, first);
    PacketManager::HandleChatMessage(chatControl(37, u"0Bob", u"still here"));
    EXPECT_EQ(lastMessage().text, u"Bob: still here");

    g_sent.clear();
    PacketManager::HandleChatMessage(chatControl(1004, u"", u""));
    EXPECT_EQ(g_pChatGump, nullptr);
    ASSERT_EQ(g_sent.size(), 1u);
    // The closing message is 11 bytes: id, length word, "enu" with its zero, the action X as one
    // unit and a zero unit for an empty argument.
    EXPECT_EQ(g_sent[0], (Bytes{0xB3, 0, 11, 'e', 'n', 'u', 0, 0, 'X', 0, 0})) << "closing says X";
}

// The window's buttons and its minimised look, with the new-message mark in another colour.
class ConferenceChatLook : public ConferenceChat {
protected:
    std::map<uint32_t, vhtest::Art> arts() const override {
        // Each kind of art has one solid colour, so a single pixel tells which was drawn on top.
        return {{CChatGump::kArtMinimised, vhtest::solidArt(12, 10, 0x001F)},
                {CChatGump::kArtNewMessage, vhtest::solidArt(4, 4, 0xF800)},
                {2708, vhtest::solidArt(14, 14, 0x07E0)},
                {2710, vhtest::solidArt(14, 14, 0x07E0)},
                {252, vhtest::solidArt(16, 18, 0x07E0)}};
    }
    static uint16_t pixel(CChatGump* window, int32_t x, int32_t y) {
        const BitmapBuf bitmap = GumpCurrentFrameBitmap(window);
        // Pixels are stored row by row, so y times the width finds the row. The tests draw first,
        // so the frame shows the window's present state.
        return bitmap.pixels[static_cast<size_t>(y) * bitmap.width + static_cast<size_t>(x)];
    }
    static void doubleClick(CChatGump* window) {
        // Two full press and release pairs at one spot count as a double click; one pair does not.
        for (int i = 0; i < 2; ++i) {
            window->HandleLButtonDown(2, 2);
            window->HandleLButtonUp(2, 2);
        }
    }
};

TEST_F(ConferenceChatLook, MinimisedTheWindowShowsItsArtAMarkForNewLinesAndADoubleClickRestoresIt) {
    PacketManager::HandleChatMessage(chatControl(1005, u"Me", u""));
    CChatGump* window = g_pChatGump;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->minimiseButton->GetX() + window->minimiseButton->GetWidth(),
              window->closeButton->GetX());
    EXPECT_EQ(window->userHeader->GetX() + window->userHeader->GetWidth(), window->minimiseButton->GetX())
        << "the user header runs up to the minimise button";

    // Calls the button's callback directly, so this does not depend on where the button sits.
    window->minimiseButton->callback(window);
    ASSERT_TRUE(window->minimized);
    window->Draw({0, 0, 640, 480});
    // A minimised window takes the size of its art, 12 wide, and hides its parts.
    EXPECT_EQ(window->GetWidth(), 12);
    EXPECT_FALSE(window->messageBox->IsVisible());
    EXPECT_EQ(pixel(window, 0, 0), 0x001F);

    PacketManager::HandleChatMessage(chatControl(39, u"0Bob", u"psst"));
    EXPECT_TRUE(window->newMessage);
    window->Draw({0, 0, 640, 480});
    // The mark is 4 by 4 and covers 0 to 3 in both directions, so 8,8 still shows the art beneath.
    EXPECT_EQ(pixel(window, 0, 0), 0xF800) << "the mark at 0,0";
    EXPECT_EQ(pixel(window, 8, 8), 0x001F);

    // A single click does nothing to a minimised window; a double click brings it back unmarked.
    window->HandleLButtonDown(2, 2);
    window->HandleLButtonUp(2, 2);
    EXPECT_TRUE(window->minimized);
    // This is the second half of a double click that began with the click above, so no third pair
    // is needed.
    window->HandleLButtonDown(2, 2);
    window->HandleLButtonUp(2, 2);
    ASSERT_FALSE(window->minimized);
    EXPECT_FALSE(window->newMessage);
    EXPECT_EQ(window->GetWidth(), 640);
    EXPECT_TRUE(window->messageBox->IsVisible());

    // Minimised again without a new line in between, to show that restoring cleared the mark for
    // good.
    window->Minimize();
    window->Draw({0, 0, 640, 480});
    EXPECT_EQ(pixel(window, 0, 0), 0x001F) << "the mark is gone";
    // Closed while minimised, the saved place keeps the window's own size.
    delete window;
    EXPECT_TRUE(g_ChatWindowPlace.minimized);
    // The art's 12 by 10 must not end up in the saved place, or the restored window would be that
    // small.
    EXPECT_EQ(g_ChatWindowPlace.width, 640);
    EXPECT_EQ(g_ChatWindowPlace.height, 480);
    PacketManager::HandleChatMessage(chatControl(1005, u"Me", u""));
    ASSERT_NE(g_pChatGump, nullptr);
    EXPECT_TRUE(g_pChatGump->minimized) << "saved minimised, it opens minimised";
    doubleClick(g_pChatGump);
    EXPECT_FALSE(g_pChatGump->minimized);
}

TEST_F(ConferenceChatLook, OnlyTheChannelHeadersLeftPartAndTheUserHeaderToggleTheirLists) {
    PacketManager::HandleChatMessage(chatControl(1005, u"Me", u""));
    CChatGump* window = g_pChatGump;
    ASSERT_NE(window, nullptr);
    const int32_t cx = window->channelHeader->GetX(), cy = window->channelHeader->GetY();
    const int32_t ux = window->userHeader->GetX(), uy = window->userHeader->GetY();
    const int32_t uw = window->userHeader->GetWidth(), uh = window->userHeader->GetHeight();
    // The arrow is 16 wide and 18 high: the channel header's part is 6 wide and 18 high.
    struct Row {
        // Panel 0 is the channel list, 1 the user list and -1 neither. Near edges belong to a part
        // and far edges do not: cx + 5 hits and cx + 6 misses, cy + 17 hits and cy + 18 misses.
        // The user header counts over its whole width and height.
        int32_t x, y, panel;
    } rows[] = {
        {cx, cy, 0},       {cx + 5, cy + 17, 0},  {cx + 6, cy, -1}, {cx, cy + 18, -1},
        {cx - 1, cy, -1},  {cx + 40, cy + 2, -1}, {ux, uy, 1},      {ux + uw - 1, uy + uh - 1, 1},
        {ux + uw, uy, -1}, {ux, uy + uh, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.x - cx << "," << row.y - cy);
        EXPECT_EQ(window->HeaderToggleAt(row.x, row.y), row.panel);
    }
    // A release on the rest of the channel header opens nothing; on its left part the list opens.
    window->HandleLButtonDown(cx + 40, cy + 2);
    window->HandleLButtonUp(cx + 40, cy + 2);
    EXPECT_EQ(window->channelPanel, nullptr);
    // The list opens from a press and release both on the left part; until then channelPanel is
    // null.
    window->HandleLButtonDown(cx + 1, cy + 1);
    window->HandleLButtonUp(cx + 1, cy + 1);
    EXPECT_NE(window->channelPanel, nullptr);
}

// A chat window open when the desktop was saved is asked for again at load, only while none is
// open, and opens at the saved place; saving again finds it open.
TEST_F(ConferenceChat, AChatOpenAtSavingIsAskedForAgainAtLoadOnlyWhenNoneIsOpen) {
    // Connects the chat to the desktop's loading and saving. It is shared state, so the test takes
    // it out again at its end.
    InstallChatDesktopPlaces();
    DesktopFile file;
    DesktopRecord chat;
    chat.tag = DSK_CHAT;
    // In order: x, y, width, height, side panel width and bottom panel height. The last two values
    // only have to come back unchanged when saved.
    const int32_t values[8] = {10, 20, 500, 400, 150, 100, 0, 1};
    std::copy(values, values + 8, chat.values);
    file.records.push_back(chat);
    CGumpManager::LoadDesktop(WriteDesktop(file), "desktop.vhs");
    // Loading opens no window by itself. It stores the place and sends the open request, 0xB5; the
    // window comes with the server's 1005 below.
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].at(0), 0xB5);
    EXPECT_EQ(g_ChatWindowPlace.sidePanelWidth, 150);
    EXPECT_EQ(g_ChatWindowPlace.bottomPanelHeight, 100);

    PacketManager::HandleChatMessage(chatControl(1005, u"Me", u""));
    ASSERT_NE(g_pChatGump, nullptr);
    EXPECT_EQ(g_pChatGump->GetX(), 10);
    EXPECT_EQ(g_pChatGump->GetY(), 20);
    EXPECT_EQ(g_pChatGump->GetWidth(), 500);
    g_sent.clear();
    CGumpManager::LoadDesktop(WriteDesktop(file), "desktop.vhs");
    EXPECT_TRUE(g_sent.empty()) << "a window is open";

    // Moving the window shows that saving reads the live window and not the values loaded before:
    // only x and y differ afterwards.
    g_pChatGump->SetPosition(30, 40);
    DesktopRecord saved;
    // Other windows may have records too, so the chat's is picked out by its tag.
    for (const DesktopRecord& rec : CollectDesktop().records)
        if (rec.tag == DSK_CHAT) saved = rec;
    EXPECT_EQ(std::vector<int32_t>(saved.values, saved.values + 8),
              (std::vector<int32_t>{30, 40, 500, 400, 150, 100, 0, 1}));
    SetDesktopPlaceServices({});
}

TEST_F(ConferenceChat, TypedTextIsMatchedToItsActionCode) {
    struct Row {
        std::u16string typed;
        char16_t action;
        std::u16string argument;
    };
    // Commands match in any letter case, and one typed without its closing blank still matches,
    // with an empty argument. Text that is only part of a command, such as "/ms", is ordinary
    // speech under action a and keeps its slash.
    const Row rows[] = {
        {u"hello all", u'a', u"hello all"},
        {u"/join Meadow", u'b', u"Meadow"},
        {u"/JOIN Meadow", u'b', u"Meadow"},
        {u"/joinall", u'b', u"all"},
        {u"/me waves", u'f', u"waves"},
        {u"/msg", u'e', u""},
        {u"/ms", u'a', u"/ms"},
        {u"", u'a', u""},
    };
    for (const Row& row : rows) {
        const ChatCommand c = MatchChatCommand(row.typed);
        EXPECT_EQ(c.action, row.action) << std::string(row.typed.begin(), row.typed.end());
        EXPECT_EQ(c.argument, row.argument) << std::string(row.typed.begin(), row.typed.end());
    }

    PacketManager::HandleChatMessage(chatControl(1005, u"Me", u""));
    g_sent.clear();
    // The closing $ sends the line as if Enter had been pressed and is not part of what goes out:
    // "hi" is two units in a message of 15 bytes.
    g_pChatGump->editLine->SetText(u"/me hi$");
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0], (Bytes{0xB3, 0, 15, 'e', 'n', 'u', 0, 0, 'f', 0, 'h', 0, 'i', 0, 0}));
    EXPECT_EQ(std::u16string(g_pChatGump->editLine->GetText()), u"") << "the line clears once sent";
}

TEST(ConferenceChatOpen, TheOpenRequestIsSixtyFourBytesWithThirtyUnitsAtMost) {
    MessageBuffer message;
    // Forty units are given and 30 fit: two leading bytes, 30 units in bytes 2 to 61, then a zero
    // unit in 62 and 63. The size is fixed, so there is no length word.
    PacketManager::SendOpenChat(message, std::u16string(40, u'n'));
    const std::span<const uint8_t> bytes = message.Bytes();
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(bytes[0], 0xB5);
    EXPECT_EQ(bytes[1], 0);
    for (size_t i = 0; i < 30; ++i) EXPECT_EQ(bytes[2 + 2 * i + 1], 'n') << i;
    EXPECT_EQ(bytes[62], 0);
    EXPECT_EQ(bytes[63], 0);
}

} // namespace

namespace {

// These two collect what the help queue shows as system text and what it says as speech; SetUp
// empties both.
std::vector<std::string> g_systemTexts;
std::vector<std::string> g_speech;

void putU32(Bytes& m, uint32_t v) {
    // Highest byte first. The counter has to be signed, or it would never fall below zero and end
    // the loop.
    for (int s = 24; s >= 0; s -= 8) m.push_back(static_cast<uint8_t>(v >> s));
}

// Describes one help call. Counts are kept apart from their strings so that a row can claim more
// bytes than it sends; a test that changes a string must set its count as well.
struct CallBytes {
    uint32_t callId = 7;
    std::string name = "Pip";
    size_t nameCount = 3;
    std::string server = "Demo";
    size_t serverCount = 4;
    // 3725 seconds, shown as 1h 2m 5s.
    uint32_t age = 3600 + 120 + 5;
    std::u16string text = u"help";
    size_t textCount = 4;
    uint32_t type = 0;
    uint32_t customer = 0x1234;
    uint8_t sameServer = 1;
};

// 0xC3 with its length word; the counts may lie about what follows.
Bytes queueList(const CallBytes& c) {
    Bytes m = {0xC3, 0, 0};
    putU32(m, 0);
    putU32(m, c.callId);
    // These two come back in the shown text after the customer's name, as 11 (22).
    putU32(m, 22);
    putU32(m, 11);
    putU32(m, c.customer);
    m.push_back(static_cast<uint8_t>(c.nameCount));
    m.insert(m.end(), c.name.begin(), c.name.end());
    m.insert(m.end(), {0, 0});
    m.push_back(static_cast<uint8_t>(c.serverCount));
    m.insert(m.end(), c.server.begin(), c.server.end());
    putU32(m, c.age);
    m.insert(m.end(), {0, 1});
    putU32(m, 100);
    putU32(m, 200);
    // A negative coordinate travels as its two's complement, 0xFFFFFFFB, and must be read back as
    // signed.
    putU32(m, static_cast<uint32_t>(-5));
    putU32(m, 3);
    putU32(m, 4);
    putU32(m, 0);
    putU32(m, c.type);
    m.push_back(c.sameServer);
    m.insert(m.end(), {'e', 'n', 'u'});
    // The count is of units, not bytes, and comes high byte first, while the text units after it
    // come low byte first.
    m.push_back(static_cast<uint8_t>(c.textCount >> 8));
    m.push_back(static_cast<uint8_t>(c.textCount));
    for (char16_t u : c.text) {
        m.push_back(static_cast<uint8_t>(u));
        m.push_back(static_cast<uint8_t>(u >> 8));
    }
    m[1] = static_cast<uint8_t>(m.size() >> 8);
    m[2] = static_cast<uint8_t>(m.size());
    return m;
}

// Replaces what the help queue needs from the game with callbacks: two text sinks, a player serial
// and a server name.
class HelpQueue : public vhtest::ControlsSandbox {
protected:
    void SetUp() override {
        ControlsSandbox::SetUp();
        startWith(std::map<uint32_t, vhtest::Art>{});
        g_systemTexts.clear();
        g_speech.clear();
        HelpQueueServices s;
        s.systemText = [](const char* t) { g_systemTexts.emplace_back(t); };
        s.speech = [](const char* t) { g_speech.emplace_back(t); };
        s.playerSerial = [] { return 0x99u; };
        s.currentServer = [] { return std::string("demo"); };
        SetHelpQueueServices(s);
        HelpQueueSelection = kNoHelpQueueSelection;
    }
    void TearDown() override {
        // Menu command 1 closes the queue box. It runs before the callbacks are removed and is
        // also used when no box is open.
        RunGMMenuCommand(1);
        SetHelpQueueServices({});
        HelpQueueSelection = kNoHelpQueueSelection;
        g_CurrentHelpCall = {};
        ControlsSandbox::TearDown();
    }
    static std::u16string shownText() {
        // The box splits its text into runs by style, so the runs are joined again before
        // searching for a phrase that may cross them.
        std::u16string all;
        for (const auto& run : g_pQueueBox->document->runs) all += run.text;
        return all;
    }
};

TEST_F(HelpQueue, MalformedCallsAreDroppedAndLongNamesCut) {
    struct Row {
        const char* what;
        CallBytes call;
        bool shown;
        std::string name;
    };
    // Long strings with true counts are cut to fit, 40 letters of name to 31 and 80 of server to
    // at most 63. Counts that run past the message drop the whole call.
    CallBytes longName;
    longName.name = std::string(40, 'n');
    longName.nameCount = 40;
    CallBytes longServer;
    longServer.server = std::string(80, 's');
    longServer.serverCount = 80;
    CallBytes nameRunsPast;
    nameRunsPast.nameCount = 250;
    CallBytes textRunsPast;
    textRunsPast.textCount = 500;
    CallBytes serverRunsPast;
    serverRunsPast.serverCount = 255;
    const Row rows[] = {
        {"a good call", CallBytes{}, true, "Pip"},
        {"name over its field", longName, true, std::string(31, 'n')},
        {"server over its field", longServer, true, "Pip"},
        {"name count past the message", nameRunsPast, false, ""},
        {"server count past the message", serverRunsPast, false, ""},
        {"text count past the message", textRunsPast, false, ""},
    };
    for (const Row& row : rows) {
        // Closing the box and clearing the call keeps one row's result from passing for the next
        // one's.
        RunGMMenuCommand(1);
        g_CurrentHelpCall = {};
        PacketManager::HandleGlobalQueueList(queueList(row.call));
        EXPECT_EQ(g_pQueueBox != nullptr, row.shown) << row.what;
        if (!row.shown) continue;
        EXPECT_EQ(g_CurrentHelpCall.customerName, row.name) << row.what;
        EXPECT_LE(g_CurrentHelpCall.serverName.size(), 63u) << row.what;
    }
    // Cut inside its fixed part, and the empty queue, which needs only its id.
    RunGMMenuCommand(1);
    PacketManager::HandleGlobalQueueList(Bytes{0xC3, 0, 9, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(g_pQueueBox, nullptr);
    // A call id of 0xFFFFFFFF means the queue is empty. It opens no box, but unlike the cut
    // message above it tells the user so.
    PacketManager::HandleGlobalQueueList(Bytes{0xC3, 0, 11, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(g_pQueueBox, nullptr);
    ASSERT_FALSE(g_systemTexts.empty());
    EXPECT_EQ(g_systemTexts.back(), "There is nothing in the queue available to you at this time.");
}

TEST_F(HelpQueue, TheBoxMovesAndTheNextOneOpensWhereItWasLeft) {
    // The last place outlives the box, so it is cleared here and again at the end to keep other
    // tests at the default position.
    CHTMLBox::LastPlace() = {};
    CallBytes call;
    PacketManager::HandleGlobalQueueList(queueList(call));
    ASSERT_NE(g_pQueueBox, nullptr);
    EXPECT_TRUE(g_pQueueBox->movable && g_pQueueBox->resizable);
    EXPECT_EQ(g_pQueueBox->GetX(), 10);
    EXPECT_EQ(g_pQueueBox->GetWidth(), 300);
    // The box moves by the distance dragged, 30 across and 20 down, which takes x from 10 to 40.
    g_pQueueBox->HandleLButtonDown(50, 50);
    g_pQueueBox->HandleMouseDrag(80, 70);
    g_pQueueBox->HandleLButtonUp(80, 70);
    EXPECT_EQ(g_pQueueBox->GetX(), 40);
    EXPECT_EQ(g_pQueueBox->GetY(), 30);
    RunGMMenuCommand(1);
    ASSERT_EQ(g_pQueueBox, nullptr);
    PacketManager::HandleGlobalQueueList(queueList(call));
    ASSERT_NE(g_pQueueBox, nullptr);
    // The new box takes its position from the one just closed, not from the defaults.
    EXPECT_EQ(g_pQueueBox->GetX(), 40);
    EXPECT_EQ(g_pQueueBox->GetY(), 30);
    EXPECT_EQ(g_pQueueBox->GetHeight(), 170);
    CHTMLBox::LastPlace() = {};
}

TEST_F(HelpQueue, ThePlayersMarkupIsShownAsTextAndTheCallReadsAsSent) {
    CallBytes call;
    call.name = "<A HREF=\"http://x\">Pip</A>";
    call.nameCount = call.name.size();
    // The counts are taken from the new strings; with the old 3 and 4 the fields after them would
    // be read from the wrong bytes.
    call.text = u"<B>\"&hi</B>";
    call.textCount = call.text.size();
    call.type = 6;
    PacketManager::HandleGlobalQueueList(queueList(call));
    ASSERT_NE(g_pQueueBox, nullptr);
    const std::u16string shown = shownText();
    // A backslash goes before each opening angle bracket and each quote of the player's text, so
    // the box shows the tags as typed. The ampersand and the closing bracket stay as they are.
    EXPECT_NE(shown.find(u"Customer: \\<A HREF=\\\"http://x\\\">Pip\\</A> 11 (22) "), std::u16string::npos);
    EXPECT_NE(shown.find(u"[enu] \\<B>\\\"&hi\\</B>"), std::u16string::npos);
    EXPECT_NE(shown.find(u"Coords: Demo (100,200,-5) map Veylen"), std::u16string::npos);
    EXPECT_NE(shown.find(u"UNKNOWN"), std::u16string::npos);
    EXPECT_NE(shown.find(u"Call Time: 1h 2m 5s"), std::u16string::npos);
    // Had the name's tag been obeyed, its run would carry a link number instead of -1.
    for (const auto& run : g_pQueueBox->document->runs) EXPECT_EQ(run.link, -1) << "no link";
    EXPECT_EQ(HelpQueueSelection, 0x1234u) << "a call on this server marks its customer";

    struct Age {
        uint32_t seconds;
        const char16_t* text;
    };
    // A larger unit starts only above its limit, not at it: 60 seconds stay 60s and 3600 stay 60m
    // 0s.
    for (const Age& a : {Age{45, u"45s"}, Age{3600, u"60m 0s"}, Age{60, u"60s"}}) {
        HelpCall c;
        c.age = a.seconds;
        EXPECT_NE(HelpCallHtml(c).find(std::u16string(u"Call Time: ") + a.text + u"<BR>"),
                  std::u16string::npos)
            << a.seconds;
    }
    EXPECT_EQ(HelpQueueCountText(1), "There is currently 1 call in the global queue that you can answer.");
    EXPECT_EQ(HelpQueueCountText(0), "There are currently 0 calls in the global queue that you can answer.");
    // The count is in the last bytes of the message, high byte first. The wording is singular for
    // 1 only, so 0 reads as a plural.
    PacketManager::HandleGlobalQueueCount(Bytes{0xCB, 0, 0, 0, 0, 0, 7});
    EXPECT_EQ(g_systemTexts.back(), "There are currently 7 calls in the global queue that you can answer.");
}

TEST_F(HelpQueue, MenuCommandsSpeakForTheCustomerAndAnOfflineOneIsNobody) {
    CallBytes call;
    // With an offline customer there is no serial to speak for, so the commands below use the
    // player's own: 0x99 is written in decimal as 153.
    call.customer = kCustomerOffline;
    PacketManager::HandleGlobalQueueList(queueList(call));
    ASSERT_NE(g_pQueueBox, nullptr);
    EXPECT_NE(shownText().find(u"Offline"), std::u16string::npos);
    struct Row {
        int32_t item;
        const char* speech;
    };
    // Item 21 uses the call's coordinates instead of a serial, with blanks between them. None of
    // these items may close the box.
    const Row rows[] = {{39, "=fl #153"}, {40, "=fl #153"}, {21, "=tp (100 200 -5) i"}, {37, "=fl #153"}};
    for (const Row& row : rows) {
        g_speech.clear();
        RunGMMenuCommand(row.item);
        ASSERT_EQ(g_speech.size(), 1u) << row.item;
        EXPECT_EQ(g_speech[0], row.speech) << row.item;
    }
    EXPECT_NE(g_pQueueBox, nullptr) << "escalating keeps the box";
    auto* escalate = dynamic_cast<CEscalateGump*>(CGumpManager::GetTopGump());
    ASSERT_NE(escalate, nullptr);
    // Input past the limit is ignored, so 300 characters leave 255.
    for (int i = 0; i < 300; ++i) escalate->OnChar('a');
    EXPECT_EQ(escalate->Text().size(), 255u) << "at most 255 units";
    // Confirming closes the escalation window along with the box, so no window is left on top.
    escalate->HandleButtonPress(CEscalateGump::kConfirm);
    EXPECT_EQ(g_pQueueBox, nullptr) << "confirming the escalation closes the box";
    EXPECT_EQ(CGumpManager::GetTopGump(), nullptr);

    PacketManager::HandleGlobalQueueList(queueList(call));
    RunGMMenuCommand(25);
    EXPECT_EQ(g_pQueueBox, nullptr) << "a done code closes it";

    MessageBuffer sent;
    PacketManager::SendEscalation(sent, 14, u"hi");
    const std::span<const uint8_t> b = sent.Bytes();
    // The code goes as decimal digits with a closing zero, then the text's size in bytes, 4 for
    // two units, then the units low byte first with no terminator.
    EXPECT_EQ(Bytes(b.begin(), b.end()), (Bytes{0x12, 0, 13, 0xEF, '1', '4', 0, 0, 4, 'h', 0, 'i', 0}));
}

} // namespace
