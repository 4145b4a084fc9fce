// What the options window reaches of the application: the option tables, the restart flag, the
// configuration rewrite and the speech filter lists.
#include "app/app_gump_services.h"
#include "app/app_option_tables.h"
#include "app/app_speech_filter.h"
#include "core/config_file.h"
#include "windows/windows_option_items.h"

#include <algorithm>
#include <cstring>

namespace {

// Connects the options window to the option accessors, the configuration rewrite and the speech
// filter lists through one set of callbacks. readFilterLists copies the fixed arrays into growing
// vectors for editing, and saveFilterLists puts the edited vectors back and saves both lists. The
// arrays bound what survives: entries past their size are dropped and long texts are cut.
void readFilterLists(std::vector<std::pair<std::string, uint32_t>>* ignore,
                     std::vector<std::u16string>* words) {
    // The array size bounds the loop as well, so a count that is too large cannot lead past the
    // end.
    for (size_t i = 0; i < g_IgnoreList.count && i < kMaxIgnoreEntries; ++i) {
        const IgnoreEntry& e = g_IgnoreList.entries[i];
        ignore->emplace_back(std::string(e.name.data(), strnlen(e.name.data(), kIgnoreNameBytes)), e.serial);
    }
    for (size_t i = 0; i < g_ObsceneWords.count && i < kMaxObsceneWords; ++i) {
        const auto& w = g_ObsceneWords.words[i];
        // A word may fill its slot with no terminator, so the scan stops at the slot's size too.
        size_t n = 0;
        while (n < kMaxObsceneWordUnits && w[n] != 0) ++n;
        words->emplace_back(w.data(), n);
    }
}

void saveFilterLists(const std::vector<std::pair<std::string, uint32_t>>& ignore,
                     const std::vector<std::u16string>& words) {
    // Clearing first sets the count to 0 and zeroes the names, which the copies below rely on for
    // their terminators.
    g_IgnoreList = {};
    for (const auto& [name, serial] : ignore) {
        if (g_IgnoreList.count == kMaxIgnoreEntries) break;
        IgnoreEntry& e = g_IgnoreList.entries[g_IgnoreList.count++];
        // At most one byte fewer than the field holds is copied, so the last stays zero.
        std::memcpy(e.name.data(), name.data(), std::min(name.size(), kIgnoreNameBytes - 1));
        e.serial = serial;
    }
    g_ObsceneWords = {};
    for (const std::u16string& word : words) {
        if (g_ObsceneWords.count == kMaxObsceneWords) break;
        auto& slot = g_ObsceneWords.words[g_ObsceneWords.count++];
        std::copy_n(word.begin(), std::min(word.size(), kMaxObsceneWordUnits), slot.begin());
    }
    SaveSpeechFilterList(kObsceneWordFile);
    SaveSpeechFilterList(kIgnoreFile);
}

} // namespace

namespace CApp {

void InstallOptionsWindowServices() {
    OptionServices s;
    s.isCheckbox = IsSavedCheckboxConfigOption;
    s.getCheckbox = GetSavedCheckboxConfigOption;
    s.getCheckboxDefault = GetSavedCheckboxConfigOptionDefault;
    s.setCheckbox = SetSavedCheckboxConfigOption;
    s.isColour = IsSavedColorConfigOption;
    s.getColourDefault = GetSavedColorConfigOptionDefault;
    s.getSlider = GetSavedSliderConfigOption;
    s.getSliderDefault = GetSavedSliderConfigOptionDefault;
    s.setSlider = SetSavedSliderConfigOption;
    s.getUnifont = GetSavedUnifontConfigOption;
    s.getUnifontDefault = GetSavedUnifontConfigOptionDefault;
    s.setUnifont = SetSavedUnifontConfigOption;
    s.getRadio = GetSavedRadioConfigOption;
    s.getRadioDefault = GetSavedRadioConfigOptionDefault;
    s.setRadio = SetSavedRadioConfigOption;
    s.clearRestartNeeded = [] { g_RestartNeeded = false; };
    s.restartNeeded = [] { return g_RestartNeeded; };
    s.setTranslationFlags = [](bool manual, bool automatic) {
        g_ConfigOptions.translationManual = manual;
        g_ConfigOptions.translationAutomatic = automatic;
    };
    s.saveConfig = SaveConfigOptions;
    s.readFilterLists = readFilterLists;
    s.saveFilterLists = saveFilterLists;
    // The callbacks are handed over together, once the set is filled.
    SetOptionServices(s);
}

} // namespace CApp
