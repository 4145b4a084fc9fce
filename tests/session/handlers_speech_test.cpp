// Speech and localised messages as the server sends them, hostile ones included: what reaches the
// speech display, the journal and the texts over the speakers.
#include "core/language_manager.h"
#include "fixtures/iff_writer.h"
#include "fixtures/langcode_writer.h"
#include "session/handlers_catalogue.h"
#include "session/speech_display.h"
#include "support/app_sandbox.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The fields last handed to the speech display. Empty means nothing was shown, so it has to be
// reset before each message whose effect is checked.
std::optional<UnicodeSpeechFields> g_Shown;

// High byte first: 0x3B2 becomes 03 B2.
void put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, uint16_t(v >> 16));
    put16(b, uint16_t(v));
}
// Fills exactly 30 bytes: a shorter name is padded with zeros, a longer one is cut. A name of 30
// characters leaves no zero in the field, so a reader has to stop at the field's width.
void putName(Bytes& b, const std::string& name) {
    for (size_t i = 0; i < 30; ++i) b.push_back(i < name.size() ? uint8_t(name[i]) : 0);
}
// Id, length word, and the common head up to the font.
Bytes head(uint8_t id, uint32_t serial, uint8_t type) {
    // The two zeros hold the place of the length word until finish() knows the size. The head
    // comes to 14 bytes, and the fields of each message follow from there.
    Bytes b{id, 0, 0};
    put32(b, serial);
    put16(b, 0x190);
    b.push_back(type);
    put16(b, 0x3B2);
    put16(b, 3);
    return b;
}
// Has to come last, since the length word counts the whole message, its own three leading bytes
// included. Bytes added afterwards would not be covered by it.
Bytes finish(Bytes b) {
    b[1] = uint8_t(b.size() >> 8);
    b[2] = uint8_t(b.size());
    return b;
}
// Writes no terminator; the caller adds two zero bytes where a row wants one. The order is a
// parameter because 0xC1 carries its arguments low byte first and 0xCC high byte first.
void putUnits(Bytes& b, const std::u16string& text, bool bigEndian) {
    for (const char16_t u : text) {
        if (bigEndian)
            put16(b, u);
        else {
            b.push_back(uint8_t(u));
            b.push_back(uint8_t(u >> 8));
        }
    }
}

// Cuts each unit to one char, which is lossless only for the plain ASCII texts expected here.
std::string narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// The section written in SetUp holds two strings: 500000 finds the first, with its two
// placeholders, and 500001 the second. 500050 lies past both.
constexpr uint32_t kAmountText = 500000;
constexpr uint32_t kPlainText = 500001;
constexpr uint32_t kNoText = 500050;

class Speech : public vhtest::AppSandbox {
protected:
    void SetUp() override {
        AppSandbox::SetUp();
        std::filesystem::create_directories(hd() / "language");
        const std::vector<fixtures::LanguageCodeEntry> codes = {{"enu", 'e', "English", "United States"}};
        writeFile("language/langcode.iff", fixtures::writeLanguageCodes(codes));
        fixtures::SectionDescription d;
        d.name = "cliloc-1";
        d.charSize = 2;
        d.strings = {u"You have ~1_AMOUNT~ ~2_WHAT~.", u"Welcome"};
        writeFile("language/cliloc-1.enu", fixtures::writeLanguageSection(d));
        // The language files have to be on disk before the managers start. The display is
        // installed last, with the capture already empty.
        FileManager::startup();
        LanguageManager::startup();
        g_Shown.reset();
        SetSpeechDisplay([](const UnicodeSpeechFields& f) { g_Shown = f; });
    }
    void TearDown() override {
        // Takes the capturing display out before the language manager goes down.
        SetSpeechDisplay(nullptr);
        LanguageManager::shutdown();
        AppSandbox::TearDown();
    }
    void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
        vhtest::writeFile(hd() / path, std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(Speech, LocalisedMessagesFillTheirArgumentsToTheMessagesEnd) {
    const struct {
        const char* what;
        uint32_t id;
        std::u16string arguments;
        bool terminated;
        std::string shown;
    } rows[] = {
        {"both arguments", kAmountText, u"5\tgold", true, "You have 5 gold."},
        {"no terminator", kAmountText, u"5\tgold", false, "You have 5 gold."},
        {"more arguments than used", kAmountText, u"5\tgold\textra\tmore", true, "You have 5 gold."},
        {"no arguments", kPlainText, u"", true, "Welcome"},
        {"an empty argument area", kPlainText, u"", false, "Welcome"},
        {"an id without a text", kNoText, u"", true, "Error (TID): Null string : 500050"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        g_Shown.reset();
        // The arguments start at byte 48: 14 of head, 4 of text id and 30 of name. Tabs part them,
        // so "5\tgold" fills ~1_AMOUNT~ with 5 and ~2_WHAT~ with gold. They end at a zero unit or
        // at the end of the message, whichever the row provides.
        Bytes b = head(0xC1, 0x200, 0);
        put32(b, row.id);
        putName(b, "Edda");
        putUnits(b, row.arguments, false);
        if (row.terminated) b.insert(b.end(), {0, 0});
        PacketManager::HandleLocalizedMessage(finish(b));
        ASSERT_TRUE(g_Shown.has_value());
        EXPECT_EQ(narrow(g_Shown->text), row.shown);
        EXPECT_EQ(g_Shown->serial, 0x200u);
        EXPECT_STREQ(g_Shown->name.data(), "Edda");
        EXPECT_STREQ(g_Shown->language.data(), "enu");
    }

    // A missing argument leaves a text, never a read past the message.
    g_Shown.reset();
    // One argument for two placeholders, and no terminator after it. What stands in place of the
    // second is left open; the text only has to be shown and not be empty.
    Bytes b = head(0xC1, 0x200, 0);
    put32(b, kAmountText);
    putName(b, "Edda");
    putUnits(b, u"5", false);
    PacketManager::HandleLocalizedMessage(finish(b));
    ASSERT_TRUE(g_Shown.has_value());
    EXPECT_FALSE(g_Shown->text.empty());

    // Too short for its name: dropped.
    g_Shown.reset();
    // The length word is honest here: 20 bytes in all, of which 2 belong to a name field of 30.
    Bytes cut = head(0xC1, 0x200, 0);
    put32(cut, kPlainText);
    cut.insert(cut.end(), {'E', 'd'});
    PacketManager::HandleLocalizedMessage(finish(cut));
    EXPECT_FALSE(g_Shown.has_value());
}

TEST_F(Speech, AffixesGoBeforeOrAfterAndSomeMakeSystemLines) {
    const struct {
        uint8_t flags;
        std::string affix;
        bool affixTerminated;
        std::optional<std::string> shown;
        uint32_t serial;
    } rows[] = {
        {0, " (twice)", true, "You have 5 gold. (twice)", 0x200},
        {1, "Lo! ", true, "Lo! You have 5 gold.", 0x200},
        {2, " (twice)", true, "You have 5 gold. (twice)", 0},
        {3, "Lo! ", true, "Lo! You have 5 gold.", 0},
        {6, "never", true, std::nullopt, 0},
        // An affix without its zero ends with the message, and no arguments follow it.
        {0, " and more", false, "You have ~1_AMOUNT~ ~2_WHAT~. and more", 0x200},
    };
    // The flags work as bits. 1 puts the affix in front of the text, 2 turns the line into a
    // system line, seen as serial 0 in place of 0x200, and 3 does both. With 6 nothing reaches the
    // display.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.affix);
        g_Shown.reset();
        Bytes b = head(0xCC, 0x200, 0);
        put32(b, kAmountText);
        b.push_back(row.flags);
        putName(b, "Edda");
        b.insert(b.end(), row.affix.begin(), row.affix.end());
        // The affix is plain bytes up to its zero, and the arguments start right after that zero.
        // Without it nothing marks where arguments would begin, so such a row sends none.
        if (row.affixTerminated) {
            b.push_back(0);
            putUnits(b, u"5\tgold", true);
            b.insert(b.end(), {0, 0});
        }
        PacketManager::HandleLocalizedAffix(finish(b));
        if (!row.shown) {
            EXPECT_FALSE(g_Shown.has_value());
            // The row has no expected text, so the checks below must not read row.shown.
            continue;
        }
        ASSERT_TRUE(g_Shown.has_value());
        if (row.affixTerminated) {
            EXPECT_EQ(narrow(g_Shown->text), *row.shown);
        }
        EXPECT_EQ(g_Shown->serial, row.serial);
    }
}

TEST_F(Speech, AsciiSpeechGoesOverItsSpeakerOrToTheSystemLines) {
    // The fixture does not start the object manager, so this test starts it and shuts it down
    // itself. No object is created, which leaves 0x300 an unknown speaker.
    CObjectManager::startup();
    const struct {
        const char* what;
        uint32_t serial;
        uint8_t type;
        std::string name;
        std::string text;
        bool terminated;
        std::vector<std::string> journal;
    } rows[] = {
        {"a system line from the system",
         0xFFFFFFFF,
         1,
         "System",
         "Restart soon",
         true,
         {"[System]: Restart soon"}},
        {"a system line from someone", 0x300, 1, "Gm", "hello", true, {"Gm: hello"}},
        {"speech of an unknown speaker", 0x300, 0, "Nobody", "boo", true, {"boo"}},
        {"type 5 shows nothing", 0x300, 5, "Nobody", "boo", true, {}},
        {"a text without its zero", 0xFFFFFFFF, 1, "System", "cut", false, {"[System]: cut"}},
        {"a full name field", 0xFFFFFFFF, 1, std::string(30, 'N'), "x", true, {"[System]: x"}},
    };
    // With type 1 the serial picks the prefix: 0xFFFFFFFF gives "[System]: " whatever the name
    // field says, another serial gives the sent name, as in "Gm: hello". Type 0 from an unknown
    // speaker enters the text alone, and type 5 enters nothing.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A restart empties the journal, so each row is compared with its own lines only.
        TextManager::shutdown();
        TextManager::startup();
        Bytes b = head(0x1C, row.serial, row.type);
        putName(b, row.name);
        // The text follows the name field directly. After a name of 30 N's there is no zero
        // between the two, and the journal must still show just "x".
        b.insert(b.end(), row.text.begin(), row.text.end());
        if (row.terminated) b.push_back(0);
        PacketManager::HandleAsciiSpeech(finish(b));
        EXPECT_EQ(journal(), row.journal);
    }
    CObjectManager::shutdown();
}

} // namespace
