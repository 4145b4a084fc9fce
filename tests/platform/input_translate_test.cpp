/*
 * Checks how key events and text from the device become Win32-style messages. Some tests call
 * translateKey, mapScanToVk and keyName directly and take the lParam apart. Those with a fixture
 * queue input through test::key and test::text and pump it through a window, which shows the order
 * of key and character messages and the moment at which key states change.
 */
#include "platform/input.h"

#include "recording_window_sandbox.h"

#include <gtest/gtest.h>

namespace {

using namespace plat;

// Bits of a key message's lParam: extended key, Alt held, was down before, and release. Below them
// lie the scan code in bits 16 to 23 and the repeat count in bits 0 to 15. Releasing A, scan code
// 0x1E, thus gives 0xC01E0001.
constexpr uint32_t kExt = 1u << 24, kAlt = 1u << 29, kPrev = 1u << 30, kUp = 1u << 31;

// Cuts the value to 32 unsigned bits, so that bit 31 compares cleanly with kUp and the shift in
// scanOf brings in zeros.
uint32_t bits(LPARAM lp) {
    return static_cast<uint32_t>(lp);
}
uint32_t scanOf(LPARAM lp) {
    return (bits(lp) >> 16) & 0xFF;
}

TEST(InputTranslate, KeyTable) {
    struct Row {
        const char* what;
        uint16_t hid;
        bool down;
        // The modifiers in force with the event. NumLock makes keypad 8 VK_NUMPAD8 instead of
        // 0x26, the code of the Up arrow. For "Alt up" they are already 0, yet the message must
        // still be a WM_SYSKEYUP with kAlt set.
        uint16_t mods;
        bool repeat;
        UINT message;
        UINT vk;
        uint32_t scan;
        // The extended bit separates keys with one scan code: Up has it and keypad 8 does not,
        // both being 0x48. Right Shift has its own code 0x36 and needs no such bit. F10 is a
        // system key even without Alt, so its kAlt stays clear.
        uint32_t flags; // kExt | kAlt | kPrev | kUp
    } rows[] = {
        {"F1", hid::F1, true, 0, false, WM_KEYDOWN, 0x70, 59, 0},
        {"Up", hid::Up, true, 0, false, WM_KEYDOWN, 0x26, 0x48, kExt},
        {"KP8 NumLock off", hid::Kp8, true, 0, false, WM_KEYDOWN, 0x26, 0x48, 0},
        {"KP8 NumLock on", hid::Kp8, true, mods::NumLock, false, WM_KEYDOWN, VK_NUMPAD8, 0x48, 0},
        {"Alt+Z", hid::Z, true, mods::LAlt, false, WM_SYSKEYDOWN, 'Z', 0x2C, kAlt},
        {"Alt down", hid::LAlt, true, mods::LAlt, false, WM_SYSKEYDOWN, VK_MENU, 0x38, kAlt},
        {"Alt up", hid::LAlt, false, 0, false, WM_SYSKEYUP, VK_MENU, 0x38, kAlt | kPrev | kUp},
        {"F10", hid::F10, true, 0, false, WM_SYSKEYDOWN, VK_F10, 0x44, 0},
        {"repeat", hid::A, true, 0, true, WM_KEYDOWN, 'A', 0x1E, kPrev},
        {"release", hid::A, false, 0, false, WM_KEYUP, 'A', 0x1E, kPrev | kUp},
        {"right Ctrl", hid::RCtrl, true, mods::RCtrl, false, WM_KEYDOWN, VK_CONTROL, 0x1D, kExt},
        {"right Shift", hid::RShift, true, mods::RShift, false, WM_KEYDOWN, VK_SHIFT, 0x36, 0},
        {"keypad Enter", hid::KpEnter, true, 0, false, WM_KEYDOWN, VK_RETURN, 0x1C, kExt},
        {"Ctrl+Q", hid::Q, true, mods::LCtrl, false, WM_KEYDOWN, 'Q', 0x10, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const KeyMessage km = translateKey({r.hid, r.down, r.mods, r.repeat});
        ASSERT_TRUE(km.valid);
        EXPECT_EQ(km.message, r.message);
        EXPECT_EQ(km.vk, r.vk);
        EXPECT_EQ(scanOf(km.lParam), r.scan);
        EXPECT_EQ(bits(km.lParam) & (kExt | kAlt | kPrev | kUp), r.flags);
        EXPECT_EQ(bits(km.lParam) & 0xFFFF, 1u) << "repeat count";
    }
    // Neither number names a key, so the result must be marked invalid instead of passing for a
    // message.
    EXPECT_FALSE(translateKey({0, true, 0, false}).valid);
    EXPECT_FALSE(translateKey({500, true, 0, false}).valid);
}

TEST(InputTranslate, ScanCodesMapBackToTheKeyMessageVk) {
    struct Row {
        UINT scan, vk;
    } rows[] = {{0x2A, 0x10}, {0x36, 0x10}, {0x1D, 0x11}, {0x38, 0x12}, {0x48, 0x26},
                {0x3B, 0x70}, {0x1E, 'A'},  {0x0B, '0'},  {0x54, 0},    {0xFF, 0}};
    for (const Row& r : rows) EXPECT_EQ(mapScanToVk(r.scan), r.vk) << std::hex << r.scan;

    // A macro read from a file finds its key by scan code; it must get the vk the key message carries.
    for (uint16_t h = 4; h <= 231; ++h) {
        // No NumLock here, so the keypad keys carry their navigation codes, which are also what
        // mapScanToVk gives: 0x48 is 0x26 both ways.
        const KeyMessage km = translateKey({h, true, 0, false});
        // mapScanToVk gets the scan code without the extended bit, so keys that depend on that bit
        // cannot be asked for and are left out.
        if (!km.valid || (bits(km.lParam) & kExt)) continue;
        EXPECT_EQ(mapScanToVk(scanOf(km.lParam)), km.vk) << "hid " << h;
    }
}

TEST(InputTranslate, KeyNamesBuiltInAndFromTable) {
    // keyName needs the lParam and not just the scan code, since the extended bit is what tells
    // "Up" from "Num 8".
    const auto nameOf = [](uint16_t h) {
        return keyName(translateKey({h, true, 0, false}).lParam & ~(LPARAM(1) << 30));
    };
    struct Row {
        uint16_t hid;
        const char* name;
    } rows[] = {{hid::F1, "F1"},
                {hid::Up, "Up"},
                {hid::Kp8, "Num 8"},
                {hid::LShift, "Shift"},
                {hid::RShift, "Right Shift"},
                {hid::RCtrl, "Right Ctrl"},
                {hid::Space, "Space"},
                {hid::Q, "Q"},
                {hid::Escape, "Esc"},
                {hid::KpEnter, "Num Enter"}};
    for (const Row& r : rows) EXPECT_EQ(nameOf(r.hid), r.name);

    // The table is indexed by scan code. Sixty lines cover codes 0 to 59, and 59 is F1; Q, code
    // 16, gets the filler "x", while code 70 falls back to its built-in name.
    std::vector<std::string> lines(60, "x");
    lines[59] = "Taste F1";
    setKeyNameTable(lines);
    EXPECT_EQ(nameOf(hid::F1), "Taste F1");
    EXPECT_EQ(nameOf(hid::Q), "x");
    EXPECT_EQ(nameOf(hid::Up), "Up") << "extended keys keep their names";
    EXPECT_EQ(keyName(LPARAM(70) << 16), "Scroll Lock") << "past the table's end";
    // An empty table brings the built-in names back. The table outlives the call that sets it, so
    // it must not stay in place for other tests.
    setKeyNameTable({});
    EXPECT_EQ(nameOf(hid::F1), "F1");
    EXPECT_EQ(keyName(LPARAM(200) << 16), "");
}

struct Typed {
    UINT message;
    WPARAM wParam;
};

// Leaves out activation and size messages, which concern the window and would upset the exact
// counts the tests expect from input.
std::vector<Typed> typed(const std::vector<Msg>& msgs) {
    std::vector<Typed> out;
    for (const Msg& m : msgs) {
        if (m.message != WM_ACTIVATE && m.message != WM_SIZE) out.push_back({m.message, m.wParam});
    }
    return out;
}

class InputChars : public vhtest::WindowTest {
protected:
    // A virtual call made while the base constructor runs would not reach this override, so the
    // choice takes effect only after construction, for instance in SetUp.
    bool unicode() const override { return unicode_; }
    bool unicode_ = true;
};

class InputChars8Bit : public InputChars {
protected:
    InputChars8Bit() { unicode_ = false; }
};

struct CharCase {
    const char* what;
    uint16_t hid; // 0: text only
    uint16_t mods;
    const char* text;
    std::vector<std::pair<UINT, WPARAM>> expected;
};

// Sends the key before its text, then compares the whole list of messages in order. The release is
// pumped separately afterwards, so its messages do not count towards the next case. The function
// returns void because ASSERT_EQ requires that.
void runCharCases(vhtest::WindowTest& t, const std::vector<CharCase>& cases) {
    for (const CharCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.hid) test::key(c.hid, true, c.mods);
        if (c.text) test::text(c.text);
        const std::vector<Typed> got = typed(t.pump(true));
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].message, c.expected[i].first) << i;
            EXPECT_EQ(got[i].wParam, c.expected[i].second) << i;
        }
        if (c.hid) test::key(c.hid, false, 0);
        t.pump(true);
    }
}

TEST_F(InputChars, UnicodeWindowCharacters) {
    // Ctrl with a letter gives its place in the alphabet, 17 for Q. Alt+Z yields a single
    // WM_SYSCHAR although the text "z" arrives as well. U+1F600 does not fit in 16 bits: less
    // 0x10000 it is 0xF600, whose upper ten bits give 0xD83D and lower ten 0xDE00.
    const std::vector<CharCase> cases = {
        {"Ctrl+Q", hid::Q, mods::LCtrl, nullptr, {{WM_KEYDOWN, 'Q'}, {WM_CHAR, 17}}},
        {"Alt+Z", hid::Z, mods::LAlt, "z", {{WM_SYSKEYDOWN, 'Z'}, {WM_SYSCHAR, 'z'}}},
        {"Return", hid::Return, 0, nullptr, {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}}},
        {"Backspace", hid::Backspace, 0, nullptr, {{WM_KEYDOWN, VK_BACK}, {WM_CHAR, 8}}},
        {"Tab", hid::Tab, 0, nullptr, {{WM_KEYDOWN, VK_TAB}, {WM_CHAR, 9}}},
        {"Escape", hid::Escape, 0, nullptr, {{WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 27}}},
        {"e acute", hid::A + 4, 0, "\xC3\xA9", {{WM_KEYDOWN, 'E'}, {WM_CHAR, 0xE9}}},
        {"Alt+E text suppressed", hid::A + 4, mods::LAlt, "e", {{WM_SYSKEYDOWN, 'E'}, {WM_SYSCHAR, 'e'}}},
        {"astral", 0, 0, "\xF0\x9F\x98\x80", {{WM_CHAR, 0xD83D}, {WM_CHAR, 0xDE00}}},
        {"text without a key", 0, 0, "ab", {{WM_CHAR, 'a'}, {WM_CHAR, 'b'}}},
        {"F5", hid::F1 + 4, 0, nullptr, {{WM_KEYDOWN, VK_F5}}},
    };
    runCharCases(*this, cases);
}

TEST_F(InputChars8Bit, AnsiWindowCharacters) {
    // An 8-bit window gets one byte per character in code page 1252, where the euro sign is 0x80.
    // U+4E2D has no place there, so the key message comes alone, without a substitute character.
    const std::vector<CharCase> cases = {
        {"euro", hid::A + 4, 0, "\xE2\x82\xAC", {{WM_KEYDOWN, 'E'}, {WM_CHAR, 0x80}}},
        {"e acute", hid::A + 4, 0, "\xC3\xA9", {{WM_KEYDOWN, 'E'}, {WM_CHAR, 0xE9}}},
        {"unmappable dropped", hid::A + 4, 0, "\xE4\xB8\xAD", {{WM_KEYDOWN, 'E'}}},
        {"Ctrl+A", hid::A, mods::LCtrl, nullptr, {{WM_KEYDOWN, 'A'}, {WM_CHAR, 1}}},
    };
    runCharCases(*this, cases);
}

TEST_F(InputChars, NoCharacterWithoutTranslate) {
    test::key(hid::A, true, 0);
    test::text("a");
    // Pumped without translation, so neither the key nor the queued text may produce a WM_CHAR.
    const std::vector<Typed> got = typed(pump(false));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, static_cast<UINT>(WM_KEYDOWN));
}

TEST_F(InputChars, KeyStateFollowsRetrievalAsyncStateFollowsDevice) {
    test::key(hid::LShift, true, mods::LShift);
    // A negative value means that the key is down, because the top bit is set.
    EXPECT_LT(asyncKeyState(VK_SHIFT), 0);
    EXPECT_GE(keyState(VK_SHIFT), 0) << "not yet retrieved";
    Msg m;
    // Window messages may come first. The loop stops right at the key message, the point from
    // which keyState has to report the key.
    while (peek(m, true) && m.message != WM_KEYDOWN) {
    }
    EXPECT_LT(keyState(VK_SHIFT), 0);
    EXPECT_LT(keyState(VK_LSHIFT), 0);
    EXPECT_GE(keyState(VK_RSHIFT), 0);
    test::key(hid::LShift, false, 0);
    pump();
    EXPECT_GE(keyState(VK_SHIFT), 0);

    test::key(hid::A, true, mods::NumLock);
    pump();
    EXPECT_EQ(keyState(VK_NUMLOCK) & 1, 1) << "toggle state from the modifiers";
}

} // namespace
