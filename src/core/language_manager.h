// The player's language: the languages the data knows ("langcode.iff"), the choice of the user's
// one, the string sections loaded so far, and the texts of localised ids with their arguments.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class LanguageSection;
class WideString;

struct LanguageCode {
    char code[4] = {};             // three lower-case letters; first, so the record reads as its code
    uint8_t translationLetter = 0; // how the translation server names the language; 0 for none
    std::string name;
    std::string country;
};

namespace LanguageManager {

// Chooses the user language (configuration, else the system's, else "enu"), installs the translation
// client with it and preloads the common sections. Needs the file manager.
void startup();
void shutdown();

// The text of a localised id, or an error text naming the id.
void GetString(WideString& out, int32_t id);
// Fills the tokens of out with the tab-separated pieces of arguments; null or empty arguments leave
// out as it is. id only names the text in error texts.
void FormatString(WideString& out, const char16_t* arguments, int32_t id);
// "~N_NAME~" takes argument N (from 1), "~#id~" the text of an id, and an argument "#id" the text of
// that id; "\~" is no token. An error replaces the whole text with an error text.
void substituteArgs(WideString& text, std::span<const std::u16string_view> arguments, int32_t id);

// The loaded section of file with that language and section name, else one loaded now (which may be
// of the user or default language when the file has no other). force reads the file again (a
// section handed out before stays readable until shut-down); report makes a missing section fatal;
// exact accepts the given language only. A section that no file held is not searched for again
// until the user language changes or a forced load asks for it.
const LanguageSection* loadSection(std::string_view file, std::string_view language, std::string_view section,
                                   bool force, bool report, bool exact);
// Without exact, a section of the user language and then of the default language also does.
const LanguageSection* findSection(std::string_view file, std::string_view language, std::string_view section,
                                   bool exact);
void preLoad();
bool loadLanguageCodes();
void setUserLanguageCodeString();

const char* getUserLanguageCodeString();
// Null before start-up.
const LanguageCode* getUserLanguageCode();
const char* getDefaultFileExtension();
const char* getLanguageName();
// Of the user language when code is null; a code not in the list gives the default language's letter.
uint8_t getTranslationLetter(const char* code);

} // namespace LanguageManager

// Once per run, when the server first sends a help text: popup help starts off for English players and
// on for everybody else, unless the configuration file set it.
void SetPopupHelpDefaultForLanguage();
