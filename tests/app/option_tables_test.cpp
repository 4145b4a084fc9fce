/*
 * Looks options up by their text names and checks what each read, write and default lookup does to
 * g_ConfigOptions and to the state beside it. Plain values take effect at once, and some are
 * copied into a second, live field. Names ending in '$' are held as pending values until the next
 * start and raise g_RestartNeeded instead. The last test comes from the other side, through a
 * CheckboxOptionItem whose Apply reaches the options by way of the installed services.
 */
#include "app/app_option_tables.h"

#include "app/app_gump_services.h"
#include "windows/windows_option_items.h"

#include "support/app_sandbox.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using OptionTables = vhtest::AppSandbox;

// A name matches the first row whose own name begins with it, compared with case. "PopupHelp"
// therefore stops at PopupHelpEnabled, while "PopupHelpStickyX" is longer than the row it
// resembles and finds nothing.
TEST_F(OptionTables, NamesFindTheFirstRowTheyBegin) {
    ConfigOptions& o = g_ConfigOptions;
    // Opposite values show which row answered: 0 for PopupHelpEnabled, 1 for PopupHelpSticky.
    o.popupHelpEnabled = false;
    o.popupHelpSticky = true;
    const struct {
        const char16_t* name;
        bool known;
        uint8_t value;
    } rows[] = {
        {u"PopupHelpSticky", true, 1},
        {u"PopupHelp", true, 0}, // PopupHelpEnabled comes first
        {u"", true, 1},          // the first row, Sound
        {u"popupHelpSticky", false, 0},
        {u"PopupHelpStickyX", false, 0},
        {u"MouseThread", false, 0}, // a restart option answers only with its '$'
        {u"MouseThread$", true, 1},
        {u"Use565$", true, 0},
        {u"$", true, 0}, // the first restart row, Sound8Bit
        {nullptr, false, 0},
    };
    for (const auto& row : rows) {
        const std::u16string name = row.name != nullptr ? row.name : u"(null)";
        EXPECT_EQ(IsSavedCheckboxConfigOption(row.name), row.known) << std::string(name.begin(), name.end());
        // An unknown name reads as 0, the same as a known switch that is off; only the check above
        // tells them apart.
        EXPECT_EQ(GetSavedCheckboxConfigOption(row.name), row.value) << std::string(name.begin(), name.end());
    }
    EXPECT_EQ(GetSavedCheckboxConfigOptionDefault(u"AssumePlayAsGhost"), 0);
    EXPECT_EQ(GetSavedCheckboxConfigOptionDefault(u"TranslationServer"), 0);
    EXPECT_EQ(GetSavedCheckboxConfigOptionDefault(u"PageFlip$"), 1);
}

TEST_F(OptionTables, SwitchesAndTheirLiveState) {
    ConfigOptions& o = g_ConfigOptions;
    SetSavedCheckboxConfigOption(u"PopupHelpEnabled", 0);
    SetSavedCheckboxConfigOption(u"PopupHelpSticky", 1);
    SetSavedCheckboxConfigOption(u"PopupHelpPersistant", 0);
    // 7 is kept as true and reads back as 1, not as 7.
    SetSavedCheckboxConfigOption(u"AlwaysRun", 7);
    EXPECT_FALSE(o.popupHelpEnabled);
    EXPECT_FALSE(o.popupHelpStateEnabled);
    EXPECT_TRUE(o.popupHelpSticky);
    EXPECT_TRUE(o.popupHelpStateSticky);
    EXPECT_FALSE(o.popupHelpPersistant);
    EXPECT_FALSE(o.popupHelpStatePersistent);
    EXPECT_TRUE(o.alwaysRun);
    EXPECT_EQ(GetSavedCheckboxConfigOption(u"AlwaysRun"), 1);
    SetSavedCheckboxConfigOption(u"NoSuchOption", 1);
    EXPECT_FALSE(g_RestartNeeded);
}

TEST_F(OptionTables, RestartOptionsWaitForTheNextStart) {
    ConfigOptions& o = g_ConfigOptions;
    // Setting the value it has already changes nothing that needs a restart.
    SetSavedCheckboxConfigOption(u"MouseThread$", 1);
    EXPECT_FALSE(g_RestartNeeded);

    // The change is only pending: the running flag stays true while the getter already answers
    // with the new 0.
    SetSavedCheckboxConfigOption(u"MouseThread$", 0);
    EXPECT_TRUE(g_RestartNeeded);
    EXPECT_TRUE(o.mouseThread);
    EXPECT_EQ(GetSavedCheckboxConfigOption(u"MouseThread$"), 0);

    // Back to the running value is still a change against the pending one.
    resetOptionTablesForTests();
    SetSavedCheckboxConfigOption(u"UnicodeSpeech$", 1);
    // Cleared so that the next check can only see a flag raised by the second call. That call goes
    // from the pending 1 to 0, though unicodeSpeech itself is false.
    g_RestartNeeded = false;
    SetSavedCheckboxConfigOption(u"UnicodeSpeech$", 0);
    EXPECT_TRUE(g_RestartNeeded);
    EXPECT_FALSE(o.unicodeSpeech);
}

TEST_F(OptionTables, ColoursAndTheCharacterHues) {
    ConfigOptions& o = g_ConfigOptions;
    // The per-character hues are stored by slot, and defaultChar picks the slot, here index 2.
    o.defaultChar = 2;
    EXPECT_TRUE(IsSavedColorConfigOption(u"%SpeechHue"));
    EXPECT_TRUE(IsSavedColorConfigOption(u"HighlightColorM"));
    EXPECT_FALSE(IsSavedColorConfigOption(u"%speechhue"));

    SetSavedColorConfigOption(u"%SpeechHue", 1153);
    // Character hues keep 16 bits: 0x10033 & 0xFFFF is 0x33, both in the current hue and in the
    // slot.
    SetSavedColorConfigOption(u"%EmoteHue", 0x10033);
    EXPECT_EQ(CApp::g_SpeechHue, 1153);
    EXPECT_EQ(CApp::g_SlotHues.speech[2], 1153);
    EXPECT_EQ(CApp::g_EmoteHue, 0x33);
    EXPECT_EQ(CApp::g_SlotHues.emote[2], 0x33);
    EXPECT_EQ(GetSavedColorConfigOption(u"%EmoteHue"), 0x33u);

    SetSavedColorConfigOption(u"HighlightColorFriend", 70);
    EXPECT_EQ(o.highlightHues[1], 70);
    SetSavedColorConfigOption(u"PopupHelpTextColor", 0x1234);
    EXPECT_EQ(o.popupHelpTextColor, 0x1234);
    EXPECT_EQ(o.popupHelpStateColor, 0x1234);

    // The row changes the option only; the special name changes both copies of the party hue.
    SetSavedColorConfigOption(u"PartyMessageColor", 90);
    EXPECT_EQ(o.partyMessageColor, 90);
    EXPECT_EQ(o.partyHue, 368);
    // The two copies differ in width: the option keeps the whole 0x10091, partyHue only its low 16
    // bits, 0x0091.
    SetSavedColorConfigOption(u"%PartyMessageColor", 0x10091);
    EXPECT_EQ(o.partyMessageColor, 0x10091);
    EXPECT_EQ(o.partyHue, 0x0091);

    EXPECT_EQ(GetSavedColorConfigOptionDefault(u"ChatColorConferenceMenuBackground"), 0x0C63u);
    EXPECT_EQ(GetSavedColorConfigOptionDefault(u"PartyMessageColor"), 144u);
    EXPECT_EQ(GetSavedColorConfigOptionDefault(u"%PartyMessageColor"), 0u);
    for (int i = 0; i < 50; ++i) {
        const uint32_t hue = GetSavedColorConfigOptionDefault(u"%SpeechHue");
        ASSERT_GE(hue, 1u);
        ASSERT_LE(hue, 1000u);
    }
    EXPECT_EQ(GetSavedColorConfigOption(u"Nothing"), 0u);
}

TEST_F(OptionTables, NumbersFontsAndTheirLiveState) {
    ConfigOptions& o = g_ConfigOptions;
    SetSavedSliderConfigOption(u"PopupHelpPreDelay", 250);
    SetSavedSliderConfigOption(u"SoundVol", 300);
    SetSavedUnifontConfigOption(u"ToolTipFont", 2);
    SetSavedUnifontConfigOption(u"PopupHelpTextFont", 0);
    EXPECT_EQ(o.popupHelpPreDelay, 250);
    EXPECT_EQ(o.popupHelpStateDelay, 250);
    EXPECT_EQ(o.soundVol, 300);
    EXPECT_EQ(o.toolTipFont, 2);
    EXPECT_EQ(o.toolTipStateFont, 2);
    EXPECT_EQ(o.popupHelpStateFont, 0);
    EXPECT_EQ(GetSavedSliderConfigOption(u"Bark"), 100);
    EXPECT_EQ(GetSavedSliderConfigOptionDefault(u"CircleTransRadius"), 64);
    EXPECT_EQ(GetSavedUnifontConfigOptionDefault(u"ChatFontNumber"), 2);
    // Numbers and fonts are looked up separately. SoundVol holds 300 and ToolTipFont holds 2 at
    // this point, yet each reads 0 through the other kind's getter.
    EXPECT_EQ(GetSavedUnifontConfigOption(u"SoundVol"), 0);
    EXPECT_EQ(GetSavedSliderConfigOption(u"ToolTipFont"), 0);
}

TEST_F(OptionTables, ChoicesAndTheWindowSizeRule) {
    ConfigOptions& o = g_ConfigOptions;
    SetSavedRadioConfigOption(u"GamePlayWindowSize", u"800x600");
    EXPECT_EQ(o.gamePlayWindowSize, "800x600");
    EXPECT_EQ(o.fullScreenRes, "800x600");
    EXPECT_TRUE(g_RestartNeeded);
    EXPECT_NE(VHReport::lastText().find("Setting 'FullScreenRes=800x600'"), std::string_view::npos)
        << VHReport::lastText();

    // Only a real change of the window size needs a restart; texts are kept as 8 bits.
    g_RestartNeeded = false;
    // Sizes are compared without case, so 'X' for 'x' is no change.
    SetSavedRadioConfigOption(u"GamePlayWindowSize", u"800X600");
    EXPECT_FALSE(g_RestartNeeded);
    // Narrowing keeps the low byte of each unit: U+00E7 becomes 0xE7, and U+0141 becomes 0x41, the
    // letter A.
    SetSavedRadioConfigOption(u"Language", u"Fran\u00E7ais\u0141");
    // The literal is split because a hex escape takes in every hex digit after it; unsplit, the
    // 'a' would join \xE7.
    EXPECT_STREQ(GetSavedRadioConfigOption(u"Language"), "Fran\xE7"
                                                         "ais\x41");
    EXPECT_STREQ(GetSavedRadioConfigOptionDefault(u"Language"), "English");
    EXPECT_STREQ(GetSavedRadioConfigOption(u"Nothing"), "");
    SetSavedRadioConfigOption(u"Nothing", u"x");
    EXPECT_FALSE(g_RestartNeeded);
}

// The options window's automatic-translation box sets the two flags speech and chat read, as the
// configuration key does; the key is matched without case.
TEST_F(OptionTables, TheTranslationBoxSetsBothTranslationFlags) {
    CApp::InstallOptionsWindowServices();
    ConfigOptions& o = g_ConfigOptions;
    struct Case {
        const char16_t* key;
        uint8_t value;
        bool automatic;
    };
    for (const Case& c :
         {Case{u"TranslationServerAutomatic", 0, false}, Case{u"translationserverautomatic", 1, true},
          Case{u"TRANSLATIONSERVERAUTOMATIC", 0, false}}) {
        // Both flags start opposite to what is expected, so the checks pass only if Apply writes
        // each of them.
        o.translationAutomatic = !c.automatic;
        o.translationManual = c.automatic;
        CheckboxOptionItem box(0, u"Translate", c.key);
        box.value = c.value;
        box.Apply();
        EXPECT_EQ(o.translationAutomatic, c.automatic) << c.value;
        EXPECT_EQ(o.translationManual, !c.automatic) << c.value;
    }
    EXPECT_FALSE(o.translationServerAutomatic) << "the setting itself, under its own name";
    // Another box leaves them alone.
    CheckboxOptionItem other(0, u"Run", u"AlwaysRun");
    // translationAutomatic is false after the last case, so a box value of 1 would show up there
    // if this key reached it.
    other.value = 1;
    other.Apply();
    EXPECT_FALSE(o.translationAutomatic);
    SetOptionServices({});
}

} // namespace
