// The option tables the options window edits by name, each row naming a configuration key and the
// setting of g_ConfigOptions it stands for, and the rewrite of the configuration files.
//
// Names are UTF-16. A name finds the first row of its table whose name begins with it, case
// counting. A trailing '$' names a restart option: its new value waits for the next start.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Set when a change waits for the next start; the options window reads it when it applies changes.
extern bool g_RestartNeeded;

bool IsSavedCheckboxConfigOption(const char16_t* name);
// A restart option answers its pending value once it has been set.
uint8_t GetSavedCheckboxConfigOption(const char16_t* name);
uint8_t GetSavedCheckboxConfigOptionDefault(const char16_t* name);
void SetSavedCheckboxConfigOption(const char16_t* name, uint8_t value);

// Besides the colour rows: "%SpeechHue", "%EmoteHue" and "%PartyMessageColor".
bool IsSavedColorConfigOption(const char16_t* name);
uint32_t GetSavedColorConfigOption(const char16_t* name);
// The speech and emote hues default to a fresh random hue 1 to 1000 at each call.
uint32_t GetSavedColorConfigOptionDefault(const char16_t* name);
void SetSavedColorConfigOption(const char16_t* name, uint32_t value);

int32_t GetSavedSliderConfigOption(const char16_t* name);
int32_t GetSavedSliderConfigOptionDefault(const char16_t* name);
void SetSavedSliderConfigOption(const char16_t* name, int32_t value);

int32_t GetSavedUnifontConfigOption(const char16_t* name);
int32_t GetSavedUnifontConfigOptionDefault(const char16_t* name);
void SetSavedUnifontConfigOption(const char16_t* name, int32_t value);

// An empty text for a name that matches no row.
const char* GetSavedRadioConfigOption(const char16_t* name);
const char* GetSavedRadioConfigOptionDefault(const char16_t* name);
// The value is kept narrowed to 8 bits.
void SetSavedRadioConfigOption(const char16_t* name, const char16_t* value);

// Rewrites "vh.cfg", saves the character data and rewrites the per-character file when it exists:
// every line that is not an option is kept in order, then a separator and every option.
void SaveConfigOptions();

// For the rewrite: whether a configuration key names an option, as the reader matches keys (the
// whole key, case ignored).
bool IsConfigOptionKey(std::string_view key);
// Appends the option lines, each ending in CR LF; RememberAcctPW only with withRememberAcctPW.
void AppendConfigOptionLines(std::string& out, bool withRememberAcctPW);
