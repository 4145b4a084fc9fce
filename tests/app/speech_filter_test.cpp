#include "app/app_speech_filter.h"

#include "support/app_sandbox.h"
#include "support/test_support.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using SpeechFilter = vhtest::AppSandbox;

// One "ignore.lst" entry: the 30-byte name field as given (padded with zeros), then the serial.
std::string ignoreEntry(std::string name, uint32_t serial) {
    name.resize(kIgnoreNameBytes, '\0');
    for (int shift = 0; shift < 32; shift += 8) name += static_cast<char>((serial >> shift) & 0xFF);
    return name;
}

// A "vhbscene.lst" image of the units as the program stores them.
std::string obsceneFile(std::u16string_view units) {
    std::string bytes;
    for (char16_t unit : units) {
        const char16_t stored = EncodeObsceneUnit(unit);
        bytes += static_cast<char>(stored & 0xFF);
        bytes += static_cast<char>(stored >> 8);
    }
    return bytes;
}

std::vector<std::u16string> words() {
    std::vector<std::u16string> out;
    for (size_t i = 0; i < g_ObsceneWords.count; ++i) out.emplace_back(g_ObsceneWords.words[i].data());
    return out;
}

void setWords(std::initializer_list<std::u16string_view> list) {
    g_ObsceneWords = ObsceneWordList{};
    for (std::u16string_view word : list) {
        std::copy(word.begin(), word.end(), g_ObsceneWords.words[g_ObsceneWords.count++].begin());
    }
}

TEST_F(SpeechFilter, IgnoreListFile) {
    // A name that fills its field has no terminator of its own; a cut last entry is ignored.
    const std::string full(kIgnoreNameBytes, 'N');
    vhtest::writeFile(hd() / "ignore.lst", ignoreEntry("Grumble", 0x00ABCDEF) +
                                               ignoreEntry(full, 0x80000001) +
                                               ignoreEntry("Cut", 5).substr(0, 20));
    LoadSpeechFilterLists();
    ASSERT_EQ(g_IgnoreList.count, 2u);
    EXPECT_STREQ(g_IgnoreList.entries[0].name.data(), "Grumble");
    EXPECT_EQ(std::string(g_IgnoreList.entries[1].name.data()), full);
    EXPECT_TRUE(IsSerialIgnored(0x00ABCDEF));
    EXPECT_TRUE(IsSerialIgnored(0x80000001));
    EXPECT_FALSE(IsSerialIgnored(5));
    EXPECT_FALSE(IsSerialIgnored(0));

    // Saving writes the two entries back byte for byte: 68 bytes.
    SaveSpeechFilterList(kIgnoreFile);
    EXPECT_EQ(vhtest::readFile(user() / "ignore.lst"),
              ignoreEntry("Grumble", 0x00ABCDEF) + ignoreEntry(full, 0x80000001));

    // The list holds 20 entries; the rest of a longer file is left out.
    std::string many;
    for (uint32_t i = 1; i <= 25; ++i) many += ignoreEntry("P" + std::to_string(i), i);
    vhtest::writeFile(user() / "ignore.lst", many);
    LoadSpeechFilterLists();
    EXPECT_EQ(g_IgnoreList.count, kMaxIgnoreEntries);
    EXPECT_TRUE(IsSerialIgnored(20));
    EXPECT_FALSE(IsSerialIgnored(21));
}

TEST_F(SpeechFilter, ObsceneWordFile) {
    const std::u16string longWord(31, u'x');
    vhtest::writeFile(hd() / "vhbscene.lst",
                      obsceneFile(u"darn\r\n\r\nheck\n\rblast\n\nfrak\r" + longWord + u"\rzounds"));
    LoadSpeechFilterLists();
    EXPECT_EQ(words(), (std::vector<std::u16string>{u"darn", u"heck", u"blast", u"frak",
                                                    std::u16string(29, u'x'), u"zounds"}));

    // Written back, the words read the same and none stands in the file as plain text.
    SaveSpeechFilterList(kObsceneWordFile);
    const std::string stored = vhtest::readFile(user() / "vhbscene.lst");
    EXPECT_EQ(stored, obsceneFile(u"darn\r\nheck\r\nblast\r\nfrak\r\n" + std::u16string(29, u'x') +
                                  u"\r\nzounds\r\n"));
    EXPECT_EQ(stored.find("d\0a\0r\0n", 0, 7), std::string::npos);
    LoadSpeechFilterLists();
    EXPECT_EQ(words().size(), 6u);

    for (char16_t unit : {u'\0', u'A', u'\r', u'\xFFFF', u'\x8001'})
        EXPECT_EQ(DecodeObsceneUnit(EncodeObsceneUnit(unit)), unit);

    std::u16string many;
    for (int i = 0; i < 85; ++i)
        many += u"w" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"\n";
    vhtest::writeFile(user() / "vhbscene.lst", obsceneFile(many));
    LoadSpeechFilterLists();
    EXPECT_EQ(g_ObsceneWords.count, kMaxObsceneWords);
}

TEST_F(SpeechFilter, MasksEveryOccurrenceIgnoringCase) {
    setWords({u"darn", u"@@"});
    const struct {
        std::u16string text;
        std::u16string filtered;
    } rows[] = {
        // Each mask character follows the unit it replaces: 'D' (68) and 'd' (100) differ.
        {u"Darn it, darn", u"&*#& it, #*#&"},
        {u"DARNDARN", u"&#&@&#&@"},
        {u"dar n", u"dar n"},
        // '@' masks to itself; the search goes on after the match and ends.
        {u"a@@b@@@", u"a@@b@@@"},
        {u"", u""},
    };
    for (const auto& row : rows) {
        std::u16string text = row.text;
        FilterObscenity(text);
        EXPECT_EQ(text, row.filtered) << std::string(row.text.begin(), row.text.end());
    }

    // Accents fold as well as case.
    setWords({u"\u00E9t\u00E9"});
    std::u16string accented = u"\u00C9T\u00C9!";
    FilterObscenity(accented);
    EXPECT_EQ(accented, u"&!&!");
}

TEST_F(SpeechFilter, EightBitSpeechOfAnyLength) {
    setWords({u"darn"});
    std::string text = "Darn" + std::string(9000, '.') + "darn";
    FilterObscenityAscii(text);
    EXPECT_EQ(text.substr(0, 4), "&*#&");
    EXPECT_EQ(text.substr(text.size() - 4), "#*#&");
    EXPECT_EQ(text.substr(4, 9000), std::string(9000, '.'));

    std::string high = "d\xE2rn darn";
    FilterObscenityAscii(high);
    EXPECT_EQ(high, "d\xE2rn #*#&");
}

} // namespace
