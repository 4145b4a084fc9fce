/*
 * Checks how the manager picks the user's language, reads the list of language codes, and loads,
 * caches and reloads section files. The manager is static state: startup reads the files and the
 * locale present at that moment, so tests write both first, and the tests that loop over rows shut
 * it down after each row. The section tests then follow one pointer or one missing file through
 * repeated finds and loads. The last test covers a setting whose default depends on the chosen
 * language.
 */
#include "core/config_file.h"
#include "core/language_manager.h"
#include "core/language_section.h"
#include "language_manager_sandbox.h"
#include "session/translation_client.h"

#include <gtest/gtest.h>

namespace {

using fixtures::IffWriter;
using fixtures::LanguageCodeEntry;
using LanguageManagerTest = vhtest::LanguageManagerSandbox;

TEST_F(LanguageManagerTest, ChoosesTheUserLanguage) {
    // The configuration is asked first, then LC_ALL, LC_MESSAGES and LANG, and the first one that
    // is set decides: LC_ALL=C gives English even though LANG names French. The country counts
    // too, since de_AT does not find deu. A configured value is cut to three characters and keeps
    // its case, so "FRAnkish" becomes "FRA", which still matches the entry "fra".
    const struct {
        const char* name;
        std::string all, messages, lang;
        std::string config; // the vh.cfg text
        bool codesFile;
        const char* expected;
        const char* languageName;
    } rows[] = {
        {"locale with a known language", "de_DE.UTF-8", "", "", "", true, "deu", "Deutsch"},
        {"LC_ALL before LC_MESSAGES", "fr_FR.UTF-8", "de_DE", "", "", true, "fra", "Francais"},
        {"LC_MESSAGES before LANG", "", "de_DE", "fr_FR", "", true, "deu", "Deutsch"},
        {"LANG last", "", "", "fr_FR.UTF-8@euro", "", true, "fra", "Francais"},
        {"C locale is no language", "C", "", "fr_FR", "", true, "enu", "English"},
        {"POSIX locale is no language", "POSIX.UTF-8", "", "", "", true, "enu", "English"},
        {"no locale at all", "", "", "", "", true, "enu", "English"},
        {"a language the list lacks", "de_AT.UTF-8", "", "", "", true, "enu", "English"},
        {"the configuration wins", "de_DE", "", "", "UserLanguageCodeString=FRAnkish\n", true, "FRA",
         "Francais"},
        {"a configured language the list lacks", "de_DE", "", "", "UserLanguageCodeString=xx\n", true, "enu",
         "English"},
        {"without langcode.iff only English", "de_DE", "", "", "", false, "enu", "English"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        setLocale(row.all, row.messages, row.lang);
        putConfig(row.config);
        // The row before may have left its list here, which would defeat the row that runs without
        // one.
        std::filesystem::remove(hd() / "language" / "langcode.iff");
        if (row.codesFile) putCodes(usualCodes());

        LanguageManager::startup();
        EXPECT_STREQ(LanguageManager::getUserLanguageCodeString(), row.expected);
        // Holds for the row without a code file too: English is known without being listed.
        ASSERT_NE(LanguageManager::getUserLanguageCode(), nullptr);
        EXPECT_STREQ(LanguageManager::getLanguageName(), row.languageName);
        // The default extension stays English whatever language the user has.
        EXPECT_STREQ(LanguageManager::getDefaultFileExtension(), "enu");
        // Startup installs the translation server and shutdown takes it away again, so it must
        // agree with the manager in between.
        EXPECT_TRUE(LanguageTranslationServer::isInstalled());
        EXPECT_STREQ(LanguageTranslationServer::getUserLanguageCode(), row.expected);
        LanguageManager::shutdown();
        EXPECT_FALSE(LanguageTranslationServer::isInstalled());
        EXPECT_EQ(LanguageManager::getUserLanguageCode(), nullptr);
        // The next row writes other files into the same install, so the file manager has to start
        // afresh as well.
        FileManager::shutdown();
    }
}

TEST_F(LanguageManagerTest, ReadsTheLanguageCodeFile) {
    IffWriter w;
    w.beginForm("DATA").beginForm("LANG").beginForm("WIN3");
    fixtures::putLanguageCode(w, {"DEU", 'g', "Deutsch", "Deutschland"});
    // The letter '?' is read back as 0, unlike a code that is not in the list, which gives 'e'.
    fixtures::putLanguageCode(w, {"ita", '?', "Italiano", "Italia"});
    w.beginChunk("ZZZZ").putString("ignored").endChunk();
    w.beginForm("XTRA");
    fixtures::putLanguageCode(w, {"xtr", 'x', "Inside another form", ""});
    w.endForm();
    // A code with a name of 1100 bytes: the chunk is too large to be a code.
    fixtures::putLanguageCode(w, {"big", 'b', std::string(1100, 'n'), ""});
    fixtures::putLanguageCode(w, {"fra", 'f', "Francais", "France"});
    w.putInt32(0); // four zero bytes where a tag belongs end the walk
    fixtures::putLanguageCode(w, {"jpn", 'j', "Nihongo", "Nippon"});
    w.endForm().endForm().endForm();
    // The file at the top of the install is the second choice; this one is never read.
    putCodes({{"jpn", 'j', "Nihongo", "Nippon"}}, "langcode.iff");
    // Because jpn stands both after the zero tag here and in the other file, its 'e' below shows
    // two things at once: the walk ended at the zeros, and the second file was not consulted.
    put("language/langcode.iff", w.bytes());

    LanguageManager::startup();
    // Codes match in any case. The entry fra comes after the unknown chunk, the nested form and
    // the oversized code, so finding its 'f' shows that these are stepped over and do not end the
    // walk. The entry enu is not in the file and is still known.
    const struct {
        const char* code;
        uint8_t letter;
    } rows[] = {
        {"deu", 'g'}, {"DeU", 'g'}, {"ita", 0},   {"fra", 'f'}, {"enu", 'e'},
        {"xtr", 'e'}, {"big", 'e'}, {"jpn", 'e'}, {"zzz", 'e'},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LanguageManager::getTranslationLetter(row.code), row.letter) << row.code;
    EXPECT_EQ(LanguageManager::getTranslationLetter(nullptr), 'e'); // the user's: the C locale gives English
}

TEST_F(LanguageManagerTest, LanguageCodesFromTheTopOfTheInstall) {
    putCodes({{"deu", 'g', "Deutsch", "Deutschland"}}, "langcode.iff");
    // German can be chosen only if the list was read, so the result proves that the file at the
    // top was found.
    setLocale("de_DE");
    LanguageManager::startup();
    EXPECT_STREQ(LanguageManager::getUserLanguageCodeString(), "deu");
    EXPECT_EQ(LanguageManager::getTranslationLetter(nullptr), 'g');
}

TEST_F(LanguageManagerTest, MalformedLanguageCodeFileStops) {
    IffWriter w;
    w.beginForm("DATA").beginForm("LANG").beginForm("WIN3");
    // The last string, "DE", has no closing zero, so the reader reaches the end of the chunk in
    // the middle of it.
    w.beginChunk("CODE").putString("deu").putInt32('g').putString("Deutsch").putBytes(
        std::vector<uint8_t>{'D', 'E'});
    w.endChunk().endForm().endForm().endForm();
    put("language/langcode.iff", w.bytes());
    // The statement runs in a child process, so the manager is never started in the test itself
    // and the second file below can be tried from a clean state. The exit with 0 makes the check
    // fail if startup accepts the file.
    EXPECT_EXIT(
        {
            LanguageManager::startup();
            std::exit(0);
        },
        testing::ExitedWithCode(1), "langcode.iff.*Not enough data");

    // A code chunk that claims more bytes than its form holds.
    IffWriter overlong;
    // Only the header is written: it claims 4000 bytes and nothing follows it before the forms
    // close.
    overlong.beginForm("DATA").beginForm("LANG").beginForm("WIN3").rawHeader("CODE", 4000);
    overlong.endForm().endForm().endForm();
    put("language/langcode.iff", overlong.bytes());
    EXPECT_EXIT(
        {
            LanguageManager::startup();
            std::exit(0);
        },
        testing::ExitedWithCode(1), "Cannot enter CHUNK 'CODE'. Block does not fit inside its parent");
}

TEST_F(LanguageManagerTest, SectionsAreLoadedOnceAndFoundByLanguage) {
    putCodes(usualCodes());
    putSection("intro", "deu", {u"Willkommen"});
    putSection("intro", "enu", {u"Welcome"});
    putSection("chat", "enu", {u"Chat"});
    putSection("mine", "enu", {u"first"});
    setLocale("de_DE");
    LanguageManager::startup();

    // Preloaded with the user language, falling back to English where the user's file is missing.
    const LanguageSection* intro = LanguageManager::findSection("intro", "deu", "intro", true);
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(*intro->getStr(0, true), u"Willkommen");
    // The last argument asks for an exact language. Chat was loaded from its English file, so the
    // exact search for German finds nothing and the loose one below returns the English section.
    EXPECT_EQ(LanguageManager::findSection("chat", "deu", "chat", true), nullptr);
    const LanguageSection* chat = LanguageManager::findSection("chat", "deu", "chat", false);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->getLanguageCode(), "enu");
    // File, language and section names are compared without regard to case.
    EXPECT_EQ(LanguageManager::findSection("INTRO", "DEU", "Intro", true), intro);
    // Another language the user does not speak falls back to the user's.
    EXPECT_EQ(LanguageManager::findSection("intro", "fra", "intro", false), intro);

    // The three flags are, in order: read the file again even if it is loaded, stop the program if
    // nothing is found, and accept no other language.
    const LanguageSection* mine = LanguageManager::loadSection("mine", "enu", "mine", false, false, false);
    ASSERT_NE(mine, nullptr);
    // The same pointer comes back, so the second call was answered from the loaded sections.
    EXPECT_EQ(LanguageManager::loadSection("mine", "enu", "mine", false, false, false), mine);

    // Forcing reads the file again.
    putSection("mine", "enu", {u"second"});
    const LanguageSection* reloaded = LanguageManager::loadSection("mine", "enu", "mine", true, false, false);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(*reloaded->getStr(0, true), u"second");
    EXPECT_EQ(LanguageManager::findSection("mine", "enu", "mine", true), reloaded);

    // Exact: a file of another language does not stand in.
    EXPECT_EQ(LanguageManager::loadSection("chat", "deu", "chat", false, false, true), nullptr);
    EXPECT_EQ(LanguageManager::loadSection("none", "deu", "none", false, false, false), nullptr);

    // With the second flag set a missing section ends the program. The message names deu, the
    // user's language, although fra was asked for.
    EXPECT_EXIT(LanguageManager::loadSection("none", "fra", "none", false, true, false),
                testing::ExitedWithCode(1),
                "LanguageManager::loadSection: no section <none> found for language <deu> in file <none>\\.");
}

TEST_F(LanguageManagerTest, ASectionHandedOutOutlivesAForcedReload) {
    putCodes(usualCodes());
    putSection("mine", "enu", {u"first", u"second"});
    LanguageManager::startup();
    const LanguageSection* held = LanguageManager::loadSection("mine", "enu", "mine", false, false, false);
    ASSERT_NE(held, nullptr);
    // The string's address is kept as well, since callers may hold a line rather than its section.
    const std::u16string* line = held->getStr(1, true);
    ASSERT_NE(line, nullptr);

    putSection("mine", "enu", {u"new first"});
    const LanguageSection* reloaded = LanguageManager::loadSection("mine", "enu", "mine", true, false, false);
    ASSERT_NE(reloaded, nullptr);
    // The addresses can be relied on to differ only while the old section is alive; a freed one
    // could be reused for the new.
    EXPECT_NE(reloaded, held);
    EXPECT_EQ(*reloaded->getStr(0, true), u"new first");
    // The holder reads on, undisturbed: the old section and its strings are still there.
    EXPECT_EQ(*line, u"second");
    // The new file has one line, so a count of 2 shows that the old section was not refilled in
    // place.
    EXPECT_EQ(held->getCount(), 2);
    EXPECT_EQ(*held->getStr(0, true), u"first");
    EXPECT_EQ(LanguageManager::findSection("mine", "enu", "mine", true), reloaded);
}

TEST_F(LanguageManagerTest, AMissingSectionIsLookedForOnceUntilTheLanguageChanges) {
    putCodes(usualCodes());
    putSection("cliloc-1", "enu", {u"gold"});
    LanguageManager::startup();
    // This first lookup searches for cliloc05 and records that it is missing; the steps below
    // depend on that record.
    EXPECT_EQ(textOf(1005000), "Error (TID): Null string : 1005000");

    // The file appears later in the run: the section stays missing, so no lookup searches again.
    putSection("cliloc05", "enu", {u"five"});
    EXPECT_EQ(textOf(1005000), "Error (TID): Null string : 1005000");
    // A plain load goes by the same record as a text lookup.
    EXPECT_EQ(LanguageManager::loadSection("cliloc05", "enu", "cliloc05", false, false, false), nullptr);
    EXPECT_EQ(textOf(500000), "gold") << "sections that exist are not affected";

    // A forced load looks again, and so does a new choice of language.
    EXPECT_EQ(LanguageManager::loadSection("other", "enu", "other", false, false, false), nullptr);
    putSection("other", "enu", {u"other"});
    EXPECT_EQ(LanguageManager::loadSection("other", "enu", "other", false, false, false), nullptr);
    // Choosing the language again drops the record of missing sections, even though the language
    // itself stays English.
    LanguageManager::setUserLanguageCodeString();
    EXPECT_NE(LanguageManager::loadSection("other", "enu", "other", false, false, false), nullptr);
    EXPECT_NE(LanguageManager::loadSection("cliloc05", "enu", "cliloc05", true, false, false), nullptr);
    EXPECT_EQ(textOf(1005000), "five");
}

TEST_F(LanguageManagerTest, PopupHelpDefaultFollowsTheLanguageOnce) {
    // Whether the language is English is decided by its name in the code list, in any case, as the
    // row with "ENGLISH" shows. Popup help starts off for English and on for others, but a
    // configured value wins.
    const struct {
        const char* name;
        std::string locale;
        const char* englishName;
        bool configured; // PopupHelpEnabled=on in the configuration
        bool expected;
    } rows[] = {
        {"English", "C", "English", false, false},
        {"English in capitals", "C", "ENGLISH", false, false},
        {"another language", "de_DE", "English", false, true},
        {"configured by the player", "C", "English", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The options are global and the row before has flipped one of them, so they are reset
        // first.
        resetConfigForTests();
        putCodes({{"enu", 'e', row.englishName, "United States"}, {"deu", 'g', "Deutsch", "Deutschland"}});
        setLocale(row.locale);
        if (row.configured) parseConfigDirective(Directive::PopupHelpEnabled, "on", false);

        // The test makes no startup call of its own, so this has to work with the manager not yet
        // started.
        SetPopupHelpDefaultForLanguage();
        EXPECT_EQ(g_ConfigOptions.popupHelpEnabled, row.expected);
        EXPECT_EQ(g_ConfigOptions.popupHelpStateEnabled, row.expected);
        // Later calls leave what the player changed since.
        g_ConfigOptions.popupHelpEnabled = !row.expected;
        // The flipped value must survive this call: the default is applied once and not again.
        SetPopupHelpDefaultForLanguage();
        EXPECT_EQ(g_ConfigOptions.popupHelpEnabled, !row.expected);

        LanguageManager::shutdown();
        FileManager::shutdown();
    }
}

} // namespace
