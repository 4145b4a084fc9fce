// The text fields: key scripts per mode and flag, the caret placed by clicks, the pick of a mobile
// and the server's name for it, and what the fields draw.
#include "gump/gump_mouse_manager.h"
#include "gump/gump_text_input.h"
#include "gump_controls_sandbox.h"
#include "render/render_unicode_font.h"
#include "session/handlers_catalogue.h"
#include "support/golden_picture.h"
#include "windows/windows_journal.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using vhtest::TestWindow;
using Field = CInputControlGump;

constexpr int32_t kBackspace = 8;
constexpr int32_t kDelete = 0xE02E;
constexpr int32_t kHome = 0xE024;
constexpr int32_t kEnd = 0xE023;
constexpr int32_t kLeft = 0xE025;
constexpr int32_t kRight = 0xE027;
constexpr int32_t kUp = 0xE026;

class TextInput : public vhtest::ControlsSandbox {
protected:
    void SetUp() override {
        ControlsSandbox::SetUp();
        // '~' has no glyph; the rest of the font is 6 pixels a character, '*' 4.
        font.glyphs['~'] = {};
        std::map<uint32_t, vhtest::Art> arts;
        for (uint32_t piece = 0; piece < 9; ++piece) arts[3000 + piece] = vhtest::solidArt(4, 4, 0x0C63);
        arts[3004] = vhtest::solidArt(8, 8, 0x0842);
        arts[5009] = vhtest::artFromRows({"###", ".#."}, {{'#', 0x1CE7}});
        arts[2445] = vhtest::solidArt(40, 16, 0x0421);
        startWith(arts);
        TextManager::startup();
        window = new TestWindow(50, 50, 300, 200);
        CGumpManager::AddGump(window, nullptr, 0);
    }
    void TearDown() override {
        TextManager::shutdown();
        ControlsSandbox::TearDown();
    }

    // An art-less field of the window at (10, 10), 40 x 22.
    template <class T = Field> T* addField(uint8_t mode, int64_t maxLength) {
        auto* field = new T(10, 10, window, InputControlSize{40, 22}, mode, maxLength, 0, 0, true, false, 0);
        CGumpManager::AddGump(field, window, 0);
        return field;
    }

    // Feeds the keys; a string's characters are keys too.
    template <class T> void type(T* field, const std::vector<int32_t>& keys) {
        for (int32_t key : keys) field->OnChar(key);
    }
    template <class T> void type(T* field, std::string_view text) {
        for (char c : text) field->OnChar(static_cast<unsigned char>(c));
    }

    static std::string text(const Field* field) { return std::string(field->text.data()); }

    TestWindow* window = nullptr;
};

TEST_F(TextInput, NumberFieldsRefuseWhatPassesTheirMaximum) {
    Field* field = addField(1, 100);
    EXPECT_EQ(field->caret, 1) << "after the 0 shown";
    type(field, "123");
    EXPECT_EQ(field->value, 12u);
    EXPECT_EQ(field->caret, 2);
    EXPECT_EQ(window->take().size(), 2u) << "the refused 3 says nothing";
    type(field, {kBackspace});
    EXPECT_EQ(field->value, 1u);
    EXPECT_EQ(field->caret, 1);
    type(field, {kDelete});
    EXPECT_EQ(field->value, 0u);
    EXPECT_EQ(field->caret, 1);
    EXPECT_EQ(window->take().size(), 2u);
    type(field, {kBackspace});
    EXPECT_TRUE(window->take().empty()) << "nothing to take away";
    type(field, "a-");
    EXPECT_EQ(field->value, 0u);

    // A maximum from the server beyond 31 bits. Ten times 429496730 is more than 32 bits hold and
    // must not wrap round to a small number that fits.
    const struct {
        std::string keys;
        uint32_t value;
    } cases[] = {{"4294967300", 429496730},
                 {"4000000000", 4000000000},
                 {"40000000000", 4000000000},
                 {"5000000000", 500000000},
                 {"3999999999", 3999999999}};
    for (const auto& c : cases) {
        Field* big = addField(1, 4000000000);
        type(big, c.keys);
        EXPECT_EQ(big->value, c.value) << c.keys;
        EXPECT_EQ(big->Displayed(), std::to_string(c.value));
        EXPECT_EQ(big->caret, static_cast<int32_t>(std::to_string(c.value).size())) << c.keys;
        delete big;
    }
    Field* negative = addField(1, -5);
    type(negative, "7");
    EXPECT_EQ(negative->value, 0u) << "a negative maximum allows only 0";
}

TEST_F(TextInput, TextFieldsTakeWhatFitsTheirLimitsAndFilters) {
    const struct {
        const char* what;
        uint8_t mode;
        int64_t maxLength;
        bool fitWidth, wrap, alphanumeric, nameChars;
        std::string keys;
        std::string text;
    } cases[] = {
        {"plain", 0, 20, false, false, false, false, "Hello, world!", "Hello, world!"},
        {"no glyph", 0, 20, false, false, false, false, "a~b\x01", "ab"},
        {"length", 0, 3, false, false, false, false, "abcd", "abc"},
        {"chosen text types too", 2, 20, false, false, false, false, "ab", "ab"},
        // 40 wide: a fifth 6-pixel character and the caret reach 40 - 6.
        {"fit width", 0, 20, true, false, false, false, "abcdef", "abcd"},
        // Lines of 5 at 34 pixels, 10 high: a tenth character and the caret make a third line.
        {"wrap", 0, 20, false, true, false, false, "aaaaaaaaaaaa", "aaaaaaaaa"},
        {"alphanumeric", 0, 20, false, false, true, false, "a-b 1.Z", "ab1Z"},
        {"name", 0, 20, false, false, false, true, "Al'x-9.z! #", "Al'x-9.z "},
    };
    for (const auto& c : cases) {
        Field* field = addField(c.mode, c.maxLength);
        field->fitWidth = c.fitWidth;
        field->wrap = c.wrap;
        field->alphanumericOnly = c.alphanumeric;
        field->nameCharsOnly = c.nameChars;
        type(field, c.keys);
        EXPECT_EQ(text(field), c.text) << c.what;
        EXPECT_EQ(field->caret, static_cast<int32_t>(c.text.size())) << c.what;
        delete field;
    }

    // A limit a caller gives beyond the buffer stops one short of it.
    Field* huge = addField(0, 100000);
    EXPECT_EQ(huge->maxLength, 183);
    type(huge, std::string(300, 'x'));
    EXPECT_EQ(text(huge).size(), 183u);
    EXPECT_EQ(huge->text[183], 0);
    delete huge;

    // The fit refusal undoes the character with a Backspace, which tells the window.
    Field* fit = addField(0, 20);
    fit->fitWidth = true;
    type(fit, "abcd");
    window->take();
    type(fit, "e");
    EXPECT_EQ(window->take(), std::vector<std::string>{"key"});
    EXPECT_EQ(text(fit), "abcd");
}

TEST_F(TextInput, DeletionAtEitherEnd) {
    const struct {
        const char* what;
        int32_t caret;
        int32_t key;
        std::string text;
        int32_t caretAfter;
        bool told;
    } cases[] = {
        {"backspace at the start removes nothing but tells", 0, kBackspace, "abc", 0, true},
        {"delete at the start", 0, kDelete, "bc", 0, true},
        {"backspace at the end", 3, kBackspace, "ab", 2, true},
        {"delete at the end does nothing", 3, kDelete, "abc", 3, false},
        {"backspace inside", 2, kBackspace, "ac", 1, true},
        {"delete inside", 1, kDelete, "ac", 1, true},
    };
    for (const auto& c : cases) {
        Field* field = addField(0, 20);
        field->SetText("abc");
        field->caret = c.caret;
        type(field, {c.key});
        EXPECT_EQ(text(field), c.text) << c.what;
        EXPECT_EQ(field->caret, c.caretAfter) << c.what;
        EXPECT_EQ(window->take().size(), c.told ? 1u : 0u) << c.what;
        delete field;
    }
    Field* empty = addField(0, 20);
    type(empty, {kBackspace, kDelete});
    EXPECT_TRUE(window->take().empty()) << "an empty text says nothing";
}

// A pre-filled field that takes the focus by Tab is typed on after its text, not in front of it.
TEST_F(TextInput, APrefilledFieldTakesTypingAtItsEnd) {
    Field* field = addField(0, 20);
    field->SetText("ayla");
    EXPECT_EQ(field->caret, 4);
    CGumpManager::SetFocus(field);
    type(field, "n");
    EXPECT_EQ(text(field), "aylan");
    field->SetText("ab");
    EXPECT_EQ(field->caret, 2) << "a shorter text takes the caret to its own end";
    delete field;
}

TEST_F(TextInput, TheViewFollowsTheCaret) {
    Field* field = addField(0, 40);
    // 28 pixels show 4 characters; from the fifth on the view moves one by one.
    type(field, "abcdefgh");
    EXPECT_EQ(field->scrollStart, 4);
    type(field, {kHome});
    EXPECT_EQ(field->caret, 0);
    EXPECT_EQ(field->scrollStart, 0);
    type(field, {kEnd});
    EXPECT_EQ(field->caret, 8);
    EXPECT_EQ(field->scrollStart, 4);
    type(field, {kLeft, kLeft, kLeft, kLeft});
    EXPECT_EQ(field->caret, 4);
    EXPECT_EQ(field->scrollStart, 4);
    type(field, {kLeft});
    EXPECT_EQ(field->caret, 3);
    EXPECT_EQ(field->scrollStart, 0) << "back by 8, not below 0";
    type(field, {kRight, kRight, kRight, kRight, kRight, kRight});
    EXPECT_EQ(field->caret, 8);
    type(field, {kRight, kUp});
    EXPECT_EQ(field->caret, 8);
    EXPECT_EQ(window->take().size(), 8u) << "moving the caret tells nothing";

    Field* longer = addField(0, 40);
    type(longer, "abcdefghijklmn");
    longer->caret = 10;
    longer->scrollStart = 10;
    type(longer, {kLeft});
    EXPECT_EQ(longer->caret, 9);
    EXPECT_EQ(longer->scrollStart, 2);

    // In chosen mode Home and the arrows do nothing.
    Field* chosen = addField(2, 40);
    type(chosen, "abc");
    type(chosen, {kHome, kLeft});
    EXPECT_EQ(chosen->caret, 3);
}

TEST_F(TextInput, TabEnterAndEscapeGoToTheWindowAndAReadOnlyFieldTakesNothing) {
    Field* field = addField(0, 20);
    type(field, {9, 13, 27});
    EXPECT_EQ(window->take(), (std::vector<std::string>{"tab", "enter", "escape"}));
    EXPECT_EQ(text(field), "");
    field->readOnly = true;
    type(field, "ab");
    type(field, {13});
    EXPECT_TRUE(window->take().empty());
    EXPECT_EQ(text(field), "");
}

TEST_F(TextInput, AClickPlacesTheCaretByWhatTheFieldShows) {
    // At (60, 60) on the screen. Asterisks are 4 pixels wide, letters 6.
    Field* secret = addField(0, 20);
    secret->password = true;
    secret->SetText("abc");
    const struct {
        int32_t x;
        int32_t caret;
    } stars[] = {{1, 0}, {7, 1}, {9, 1}, {10, 2}, {39, 3}};
    for (const auto& c : stars) {
        MouseManager::OnLButtonDown(static_cast<int16_t>(60 + c.x), 65);
        MouseManager::OnLButtonUp(static_cast<int16_t>(60 + c.x), 65);
        EXPECT_EQ(secret->caret, c.caret) << c.x;
        EXPECT_EQ(CGumpManager::GetFocusGump(), secret);
    }
    EXPECT_EQ(window->take().front(), "select");

    // Wrapped at 34 pixels: "aaaaa" over "aaaa", lines 10 pixels apart.
    Field* wrapped = addField(0, 20);
    wrapped->wrap = true;
    wrapped->SetText("aaaaaaaaa");
    const struct {
        int32_t x, y;
        int32_t caret;
    } points[] = {{14, 12, 7}, {14, 3, 2}, {100, 3, 4}, {100, 15, 9}, {1, 15, 5}};
    for (const auto& c : points) {
        wrapped->HandleLButtonDown(c.x, c.y);
        wrapped->HandleLButtonUp(c.x, c.y);
        EXPECT_EQ(wrapped->caret, c.caret) << c.x << "," << c.y;
    }
    EXPECT_EQ(CGumpManager::GetFocusGump(), wrapped);

    // A chosen field that cannot take the focus asks the window for its list.
    Field* chosen = addField(2, 20);
    chosen->focusable = false;
    window->take();
    chosen->HandleLButtonDown(2, 2);
    EXPECT_EQ(window->take(), (std::vector<std::string>{"select", "dropdown"}));
}

TEST_F(TextInput, ADoubleClickPicksAMobileAndTheServerNamesIt) {
    Field* field = addField(0, 20);
    field->targetOnDoubleClick = true;
    field->HandleLButtonDown(2, 2);
    field->HandleLButtonUp(2, 2);
    field->HandleLButtonDown(2, 2);
    field->HandleLButtonUp(2, 2);
    EXPECT_EQ(CInputControlGump::TargetRequester(), nullptr) << "no target cursor installed";
    EXPECT_EQ(window->take(), (std::vector<std::string>{"select", "select", "activate"}));

    installTargetCursor();
    field->targetOnDoubleClick = true;
    field->HandleLButtonDown(2, 2);
    field->HandleLButtonUp(2, 2);
    field->HandleLButtonDown(2, 2);
    field->HandleLButtonUp(2, 2);
    EXPECT_EQ(TextManager::Newest()->text, "Select a player.");
    EXPECT_TRUE(g_TargetShown);
    EXPECT_EQ(CInputControlGump::TargetRequester(), field);
    ASSERT_NE(g_TargetPicked, nullptr);
    window->take();

    // While a target request is open, a double-click only activates.
    field->HandleLButtonDown(2, 2);
    field->HandleLButtonUp(2, 2);
    field->HandleLButtonDown(2, 2);
    field->HandleLButtonUp(2, 2);
    EXPECT_EQ(window->take(), (std::vector<std::string>{"select", "select", "activate"}));

    // An item is no mobile: the field stays as it is.
    const TargetedObject item{false, 0x4000'0001};
    g_TargetPicked(&item);
    EXPECT_EQ(TextManager::Newest()->text, "Not a mobile.");
    EXPECT_FALSE(g_TargetShown);
    EXPECT_EQ(text(field), "");

    const TargetedObject mobile{true, 0x1234};
    CInputControlGump::OnTargetPicked(&mobile);
    EXPECT_EQ(field->value, 0x1234u);
    EXPECT_EQ(text(field), "(mobile)");
    EXPECT_EQ(window->take(), std::vector<std::string>{"key"});

    // The server's name is longer than the field holds: 183 characters are kept and ended.
    std::vector<uint8_t> answer = {0x98, 0, 0, 0, 0, 0x12, 0x34};
    for (int i = 0; i < 300; ++i) answer.push_back(static_cast<uint8_t>('a' + i % 26));
    answer[1] = static_cast<uint8_t>(answer.size() >> 8);
    answer[2] = static_cast<uint8_t>(answer.size() & 0xFF);
    PacketManager::HandleName(answer);
    EXPECT_EQ(text(field).size(), 183u);
    EXPECT_EQ(text(field).substr(0, 5), "abcde");
    EXPECT_EQ(field->text[183], 0);
    EXPECT_EQ(CInputControlGump::TargetRequester(), nullptr) << "answered";

    // Without a requester an answer changes nothing; a message without a serial is refused.
    const std::vector<uint8_t> other = {0x98, 0, 10, 0, 0, 0, 1, 'B', 'o', 'b'};
    PacketManager::HandleName(other);
    EXPECT_EQ(text(field).size(), 183u);
    const std::vector<uint8_t> cut = {0x98, 0, 5, 0, 0};
    PacketManager::HandleName(cut);

    // A field that goes is no longer the requester.
    field->HandleLButtonDown(2, 2);
    field->HandleLButtonUp(2, 2);
    field->HandleLButtonDown(2, 2);
    field->HandleLButtonUp(2, 2);
    EXPECT_EQ(CInputControlGump::TargetRequester(), field);
    delete field;
    EXPECT_EQ(CInputControlGump::TargetRequester(), nullptr);
    CInputControlGump::OnTargetPicked(&mobile);
    EXPECT_EQ(TextManager::Newest()->text, "Not a mobile.");
}

TEST_F(TextInput, FieldsDrawTheirTextCaretAndChoiceArrow) {
    const std::map<uint16_t, char> legend = {{0x7FFF, '#'}, {0x0C63, '+'}, {0x0842, ' '}, {0x1CE7, 'v'}};
    std::string pictures;
    const auto add = [&](const CGump* field) {
        pictures += vhtest::picture(GumpFrameBitmap(field), legend) + "\n";
    };

    // Focused: the text from the view's start, and the caret after it (in the caret hue).
    Field* focused = addField(0, 20);
    focused->SetText("ab");
    focused->caret = 2;
    CGumpManager::SetFocus(focused);
    focused->Render();
    add(focused);
    // Unfocused password: one '*' per character, no caret.
    Field* secret = addField(0, 20);
    secret->password = true;
    secret->SetText("abc");
    secret->Render();
    add(secret);
    // A choice shown centred with its arrow.
    Field* choice = addField(2, 20);
    choice->displayMode = true;
    choice->SetText("ab");
    choice->Render();
    add(choice);
    // The log-in field on its stone box.
    auto* login = addField<CLoginInputControlGump>(0, 20);
    login->SetText("a");
    login->Render();
    add(login);
    vhtest::expectGolden("text_fields", pictures);

    // Losing the focus draws the field without its caret.
    const std::string withCaret = vhtest::picture(GumpFrameBitmap(focused), legend);
    CGumpManager::KillFocus();
    EXPECT_NE(vhtest::picture(GumpFrameBitmap(focused), legend), withCaret);
}

class UnicodeInput : public TextInput {};

TEST_F(UnicodeInput, AUnicodeFieldTakesUnitsItsFontHasAndTheSpace) {
    auto* field = addField<CUnicodeInputControlGump>(0, 20);
    for (char16_t unit : std::u16string(u"a b\u4E00c")) field->OnChar(unit);
    EXPECT_EQ(std::u16string(field->text.data()), u"a bc") << "the space counts; U+4E00 has no glyph";
    field->alphanumericOnly = true;
    for (char16_t unit : std::u16string(u" -d")) field->OnChar(unit);
    EXPECT_EQ(std::u16string(field->text.data()), u"a bcd");

    // 6 pixels a unit: a fifth one and the caret pass 34.
    auto* fit = addField<CUnicodeInputControlGump>(0, 20);
    fit->fitWidth = true;
    for (char16_t unit : std::u16string(u"abcdef")) fit->OnChar(unit);
    EXPECT_EQ(std::u16string(fit->text.data()), u"abcd");

    auto* number = addField<CUnicodeInputControlGump>(1, 100);
    for (char16_t unit : std::u16string(u"1x23")) number->OnChar(unit);
    EXPECT_EQ(number->value, 12u);
    EXPECT_EQ(number->Displayed(), u"12");

    // Drawing uses font 1 and puts back the font that was selected.
    UnicodeSetFont(2);
    CGumpManager::SetFocus(field);
    field->Render();
    EXPECT_EQ(UnicodeGetFont(), 2);
    const BitmapBuf bitmap = GumpFrameBitmap(field);
    // The view starts at the space (8 pixels): "bcd" from x 11 in colour 1 of hue entry 0 (0x100 + 1),
    // entries counted from 0; the caret after it in colour 1 of entry 902.
    EXPECT_EQ(field->scrollStart, 1);
    EXPECT_EQ(bitmap.pixels[static_cast<size_t>(5 * bitmap.width + 11)], 0x101);
    EXPECT_EQ(bitmap.pixels[static_cast<size_t>(5 * bitmap.width + 10)], 0);
    EXPECT_EQ(bitmap.pixels[static_cast<size_t>(10 * bitmap.width + 30)], 0x100 + 902 + 1);
    UnicodeSetFont(0);
}

} // namespace
