// The server's menus (0x7C) and string query (0xAB): which window a message opens, the messages
// that open none, and the answers the windows send on the main connection.
#include "core/data_cache.h"
#include "core/file_manager.h"
#include "fixtures/art_writer.h"
#include "gump/gump_button.h"
#include "gump/gump_manager.h"
#include "gump/gump_test_hooks.h"
#include "gump/gump_text_input.h"
#include "handlers_world_sandbox.h"
#include "render/render_hues.h"
#include "windows/windows_hue_picker.h"
#include "windows/windows_options_gump.h"
#include "windows/windows_pickers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vhtest::Bytes;
using vhtest::Wire;

// Feeds menu, query and hue-picker requests to the handlers and plays the user on the windows they
// open. A test builds a request byte by byte, dispatches it, takes the top window by its type,
// works its controls directly and compares sent() with the expected answer. The answers must carry
// back the serial and the id of the request, which is why the builders share these constants.
// Windows and sent bytes outlive a single step, so loops clear them between cases. The last tests
// cover the hue grid alone and the pickers of the options window, which store a value instead of
// answering the server.
constexpr uint32_t kMenuSerial = 0x40000077;
constexpr uint16_t kMenuId = 0x0102;
// Both graphics get pictures of known width in PictureMenus.
constexpr uint16_t kSign = 0x0BD2;
constexpr uint16_t kTub = 0x0FAB;

struct Entry {
    uint16_t graphic;
    uint16_t hue;
    std::string text;
};

// One length byte and no terminator, so a text may have at most 255 characters. Returning the wire
// lets the next field be chained on.
Wire& text8(Wire& w, const std::string& text) {
    w.u8(static_cast<uint32_t>(text.size()));
    for (char c : text) w.u8(static_cast<uint8_t>(c));
    return w;
}

// A count of 0 or more replaces the true number of entries, so that a message can promise more
// than it holds; -1 takes the number from the list.
Bytes itemMenu(const std::string& title, std::initializer_list<Entry> entries, int count = -1) {
    Wire w(0x7C, true);
    w.u32(kMenuSerial).u16(kMenuId);
    text8(w, title).u8(count >= 0 ? static_cast<uint32_t>(count) : static_cast<uint32_t>(entries.size()));
    // The graphic and hue are written first, then text8 adds the text to the same wire.
    for (const Entry& e : entries) text8(w.u16(e.graphic).u16(e.hue), e.text);
    return w.done();
}

// A query whose default text is terminated unless said otherwise.
Bytes stringQuery(const std::string& title, uint8_t style, uint8_t type, uint32_t maximum,
                  const std::string& text, bool terminated = true) {
    Wire w(0xAB, true);
    // The title has a 16-bit length, unlike the menu's single byte, and no terminator. The 7 is
    // the id that queryAnswer expects back.
    w.u32(kMenuSerial).u16(7).u16(static_cast<uint32_t>(title.size()));
    for (char c : title) w.u8(static_cast<uint8_t>(c));
    // The text length counts the terminator even when it is left out. An unterminated shed
    // therefore claims 5 bytes and has 4.
    w.u8(style).u8(type).u32(maximum).u16(static_cast<uint32_t>(text.size() + 1));
    for (char c : text) w.u8(static_cast<uint8_t>(c));
    if (terminated) w.u8(0);
    return w.done();
}

// Takes bytes off the end and mends the length in bytes 1 and 2. The message is then whole as a
// message, and only the counts inside it reach past its end.
Bytes cut(Bytes bytes, size_t drop) {
    bytes.resize(bytes.size() - drop);
    bytes[1] = static_cast<uint8_t>(bytes.size() >> 8);
    bytes[2] = static_cast<uint8_t>(bytes.size());
    return bytes;
}

// The index counts from 1 in the menu's order; 0 in all three fields means nothing was chosen.
Bytes menuAnswer(uint16_t index, uint16_t graphic, uint16_t hue) {
    return Wire(0x7D).u32(kMenuSerial).u16(kMenuId).u16(index).u16(graphic).u16(hue).done();
}

// The result is 1 for OK and 0 for cancel. The text length includes the terminator, so Hut goes
// out with length 4.
Bytes queryAnswer(uint8_t result, const std::string& text) {
    Wire w(0xAC, true);
    w.u32(kMenuSerial).u16(7).u8(result).u16(static_cast<uint32_t>(text.size() + 1));
    for (char c : text) w.u8(static_cast<uint8_t>(c));
    return w.u8(0).done();
}

class Menus : public vhtest::WorldHandlerSandbox {
protected:
    void TearDown() override {
        // The windows go before the world that the base class takes down.
        ResetGump();
        WorldHandlerSandbox::TearDown();
    }
    static std::string topName() {
        CGump* top = CGumpManager::GetTopGump();
        return top != nullptr ? top->debugName : "";
    }
    // Gives null when the top window is of another type as well as when there is none, so callers
    // assert before use.
    template <class T> static T* top() { return dynamic_cast<T*>(CGumpManager::GetTopGump()); }
};

struct MenuCase {
    const char* name;
    Bytes message;
    // The window's debug name, empty when none may open.
    std::string opens;
};

// The cuts are measured to land inside a field. Cutting 2 from the empty menu removes the count
// and the title's last letter, leaving 8 of 9. Cutting 12 from the query removes the 8 bytes after
// the title and 4 of its 14 letters. Cutting 5 from the short query removes the text length and
// three of the maximum's four bytes.
TEST_F(Menus, EachMenuAndQueryOpensItsWindowAndAMalformedOneOpensNone) {
    const Bytes picture = itemMenu("Dye?", {{kTub, 0, "tub"}});
    const Bytes query = stringQuery("Name your shed", 1, 1, 30, "shed");
    const MenuCase cases[] = {
        {"a picture menu", picture, "objpicker gump"},
        {"a first entry without a picture makes a text menu",
         itemMenu("Where to?", {{0, 0, "Town"}, {kSign, 0, "Sea"}}), "stringpicker gump"},
        {"a title and texts of length 0", itemMenu("", {{0, 0, ""}}), "stringpicker gump"},
        {"an entry count past the message", itemMenu("Where to?", {{0, 0, "Town"}}, 3), ""},
        {"an entry text past the message", cut(picture, 1), ""},
        {"a title past the message", cut(itemMenu("Where to?", {}, 0), 2), ""},
        {"a menu with no entries", itemMenu("Where to?", {}), ""},
        {"a query", query, "Stringquery gump"},
        {"a query with a title of length 0", stringQuery("", 1, 1, 30, ""), "Stringquery gump"},
        {"a query text without its end", stringQuery("Name", 0, 1, 30, "shed", false), "Stringquery gump"},
        {"a query title past the message", cut(stringQuery("Name your shed", 0, 1, 30, "", false), 12), ""},
        {"a query cut in its maximum", cut(stringQuery("N", 0, 1, 30, "", false), 5), ""},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        dispatch(c.message);
        EXPECT_EQ(topName(), c.opens);
        // A window left open would be taken for the next case's, above all where none may open.
        ResetGump();
        sent();
    }
}

TEST_F(Menus, AQueryTextWithoutItsEndIsCutAtTheMessagesEnd) {
    dispatch(stringQuery("Name", 1, 1, 30, "shed", false));
    auto* q = top<CStringQueryGump>();
    ASSERT_NE(q, nullptr);
    // Replaces the default text, so the answer shows that the window works, not what was read of
    // the cut text.
    q->field->SetText("Hut");
    q->OnEnter();
    EXPECT_EQ(sent(), queryAnswer(1, "Hut"));
}

TEST_F(Menus, TheTextMenuAnswersTheChosenEntrysNumberAndGraphicOrNothingChosen) {
    dispatch(itemMenu("Where to?", {{0, 0, "Town"}, {kSign, 0x21, "Sea"}}));
    auto* picker = top<CStringPickerGump>();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->toggles.size(), 2u);
    // The picker is modal while it is open; after the answer the modal window must be gone too.
    EXPECT_EQ(CGumpManager::GetModalGump(), picker);

    // OK with nothing on asks for a choice and sends nothing.
    CStringPickerGump::Ok(picker);
    EXPECT_TRUE(sent().empty());
    // Clears everything on screen, so that top() finds the new picker next and not something left
    // from the refused OK.
    ResetGump();

    // Radio behaviour: the second switches the first off; clicking it again keeps it on.
    dispatch(itemMenu("Where to?", {{0, 0, "Town"}, {kSign, 0x21, "Sea"}}));
    picker = top<CStringPickerGump>();
    ASSERT_NE(picker, nullptr);
    // After 0 the first is on; after 1 the second is on and the first off. The repeated 1 flips
    // the second off, and OnChildKey has to turn it on again.
    for (int i : {0, 1, 1}) {
        CToggleControlGump* t = picker->toggles[static_cast<size_t>(i)];
        // Stands in for the toggle's own click, which changes its state before the picker is told.
        t->isOn = !t->isOn;
        picker->OnChildKey(t);
    }
    EXPECT_FALSE(picker->toggles[0]->isOn);
    EXPECT_TRUE(picker->toggles[1]->isOn);
    CStringPickerGump::Ok(picker);
    // The second entry answers index 2 with its graphic. Its hue of 0x21 is dropped, while the
    // picture menu sends the hue back.
    EXPECT_EQ(sent(), menuAnswer(2, kSign, 0)) << "the hue is never the menu's";
    EXPECT_EQ(CGumpManager::GetModalGump(), nullptr);

    dispatch(itemMenu("Where to?", {{0, 0, "Town"}}));
    ASSERT_NE(top<CStringPickerGump>(), nullptr);
    // A right click closes the menu and still answers, with nothing chosen.
    top<CStringPickerGump>()->HandleRButtonUp(0, 0);
    EXPECT_EQ(sent(), menuAnswer(0, 0, 0));
    EXPECT_EQ(CGumpManager::GetTopGump(), nullptr);
}

TEST_F(Menus, TheQueryAnswersItsTextOrNumberAndOnlyCancelsWhenAllowed) {
    struct QueryCase {
        const char* name;
        uint8_t style;
        uint8_t type;
        uint32_t maximum;
        bool escape;
        Bytes expected;
    };
    const QueryCase cases[] = {
        {"Enter answers OK with the text", 0, 1, 30, false, queryAnswer(1, "Hut")},
        {"Escape cancels with the text when allowed", 1, 1, 30, true, queryAnswer(0, "Hut")},
        {"Escape without the cancel style does nothing", 0, 1, 30, true, {}},
        {"a number answers its digits", 0, 2, 5000, false, queryAnswer(1, "42")},
        {"an unknown type answers an empty text", 0, 9, 30, false, queryAnswer(1, "")},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        dispatch(stringQuery("Name your shed", c.style, c.type, c.maximum, ""));
        auto* q = top<CStringQueryGump>();
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(CGumpManager::GetModalGump(), q);
        // A query of unknown type has no field to fill and answers an empty text.
        if (q->field != nullptr) {
            // Type 2 is the number query: its field is set through value, and the answer spells it
            // out as the digits 42.
            if (c.type == 2)
                q->field->value = 42;
            else
                q->field->SetText("Hut");
        } else {
            // Only a type other than text may come without a field.
            EXPECT_NE(c.type, 1);
        }
        if (c.escape)
            q->OnEscape();
        else
            q->OnEnter();
        EXPECT_EQ(sent(), c.expected);
        // Where Escape is not allowed the window is still open here, so it is closed and anything
        // sent by that is drained before the next case.
        ResetGump();
        sent();
    }
}

TEST_F(Menus, TheQueryLimitIsNeverMoreThanTheFieldHolds) {
    for (uint32_t maximum : {10u, 183u, 184u, 0xFFFFFFFFu}) {
        dispatch(stringQuery("Name", 0, 1, maximum, ""));
        auto* q = top<CStringQueryGump>();
        ASSERT_NE(q, nullptr);
        // A maximum of 10 stays 10 and 183 stays 183, while 184 and 0xFFFFFFFF both become 183.
        // The comparison is in 64 bits, so that the largest maximum does not turn into -1 and win.
        EXPECT_EQ(q->field->maxLength, std::min<int64_t>(maximum, 183)) << maximum;
        ResetGump();
    }
}

class PictureMenus : public Menus {
protected:
    void SetUp() override {
        Menus::SetUp();
        // Two pictures of 20 and 30 columns.
        fixtures::IndexDataDescription art;
        // The widths fix the strip that the tests measure: the tub covers columns 0 to 19 and the
        // sign 20 to 49.
        art.items = {fixtures::staticArtItem(kTub, 20, 10, std::vector<uint16_t>(200, 0x1234)),
                     fixtures::staticArtItem(kSign, 30, 10, std::vector<uint16_t>(300, 0x2345))};
        art.leadingBytes = 2;
        ASSERT_TRUE(fixtures::writeArtFiles(hd(), art));
        // The art was written after the base set-up, so the file manager is restarted to find it,
        // and only then is the cache started on top of it.
        FileManager::shutdown();
        FileManager::startup();
        CDHDCache::startup();
        CDHDCache::Init();
    }
    void TearDown() override {
        // The windows are closed before the picture cache is shut down.
        Menus::TearDown();
        CDHDCache::shutdown();
    }
};

// Each picture's first column counts as a miss: offsets 0 and 20 choose nothing, 1 and 19 the tub,
// 21 the sign. Offset 60 lies past the 50 columns in use.
TEST_F(PictureMenus, TheDoubleClickChoosesThePictureUnderItButNotItsFirstColumn) {
    struct ChoiceCase {
        const char* name;
        int32_t x;
        Bytes expected;
    };
    const int32_t left = CObjPickerGump::kStripLeft;
    const ChoiceCase cases[] = {
        {"the strip's left edge", left, menuAnswer(0, 0, 0)},
        {"inside the first", left + 1, menuAnswer(1, kTub, 0x0021)},
        {"the last column of the first", left + 19, menuAnswer(1, kTub, 0x0021)},
        {"the first column of the second", left + 20, menuAnswer(0, 0, 0)},
        {"inside the second", left + 21, menuAnswer(2, kSign, 0)},
        {"past the pictures", left + 60, menuAnswer(0, 0, 0)},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        dispatch(itemMenu("Dye?", {{kTub, 0x21, "tub"}, {kSign, 0, "sign"}}));
        auto* picker = top<CObjPickerGump>();
        ASSERT_NE(picker, nullptr);
        picker->ChooseAt(c.x, CObjPickerGump::kStripTop + 5);
        // A miss leaves it open; closing it then answers nothing chosen.
        if (CGumpManager::GetTopGump() != nullptr) picker->HandleRButtonUp(0, 0);
        EXPECT_EQ(sent(), c.expected);
    }
}

TEST_F(PictureMenus, TheArrowsSlideOneEntryAndStopAtTheEnds) {
    dispatch(itemMenu("Dye?", {{kTub, 0, "tub"}, {kSign, 0, "sign"}}));
    auto* picker = top<CObjPickerGump>();
    ASSERT_NE(picker, nullptr);
    CObjPickerGump::ScrollLeft(picker);
    EXPECT_FALSE(picker->scrolling) << "nothing left of the first";
    CObjPickerGump::ScrollRight(picker);
    ASSERT_TRUE(picker->scrolling);
    // The slide advances with each Update. The limit of 100 makes a slide that never ends fail the
    // test instead of hanging it.
    for (int i = 0; i < 100 && picker->scrolling; ++i) picker->Update();
    EXPECT_FALSE(picker->scrolling);
    EXPECT_EQ(picker->firstVisible, 1);
    CObjPickerGump::ScrollRight(picker);
    EXPECT_FALSE(picker->scrolling) << "nothing right of the last";
    CObjPickerGump::ScrollLeft(picker);
    for (int i = 0; i < 100 && picker->scrolling; ++i) picker->Update();
    EXPECT_FALSE(picker->scrolling);
    EXPECT_EQ(picker->firstVisible, 0);

    // Scrolled back to the first entry, column 25 lies in the second picture, so the name shown is
    // the sign's.
    picker->HandleMouseMove(CObjPickerGump::kStripLeft + 25, CObjPickerGump::kStripTop + 5);
    EXPECT_EQ(std::string(picker->nameField->text.data()), "sign");
}

Bytes huePicker(uint32_t serial, uint16_t word, uint16_t art) {
    return Wire(0x95).u32(serial).u16(word).u16(art).done();
}

// Same id and layout as the request, with the chosen hue in the place of the art. The word comes
// back unchanged.
Bytes hueAnswer(uint32_t serial, uint16_t word, uint16_t hue) {
    return Wire(0x95).u32(serial).u16(word).u16(hue).done();
}

TEST_F(Menus, TheServersHuePickerAnswersTheHueCurrentWhenItClosesAndOnlyOnce) {
    dispatch(huePicker(kMenuSerial, 0x0ABC, kTub));
    dispatch(huePicker(kMenuSerial, 0x0ABC, kTub));
    auto* picker = top<CHueGump>();
    ASSERT_NE(picker, nullptr);
    // With the picker on top, an empty next means that no other window lies below it.
    EXPECT_EQ(picker->next, nullptr) << "a repeated request opens no second picker";
    picker->HandleRButtonUp(0, 0);
    EXPECT_EQ(top<CHueGump>(), picker) << "a right click leaves the server's picker open";
    EXPECT_TRUE(sent().empty());
    CloseGumpCallback(picker);
    // 3 is the hue of column 0, row 0 at shade 1: 5 * 0 + 1 + 2.
    EXPECT_EQ(sent(), hueAnswer(kMenuSerial, 0x0ABC, 3)) << "unchanged";

    dispatch(huePicker(kMenuSerial, 0x0ABC, kTub));
    picker = top<CHueGump>();
    ASSERT_NE(picker, nullptr);
    // The swatch of column 2, row 1 at shade 1: 5 * (2 + 20) + 1 + 2.
    picker->HandleLButtonDown(CHueGump::kLeft + 2 * 8 + 4, CHueGump::kTop + 8 + 4);
    picker->HandleLButtonUp(0, 0);
    EXPECT_EQ(picker->hue, 113);
    // Here the picker is closed by the reset and not by its button, and it still answers.
    ResetGump();
    EXPECT_EQ(sent(), hueAnswer(kMenuSerial, 0x0ABC, 113));
    dispatch(Bytes{0x95, 0, 0});
    EXPECT_EQ(top<CHueGump>(), nullptr) << "a short request opens nothing";
}

// The hue is 5 * (column + 20 * row) + shade + 2, with shades from 0 to 4. In the first swatch
// that gives 6 at the top shade and 2 at the lowest. The last swatch, column 19 of row 9, gives 5
// * 199 + 6 = 1001.
TEST_F(Menus, TheShadeStopsAtItsEndsAndAThumbWithoutRangeChangesNothing) {
    dispatch(huePicker(kMenuSerial, 1, kTub));
    auto* picker = top<CHueGump>();
    ASSERT_NE(picker, nullptr);
    // Six steps are more than the range holds from any shade, so the stop is reached for certain.
    for (int i = 0; i < 6; ++i) HueShadeUpCallback(picker);
    EXPECT_EQ(picker->shade, 4);
    EXPECT_EQ(picker->hue, 6);
    EXPECT_EQ(picker->SwatchHueAt(CHueGump::kRight, CHueGump::kBottom), 1001);
    for (int i = 0; i < 6; ++i) HueShadeDownCallback(picker);
    EXPECT_EQ(picker->shade, 0);
    EXPECT_EQ(picker->hue, 2);
    EXPECT_EQ(picker->SwatchHueAt(CHueGump::kLeft, CHueGump::kTop), 2);
    // A range of 0 gives no proportion to work out, so the shade stays as it was.
    picker->OnThumbDrag(10, 0, picker->thumb);
    EXPECT_EQ(picker->shade, 0);
    // 74 is half of 148, and half of the four steps is shade 2.
    picker->OnThumbDrag(74, 148, picker->thumb);
    EXPECT_EQ(picker->shade, 2);
    EXPECT_EQ(picker->hue, 4);
}

TEST_F(Menus, TheHueGridFillsItsCellsByKindAndAControlSmallerThanItsGridStillPicks) {
    struct GridCase {
        int32_t kind;
        int32_t row, column;
        uint32_t hue;
    };
    const GridCase cases[] = {
        {0, 0, 0, 1001}, {0, 7, 7, 1057}, {0, 1, 7, 1057}, {9, 0, 1, 1009}, {1, 2, 5, 1143},
        {3, 0, 0, 201},  {3, 3, 0, 102},  {5, 49, 0, 413}, {4, 2, 19, 896},
    };
    // In kind 0 the column alone decides these cells: column 7 gives 1001 + 8 * 7 = 1057 in row 1
    // as in row 7. Kind 9 takes the same step of 8 at column 1.
    for (const GridCase& c : cases) {
        CHueControl control(0, 0, 160, 400, c.kind, nullptr, 0, false);
        EXPECT_EQ(control.Cell(c.row, c.column), c.hue) << c.kind << " " << c.row << " " << c.column;
    }
    // Two pixels wide for 20 columns: no cell of 0 pixels to divide by.
    CHueControl narrow(0, 0, 2, 2, 3, nullptr, 0, false);
    narrow.HandleMouseMove(1, 1);
    // With cells of at least one pixel, point 1, 1 falls in column 1 of row 1.
    EXPECT_EQ(narrow.selectedColumn, 1);
    EXPECT_EQ(narrow.selectedRow, 1);
    EXPECT_EQ(narrow.selectedHue, 406);
}

} // namespace

namespace {

// Takes the place of the stored options: it keeps the last key and value written, and counts the
// writes so that a test can tell no write from a repeated one.
struct StoredColour {
    std::u16string key;
    uint32_t value = 0;
    int sets = 0;
};
// Kept outside the test so that the service lambdas reach it without a capture.
StoredColour g_Stored;

} // namespace

TEST_F(Menus, AColourItemsPickerSetsItsOptionOnOkOnlyWhenChangedAndNeverWhenCancelled) {
    g_Stored = {};
    // The getter returns the same value for every key, so a picker starts from whatever was stored
    // last.
    SetOptionColourServices({.get = [](const char16_t*) { return g_Stored.value; },
                             .set =
                                 [](const char16_t* key, uint32_t value) {
                                     // The new record is built before it is assigned, so the count
                                     // read here is still the old one.
                                     g_Stored = {key, value, g_Stored.sets + 1};
                                 }});
    // The swatch of column 2, row 1 at shade 1 is hue 113 (as the server's picker shows).
    const auto pickAndOk = [](CHueGump* picker) {
        picker->HandleLButtonDown(CHueGump::kLeft + 2 * 8 + 4, CHueGump::kTop + 8 + 4);
        picker->HandleLButtonUp(0, 0);
        CloseGumpCallback(picker);
    };

    CHueGump* picker = OpenOptionColourPicker(u"%PartyMessageColor", true);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(OpenOptionColourPicker(u"%SpeechHue", true), picker) << "one picker for the options window";
    pickAndOk(picker);
    EXPECT_EQ(g_Stored.key, u"%PartyMessageColor") << "the first item keeps the picker";
    EXPECT_EQ(g_Stored.value, 113u);
    EXPECT_EQ(g_Stored.sets, 1);

    // The picker starts from the stored 113 and the same swatch is picked, so OK finds no change.
    pickAndOk(OpenOptionColourPicker(u"%PartyMessageColor", true));
    EXPECT_EQ(g_Stored.sets, 1) << "the same hue again stores nothing";

    pickAndOk(OpenOptionColourPicker(u"PopupHelpTextColor", false));
    EXPECT_EQ(g_Stored.key, u"PopupHelpTextColor");
    // Rows count from 0 and hues from 1, so hue 113 is row 112. An item opened with false stores a
    // colour from that row, one opened with true the hue's number.
    EXPECT_EQ(g_Stored.value, HueManager::HueRow(112)[0]) << "a colour item takes the hue's first colour";

    picker = OpenOptionColourPicker(u"%SpeechHue", true);
    picker->HandleLButtonDown(CHueGump::kLeft + 4, CHueGump::kTop + 4);
    picker->HandleLButtonUp(0, 0);
    // Here a right click does cancel, unlike in the server's picker, and the newly picked hue is
    // dropped.
    picker->HandleRButtonUp(0, 0);
    EXPECT_EQ(top<CHueGump>(), nullptr);
    EXPECT_EQ(g_Stored.sets, 2) << "a cancelled picker stores nothing";
    EXPECT_NE(OpenOptionColourPicker(u"%SpeechHue", true), nullptr)
        << "a new picker after the last one closed";
    // The picker opened last is still there; the fixture's TearDown closes it.
    SetOptionColourServices({});
}
