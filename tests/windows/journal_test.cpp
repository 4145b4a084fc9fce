/*
 * Drives TextManager's journal through its static calls and checks four outcomes: the linked list
 * of lines, what a registered view is told, the bytes of the saved file and the current speaker.
 * The list outlives a call, so the tests compare line pointers taken before and after an add to
 * show which node was dropped. File tests steer the saving through g_ConfigOptions alone, which is
 * read again at the time of a save.
 */
#include "windows/windows_journal.h"

#include "support/app_sandbox.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Journal = vhtest::AppSandbox;

// Stands in for a window: the test places current by hand, and the journal moves it through
// SetCurrentLine when the line it points at is dropped.
class ShowingView : public JournalView {
public:
    const JournalLine* CurrentLine() const override { return current; }
    void SetCurrentLine(const JournalLine* line) override { current = line; }
    void OnJournalLineAdded() override { ++refreshes; }

    const JournalLine* current = nullptr;
    int refreshes = 0;
};

TEST_F(Journal, KeepsTheNewestHundredLines) {
    ShowingView view;
    TextManager::AddView(&view);
    for (int i = 1; i <= kMaxJournalLines; ++i)
        TextManager::AddJournalText(("line " + std::to_string(i)).c_str(), 5);
    view.current = TextManager::Oldest();
    const JournalLine* second = TextManager::Oldest()->newer;

    TextManager::AddUnicodeJournalText(u"line 101", 7);
    EXPECT_EQ(TextManager::LineCount(), kMaxJournalLines);
    EXPECT_EQ(TextManager::Oldest(), second);
    EXPECT_EQ(TextManager::Oldest()->older, nullptr);
    EXPECT_EQ(TextManager::Oldest()->text, "line 2");
    EXPECT_EQ(view.current, second);
    // One refresh for each line added, 100 and then 1, so dropping a line brings no extra refresh.
    EXPECT_EQ(view.refreshes, kMaxJournalLines + 1);

    const JournalLine* newest = TextManager::Newest();
    EXPECT_TRUE(newest->unicode);
    EXPECT_EQ(newest->unicodeText, u"line 101");
    EXPECT_EQ(newest->hue, 7);
    EXPECT_EQ(newest->height, 18);
    EXPECT_EQ(newest->font, 0);
    EXPECT_EQ(newest->older->text, "line 100");

    // While suppressed nothing is added, shown or saved.
    TextManager::SetSuppressed(true);
    TextManager::AddJournalText("again", 5);
    EXPECT_EQ(TextManager::Newest(), newest);
    EXPECT_EQ(view.refreshes, kMaxJournalLines + 1);
    // The view is a local object, so its pointer must leave the journal's list before the test
    // returns.
    TextManager::RemoveView(&view);

    TextManager::shutdown();
    EXPECT_EQ(TextManager::LineCount(), 0);
    EXPECT_EQ(TextManager::Oldest(), nullptr);
}

TEST_F(Journal, FileInBothModes) {
    // The second line is added as ABC and U+65E5, the third as U+010A alone; neither unit fits
    // eight bits, so they drop out and the third leaves an empty line.
    const std::string eightBit = "ab\r\nABC\r\n\r\n";
    // Units in host order, each line ended by CR LF; a unit with a 0x0A byte stays whole.
    const std::string unicode = std::string("a\0b\0\r\0\n\0A\0B\0C\0\xE5\x65\r\0\n\0\x0A\x01\r\0\n\0", 26);
    const struct {
        bool unicode;
        std::string bytes;
    } rows[] = {{false, eightBit}, {true, unicode}};
    for (const auto& row : rows) {
        const std::string path = (dir() / (row.unicode ? "journal-u.txt" : "journal-8.txt")).string();
        ConfigOptions& o = g_ConfigOptions;
        o.journalSaveFile = path;
        o.saveJournal = true;
        o.journalSaveUnicode = row.unicode;
        TextManager::AddJournalText("ab", 0);
        TextManager::AddUnicodeJournalText(u"ABC\u65E5", 0);
        TextManager::AddUnicodeJournalText(u"\u010A", 0);
        // Ends this row's file before it is read back and before the next row names another path.
        TextManager::CloseJournalFile();
        EXPECT_EQ(vhtest::readFile(path), row.bytes) << row.unicode;
    }

    // Lines go on at the end of an existing file, in the mode of the moment; without SaveJournal
    // nothing is written.
    g_ConfigOptions.journalSaveFile = (dir() / "journal-8.txt").string();
    g_ConfigOptions.journalSaveUnicode = false;
    TextManager::SaveJournalLine("more");
    g_ConfigOptions.journalSaveUnicode = true;
    TextManager::SaveJournalLine("u");
    g_ConfigOptions.saveJournal = false;
    TextManager::SaveJournalLine("not saved");
    TextManager::shutdown();
    // One file now holds both encodings: the earlier lines and "more" as single bytes, then "u",
    // CR and LF as two bytes each.
    EXPECT_EQ(vhtest::readFile(dir() / "journal-8.txt"),
              eightBit + "more\r\n" + std::string("u\0\r\0\n\0", 6));
}

TEST_F(Journal, SystemTextsNeedALoadedFont) {
    EXPECT_FALSE(ShowSystemText(0, 200, "unseen"));
    EXPECT_EQ(TextManager::LineCount(), 0);

    // The name is cut to its first 30 characters, which ends it after "longer".
    TextManager::SetSpeaker(kSpeechKindSpoken, "A speaker whose name is longer than thirty");
    EXPECT_EQ(TextManager::Speaker().name, "A speaker whose name is longer");
    EXPECT_TRUE(ShowSystemText(0x37, 3, "Login confirm on Shard"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"Login confirm on Shard"}));
    EXPECT_EQ(TextManager::Newest()->hue, 0x37);
    // Showing the system text replaced the spoken kind set above.
    EXPECT_EQ(TextManager::Speaker().kind, kSpeechKindSystem);
}

} // namespace
