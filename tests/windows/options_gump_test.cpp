// The options window: the description language, the items' clicks, Apply and Defaults through the
// option tables, the filter page's lists, and the macro page's rows.
#include "gump/gump_button.h"
#include "gump/gump_controls_sandbox.h"
#include "gump/gump_edit_list.h"
#include "gump/gump_list_box.h"
#include "gump/gump_macros.h"
#include "gump/gump_window_services.h"
#include "windows/windows_macro_page.h"
#include "windows/windows_option_items.h"
#include "windows/windows_options_gump.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// The option tables as the test keeps them: values and defaults by key.
struct Tables {
    // One map serves check boxes, colours, sliders and fonts alike, so a key must be unique across
    // those kinds.
    std::map<std::u16string, int32_t> values;
    std::map<std::u16string, int32_t> defaults;
    // Narrow strings, because getRadio hands out a char pointer; setRadio receives char16_t text
    // and has to convert it.
    std::map<std::u16string, std::string> radios;
    std::vector<std::pair<std::string, uint32_t>> ignore;
    std::vector<std::u16string> words;
    // Raised by setCheckbox when a key ending in '$' really changes value, and lowered again
    // through clearRestartNeeded.
    bool restart = false;
    int saves = 0;
};
Tables g_Tables;

// operator[] inserts a zero for a missing key, so an option that no test has set reads as 0. As a
// plain function it also serves directly as getSlider and getUnifont.
int32_t valueOf(const char16_t* key) {
    return g_Tables.values[key];
}
int32_t defaultOf(const char16_t* key) {
    return g_Tables.defaults[key];
}

// Fills the services with captureless lambdas over g_Tables, so what the window reads and writes
// can be checked in that one struct. The key's prefix decides its kind: "CheckRun" is a check box
// and "Nothing" is not.
void installTables() {
    OptionServices s;
    s.isCheckbox = [](const char16_t* key) { return std::u16string(key).rfind(u"Check", 0) == 0; };
    s.getCheckbox = [](const char16_t* key) { return static_cast<uint8_t>(valueOf(key)); };
    s.getCheckboxDefault = [](const char16_t* key) { return static_cast<uint8_t>(defaultOf(key)); };
    s.setCheckbox = [](const char16_t* key, uint8_t v) {
        // The old value is compared before the next line overwrites it; the other way round no
        // change would be seen. back() needs a key that is not empty.
        if (std::u16string(key).back() == u'$' && g_Tables.values[key] != v) g_Tables.restart = true;
        g_Tables.values[key] = v;
    };
    s.isColour = [](const char16_t* key) { return std::u16string(key).rfind(u"Colour", 0) == 0; };
    s.getColourDefault = [](const char16_t* key) { return static_cast<uint32_t>(defaultOf(key)); };
    s.getSlider = valueOf;
    s.getSliderDefault = defaultOf;
    s.setSlider = [](const char16_t* key, int32_t v) { g_Tables.values[key] = v; };
    s.getUnifont = valueOf;
    s.getUnifontDefault = defaultOf;
    s.setUnifont = [](const char16_t* key, int32_t v) { g_Tables.values[key] = v; };
    // The pointer holds until the same key is assigned again or the tables are reset. Adding other
    // keys does not disturb it, since map nodes stay where they are.
    s.getRadio = [](const char16_t* key) { return g_Tables.radios[key].c_str(); };
    // Every radio key gets the default "B", which differs from the first choice "A", so a restored
    // default can be told from the fallback for a bad stored value.
    s.getRadioDefault = [](const char16_t*) { return "B"; };
    s.setRadio = [](const char16_t* key, const char16_t* v) {
        std::string narrow;
        // Each unit is cut to one char. ASCII choices such as "C" come through intact; wider
        // characters would not.
        for (const char16_t* p = v; *p != 0; ++p) narrow.push_back(static_cast<char>(*p));
        g_Tables.radios[key] = narrow;
    };
    s.clearRestartNeeded = [] { g_Tables.restart = false; };
    s.restartNeeded = [] { return g_Tables.restart; };
    s.saveConfig = [] { ++g_Tables.saves; };
    s.readFilterLists = [](std::vector<std::pair<std::string, uint32_t>>* ignore,
                           std::vector<std::u16string>* words) {
        *ignore = g_Tables.ignore;
        *words = g_Tables.words;
    };
    s.saveFilterLists = [](const std::vector<std::pair<std::string, uint32_t>>& ignore,
                           const std::vector<std::u16string>& words) {
        g_Tables.ignore = ignore;
        g_Tables.words = words;
    };
    SetOptionServices(s);
    SetOptionColourServices(
        {.get = [](const char16_t* key) { return static_cast<uint32_t>(valueOf(key)); },
         .set = [](const char16_t* key, uint32_t v) { g_Tables.values[key] = static_cast<int32_t>(v); }});
}

DescriptionString strings(std::vector<std::u16string> list) {
    // The list moves into the lambda, so the pointers it returns last only as long as the callable
    // that holds it. An index below zero or past the end gives null, which is how a description
    // without "#END" runs out.
    return [list = std::move(list)](int32_t n) -> const std::u16string* {
        return n >= 0 && static_cast<size_t>(n) < list.size() ? &list[static_cast<size_t>(n)] : nullptr;
    };
}

class Options : public vhtest::ControlsSandbox {
protected:
    void SetUp() override {
        ControlsSandbox::SetUp();
        // The tables are global, so values left by the previous test must be wiped before the
        // window reads them.
        g_Tables = {};
        installTables();
        std::map<uint32_t, vhtest::Art> arts;
        arts[210] = arts[211] = vhtest::solidArt(16, 16, 0x0421);
        arts[212] = vhtest::solidArt(24, 16, 0x0421);
        // The slider's track is built from these widths: 20 for each end and 30 for a middle piece
        // laid three times, 130 in all.
        arts[213] = arts[215] = vhtest::solidArt(20, 10, 0x0842);
        arts[214] = vhtest::solidArt(30, 10, 0x0842);
        // No other art here has this colour, so one pixel is enough to recognise the slider's
        // thumb.
        arts[216] = vhtest::solidArt(10, 10, 0x0C63);
        arts[208] = arts[209] = vhtest::solidArt(16, 16, 0x0421);
        arts[2433] = vhtest::solidArt(170, 90, 0x0421);
        arts[2431] = vhtest::solidArt(170, 110, 0x0421);
        arts[2445] = vhtest::solidArt(120, 20, 0x0421);
        arts[2446] = vhtest::solidArt(136, 20, 0x0421);
        for (uint32_t a = 2485; a <= 2489; ++a)
            arts[a] = vhtest::solidArt(140, a == 2485 || a == 2489 ? 6 : 14, 0x0842);
        startWith(arts);
    }
    // The window's Apply fills the global MacroList, so it is freed here; otherwise the macro page
    // of a later test would not start from its single empty macro.
    void TearDown() override {
        SetOptionServices({});
        SetOptionColourServices({});
        FreeMacros();
        ControlsSandbox::TearDown();
    }
};

// Tab 0 with one item of every kind.
std::vector<std::u16string> everyKind() {
    // String 0 is the restart message. After "##" a tab takes three strings (mark, title, text)
    // and each item takes two, its label and then "#KIND%key", until "#END".
    return {u"Restart to see it.",
            u"##",
            u"#TAB0",
            u"First",
            u"The first tab.",
            u"Run",
            u"#CHECKBOX%CheckRun",
            u"Unknown box",
            u"#CHECKBOX%Nothing",
            u"Ink",
            u"#COLOR%ColourInk",
            u"Speech",
            u"#HUE%ColourSpeech",
            u"Size",
            u"#RADIO[A|B|C]%Size",
            u"Font",
            u"#UNIFONT%Font",
            u"Volume",
            u"#SLIDER[0-100]%Volume",
            u"Just words",
            u"#DUMMY%",
            u"#END"};
}

// Reads the full description first, then short broken ones. Reading stops at an error, but the
// items made up to that point are kept.
TEST_F(Options, TheDescriptionLanguage) {
    g_Tables.values[u"CheckRun"] = 1;
    g_Tables.values[u"ColourInk"] = 0x7C00;
    g_Tables.values[u"Volume"] = 40;
    // "Z" is not among A, B and C, which forces the fallback to the first choice.
    g_Tables.radios[u"Size"] = "Z";
    const OptionsDescription d = ReadOptionsDescription(strings(everyKind()));
    EXPECT_EQ(d.restartMessage, u"Restart to see it.");
    EXPECT_EQ(d.titles[0], u"First");
    EXPECT_TRUE(d.error.empty());
    // Eight items are described, but "Nothing" is refused by isCheckbox, so the later ones move up
    // by one and the colour sits at index 1. The refusal is not an error.
    ASSERT_EQ(d.items.size(), 7u) << "the unknown check box is not made";
    auto* box = dynamic_cast<CheckboxOptionItem*>(d.items[0].get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->value, 1);
    auto* ink = dynamic_cast<ColorOptionItem*>(d.items[1].get());
    ASSERT_NE(ink, nullptr);
    EXPECT_EQ(ink->value, 0x7C00u);
    EXPECT_FALSE(ink->isHue);
    EXPECT_TRUE(dynamic_cast<ColorOptionItem*>(d.items[2].get())->isHue);
    auto* radio = dynamic_cast<RadioOptionItem*>(d.items[3].get());
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->choices, (std::vector<std::u16string>{u"A", u"B", u"C"}));
    EXPECT_EQ(radio->value, u"A") << "a stored value that is no choice shows the first";
    EXPECT_NE(dynamic_cast<UnifontOptionItem*>(d.items[4].get()), nullptr);
    auto* slider = dynamic_cast<SliderOptionItem*>(d.items[5].get());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->minimum, 0);
    EXPECT_EQ(slider->maximum, 100);
    EXPECT_EQ(slider->value, 40);
    EXPECT_NE(dynamic_cast<DummyOptionItem*>(d.items[6].get()), nullptr);

    // The expected item count and whether an error text must be set; the two are independent, as
    // the unknown kind gives both an item and an error.
    struct Case {
        const char* name;
        std::vector<std::u16string> strings;
        size_t items;
        bool error;
    };
    const Case cases[] = {
        {"an item before any tab", {u"", u"Run", u"#CHECKBOX%CheckRun"}, 0, true},
        {"a tab named by a letter",
         {u"", u"##", u"#TABA", u"T", u"X", u"Run", u"#CHECKBOX%CheckRun"},
         0,
         true},
        {"a tab without its text", {u"", u"##", u"#TAB1", u"T"}, 0, true},
        {"an unknown kind keeps what came before",
         {u"", u"##", u"#TAB1", u"T", u"X", u"Run", u"#CHECKBOX%CheckRun", u"Odd", u"#WHEEL%x", u"Late",
          u"#DUMMY%"},
         1,
         true},
        {"the end mark",
         {u"", u"##", u"#TAB1", u"T", u"X", u"#END", u"Run", u"#CHECKBOX%CheckRun"},
         0,
         false},
    };
    for (const Case& c : cases) {
        const OptionsDescription r = ReadOptionsDescription(strings(c.strings));
        EXPECT_EQ(r.items.size(), c.items) << c.name;
        EXPECT_EQ(!r.error.empty(), c.error) << c.name;
    }

    // Thirteen choices: twelve are kept.
    std::u16string many = u"#RADIO[";
    // Builds "#RADIO[a|b|...|m]%Many"; the bar goes before every letter but the first.
    for (int i = 0; i < 13; ++i)
        many += std::u16string(i == 0 ? u"" : u"|") + static_cast<char16_t>(u'a' + i);
    many += u"]%Many";
    const OptionsDescription r =
        ReadOptionsDescription(strings({u"", u"##", u"#TAB0", u"T", u"X", u"M", many}));
    ASSERT_EQ(r.items.size(), 1u);
    EXPECT_EQ(dynamic_cast<RadioOptionItem*>(r.items[0].get())->choices.size(), RadioOptionItem::kMaxChoices);
}

TEST_F(Options, SlidersTakeTheirValueFromTheTrackAndAnEmptyRangeIsSafe) {
    SliderOptionItem slider(0, u"Volume", u"Volume");
    slider.minimum = 0;
    slider.maximum = 100;
    // The widths of the track's art pieces: 20 + 90 + 20 = 130. The track begins at x 70, so it
    // ends at 200.
    const int32_t track = 20 + 3 * 30 + 20;
    EXPECT_EQ(slider.ValueAt(70), 0);
    // Halfway along, 65 of 130 pixels, gives 50 on a range of 0 to 100. Positions beyond either
    // end are clamped, as the checks below show with 205 and 10.
    EXPECT_EQ(slider.ValueAt(70 + track / 2), 50);
    EXPECT_EQ(slider.ValueAt(70 + track + 5), 100);
    EXPECT_EQ(slider.ValueAt(10), 0);

    // Minimum equal to maximum: the thumb stays at the track's start.
    slider.minimum = slider.maximum = slider.value = 7;
    vhtest::Bitmap frame(300, 60);
    slider.Draw(frame.buf(), 0);
    // The item is drawn at y 0 with its label above the track, so the label's height is the
    // track's y.
    const int32_t trackY = OptionTextHeight(u"Volume", 434);
    EXPECT_EQ(frame.at(70, trackY), 0x0C63) << "the thumb at the start";
    // 200 is the far end of the track, yet a range of 7 to 7 has just one value to give. The span
    // is zero here, so the position must not be divided by it.
    EXPECT_EQ(slider.ValueAt(200), 7);
}

TEST_F(Options, ApplyWritesEveryValueAndDefaultsPutThemBack) {
    // Values start equal to the defaults, so each later difference comes from an edit.
    // ColourSpeech is left out and reads as 0.
    g_Tables.defaults = {{u"CheckRun", 0}, {u"ColourInk", 0x001F}, {u"Font", 2}, {u"Volume", 25}};
    g_Tables.values = {{u"CheckRun", 0}, {u"ColourInk", 0x001F}, {u"Font", 2}, {u"Volume", 25}};
    auto* window = new OptionsGump(strings(everyKind()));
    CGumpManager::AddGump(window, nullptr, 0);
    // These raw pointers are used until the end of the test, which relies on Apply and Defaults
    // changing the items in place and not rebuilding them.
    const std::vector<OptionItem*> items = window->TabItems(0);
    ASSERT_EQ(items.size(), 7u);

    // Clicks on the window change the copies only.
    int32_t itemY = OptionsGump::kItemsTop;
    // The press lands on the first item, the check box, and turns it on. The release must not turn
    // it back, or Apply would write 0.
    window->HandleLButtonDown(75, itemY + 2);
    window->HandleLButtonUp(75, itemY + 2);
    static_cast<ColorOptionItem*>(items[1])->value = 0x7C00;
    static_cast<RadioOptionItem*>(items[3])->value = u"C";
    static_cast<UnifontOptionItem*>(items[4])->value = 1;
    static_cast<SliderOptionItem*>(items[5])->value = 90;
    EXPECT_EQ(g_Tables.values[u"CheckRun"], 0) << "nothing is written before Apply";

    // Apply sends each item's copy through its setter and saves the configuration once.
    window->HandleButtonPress(OptionsGump::kApply);
    EXPECT_EQ(g_Tables.values[u"CheckRun"], 1);
    EXPECT_EQ(g_Tables.values[u"ColourInk"], 0x7C00);
    EXPECT_EQ(g_Tables.radios[u"Size"], "C");
    EXPECT_EQ(g_Tables.values[u"Font"], 1);
    EXPECT_EQ(g_Tables.values[u"Volume"], 90);
    EXPECT_EQ(g_Tables.saves, 1);
    // None of the keys ends in '$', so the restart flag stays down although values did change.
    EXPECT_EQ(CGumpManager::Singletons().waiting, nullptr) << "no restart option changed: no box";

    // Defaults fills the items from the default getters and marks the window as changed. It takes
    // the Apply below to bring 25 and "B" into the tables.
    window->HandleButtonPress(OptionsGump::kDefaults);
    EXPECT_TRUE(window->changed);
    EXPECT_EQ(static_cast<CheckboxOptionItem*>(items[0])->value, 0);
    EXPECT_EQ(static_cast<ColorOptionItem*>(items[1])->value, 0x001Fu);
    EXPECT_EQ(static_cast<RadioOptionItem*>(items[3])->value, u"B");
    EXPECT_EQ(static_cast<SliderOptionItem*>(items[5])->value, 25);
    window->Apply();
    EXPECT_EQ(g_Tables.values[u"Volume"], 25);
    EXPECT_EQ(g_Tables.radios[u"Size"], "B");

    // The hue window's answer reaches the item, not the table.
    OpenOptionColourPicker(u"ColourInk", false);
    // The answer carries a colour but no key, so the picker must have been opened for ColourInk
    // first. The table still holds the 0x001F that the last Apply wrote.
    OnColourPicked(5);
    EXPECT_EQ(g_Tables.values[u"ColourInk"], 0x001F);
    EXPECT_NE(static_cast<ColorOptionItem*>(items[1])->value, 0x001Fu);

    // Cancel also clears the window's singleton entry. The other tests do not press it and delete
    // their window themselves.
    window->HandleButtonPress(OptionsGump::kCancel);
    EXPECT_EQ(CGumpManager::Singletons().options, nullptr);
}

TEST_F(Options, ARestartOptionShowsTheMessage) {
    // Static, so that the lambda below can write to it without a capture.
    static std::string g_Shown;
    GumpWindowServices boxes;
    boxes.createWaitingGump = [](const char* text, CGump*, int, int, int) -> CGump* {
        g_Shown = text;
        return new CGump(0, 0, 0, nullptr, 0, 10, 10);
    };
    SetGumpWindowServices(boxes);
    // The '$' at the end of the key makes the test's setCheckbox treat it as a restart option.
    auto* window = new OptionsGump(
        strings({u"Start again.", u"##", u"#TAB0", u"T", u"X", u"Big", u"#CHECKBOX%CheckBig$"}));
    CGumpManager::AddGump(window, nullptr, 0);
    // This writes 0 over 0, so the restart flag is not raised and no box is made.
    window->Apply();
    EXPECT_EQ(g_Shown, "") << "an unchanged restart option shows nothing";
    // The press alone is enough to turn the check box on; no release is sent. Apply then writes 1
    // over 0, raises the flag and shows string 0 of the description.
    window->HandleLButtonDown(75, OptionsGump::kItemsTop + 2);
    window->Apply();
    EXPECT_EQ(g_Shown, "Start again.");
    delete window;
    // The fixture's own TearDown clears the option services but not these, and the lambda belongs
    // to this test.
    SetGumpWindowServices({});
}

TEST_F(Options, TheFilterPageKeepsItsListsButTheirEmptyLastRows) {
    g_Tables.ignore = {{"Rude Rob", 0x1234}};
    g_Tables.words = {u"darn"};
    // With no strings at all there are no option items; the filter page takes its lists from the
    // services instead.
    auto* window = new OptionsGump(strings({}));
    CGumpManager::AddGump(window, nullptr, 0);
    window->SelectTab(OptionsGump::kFilterTab);
    EXPECT_EQ(window->ignoreList->Count(), 2) << "the entry and its (new) row";
    EXPECT_FALSE(window->wordList->IsVisible()) << "hidden behind its hot spot";
    window->HandleButtonPress(OptionsGump::kRevealWords);
    EXPECT_TRUE(window->wordList->IsVisible());
    // The head row holds "darn" and the next one is the empty last row. SetText only fills it; the
    // list hears of the edit through OnChildKey, as it would after typing.
    window->wordList->Head()->next->row->SetText(u"heck");
    window->wordList->OnChildKey(window->wordList->Head()->next->row);
    window->Apply();
    EXPECT_EQ(g_Tables.ignore, (std::vector<std::pair<std::string, uint32_t>>{{"Rude Rob", 0x1234}}));
    // The empty last row is left out of what is saved, so two words come back and not three.
    EXPECT_EQ(g_Tables.words, (std::vector<std::u16string>{u"darn", u"heck"}));
    window->HandleButtonPress(OptionsGump::kDefaults);
    // The one row left is the empty row for new entries.
    EXPECT_EQ(window->wordList->Count(), 1);
    EXPECT_FALSE(window->filterSwitch->isOn);
    delete window;
}

TEST_F(Options, TheMacroPageEditsACopyThatApplyHandsBack) {
    auto* window = new OptionsGump(strings({}));
    CGumpManager::AddGump(window, nullptr, 0);
    window->SelectTab(OptionsGump::kMacroTab);
    ASSERT_EQ(window->macros.size(), 1u) << "an empty macro to start from";
    ASSERT_EQ(window->actionList->Rows().size(), 1u);

    // The key field takes the key; the switches their states.
    CGumpManager::SetFocus(window->keyField);
    // The captured key goes to whichever gump has the focus, so keyField must be focused first. Of
    // the two arguments the first ends up in vk.
    CGumpManager::DeliverCapturedKey(0x70, 0x003B0001);
    EXPECT_EQ(window->macros[0].vk, 0x70u);
    window->altSwitch->HandleLButtonUp(0, 0);
    EXPECT_EQ(window->macros[0].alt, 1);

    // The empty row chooses Say through its drop-down list, then gets its text.
    CMacroCmdGump* row = window->actionList->Rows()[0];
    // Opening the drop-down puts a list box on top of the other gumps, which is how the test gets
    // hold of it.
    row->OnChildDropDown(row->actionControl);
    CGump* box = CGumpManager::GetTopGump();
    ASSERT_NE(dynamic_cast<CListBoxControlGump*>(box), nullptr);
    auto* list = static_cast<CListBoxControlGump*>(box);
    list->selected = 0; // "Say"
    list->HandleLButtonUp(0, 0);
    // The handler only marks the list as closed, so it can still be asked here. Update deletes it,
    // and after that the old pointer may be compared but not followed.
    EXPECT_TRUE(list->Closed());
    CGumpManager::Update();
    EXPECT_NE(CGumpManager::GetTopGump(), box) << "the list deleted itself after its handler";
    ASSERT_EQ(row->Type(), MA_Say);
    ASSERT_NE(row->textControl, nullptr);
    EXPECT_EQ(window->actionList->Rows().size(), 2u) << "an empty row follows the filled one";
    // U+010A does not fit in one byte, so this text arrives whole in MacroList only if it stays
    // wide all the way.
    row->textControl->SetText(u"Hail \u010A friend");
    row->OnChildKey(row->textControl);
    // The empty row that follows is not counted as an action.
    EXPECT_EQ(window->macros[0].actionCount, 1);

    // "(NONE)" in the empty last row takes it away and puts a new empty row in its place.
    CMacroCmdGump* empty = window->actionList->Rows()[1];
    empty->actionControl->value = kMacroNoneChoice;
    empty->OnChildKey(empty->actionControl);
    // The rows are fetched again because the pointer in empty belongs to the row that was taken
    // away.
    ASSERT_EQ(window->actionList->Rows().size(), 2u);
    EXPECT_EQ(window->actionList->Rows()[1]->Type(), 0);

    // Until now the edits went into window->macros; Apply is what hands them to the global
    // MacroList.
    window->HandleButtonPress(OptionsGump::kApply);
    ASSERT_NE(MacroList, nullptr);
    EXPECT_EQ(MacroList->vk, 0x70u);
    EXPECT_EQ(MacroList->actions[0].type, MA_Say);
    EXPECT_EQ(MacroList->actions[0].text, u"Hail \u010A friend");

    // Deleting the only macro leaves none: the page shows one empty row and edits do nothing.
    window->HandleButtonPress(OptionsGump::kMacroDelete);
    EXPECT_EQ(window->currentMacro, -1);
    EXPECT_EQ(window->actionList->Rows().size(), 1u);
    // With currentMacro at -1 there is no macro to change, so this click must do nothing. The alt
    // value of 0 in the macro added next shows that it left no trace.
    window->altSwitch->HandleLButtonUp(0, 0);
    window->HandleButtonPress(OptionsGump::kMacroAdd);
    EXPECT_EQ(window->macros.size(), 1u);
    EXPECT_EQ(window->macros[0].alt, 0);
    delete window;
}

} // namespace
