/*
 * Checks how a numeric text id becomes a line of a section file, and how arguments are then put
 * into that line. The fixture writes the code list and four English section files first, and each
 * test starts the manager itself, after adding its own files and locale. Lookups go through
 * GetString, which answers a bad id with an error text instead of failing, so texts and errors are
 * compared the same way.
 */
#include "core/language_manager.h"
#include "core/wide_string.h"
#include "language_manager_sandbox.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace {

// Lines named after their file and number, so a text tells where it came from.
std::vector<std::u16string> numberedLines(const std::string& prefix, int count) {
    std::vector<std::u16string> lines;
    for (int i = 0; i < count; ++i) {
        const std::string text = prefix + "-" + std::to_string(i);
        // Widens byte by byte, which is right for ASCII prefixes only.
        lines.emplace_back(text.begin(), text.end());
    }
    return lines;
}

class LocalizedStrings : public vhtest::LanguageManagerSandbox {
protected:
    void SetUp() override {
        LanguageManagerSandbox::SetUp();
        putCodes(usualCodes());
        putSection("cliloc-1", "enu",
                   {u"gold", u"silver", u"A ~1_NAME~ appears.", std::u16string(1023, u'x'),
                    std::u16string(1024, u'y')});
        // 124 lines are numbered 0 to 123, so id 1005123 is the last one and 1005124 is one past
        // the end.
        putSection("cliloc05", "enu", numberedLines("five", 124));
        putSection("cliloc234", "enu", numberedLines("234", 568));
        putSection("cliloc42", "enu", {u"a shiny sword"});
    }
};

TEST_F(LocalizedStrings, IdsNameASectionAndALine) {
    LanguageManager::startup();
    const struct {
        int32_t id;
        std::string expected;
    } rows[] = {
        {500000, "gold"},
        {500001, "silver"},
        {1005123, "five-123"},
        {1005000, "five-0"},
        {1234567, "234-567"},
        {1042000, "a shiny sword"},
        {500003, std::string(1023, 'x')},
        {500004, "Error (TID): String too Long : 500004"},
        {499999, "Error (TID): Line number less than zero : 499999"},
        {INT32_MIN, "Error (TID): Line number less than zero : -2147483648"},
        {500099, "Error (TID): Null string : 500099"},
        {1005124, "Error (TID): Null string : 1005124"},
        {1999000, "Error (TID): Null string : 1999000"},
        {INT32_MAX, "Error (TID): Null string : 2147483647"},
    };
    for (const auto& row : rows) EXPECT_EQ(textOf(row.id), row.expected) << row.id;
}

TEST_F(LocalizedStrings, MissingLinesFallBackToEnglish) {
    putSection("cliloc-1", "deu", {u"Gold", u"Silber"});
    putSection("cliloc07", "deu", {u"nur deutsch"});
    setLocale("de_DE.UTF-8");
    LanguageManager::startup();
    ASSERT_STREQ(LanguageManager::getUserLanguageCodeString(), "deu");
    // The row for 1007001 stands twice because the second lookup runs after the English file has
    // already been missed once, and must give the same error.
    const struct {
        int32_t id;
        const char* expected;
    } rows[] = {
        {500001, "Silber"},
        {500002, "A ~1_NAME~ appears."}, // past the end of the German file
        {500099, "Error (TID): Null string : 500099"},
        {1005123, "five-123"}, // no German file at all
        {1007000, "nur deutsch"},
        {1007001, "Error (TID): Null string : 1007001"}, // no English file to fall back to
        {1007001, "Error (TID): Null string : 1007001"},
    };
    for (const auto& row : rows) EXPECT_EQ(textOf(row.id), row.expected) << row.id;
}

TEST_F(LocalizedStrings, ArgumentsFillTheTokens) {
    LanguageManager::startup();
    constexpr int32_t kId = 1060000;
    // Arguments are split at tabs and numbered from 1, so "\tb" is an empty first piece and "b". A
    // # before a number, in the token or in the argument, stands for the text of that id. 499999
    // and 2000000 lie just outside the accepted ids, while 1999999 is accepted but has no text.
    const struct {
        std::u16string text;
        const char16_t* arguments;
        std::string expected;
    } rows[] = {
        {u"~1_AMOUNT~ gold", u"25", "25 gold"},
        {u"~1_AMOUNT~ gold", u"", "~1_AMOUNT~ gold"},
        {u"~1_AMOUNT~ gold", nullptr, "~1_AMOUNT~ gold"},
        {u"~1_A~ and ~2_B~", u"x\ty", "x and y"},
        {u"~1_A~~2_B~!", u"x\ty", "xy!"},
        {u"~1~ is ~1~", u"it", "it is it"},
        {u"[~1~][~2~]", u"\tb", "[][b]"},
        {u"left ~1", u"x", "left x"}, // no closing mark: the text ends with the token
        {u"50\\~ off ~1~", u"5", "50\\~ off 5"},
        {u"You see ~1_ITEM~.", u"#1042000", "You see a shiny sword."},
        {u"Get ~#500000~!", u"x", "Get gold!"},
        {u"~#1999999~", u"x", "Error (TID): Null string : 1999999"},
        {u"before ~2_X~ after", u"one", "Error (TID): Token Out of Range : 2 : 1060000"},
        {u"~0_X~", u"one", "Error (TID): Token Out of Range : 0 : 1060000"},
        {u"~2~", u"a\t", "Error (TID): Token Out of Range : 2 : 1060000"}, // a final tab adds no piece
        {u"~99999999999~", u"x", "Error (TID): Token Out of Range : 2147483647 : 1060000"},
        {u"~#42~", u"x", "Error (TID): Token Out of Range : 42 : 1060000"},
        {u"~1~", u"#499999", "Error (TID): Provided Token Out of Range : 499999 : 1060000"},
        {u"~1~", u"#2000000", "Error (TID): Provided Token Out of Range : 2000000 : 1060000"},
    };
    for (const auto& row : rows) {
        // FormatString rewrites its text in place, so every row needs a fresh copy.
        WideString text(row.text.c_str());
        LanguageManager::FormatString(text, row.arguments, kId);
        EXPECT_EQ(narrow(text), row.expected) << narrow(WideString(row.text.c_str()));
    }

    // As the server's localised messages use it: the text of the id, then its arguments.
    WideString message;
    LanguageManager::GetString(message, 500002);
    LanguageManager::FormatString(message, u"dragon", 500002);
    EXPECT_EQ(narrow(message), "A dragon appears.");
}

} // namespace
