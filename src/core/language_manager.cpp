/*
 * Picks the user's language and hands out text sections in it, loading each on demand and keeping
 * it. Start-up makes a built-in English record, adds the records of the language code file,
 * settles the user code from the system or the configuration, then loads the common sections. A
 * section request goes first to the loaded sections, then to the files, and a failure is
 * remembered so that it is not searched for again. One shared state holds it all, and pointers
 * into its lists are handed out, good until shutdown.
 */
#include "core/language_manager.h"

#include "core/config_file.h"
#include "core/file_manager.h"
#include "core/iff_reader.h"
#include "core/language_section.h"
#include "core/language_translation.h"
#include "core/report_log.h"
#include "platform/ascii.h"
#include "platform/fs.h"
#include "platform/process.h"

#include <algorithm>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace LanguageManager {
namespace {

constexpr IffTag kData = iffTag("DATA");
constexpr IffTag kLang = iffTag("LANG");
constexpr IffTag kWin3 = iffTag("WIN3");
constexpr IffTag kCode = iffTag("CODE");
// A longer chunk is passed over with a warning and adds no language.
constexpr uint32_t kLargestCodeChunk = 1024;
constexpr std::string_view kCodesWhere = "LanguageManager::loadLanguageCodes:";

// preLoad uses each name both as the file and as the section in it.
constexpr const char* kPreloadedSections[] = {"intro",    "gt_0000", "gt_1010", "gt_2000",
                                              "gt_2310",  "gt_2400", "gt_5000", "gt_5400",
                                              "skilname", "chat",    "options"};

struct State {
    // Newest first; the default record, made first, stands last.
    std::list<LanguageCode> codes;
    // Points into codes, as does userRecord. List nodes do not move when records are added, so
    // both hold until codes is cleared.
    const LanguageCode* defaultCode = nullptr;
    const LanguageCode* userRecord = nullptr;
    // Three letters and the terminator; empty means not chosen yet, which makes
    // setUserLanguageCodeString ask the system.
    char userCode[4] = {};
    // Newest first. A list, so that the sections handed out stay where they are.
    std::list<LanguageSection> sections;
    // Sections a forced load replaced: whoever was handed one may still be reading it.
    std::list<LanguageSection> replaced;
    // Sections no file holds, so that asking again (a localised message whose file is absent, say)
    // costs no new search of the folders. Forgotten when the user language changes.
    std::set<std::string> missing;
    bool started = false;
    bool popupHelpDefaultApplied = false;
};

// Never destroyed: the exit operations may still ask for texts.
State& state() {
    static auto* s = new State;
    return *s;
}

std::string_view firstThree(std::string_view code) {
    // A shorter code is returned whole.
    return code.substr(0, 3);
}

void copyCode(char (&destination)[4], std::string_view code) {
    const std::string_view three = firstThree(code);
    three.copy(destination, three.size());
    // Lands at index 3 at most, the last place in the array: "english" is stored as "eng".
    destination[three.size()] = '\0';
}

const LanguageCode* findCode(std::string_view code) {
    // The first match wins and file records are pushed to the front, so an "enu" record from the
    // file hides the built-in one here, while defaultCode still points at the built-in.
    for (const LanguageCode& record : state().codes)
        if (plat::equalsIgnoringCase(record.code, firstThree(code))) return &record;
    return nullptr;
}

std::string missingKey(std::string_view file, std::string_view language, std::string_view section,
                       bool exact) {
    std::string key;
    // Lower case matches the case-blind comparison in findSection, and the line break keeps
    // neighbouring parts from running together. File "Chat", language "ENU", section "chat", not
    // exact, gives chat, enu, chat and 0 on four lines.
    for (const std::string_view part : {file, firstThree(language), section}) {
        for (char c : part) key += plat::lowerAscii(c);
        key += '\n';
    }
    // An exact miss must not block a later request that accepts other languages, so the two are
    // kept under separate keys.
    key += exact ? '1' : '0';
    return key;
}

void logUserCode() {
    VHReport::message("LanguageManager::setUserLanguageCodeString: userLanguageCodeString='%s'.",
                      state().userCode);
}

void setLanguageDefaults() {
    VHReport::message("LanguageManager::setLanguageDefaults: start...");
    setUserLanguageCodeString();
    VHReport::message("LanguageManager::setLanguageDefaults: stop...");
}

void readCode(Iff& iff) {
    if (!iff.enterChunk(kCode)) return;
    if (iff.charsLeft() > kLargestCodeChunk) {
        iff.reportError(kCodesWhere, "Ignoring Unusually large CHUNK CODE.", false);
    } else {
        std::string code;
        LanguageCode record;
        // The reads follow the order of the fields in the chunk: code, letter, name, country. Each
        // starts where the last one ended, so they cannot be reordered.
        iff.readString(code);
        // The letter takes up four bytes, of which the lowest is kept: 0x00000065 gives 'e'.
        const auto letter = static_cast<uint8_t>(iff.readInt32(false) & 0xFF);
        iff.readString(record.name);
        iff.readString(record.country);
        for (char& c : code) c = plat::lowerAscii(c);
        copyCode(record.code, code);
        // A question mark in the file stands for no letter, stored as 0.
        record.translationLetter = letter == '?' ? 0 : letter;
        state().codes.push_front(std::move(record));
    }
    // Leaving without the check skips what was not read, including the whole body of an oversized
    // chunk, with no report of extra data.
    iff.exitChunk(kCode, false);
}

void skipBlock(Iff& iff, IffTag tag) {
    iff.reportError(kCodesWhere, "Ignoring Unexpected FORM or CHUNK.", false);
    // A FORM's current tag is "FORM" whatever its type, so it is recognised by isForm and not by
    // the tag passed in. Entering and leaving at once moves past the whole block.
    if (iff.isForm(0)) {
        if (iff.enterForm(0)) iff.exitForm(0);
    } else if (iff.enterChunk(tag)) {
        iff.exitChunk(tag, false);
    }
}

} // namespace

void startup() {
    State& s = state();
    if (s.started) return;
    // Made before the file is read, so there is a language to fall back on when the file is absent
    // or holds no usable record.
    s.codes.push_front({"enu", 'e', "English", "United States"});
    s.defaultCode = &s.codes.front();
    loadLanguageCodes();
    // The code is still empty on a first start, so this takes the system's language.
    setLanguageDefaults();

    std::string configured;
    if (getVHCfgDirective(Directive::UserLanguageCodeString, &configured)) {
        // The configured code replaces the system's. The second call below then finds a code in
        // place and only checks it against the list; an empty setting sends it back to the
        // system's language.
        copyCode(s.userCode, configured);
        logUserCode();
        setLanguageDefaults();
    }

    TranslationClient().install();
    // Done after the code is final, since an unknown language may have been replaced by the
    // default.
    TranslationClient().setUserLanguageCode(s.userCode);

    VHReport::message("LanguageManager::findSupportedLanguages.");
    preLoad();
    VHReport::message("LanguageManager::startup: user language set to '%s'.", s.userCode);
    s.started = true;
}

void shutdown() {
    State& s = state();
    // Reset before the early return, because the flag can be set whether or not start-up has run.
    s.popupHelpDefaultApplied = false;
    if (!s.started) return;
    TranslationClient().shutdown();
    s.sections.clear();
    // The replaced sections are freed only here, so a section pointer must not be used after
    // shutdown.
    s.replaced.clear();
    s.missing.clear();
    // The record pointers are dropped before the list they point into is cleared.
    s.userRecord = nullptr;
    s.defaultCode = nullptr;
    s.codes.clear();
    // Emptied so that a later start asks the system again instead of keeping this language.
    s.userCode[0] = '\0';
    s.started = false;
}

bool loadLanguageCodes() {
    std::vector<uint8_t> bytes;
    int32_t size = FileManager::load("language\\langcode.iff", &bytes);
    // The plain name is tried only when the language folder gives no bytes.
    if (size <= 0) size = FileManager::load("langcode.iff", &bytes);
    if (size <= 0) {
        VHReport::warning("LanguageManager::loadLanguageCodes: file 'langcode.iff'. no bytes read.");
        return false;
    }
    VHReport::message("LanguageManager::loadLanguageCodes: loaded %d bytes from file 'langcode.iff'.", size);

    Iff iff(bytes);
    iff.setFileName("langcode.iff");
    // The codes lie three forms deep, DATA, LANG, WIN3. When one cannot be entered the built-in
    // record stays usable.
    if (!iff.enterForm(kData) || !iff.enterForm(kLang) || !iff.enterForm(kWin3)) return false;
    while (!iff.atEndOfBlock()) {
        const IffTag tag = iff.getCurrentTag();
        // Not at the end and yet no tag: fewer than four bytes are left, or the tag itself is
        // zero. Neither can be skipped as a block, so the loop stops.
        if (tag == 0) {
            iff.reportError(kCodesWhere, "Very Strange Error. Maybe Premature EOF?", false);
            break;
        }
        if (iff.isChunk(kCode))
            readCode(iff);
        else
            skipBlock(iff, tag);
    }
    // Each exit jumps to the end of its form, so this also works after the break above.
    iff.exitForm(kWin3);
    iff.exitForm(kLang);
    iff.exitForm(kData);
    VHReport::message("LanguageManager::loadLanguageCodes: loaded language codes.");
    return true;
}

void setUserLanguageCodeString() {
    State& s = state();
    // The files searched for a section depend on the user language.
    s.missing.clear();
    // A code already set, by the configuration or an earlier call, is kept and only looked up
    // below.
    if (s.userCode[0] == '\0') {
        // The system's language, "def" when the locale names none: no language of the list.
        const std::string system = plat::systemInfo().language;
        copyCode(s.userCode, system.empty() ? std::string_view(getDefaultFileExtension()) : system);
        logUserCode();
    }
    s.userRecord = findCode(s.userCode);
    if (s.userRecord == nullptr) {
        VHReport::warning(
            "LanguageManager::setLanguageDefaults: Your O.S. is currently running in a language not "
            "supported by the Translation Server. Text may not be translated for you.");
        // An unlisted language is replaced, not just reported: with a system code of "xyz" the
        // user code becomes "enu", and the second lookup finds a record for it.
        copyCode(s.userCode, getDefaultFileExtension());
        logUserCode();
        s.userRecord = findCode(s.userCode);
    }
}

void preLoad() {
    const State& s = state();
    VHReport::message("LanguageManager::preLoad.");
    VHReport::message("LanguageManager::preLoad: user language set to '%s'.", s.userCode);
    // Nothing is forced or reported here, so an absent section is merely noted as missing and
    // start-up goes on.
    for (const char* name : kPreloadedSections) loadSection(name, s.userCode, name, false, false, false);
}

const LanguageSection* findSection(std::string_view file, std::string_view language, std::string_view section,
                                   bool exact) {
    const State& s = state();
    // Goes through the loaded sections only and opens no file. Names and three-letter codes are
    // compared ignoring case, and the newest match is returned.
    auto walk = [&](std::string_view code) -> const LanguageSection* {
        for (const LanguageSection& loaded : s.sections) {
            if (plat::equalsIgnoringCase(loaded.getFileName(), file) &&
                plat::equalsIgnoringCase(firstThree(loaded.getLanguageCode()), firstThree(code)) &&
                plat::equalsIgnoringCase(loaded.getSectionName(), section))
                return &loaded;
        }
        return nullptr;
    };
    // The order is the language asked for, the user's, then the default. A request for "fra" with
    // a "deu" user tries fra, deu, enu; an exact one stops after fra.
    if (const LanguageSection* found = walk(language)) return found;
    if (exact) return nullptr;
    if (const LanguageSection* found = walk(s.userCode)) return found;
    return s.defaultCode ? walk(s.defaultCode->code) : nullptr;
}

const LanguageSection* loadSection(std::string_view file, std::string_view language, std::string_view section,
                                   bool force, bool report, bool exact) {
    State& s = state();
    if (force) {
        VHReport::warning("LanguageManager::loadSection: forcing load of section '%.*s' from file '%.*s'",
                          static_cast<int>(section.size()), section.data(), static_cast<int>(file.size()),
                          file.data());
        if (const LanguageSection* old = findSection(file, language, section, false)) {
            const auto it = std::find_if(s.sections.begin(), s.sections.end(),
                                         [old](const LanguageSection& loaded) { return &loaded == old; });
            // Splicing moves the list node and not the section, so pointers handed out earlier
            // stay valid, while findSection no longer sees it.
            s.replaced.splice(s.replaced.end(), s.sections, it);
        }
    }
    if (const LanguageSection* found = findSection(file, language, section, exact)) return found;

    const std::string key = missingKey(file, language, section, exact);
    // A forced load has to look at the files again even when an earlier search failed.
    if (force) s.missing.erase(key);
    const bool knownMissing = s.missing.contains(key);

    LanguageSection fresh;
    // A known miss skips the file search and goes straight to the failure branch, so a caller that
    // wants a report still gets one.
    bool loaded = !knownMissing && fresh.load(file, language, section, s.userCode, getDefaultFileExtension());
    // The file search falls back to other languages; an exact request must not keep such a section,
    // which no exact lookup would find again, so that each request would add another copy.
    if (loaded && exact &&
        !plat::equalsIgnoringCase(firstThree(fresh.getLanguageCode()), firstThree(language)))
        loaded = false;
    if (!loaded) {
        // An exact request turned down for its language is noted too. If "fra" was asked for and
        // "enu" came back, later exact requests fail at once, while a request that is not exact
        // has its own key and can still load it.
        s.missing.insert(key);
        if (report) {
            const std::string what = "no section <" + std::string(section) + "> found for language <" +
                                     s.userCode + "> in file <" + std::string(file) + ">.";
            VHReport::fatal("LanguageManager::loadSection: %s", what.c_str());
        }
        return nullptr;
    }
    // Placed in front so that lookups meet the newest first. The address returned is that of the
    // list node, which later loads do not move.
    s.sections.push_front(std::move(fresh));
    return &s.sections.front();
}

const char* getUserLanguageCodeString() {
    // This is the shared buffer itself, so its text changes when the language does; it is empty
    // before start-up and after shutdown.
    return state().userCode;
}

const LanguageCode* getUserLanguageCode() {
    // Null before start-up and after shutdown.
    return state().userRecord;
}

const char* getDefaultFileExtension() {
    const State& s = state();
    // Needs the built-in record, so it must not be called before startup has made it or after
    // shutdown.
    if (s.defaultCode == nullptr)
        VHReport::fatal("LanguageManager::getDefaultFileExtension: shouldn't really be here. perhaps "
                        "'defaultLanguageCode' was not set?");
    return s.defaultCode->code;
}

const char* getLanguageName() {
    const State& s = state();
    // The user's record comes first, the built-in one only when no user record is set.
    if (s.userRecord != nullptr) return s.userRecord->name.c_str();
    if (s.defaultCode != nullptr) return s.defaultCode->name.c_str();
    VHReport::fatal("LanguageManager::getLanguageName: cannot get language name. would be returning NULL.");
}

uint8_t getTranslationLetter(const char* code) {
    const State& s = state();
    // Null asks for the user's own letter, with 0 when no user record is set. A code that is not
    // in the list gets the default's letter instead, or 'e' without a default.
    if (code == nullptr) return s.userRecord ? s.userRecord->translationLetter : 0;
    if (const LanguageCode* record = findCode(code)) return record->translationLetter;
    return s.defaultCode ? s.defaultCode->translationLetter : 'e';
}

} // namespace LanguageManager

void SetPopupHelpDefaultForLanguage() {
    bool& applied = LanguageManager::state().popupHelpDefaultApplied;
    // Applied once until the next shutdown, so later calls do not undo a change made in between.
    if (applied) return;
    applied = true;
    // The language name is needed below; this returns at once when start-up has already run.
    LanguageManager::startup();
    // A value given in the configuration wins over the default.
    if (g_ConfigOptions.popupHelpEnabledGiven) return;
    // Help starts on for a language named "French" and off for "English". The name is compared,
    // not the code.
    const bool on = !plat::equalsIgnoringCase(LanguageManager::getLanguageName(), "english");
    g_ConfigOptions.popupHelpEnabled = on;
    g_ConfigOptions.popupHelpStateEnabled = on;
}
