// Reading the configuration files, and rewriting or reading back one directive.
#include "core/config_file.h"

#include "core/protocol_profile.h"

#include "core/config_secrets.h"
#include "core/core_test_hooks.h"
#include "core/file_manager.h"
#include "core/language_translation.h"
#include "core/report_log.h"
#include "core/safe_path.h"
#include "platform/fs.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Also the file's name inside a character's folder, so both levels share one format and one set of
// functions.
constexpr const char* kGlobalFile = "vh.cfg";

// Keys a per-character file may not change: they belong to the installation or the account.
constexpr Directive kGlobalOnly[] = {
    Directive::FullScreen,
    Directive::RememberAcctPW,
    Directive::GlobalQueue,
    Directive::AcctPassword,
    Directive::NextLoginKey,
    Directive::TranslationServer,
    Directive::TranslationServerIPAddress,
    Directive::TranslationServerTranslatorName,
    Directive::TranslationServerParlexNFWMarker,
    Directive::TranslationServerParlexTopicalGlossaries,
    Directive::TranslationServerParlexDocumentType,
    Directive::TranslationServerProgram,
    Directive::NumPassTries,
    Directive::ClientLogin,
};

// Set by the first readConfig that opens a file; a failed open leaves the check at its end still
// to be done.
bool g_firstLoginChecked = false;

// The per-character file when a character is known and every name makes a safe folder.
std::optional<std::string> perCharacterFile() {
    const ConfigOptions& o = g_ConfigOptions;
    // playerName starts as "VH Player", so until the log-in flow sets shardName it is the empty
    // shard that keeps the program on the global file.
    if (o.shardName.empty() || o.playerName.empty()) return std::nullopt;
    return characterFile(o.acctId, o.shardName, o.playerName, kGlobalFile);
}

// The per-character file when it opens, else the global file; name tells which. Null when neither
// opens.
std::FILE* openChosen(const char* mode, bool* perCharacter, std::string* name) {
    *perCharacter = false;
    if (const std::optional<std::string> character = perCharacterFile()) {
        if (std::FILE* f = FileManager::open(character->c_str(), mode)) {
            *perCharacter = true;
            *name = *character;
            return f;
        }
    }
    *name = kGlobalFile;
    return FileManager::open(kGlobalFile, mode);
}

// The file without the lines of these directives, when it had any.
void dropLines(const std::string& name, std::span<const Directive> directives) {
    // Binary mode, because the offsets below must match the bytes that are written back.
    std::FILE* f = FileManager::open(name.c_str(), "rb");
    if (f == nullptr) return;
    const std::string text = plat::readAll(f);
    FileManager::close(f);
    std::string kept;
    for (const ConfigFileLine& line : splitConfigFileLines(text)) {
        std::string_view key, value;
        if (splitConfigLine(line.text, &key, &value) &&
            std::find(directives.begin(), directives.end(), findDirective(key)) != directives.end())
            continue;
        // begin to end takes in the line's own CR, LF or CR LF, so the lines that stay keep their
        // exact bytes.
        kept.append(text, line.begin, line.end - line.begin);
    }
    if (kept != text && replaceConfigFile(name, kept) != ConfigReplace::Done)
        VHReport::error("CApp::readConfig: cannot write '%s'; it is left as it was.\n", name.c_str());
}

// None means either no key or a key outside the table. In the second case key and value are still
// filled in, which readConfig needs to pass protocol settings on.
Directive lineDirective(std::string_view line, std::string_view* key, std::string_view* value) {
    if (!splitConfigLine(line, key, value)) return Directive::None;
    return findDirective(*key);
}

// Builds the whole new text in memory from the old one: everything before the first matching line,
// the new line, then everything after it. The file is replaced only if that text differs. A
// directive that must not be stored has its line removed instead of rewritten.
void saveDirective(const char* function, Directive directive, const char* value, bool globalOnly) {
    if (directive == Directive::None || value == nullptr) return;
    const ConfigOptions& o = g_ConfigOptions;
    bool perCharacter = false;
    std::string name = kGlobalFile;
    std::FILE* f = globalOnly ? FileManager::open(kGlobalFile, "rb") : openChosen("rb", &perCharacter, &name);

    // Comes before the early returns below, so a password reaches KeepPasswordSecret even when
    // there is no file or no line to change.
    if (isPasswordDirective(directive)) KeepPasswordSecret(directive, value, perCharacter);
    const bool accountKey = directive == Directive::RememberAcctPW || directive == Directive::NumPassTries;
    // True when the value must not stand in the chosen file. The two account keys may stay in the
    // global file, unless doNotStorePasswords is set.
    const bool dropped =
        isPasswordDirective(directive) || (accountKey && (perCharacter || o.doNotStorePasswords));

    if (f == nullptr && dropped) return;
    const bool existed = f != nullptr;
    std::string old;
    if (existed) old = plat::readAll(f);
    FileManager::close(f);

    // The reader ends a value at these; a value holding a line end must not add lines of its own.
    std::string_view written = value;
    // A value of "on\r\nMusic=off" is cut to "on".
    written = written.substr(0, written.find_first_of("\t\n\r\f"));

    std::string text;
    bool found = false;
    for (const ConfigFileLine& line : splitConfigFileLines(old)) {
        std::string_view key, lineValue;
        if (lineDirective(line.text, &key, &lineValue) != directive) continue;
        text.assign(old, 0, line.begin);
        // Reuses the key as the file spells it: saving "off" over "sound=on" gives "sound=off",
        // not "Sound=off".
        if (!dropped) text.append(key).append("=").append(written).append("\r\n");
        text.append(old, line.end);
        found = true;
        break;
    }
    if (!found) {
        if (dropped) return;
        text = old;
        // Without this a last line lacking its end would swallow the new one: "Sound=on" would
        // become "Sound=onMusic=off".
        if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += "\r\n";
        text.append(directiveName(directive)).append("=").append(written).append("\r\n");
    }
    // Saving an unchanged value leaves the file untouched.
    if (text == old) return;

    std::string path;
    switch (replaceConfigFile(name, text, &path)) {
    case ConfigReplace::CannotCreate:
        // A file that is not there yet was to be appended to, which only reports.
        if (!existed) {
            VHReport::error("%s: cannot open 'vh.cfg'.\n", function);
            break;
        }
        VHReport::fatal("%s: cannot open 'vh.cfg'. why? mode is 'wb'.\n", function);
    case ConfigReplace::CannotWrite:
        VHReport::error("%s: cannot write '%s'; it is left as it was.\n", function, path.c_str());
        break;
    case ConfigReplace::Done:
        break;
    }
}

} // namespace

// The lines cover the text without gaps, each end being the next begin, which is what lets the
// writers cut and rejoin it. For "a=1\r\n\nb=2" the ranges are 0-5, 5-6 and 6-9, the middle one an
// empty line. The views point into text, so it must outlive the result.
std::vector<ConfigFileLine> splitConfigFileLines(std::string_view text) {
    std::vector<ConfigFileLine> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t stop = text.find_first_of("\r\n", pos);
        if (stop == std::string_view::npos) stop = text.size();
        size_t next = stop;
        // CR LF counts as one end; taken separately, it would yield an extra empty line after each
        // real one.
        if (next < text.size())
            next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
        lines.push_back({text.substr(pos, stop - pos), pos, next});
        pos = next;
    }
    return lines;
}

ConfigReplace replaceConfigFile(const std::string& name, std::string_view bytes, std::string* path) {
    const std::string target = FileManager::writePath(name.c_str());
    if (path != nullptr) *path = target;
    // The file a first copy stands in for, as a read finds it.
    std::string found;
    if (std::FILE* f = FileManager::open(name.c_str(), "rb")) {
        // Asked for while f is still open, since the name is looked up by the handle.
        found = plat::hostPath(FileManager::getOpenFileName(f));
        FileManager::close(f);
    }
    bool created = false;
    // created separates the two failures, which saveDirective reports differently.
    if (plat::replaceFileAtomically(target, bytes, &created, found) == 0) return ConfigReplace::Done;
    return created ? ConfigReplace::CannotWrite : ConfigReplace::CannotCreate;
}

void resetConfigForTests() {
    g_ConfigOptions = ConfigOptions{};
    g_LoginServers = LoginServerLists{};
    g_ProtocolProfile = ProtocolProfile{};
    // Lets the next readConfig run its first-login step again.
    g_firstLoginChecked = false;
    SetConfigDirectiveHook(nullptr);
    TranslationClient().resetSettings();
}

namespace CApp {

// With perCharacter set, path is not opened and serves only the error message; openChosen picks
// the file. Lines are applied in file order, then old passwords are settled, then the first-login
// step runs on the values just read.
void readConfig(const char* path, bool perCharacter) {
    ConfigOptions& o = g_ConfigOptions;
    bool perCharacterFile = false;
    std::string name = path != nullptr ? path : "";
    std::FILE* f = nullptr;
    if (perCharacter) {
        // perCharacterFile stays false when this falls back to the global file, so the global-only
        // keys and protocol settings are then accepted although perCharacter is true.
        f = openChosen("r", &perCharacterFile, &name);
    } else if (path != nullptr) {
        f = FileManager::open(path, "r");
    }
    if (f == nullptr) {
        VHReport::error("File:%s, Function:CApp::readConfig: cannot open file '%s'.\n", __FILE_NAME__,
                        path != nullptr ? path : kGlobalFile);
        return;
    }
    const std::string text = plat::readAll(f);
    FileManager::close(f);

    std::vector<Directive> legacyPasswords;
    for (const ConfigFileLine& line : splitConfigFileLines(text)) {
        std::string_view key, value;
        const Directive d = lineDirective(line.text, &key, &value);
        // The protocol settings are global: a per-character file cannot change them.
        if (d == Directive::None && !perCharacterFile && !value.empty()) {
            SetProtocolSetting(g_ProtocolProfile, key, value);
            continue;
        }
        if (d == Directive::None || value.empty()) continue;
        if (perCharacterFile &&
            std::find(std::begin(kGlobalOnly), std::end(kGlobalOnly), d) != std::end(kGlobalOnly))
            continue;
        if (d == Directive::Password || d == Directive::FilterPassword) legacyPasswords.push_back(d);
        // value is a view into text with no terminating null, so a temporary string supplies one
        // for the call.
        parseConfigDirective(d, std::string(value).c_str(), perCharacter);
    }

    // Runs once the loop has seen every line and the file is closed, so dropLines can replace it.
    // Only the directives returned here lose their lines.
    const std::vector<Directive> moved = SettleReadPasswords(legacyPasswords, perCharacter, perCharacterFile);
    if (!moved.empty()) dropLines(name, moved);

    if (!g_firstLoginChecked) {
        g_firstLoginChecked = true;
        // Must follow the loop, as ClientLogin may come from the file. Its default is 0, so a file
        // without that key also turns the filter off, overriding an ObscenityFilter line just
        // read.
        if (o.clientLogin == 0 || o.clientLogin == 1) {
            o.obscenityFilter = false;
            saveConfigDirective(Directive::ObscenityFilter, "off");
        }
    }
}

} // namespace CApp

void saveConfigDirective(Directive directive, const char* value) {
    saveDirective("saveConfigDirective", directive, value, false);
}

void saveGlobalConfigDirective(Directive directive, const char* value) {
    saveDirective("saveGlobalConfigDirective", directive, value, true);
}

// Reads the file afresh rather than g_ConfigOptions, and leaves *out alone when it returns false.
bool getVHCfgDirective(Directive directive, std::string* out) {
    bool perCharacter = false;
    std::string name;
    std::FILE* f = openChosen("r", &perCharacter, &name);
    if (f == nullptr || out == nullptr) {
        FileManager::close(f);
        return false;
    }
    const std::string text = plat::readAll(f);
    FileManager::close(f);

    // Holds a view into text and is replaced by each later match, so the copy to *out waits until
    // the loop is done.
    std::optional<std::string_view> last;
    for (const ConfigFileLine& line : splitConfigFileLines(text)) {
        std::string_view key, value;
        if (!splitConfigLine(line.text, &key, &value)) continue;
        VHReport::print("getVHCfgDirective: found '%.*s'.\n", static_cast<int>(key.size()), key.data());
        if (findDirective(key) != directive) continue;
        // Narrower than the reader, which keeps blanks: "PlayerName=Ann Lee" gives "Ann" here.
        const size_t start = value.find_first_not_of(" \t\n\v\f\r");
        // A line with a blank value does not displace an earlier match.
        if (start == std::string_view::npos) continue;
        const size_t end = value.find_first_of(" \t\n\v\f\r", start);
        last = value.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    }
    if (!last) return false;
    *out = *last;
    return true;
}
