// The macro files read and written back, bad lines included, and the player's timing.
#include "gump/gump_macros.h"
#include "gump/gump_targeting.h"
#include "platform/input.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Reads macro files into records, writes them back, and steps the macro player pass by pass. The
// file tests go through parse, and rewrite links the records and writes them with the same key
// table, so that its output can be parsed again. The player's tests skip the files: they build
// records by hand, install them as the global MacroList and count calls of UpdateMacros until
// IsMacroRunning turns false. The list and the player are shared state, so the fixture resets both
// around a test.
MacroKeyNames demoKeys() {
    std::string text;
    for (int n = 0; n < kKeyNames; ++n) {
        const char* name = n == 59 ? "F1" : n == 60 ? "F2" : n == 17 ? "W" : n == 79 ? "Num 1" : "";
        text += std::string(n == 10 ? "" : (name[0] ? name : ("K" + std::to_string(n)).c_str())) + "\r\n";
    }
    return ParseKeyNames(text);
}

// Gives the bytes of UTF-16 text with the low byte first and no mark in front: S becomes 53 00 and
// U+010A becomes 0A 01. Callers add the leading plus sign themselves.
std::string units(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// Callers that do not look at the warnings may leave them out; they then go into a local list and
// are dropped.
std::vector<MacroRecord> parse(const std::string& file, std::vector<std::string>* warnings = nullptr) {
    std::vector<std::string> local;
    return ParseMacroFile(file, demoKeys(), warnings != nullptr ? warnings : &local);
}

// The list the writer walks, linked over the parsed records.
std::string rewrite(std::vector<MacroRecord>& macros) {
    // Writing the bound as i + 1 keeps an empty vector from wrapping below zero. The links point
    // into the vector itself, so it must not grow or be moved between here and the writing.
    for (size_t i = 0; i + 1 < macros.size(); ++i) macros[i].next = &macros[i + 1];
    return WriteMacroFile(macros.empty() ? nullptr : &macros[0], demoKeys());
}

// The last three fields of a header are ctrl, alt and shift, and what stands before them is the
// key name, blanks included. Num 1 0 0 1 is thus the key "Num 1" with shift, not the key "Num".
// Blank lines around the blocks are passed over.
TEST(MacroFile, HeadersBindTheKeyAndTheirStates) {
    const std::vector<MacroRecord> m = parse("\r\nF1 1 0 0\r\n########\r\n\r\nNum 1 0 0 1\r\n########\r\n");
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].vk, plat::VK_F1);
    EXPECT_EQ(m[0].keyData, 59u << 16);
    EXPECT_EQ((std::vector<int>{m[0].ctrl, m[0].alt, m[0].shift}), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(m[1].keyData, 79u << 16);
    EXPECT_EQ((std::vector<int>{m[1].ctrl, m[1].alt, m[1].shift}), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(m[0].actionCount, 0);
}

// Lines come in as 8-bit text, as UTF-16 after a plus sign, or stuffed after an equals sign. Plain
// 8-bit lines go out as UTF-16, so for those the written form differs from the one read while the
// meaning stays the same.
TEST(MacroFile, ActionLinesParseAndWriteBackAsGoldens) {
    struct Case {
        const char* what;
        std::string line; // the action line as the file holds it
        int32_t type;
        int32_t argument;
        std::u16string text;
        std::string written; // the line as written back
    };
    // U+010A and U+0D0D hold line-end bytes: such a line is written with them stuffed.
    const std::string stuffed = "=" + std::string("S\0a\0y\0 \0\x10\x4a\x01\x10\x4d\x10\x4d", 15);
    // Old spell numbers count from one and arguments from zero, so 18 gives 17, which is written
    // as Fireball. A hand that is not known counts as the right one, and an action that is not
    // known becomes NULL; both are written back in that form, so the original word is lost. Runs
    // of blanks shrink to a single one.
    const Case cases[] = {
        {"8-bit speech, runs of blanks", "Say hello   world", MA_Say, 0, u"hello world",
         "+" + units(u"Say hello world")},
        {"UTF-16 speech", "+" + units(u"Yell \u00e9t\u00e9 ho"), MA_Yell, 0, u"\u00e9t\u00e9 ho",
         "+" + units(u"Yell \u00e9t\u00e9 ho")},
        {"a window word", "+" + units(u"Open Journal"), MA_Open, MW_Journal, u"",
         "+" + units(u"Open Journal")},
        {"a direction", "Walk SE", MA_Walk, 4, u"", "+" + units(u"Walk SE")},
        {"the left hand", "Arm/Disarm LeftHand", MA_ArmDisarm, 1, u"", "+" + units(u"Arm/Disarm LeftHand")},
        {"any other hand", "Arm/Disarm Foot", MA_ArmDisarm, 2, u"", "+" + units(u"Arm/Disarm RightHand")},
        {"no argument", "+" + units(u"Bow "), MA_Bow, 0, u"", "+" + units(u"Bow ")},
        // Spells are kept by name, without their power words; older files kept the number.
        {"a spell by name", "+" + units(u"CastSpell Fireball"), MA_CastSpell, 17, u"",
         "+" + units(u"CastSpell Fireball")},
        {"a spell name of words", "CastSpell Summ.  Creature", MA_CastSpell, 39, u"",
         "+" + units(u"CastSpell Summ. Creature")},
        {"the last spell", "CastSpell Water Elemental", MA_CastSpell, 63, u"",
         "+" + units(u"CastSpell Water Elemental")},
        {"a spell by its old number", "CastSpell 18", MA_CastSpell, 17, u"",
         "+" + units(u"CastSpell Fireball")},
        {"an unknown name", "Dance wildly", MA_NULL, 0, u"", "+" + units(u"NULL ")},
        // U+010A holds the byte 0x0A: written stuffed, so the line end stays the only one.
        {"units holding 0x0A and 0x0D", stuffed, MA_Say, 0, u"\u010a\u0d0d", stuffed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MacroRecord> m = parse("F2 0 0 0\r\n" + c.line + "\r\n########\r\n");
        ASSERT_EQ(m.size(), 1u);
        // Asserted rather than expected, because the lines below read action 0.
        ASSERT_EQ(m[0].actionCount, 1);
        EXPECT_EQ(m[0].actions[0].type, c.type);
        EXPECT_EQ(m[0].actions[0].argument, c.argument);
        EXPECT_TRUE(m[0].actions[0].text == c.text);
        const std::string file = rewrite(m);
        EXPECT_EQ(file, "F2 0 0 0\r\n" + c.written + "\r\n########\r\n");
        // What was written reads back the same.
        std::vector<MacroRecord> again = parse(file);
        ASSERT_EQ(again.size(), 1u);
        ASSERT_EQ(again[0].actionCount, 1);
        EXPECT_EQ(again[0].actions[0].type, c.type);
        EXPECT_TRUE(again[0].actions[0].text == c.text);
    }
}

TEST(MacroFile, AnOldLineWithALineEndByteReadsAsBefore) {
    // Its units were cut at the line-end bytes, the rest becoming lines of their own.
    const std::vector<MacroRecord> m = parse("F2 0 0 0\r\n+" + units(u"Say \u010a!") + "\r\n########\r\n");
    ASSERT_EQ(m.size(), 1u);
    ASSERT_EQ(m[0].actionCount, 2);
    EXPECT_EQ(m[0].actions[0].type, MA_Say);
    EXPECT_TRUE(m[0].actions[0].text.empty());
}

// A bad header costs its whole block, with the action lines under it, and reading goes on at the
// next one. Too many actions or too long a line cost just the surplus, and the macro stays. In
// these cases one fault gives one warning.
TEST(MacroFile, MalformedBlocksAreReportedAndSkipped) {
    struct Case {
        const char* what;
        std::string file;
        size_t macros;
        int32_t firstActions;
        const char* warning; // a part of the one warning expected, or null for none
    };
    const std::string longLine = "Say " + std::string(296, 'x');
    // The filler is bytes, not units, so two y's make one character. Of the first 255 bytes one is
    // the plus sign, and the other 254 are 127 units.
    const std::string longUnits = "+" + units(u"Say ") + std::string(296, 'y');
    std::string eleven;
    // Twelve lines go in, two more than a macro takes; ten are kept and a single warning covers
    // both of the others.
    for (int i = 0; i < 12; ++i) eleven += "Bow\r\n";
    // The first count is that of the macros that survive, the second that of the actions in the
    // first survivor. In the row for an unknown key this is the F2 macro, whose one action is Bow;
    // the Say under F9 must not end up in it. The header with an empty name finds scan code 10
    // because demoKeys leaves that line empty.
    const Case cases[] = {
        {"a header with two states", "Q 1 0\r\nSay a\r\n########\r\nF2 0 0 0\r\n########\r\n", 1, 0,
         "three 0/1"},
        {"a header of only digits", "0 1\r\n########\r\n", 0, 0, "three 0/1"},
        {"an unknown key", "F9 0 0 0\r\nSay a\r\n########\r\nF2 0 0 0\r\nBow\r\n########\r\n", 1, 1,
         "not in keynames"},
        {"more than ten actions", "F1 0 0 0\r\n" + eleven + "########\r\n", 1, 10, "more than 10"},
        {"a 300-byte line", "F1 0 0 0\r\n" + longLine + "\r\n########\r\n", 1, 1, "longer than 255"},
        {"a 300-byte UTF-16 line", "F1 0 0 0\r\n" + longUnits + "\r\n########\r\n", 1, 1, "longer than 255"},
        {"no separator at the end", "F1 0 0 0\r\nBow", 1, 1, nullptr},
        {"a lone CR line end and an odd unit", "F1 0 0 0\r+S\0\r########", 1, 1, nullptr},
        {"an empty key name matches scan code 10", " 0 0 0\r\n########\r\n", 1, 0, nullptr},
        {"nothing", "", 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> warnings;
        const std::vector<MacroRecord> m = parse(c.file, &warnings);
        ASSERT_EQ(m.size(), c.macros);
        // Some of the files yield no macro at all, and then there is no first one to look at.
        if (!m.empty()) {
            EXPECT_EQ(m[0].actionCount, c.firstActions);
        }
        if (c.warning == nullptr) {
            EXPECT_TRUE(warnings.empty());
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        }
    }
    // The cut lines keep their first 255 bytes: 251 x's, and 127 units of which 4 are "Say ".
    std::vector<std::string> w;
    // The file stops without a separator line here, and the macro is kept all the same.
    EXPECT_EQ(parse("F1 0 0 0\r\n" + longLine + "\r\n", &w)[0].actions[0].text.size(), 251u);
    EXPECT_EQ(parse("F1 0 0 0\r\n" + longUnits + "\r\n", &w)[0].actions[0].text.size(), 127u - 4u);
}

// --- the player --------------------------------------------------------------------------------

bool g_cursorUp = false;

// Runs the player without a window or a clock: one call of UpdateMacros is one pass, and the
// target cursor is a flag the test can raise at a chosen pass.
class MacroPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMacroPlayer();
        TargetCursor cursor;
        // The flag is read when the player asks, not when the hook is set, so a change in the
        // middle of a macro is seen.
        cursor.active = [] { return g_cursorUp; };
        SetTargetCursor(cursor);
        g_cursorUp = false;
    }
    void TearDown() override {
        SetTargetCursor({});
        ResetMacroPlayer();
        // The list points at records that lived in the test's own body, so it is emptied before
        // another test could walk it.
        MacroList = nullptr;
        MacroCount = 0;
    }

    // Passes until the macro ends, at most limit.
    int passesToEnd(int limit = 1000) {
        // Counted from one, and the pass on which the macro ends is included. The limit turns a
        // macro that never ends into -1 instead of a test that hangs.
        for (int pass = 1; pass <= limit; ++pass) {
            UpdateMacros();
            if (!IsMacroRunning()) return pass;
        }
        return -1;
    }

    // Fills the actions in the order given. The number is not checked here, so callers keep within
    // the ten that a macro can take.
    static MacroRecord macroOf(std::initializer_list<std::pair<int32_t, std::u16string>> actions) {
        MacroRecord m;
        for (const auto& [type, text] : actions) {
            m.actions[m.actionCount].type = type;
            m.actions[m.actionCount].text = text;
            ++m.actionCount;
        }
        return m;
    }
    // Stores pointers and copies nothing: the records must outlive the run. The link is set even
    // when there is no second macro, which clears one left from an earlier call, and the count has
    // to agree with the links.
    void install(MacroRecord* first, MacroRecord* second = nullptr) {
        first->next = second;
        MacroList = first;
        MacroCount = second != nullptr ? 2 : 1;
    }
};

// A macro ends on the pass that runs its last action, so a single action takes one pass. Delay 5
// runs on pass 1 and the Command after it on 1 + 5 + 2 = 8. An argument that is not a number
// counts as 0.
TEST_F(MacroPlayer, DelaysAndWaitsTakeTheirPasses) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, std::u16string>> actions;
        int cursorAtPass; // 0: never
        int passes;       // until the macro has ended
    };
    const Case cases[] = {
        {"no actions ends on the first pass", {}, 0, 1},
        {"one plain action", {{MA_Command, u""}}, 0, 1},
        // Delay N: the next action runs N + 2 passes after the Delay's pass.
        {"Delay 0", {{MA_Delay, u"0"}, {MA_Command, u""}}, 0, 3},
        {"Delay 5", {{MA_Delay, u"5"}, {MA_Command, u""}}, 0, 8},
        {"Delay of no number", {{MA_Delay, u"soon"}, {MA_Command, u""}}, 0, 3},
        // The wait sees the cursor on pass 6 and the next action runs on pass 7.
        {"a cursor after 5 passes", {{MA_WaitForTarg, u""}, {MA_Command, u""}}, 6, 7},
        {"no cursor gives up after 100", {{MA_WaitForTarg, u""}, {MA_Command, u""}}, 0, 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A delay can outlast its macro, as the next test shows, so without this reset one case
        // could slow down the following one.
        ResetMacroPlayer();
        g_cursorUp = false;
        MacroRecord m;
        for (const auto& [type, text] : c.actions) {
            m.actions[m.actionCount].type = type;
            m.actions[m.actionCount].text = text;
            ++m.actionCount;
        }
        install(&m);
        StartMacro(0);
        int ended = -1;
        // Counts by itself rather than through passesToEnd, because the cursor has to come up just
        // before the update of one given pass.
        for (int pass = 1; pass <= 1000 && ended < 0; ++pass) {
            if (c.cursorAtPass != 0 && pass == c.cursorAtPass) g_cursorUp = true;
            UpdateMacros();
            if (!IsMacroRunning()) ended = pass;
        }
        EXPECT_EQ(ended, c.passes);
    }
}

TEST_F(MacroPlayer, AKeyPressedWhileRunningEndsTheDelayOnly) {
    MacroRecord first = macroOf({{MA_Delay, u"1000"}, {MA_Command, u""}});
    // Three actions, so that a start of this macro would be noticed: it would take three passes
    // where one is expected.
    MacroRecord second = macroOf({{MA_Command, u""}, {MA_Command, u""}, {MA_Command, u""}});
    install(&first, &second);
    StartMacro(0);
    UpdateMacros(); // the Delay
    UpdateMacros();
    StartMacro(1); // ends the delay; the second macro does not start
    // The one pass is the Command that follows the delay in the first macro. Without the key press
    // it would have come about a thousand passes later.
    EXPECT_EQ(passesToEnd(), 1);
    // A delay still counting when its macro ends holds the next macro's first step.
    MacroRecord third = macroOf({{MA_Command, u""}, {MA_Delay, u"3"}});
    // The Command runs on pass 1 and the Delay on pass 2. Being the last action, the Delay ends
    // the macro at once, although its count has yet to run down.
    install(&third, &second);
    StartMacro(0);
    EXPECT_EQ(passesToEnd(), 2);
    StartMacro(1);
    // Four passes go by while the old Delay 3 runs out, then the three actions take one pass each.
    // This agrees with the rule above: the next action comes 3 + 2 passes after the Delay's own.
    EXPECT_EQ(passesToEnd(), 4 + 3);
}

// With one macro installed, 1 is the first index out of range and -1 lies below it. The valid
// start comes last, to show that the refused ones leave the player ready for use.
TEST_F(MacroPlayer, StartIgnoresAnIndexPastTheList) {
    MacroRecord only = macroOf({{MA_Command, u""}});
    install(&only);
    StartMacro(1);
    EXPECT_FALSE(IsMacroRunning());
    StartMacro(-1);
    EXPECT_FALSE(IsMacroRunning());
    StartMacro(0);
    EXPECT_TRUE(IsMacroRunning());
}

} // namespace
