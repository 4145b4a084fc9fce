// The accessors the options window calls by option name, and the effects that go with a change.
#include "app/app_option_tables.h"

#include "app/app_main_window.h"
#include "app/app_option_rows.h"
#include "app/app_state.h"
#include "app/app_test_hooks.h"
#include "core/random.h"
#include "core/report_log.h"
#include "core/unicode_str.h"
#include "core/wide_string.h"
#include "media/media_music_manager.h"
#include "media/media_sound_manager.h"
#include "platform/fs.h"
#include "scene/scene_circle_trans.h"

#include <algorithm>
#include <span>
#include <string_view>

using namespace option_rows;

// Serves the options window's reads and writes by option name. Each accessor looks the name up in
// the table for its kind of control, and the row's member pointer then reaches the field of
// g_ConfigOptions. Setters also pass the change on to the sound, music, screen and help settings
// that are live. Names ending in '$' go to g_RestartStates instead, leaving g_ConfigOptions as it
// is, and effectiveRestartValue merges the two for the getters and for the configuration rewrite.
// Unknown names read as 0, false or an empty text, and setters ignore them.
bool g_RestartNeeded = false;

namespace option_rows {

// Runs parallel to kRestartRows: entry i belongs to row i, and restartIndex gives the i of a row.
std::array<RestartState, kRestartRowCount> g_RestartStates{};

bool effectiveRestartValue(size_t row) {
    const RestartState& state = g_RestartStates[row];
    return state.changed ? state.pending : g_ConfigOptions.*(kRestartRows[row].field);
}

// Returns a reference so that getter, setter and rewrite share one place of lookup. A row without
// a field stands for a highlight hue, picked by its notoriety.
int32_t& colorValue(const ColorRow& row) {
    ConfigOptions& o = g_ConfigOptions;
    return row.field != nullptr ? o.*(row.field) : o.highlightHues[static_cast<size_t>(row.notoriety)];
}

} // namespace option_rows

namespace {

constexpr size_t kMaxChoiceLength = 511;
constexpr int kRandomHueRange = 1000;

// The first row whose name begins with the given name.
template <class Row> const Row* findRow(std::span<const Row> rows, const char16_t* name) {
    if (name == nullptr) return nullptr;
    const WideString given(name);
    // The first match wins, so a row whose name starts with another row's whole name must come
    // after it, or it would answer for the shorter one.
    const auto it =
        std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return given.matchesStartOf(r.name); });
    return it == rows.end() ? nullptr : &*it;
}

// A name ending in '$' names a restart row by the rest of it.
const SwitchRow* findRestartRow(const char16_t* name) {
    if (name == nullptr) return nullptr;
    const std::u16string_view text = name;
    if (text.empty() || text.back() != u'$') return nullptr;
    // A copy is needed because findRow takes a terminated string, and a view cut before the '$' is
    // not one.
    const std::u16string rest(text.substr(0, text.size() - 1));
    return findRow<SwitchRow>(kRestartRows, rest.c_str());
}

// Only valid for a row from findRestartRow, as the result is its distance from the start of
// kRestartRows.
size_t restartIndex(const SwitchRow* row) {
    return static_cast<size_t>(row - std::begin(kRestartRows));
}

// Compares the whole name, unlike findRow, so "%Speech" is not taken for "%SpeechHue".
bool isName(const char16_t* name, std::u16string_view special) {
    return name != nullptr && std::u16string_view(name) == special;
}

// Tests the row that was found, not the name asked for, so a shortened name sets off the same
// effects as the full one.
template <class Row> bool isRow(const Row* row, std::string_view rowName) {
    return row != nullptr && rowName == row->name;
}

int32_t numberValue(std::span<const NumberRow> rows, const char16_t* name) {
    const NumberRow* row = findRow(rows, name);
    return row != nullptr ? g_ConfigOptions.*(row->field) : 0;
}

int32_t numberDefault(std::span<const NumberRow> rows, const char16_t* name) {
    const NumberRow* row = findRow(rows, name);
    return row != nullptr ? row->defaultValue : 0;
}

} // namespace

bool IsSavedCheckboxConfigOption(const char16_t* name) {
    return findRow<SwitchRow>(kSwitchRows, name) != nullptr || findRestartRow(name) != nullptr;
}

uint8_t GetSavedCheckboxConfigOption(const char16_t* name) {
    if (const SwitchRow* row = findRestartRow(name)) return effectiveRestartValue(restartIndex(row)) ? 1 : 0;
    if (const SwitchRow* row = findRow<SwitchRow>(kSwitchRows, name))
        return g_ConfigOptions.*(row->field) ? 1 : 0;
    return 0;
}

uint8_t GetSavedCheckboxConfigOptionDefault(const char16_t* name) {
    if (const SwitchRow* row = findRestartRow(name)) return row->defaultValue ? 1 : 0;
    if (const SwitchRow* row = findRow<SwitchRow>(kSwitchRows, name)) return row->defaultValue ? 1 : 0;
    return 0;
}

void SetSavedCheckboxConfigOption(const char16_t* name, uint8_t value) {
    const bool on = value != 0;
    if (const SwitchRow* row = findRestartRow(name)) {
        const size_t index = restartIndex(row);
        // Compared with the pending value when there is one: with off in use, setting on raises
        // the flag, and setting on again does not raise it anew.
        if (on != effectiveRestartValue(index)) g_RestartNeeded = true;
        g_RestartStates[index] = {true, on};
        return;
    }
    const SwitchRow* row = findRow<SwitchRow>(kSwitchRows, name);
    if (row == nullptr) return;
    ConfigOptions& o = g_ConfigOptions;
    // These effects run before the field is stored below, so the calls are made while the old
    // value is still in place.
    if (isRow(row, "FullScreen")) SetFullScreen(on ? 1 : 0);
    if (isRow(row, "PopupHelpEnabled")) o.popupHelpStateEnabled = on;
    if (isRow(row, "PopupHelpSticky")) o.popupHelpStateSticky = on;
    if (isRow(row, "PopupHelpPersistant")) o.popupHelpStatePersistent = on;
    if (isRow(row, "Sound")) SoundManager::Enable(on ? 1 : 0);
    if (isRow(row, "Music")) MusicManager::Enable(on ? 1 : 0);
    o.*(row->field) = on;
}

bool IsSavedColorConfigOption(const char16_t* name) {
    return findRow<ColorRow>(kColorRows, name) != nullptr || isName(name, u"%SpeechHue") ||
           isName(name, u"%EmoteHue") || isName(name, u"%PartyMessageColor");
}

uint32_t GetSavedColorConfigOption(const char16_t* name) {
    if (const ColorRow* row = findRow<ColorRow>(kColorRows, name))
        return static_cast<uint32_t>(colorValue(*row));
    if (isName(name, u"%SpeechHue")) return CApp::g_SpeechHue;
    if (isName(name, u"%EmoteHue")) return CApp::g_EmoteHue;
    if (isName(name, u"%PartyMessageColor")) return static_cast<uint32_t>(g_ConfigOptions.partyMessageColor);
    return 0;
}

uint32_t GetSavedColorConfigOptionDefault(const char16_t* name) {
    if (const ColorRow* row = findRow<ColorRow>(kColorRows, name))
        return static_cast<uint32_t>(row->defaultValue);
    if (isName(name, u"%SpeechHue") || isName(name, u"%EmoteHue"))
        return static_cast<uint32_t>(GetRandom(kRandomHueRange) + 1);
    return 0;
}

void SetSavedColorConfigOption(const char16_t* name, uint32_t value) {
    ConfigOptions& o = g_ConfigOptions;
    const ColorRow* row = findRow<ColorRow>(kColorRows, name);
    if (isRow(row, "PopupHelpTextColor")) o.popupHelpStateColor = static_cast<int32_t>(value);
    if (isName(name, u"%PartyMessageColor")) {
        o.partyMessageColor = static_cast<int32_t>(value);
        o.partyHue = static_cast<uint16_t>(value);
    }
    if (row != nullptr) {
        colorValue(*row) = static_cast<int32_t>(value);
        return;
    }
    // A negative defaultChar turns into a huge unsigned slot, so the single comparison rejects it
    // too.
    const auto slot = static_cast<size_t>(o.defaultChar);
    const bool slotKnown = slot < static_cast<size_t>(kCharacterSlots);
    if (isName(name, u"%SpeechHue")) {
        CApp::g_SpeechHue = static_cast<uint16_t>(value);
        // SaveCharData writes the slot hues, not the current one, so without this copy the choice
        // would not be saved.
        if (slotKnown) CApp::g_SlotHues.speech[slot] = CApp::g_SpeechHue;
    } else if (isName(name, u"%EmoteHue")) {
        CApp::g_EmoteHue = static_cast<uint16_t>(value);
        if (slotKnown) CApp::g_SlotHues.emote[slot] = CApp::g_EmoteHue;
    }
}

int32_t GetSavedSliderConfigOption(const char16_t* name) {
    return numberValue(kNumberRows, name);
}

int32_t GetSavedSliderConfigOptionDefault(const char16_t* name) {
    return numberDefault(kNumberRows, name);
}

void SetSavedSliderConfigOption(const char16_t* name, int32_t value) {
    const NumberRow* row = findRow<NumberRow>(kNumberRows, name);
    if (row == nullptr) return;
    ConfigOptions& o = g_ConfigOptions;
    // Only the sound and music managers get the clamped value: 300 sets the volume to 255 but is
    // stored as 300.
    const auto volume = static_cast<uint8_t>(std::clamp(value, 0, 255));
    if (isRow(row, "CircleTransRadius")) CircleTrans::SetRadius(value);
    if (isRow(row, "PopupHelpPreDelay")) o.popupHelpStateDelay = value;
    if (isRow(row, "SoundVol")) SoundManager::SetVolume(volume);
    if (isRow(row, "MusicVol")) MusicManager::SetVolume(volume);
    o.*(row->field) = value;
}

int32_t GetSavedUnifontConfigOption(const char16_t* name) {
    return numberValue(kFontRows, name);
}

int32_t GetSavedUnifontConfigOptionDefault(const char16_t* name) {
    return numberDefault(kFontRows, name);
}

void SetSavedUnifontConfigOption(const char16_t* name, int32_t value) {
    const NumberRow* row = findRow<NumberRow>(kFontRows, name);
    if (row == nullptr) return;
    ConfigOptions& o = g_ConfigOptions;
    if (isRow(row, "PopupHelpTextFont")) o.popupHelpStateFont = value;
    if (isRow(row, "ToolTipFont")) o.toolTipStateFont = value;
    o.*(row->field) = value;
}

// The pointer leads into the setting's own string and may dangle after the next change to it.
const char* GetSavedRadioConfigOption(const char16_t* name) {
    const ChoiceRow* row = findRow<ChoiceRow>(kChoiceRows, name);
    return row != nullptr ? (g_ConfigOptions.*(row->field)).c_str() : "";
}

const char* GetSavedRadioConfigOptionDefault(const char16_t* name) {
    const ChoiceRow* row = findRow<ChoiceRow>(kChoiceRows, name);
    return row != nullptr ? row->defaultValue : "";
}

void SetSavedRadioConfigOption(const char16_t* name, const char16_t* value) {
    const ChoiceRow* row = findRow<ChoiceRow>(kChoiceRows, name);
    if (row == nullptr) return;
    ConfigOptions& o = g_ConfigOptions;
    const std::u16string_view wide = value != nullptr ? value : u"";
    std::string text(std::min(wide.size(), kMaxChoiceLength), '\0');
    // Keeps the low byte of each unit: 0x0141 becomes 0x41, 'A'.
    std::transform(wide.begin(), wide.begin() + static_cast<std::ptrdiff_t>(text.size()), text.begin(),
                   [](char16_t unit) { return static_cast<char>(unit & 0xFF); });

    std::string& current = o.*(row->field);
    // Both comparisons need the old text and so come before it is overwritten; the window size
    // ignores case, the resolution does not.
    if (isRow(row, "GamePlayWindowSize") && !plat::equalsIgnoringCase(text, current)) g_RestartNeeded = true;
    const bool resolutionChanged = isRow(row, "FullScreenRes") && text != current;
    current = text;
    if (resolutionChanged && o.fullScreen) {
        // The new resolution is stored by now, so full screen is left and entered again under it.
        SetFullScreen(0);
        SetFullScreen(1);
    }
    // Checked after a change to any choice, so either side of the pair can trigger it. The nested
    // call stores 800x600, which makes this test fail there and ends the recursion after one step.
    if (o.fullScreenRes == "640x480" && o.gamePlayWindowSize == "800x600") {
        VHReport::warning("SetSavedRadioConfigOption: cannot set 'GamePlayWindowSize' to '800x600' unless "
                          "'FullScreenRes' is at least '800x600'. Setting 'FullScreenRes=800x600'\n");
        SetSavedRadioConfigOption(u"FullScreenRes", u"800x600");
    }
}

// Forgets the pending restart values and the flag; g_ConfigOptions is left alone.
void resetOptionTablesForTests() {
    g_RestartStates = {};
    g_RestartNeeded = false;
}
