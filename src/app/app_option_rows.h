// The rows of the option tables, shared by their accessors and the configuration rewrite. Each row
// names a setting of g_ConfigOptions; the tables keep no copy of any setting.
#pragma once

#include "core/config_file.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace option_rows {

using Options = ConfigOptions;

// The field is a pointer to member, so a row holds no value itself: it must be applied to a
// ConfigOptions object, as in options.*row.field, to read or write the setting.
struct SwitchRow {
    // A string independent of the member's C++ spelling, so renaming the member leaves this text
    // as it is.
    const char* name;
    bool Options::*field;
    bool defaultValue;
};

// A row finds its value in one of two ways: by field, with notoriety at -1, or by notoriety, with
// field null. Test field before applying it, since using a null member pointer is undefined.
struct ColorRow {
    const char* name;
    // Null for the highlight rows, which name a notoriety hue.
    int32_t Options::*field;
    // 0 to 5 in the highlight rows and -1 in the others, so it must not be used as an index
    // unchecked.
    int notoriety;
    int32_t defaultValue;
    // Tells how to read the number in defaultValue. It cannot be inferred from a null field:
    // PartyMessageColor has a field and is still a hue.
    bool isHue;
};

// The row carries no minimum or maximum, so nothing in it bounds a value that is read or set.
struct NumberRow {
    const char* name;
    int32_t Options::*field;
    int32_t defaultValue;
};

// The setting is kept as text, and the row does not list which texts are acceptable.
struct ChoiceRow {
    const char* name;
    std::string Options::*field;
    // A plain pointer to a literal, which lets the table be constexpr although the setting itself
    // is a std::string.
    const char* defaultValue;
};

// Name, field and default are paired by hand. The compiler checks that the field is a bool, but
// not that the name beside it belongs to that field.
inline constexpr SwitchRow kSwitchRows[] = {
    {"Sound", &Options::sound, true},
    {"Music", &Options::music, true},
    {"Footsteps", &Options::footsteps, true},
    {"AllowPathfind", &Options::allowPathfind, true},
    {"HoldTabForCombat", &Options::holdTabForCombat, true},
    {"OffsetGumps", &Options::offsetGumps, true},
    {"AutoArrangeMinimized", &Options::autoArrangeMinimized, true},
    {"AssumePlayAsGhost", &Options::assumePlayAsGhost, false},
    {"UseCircleTrans", &Options::useCircleTrans, false},
    {"ScaleBarkTimes", &Options::scaleBarkTimes, true},
    {"FrameSkipping", &Options::frameSkipping, false},
    {"NotorietyQuery", &Options::notorietyQuery, true},
    {"ShowIntroAnim", &Options::showIntroAnim, false},
    {"OrderCacheOnStartup", &Options::orderCacheOnStartup, false},
    {"SaveJournal", &Options::saveJournal, false},
    {"JournalSaveUnicode", &Options::journalSaveUnicode, false},
    {"RememberAcctPW", &Options::rememberAcctPW, false},
    {"GlobalQueue", &Options::globalQueue, false},
    {"FilterPWOn", &Options::filterPWOn, false},
    {"ObscenityFilter", &Options::obscenityFilter, true},
    {"FullScreen", &Options::fullScreen, false},
    {"UseToolTips", &Options::useToolTips, true},
    {"PopupHelpEnabled", &Options::popupHelpEnabled, true},
    {"PopupHelpSticky", &Options::popupHelpSticky, false},
    {"PopupHelpPersistant", &Options::popupHelpPersistant, true},
    {"TranslationServer", &Options::translationServer, false},
    {"TranslationServerAutomatic", &Options::translationServerAutomatic, true},
    {"ColoredLighting", &Options::coloredLighting, true},
    {"ShadedFonts", &Options::shadedFonts, false},
    {"ShowIncomingNames", &Options::showIncomingNames, true},
    {"StatReport", &Options::statReport, true},
    {"DarkNights", &Options::darkNights, false},
    {"AlwaysRun", &Options::alwaysRun, false},
    {"NewbieDesktop", &Options::newbieDesktop, false},
    {"TreeCanopies", &Options::treeCanopies, false},
    {"Desolation", &Options::desolation, true},
    {"CombatMusic", &Options::combatMusic, true},
    {"ColorOutOfRange", &Options::colorOutOfRange, true},
};
// Catches a row lost or added without notice; it does not catch a duplicated row or a wrong field.
static_assert(std::size(kSwitchRows) == 38);

// Options that take effect at the next start.
inline constexpr SwitchRow kRestartRows[] = {
    {"Sound8Bit", &Options::sound8Bit, false},
    {"ReverseSpeakers", &Options::reverseSpeakers, false},
    {"UnicodeSpeech", &Options::unicodeSpeech, false},
    {"MouseThread", &Options::mouseThread, true},
    {"PageFlip", &Options::pageFlip, true},
    {"GDIFullScreen", &Options::gdiFullScreen, false},
    {"Use565", &Options::use565, false},
    {"EnableMessenger", &Options::enableMessenger, true},
    {"VHMessengerPing", &Options::vhMessengerPing, true},
};
// Taken from the table, so g_RestartStates grows with it. Restart rows are addressed by position,
// as in effectiveRestartValue, where 4 means PageFlip; inserting a row shifts the numbers of those
// after it.
constexpr size_t kRestartRowCount = std::size(kRestartRows);

// The defaults mix two kinds of number, colour values and hues, so they cannot be compared or
// copied across rows without looking at isHue. Two highlight rows share the default 946, so a
// default does not identify its row either.
inline constexpr ColorRow kColorRows[] = {
    {"ChatColorInput", &Options::chatColorInput, -1, 0x7BDE, false},
    {"ChatColorMenuOption", &Options::chatColorMenuOption, -1, 0x7FE0, false},
    {"ChatColorName", &Options::chatColorName, -1, 0x3DE0, false},
    {"ChatColorText", &Options::chatColorText, -1, 0x7FE0, false},
    {"ChatColorMutedName", &Options::chatColorMutedName, -1, 0x000F, false},
    {"ChatColorMutedText", &Options::chatColorMutedText, -1, 0x001F, false},
    {"ChatColorOpsName", &Options::chatColorOpsName, -1, 0x3C0F, false},
    {"ChatColorOpsText", &Options::chatColorOpsText, -1, 0x7C1F, false},
    {"ChatColorSelfName", &Options::chatColorSelfName, -1, 0x3DEF, false},
    {"ChatColorSelfText", &Options::chatColorSelfText, -1, 0x7FFF, false},
    {"ChatColorSystemMessage", &Options::chatColorSystemMessage, -1, 0x03E0, false},
    {"ChatColorTextBackground", &Options::chatColorTextBackground, -1, 0x0000, false},
    {"ChatColorInputBackground", &Options::chatColorInputBackground, -1, 0x0000, false},
    {"ChatColorUserListBackground", &Options::chatColorUserListBackground, -1, 0x0000, false},
    {"ChatColorConferenceMenuBackground", &Options::chatColorConferenceMenuBackground, -1, 0x0C63, false},
    {"ChatColorCommandMenuBackground", &Options::chatColorCommandMenuBackground, -1, 0x0C63, false},
    {"ChatColorDialogBackground", &Options::chatColorDialogBackground, -1, 0x0000, false},
    {"ToolTipTextColor", &Options::toolTipTextColor, -1, 0x7FFF, false},
    {"HighlightColorInnocent", nullptr, 0, 89, true},
    {"HighlightColorFriend", nullptr, 1, 63, true},
    {"HighlightColorCanAttack", nullptr, 2, 946, true},
    {"HighlightColorCriminal", nullptr, 3, 946, true},
    {"HighlightColorEnemy", nullptr, 4, 144, true},
    {"HighlightColorMurderer", nullptr, 5, 34, true},
    {"PopupHelpTextColor", &Options::popupHelpTextColor, -1, 0x7FFF, false},
    {"PartyMessageColor", &Options::partyMessageColor, -1, 144, true},
};
static_assert(std::size(kColorRows) == 26);

// No count is pinned here, so code that walks these rows should take the length from the table.
inline constexpr NumberRow kNumberRows[] = {
    {"SkillReportDiff", &Options::skillReportDiff, 1},
    {"SoundVol", &Options::soundVol, 255},
    {"MusicVol", &Options::musicVol, 255},
    {"BarkTimeModifier", &Options::barkTimeModifier, 100},
    {"CircleTransRadius", &Options::circleTransRadius, 64},
    {"ToolTipPreDelay", &Options::toolTipPreDelay, 1000},
    {"PopupHelpPreDelay", &Options::popupHelpPreDelay, 1000},
};

// The same row type as kNumberRows but a separate table, so a loop over one does not visit the
// other. Zero is a real font number here, the default of BarkFontNumber, and cannot serve as a
// mark for "not set".
inline constexpr NumberRow kFontRows[] = {
    {"ChatFontNumber", &Options::chatFontNumber, 2},
    {"BarkFontNumber", &Options::barkFontNumber, 0},
    {"PopupHelpTextFont", &Options::popupHelpTextFont, 1},
    {"ToolTipFont", &Options::toolTipFont, 1},
};

// The resolutions stay whole strings such as "640x480"; a user of the setting has to split out
// width and height.
inline constexpr ChoiceRow kChoiceRows[] = {
    {"FullScreenRes", &Options::fullScreenRes, "640x480"},
    {"GamePlayWindowSize", &Options::gamePlayWindowSize, "640x480"},
    {"Language", &Options::language, "English"},
};

// A restart option's value set since start-up, written to the file and read at the next start.
struct RestartState {
    // Needed beside pending because false is itself a possible new value. If PageFlip is true and
    // gets switched off, changed is true and pending false, so the effective value is false while
    // the setting still reads true.
    bool changed = false;
    // Has no meaning until changed is true.
    bool pending = false;
};
extern std::array<RestartState, kRestartRowCount> g_RestartStates;

// The pending value once set, else the setting.
bool effectiveRestartValue(size_t row);
// Returns a reference, so the same call serves for reading and for assigning, and an assignment
// changes the stored colour directly.
int32_t& colorValue(const ColorRow& row);

} // namespace option_rows
