// Unicode speech from the server as the journal sees it, and the keyword rules of the player's.
#include "app/app_unicode_speech.h"

#include "core/core_test_hooks.h"
#include "session/handlers_catalogue.h"
#include "support/app_sandbox.h"
#include "world/world_player_mobile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kPlayer = 0x00000100;

// 0xAE as a server writes it.
Bytes speech(uint32_t serial, uint8_t type, const std::string& name, std::u16string_view text,
             const char* language = "enu") {
    // The length bytes stay 0 until the end, when the size is known. With the 4 language and 30
    // name bytes that follow, 48 bytes come before the text.
    Bytes m = {0xAE,
               0,
               0,
               uint8_t(serial >> 24),
               uint8_t(serial >> 16),
               uint8_t(serial >> 8),
               uint8_t(serial),
               0x01,
               0x90,
               type,
               0x00,
               0x22,
               0x00,
               0x03};
    // Three letters and a zero; the string passed must have at least two characters, since
    // language[2] is read.
    for (int i = 0; i < 4; ++i) m.push_back(i < 3 ? uint8_t(language[i]) : 0);
    // The name field is fixed at 30 bytes: a shorter name is padded with zeros, a longer one is
    // cut and has no terminator.
    for (size_t i = 0; i < 30; ++i) m.push_back(i < name.size() ? uint8_t(name[i]) : 0);
    // Units go out high byte first: u'H' becomes 0x00 0x48.
    for (char16_t c : text) m.insert(m.end(), {uint8_t(c >> 8), uint8_t(c)});
    m.insert(m.end(), {0, 0});
    m[1] = uint8_t(m.size() >> 8);
    m[2] = uint8_t(m.size());
    return m;
}

class UnicodeSpeech : public vhtest::AppSandbox {
protected:
    // The base prepares the sandbox first; kPlayer then becomes the player's serial, so that
    // speech carrying it has a known speaker.
    void SetUp() override {
        AppSandbox::SetUp();
        SetPlayerSerialForTest(kPlayer);
        CApp::LoadPlayerFile();
        CApp::InstallSpeech();
    }
};

TEST_F(UnicodeSpeech, ReceivedSpeechIsShownByItsType) {
    const std::u16string word = u"drat";
    // The copy writes four units and no terminator, so it counts on zeros in the rest of the
    // word's slot.
    std::copy(word.begin(), word.end(), g_ObsceneWords.words[0].begin());
    g_ObsceneWords.count = 1;
    struct Row {
        const char* what;
        Bytes message;
        std::vector<std::string> journal;
    };
    // The two rows that edit their message rewrite only m[2]: both stay under 256 bytes, so the
    // high length byte is already 0. Cut to 40 bytes, the second ends inside the name field, which
    // runs up to byte 48.
    const Row rows[] = {
        {"speech over a known speaker, with its name",
         speech(kPlayer, 0, "Wanderer", u"Hello"),
         {"Wanderer: Hello"}},
        {"a yell likewise", speech(kPlayer, 9, "Wanderer", u"Hey!"), {"Wanderer: Hey!"}},
        {"type 7 replaces the speaker's texts",
         speech(kPlayer, 7, "Wanderer", u"Again"),
         {"Wanderer: Again"}},
        {"a label is journalled as what the player sees",
         speech(kPlayer, 6, "Wanderer", u"a backpack"),
         {"You see: a backpack"}},
        {"no speaker: a system text", speech(0xFFFFFFFF, 0, "System", u"Welcome"), {"Welcome"}},
        {"types 1, 5 and 10 show nothing", speech(kPlayer, 1, "Wanderer", u"x"), {}},
        {"type 5", speech(kPlayer, 5, "Wanderer", u"x"), {}},
        {"type 10", speech(kPlayer, 10, "Wanderer", u"x"), {}},
        {"an obscene word is masked", speech(0xFFFFFFFF, 0, "", u"oh drat"), {"oh ##*%"}},
        {"a text without its zero unit ends with the message",
         [] {
             Bytes m = speech(0xFFFFFFFF, 0, "", u"cut");
             m.erase(m.end() - 2, m.end());
             m[2] = uint8_t(m.size());
             return m;
         }(),
         {"cut"}},
        {"a message shorter than its fields is dropped",
         [] {
             Bytes m = speech(kPlayer, 0, "W", u"x");
             m.resize(40);
             m[2] = uint8_t(m.size());
             return m;
         }(),
         {}},
        // Automatic translation is on, but no translation is wanted for the user's own language.
        {"the user's own language shows at once",
         speech(kPlayer, 0, "Wanderer", u"Hi", "ENG"),
         {"Wanderer: Hi"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Starts an empty journal for each row; the rows that expect {} would otherwise see the
        // lines of earlier ones.
        TextManager::startup();
        PacketManager::HandleUnicodeSpeech(row.message);
        std::vector<std::string> lines = journal();
        EXPECT_EQ(lines, row.journal);
    }
}

TEST_F(UnicodeSpeech, AnIgnoredSpeakerIsNotShown) {
    g_IgnoreList.entries[0].serial = kPlayer;
    g_IgnoreList.count = 1;
    PacketManager::HandleUnicodeSpeech(speech(kPlayer, 0, "Wanderer", u"Hello"));
    EXPECT_TRUE(journal().empty());
}

TEST(SpeechKeywords, WholeWordsAndTheOtherMarks) {
    struct Row {
        const char* text;
        const char* keyword;
        bool matches;
    };
    // The word must be bounded on both sides by something other than a letter or by an end of the
    // text. In "guard guardian" the first word is enough, and "**" names no word at all, so it
    // matches nothing.
    const Row rows[] = {
        {"the guard, quick", "*guard*", true},
        {"guard", "*guard*", true},
        {"the guardian", "*guard*", false},
        {"vanguard", "*guard*", false},
        {"guard guardian", "*guard*", true},
        {"(guard)", "*guard*", true},
        {"x", "**", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SpeechKeywordWordMatch(row.text, row.keyword), row.matches)
            << row.text << " / " << row.keyword;
}

TEST(SpeechKeywords, Utf8OfUnitsByTheirSize) {
    char out[16];
    const char16_t text[] = {u'a', u'\u00E9', u'\u20AC'};
    // A null output only measures. The units need 1, 2 and 3 bytes, so 6 in all; the next call
    // also writes a terminator to out but does not count it.
    EXPECT_EQ(UnicodeToUtf8Len(nullptr, text, 3), 6u);
    EXPECT_EQ(UnicodeToUtf8Len(out, text, 3), 6u);
    EXPECT_EQ(std::string(out), "a\xC3\xA9\xE2\x82\xAC");
}

} // namespace
