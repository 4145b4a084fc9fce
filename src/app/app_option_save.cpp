// SaveConfigOptions: the rewrite of the configuration files with every option at its current value.
#include "app/app_option_tables.h"

#include "app/app_option_rows.h"
#include "app/app_state.h"
#include "core/config_file.h"
#include "core/config_secrets.h"
#include "core/file_manager.h"
#include "core/report_log.h"
#include "core/safe_path.h"
#include "platform/fs.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace option_rows;

namespace {

// Writes the current options back into "vh.cfg" and, when a character is known, into that
// character's own copy. Each file is read whole, its lines that are not options are kept as views
// into the old text, and a new text is built from them, a separator and lines generated from
// g_ConfigOptions and the pending restart values. IsConfigOptionKey decides what is dropped and
// AppendConfigOptionLines what is written, so both must cover the same tables. The character data
// is saved between the two files.
constexpr std::string_view kSeparator = ";------------------------------";
constexpr std::string_view kLineEnd = "\r\n";

template <class Row> bool namesRow(std::span<const Row> rows, std::string_view key) {
    return std::any_of(rows.begin(), rows.end(),
                       [key](const Row& r) { return plat::equalsIgnoringCase(r.name, key); });
}

std::string colorText(const ColorRow& row, int32_t value) {
    if (row.isHue) return std::to_string(value);
    // Holds '#', six hex digits and the terminator. The value has five bits per channel, and each
    // is moved to the top of a byte: 0x7C00 gives f8, 00 and 00, and so "#f80000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", (value >> 7) & 0xF8, (value >> 2) & 0xF8,
                  (value & 0x1F) << 3);
    return text;
}

void appendLine(std::string& out, std::string_view name, std::string_view value) {
    out.append(name).append("=").append(value).append(kLineEnd);
}

// What an old file holds besides its options, in order; dropped are option lines, separators, any
// password (but an old one that nothing else could keep), and the account lines when the file may not
// keep them.
std::vector<std::string_view> keptLines(std::string_view text, bool dropAccountLines) {
    // These are views into text, so the caller's buffer must outlive them unchanged.
    std::vector<std::string_view> kept;
    for (const ConfigFileLine& line : splitConfigFileLines(text)) {
        // The rewrite adds its own separator, so one kept here would pile up with each save.
        if (line.text == kSeparator) continue;
        std::string_view key, value;
        if (splitConfigLine(line.text, &key, &value)) {
            if (IsConfigOptionKey(key)) continue;
            const Directive directive = findDirective(key);
            if (isPasswordDirective(directive) && !KeepsPasswordLine(directive)) continue;
            if (dropAccountLines && directive == Directive::NumPassTries) continue;
        }
        kept.push_back(line.text);
    }
    return kept;
}

// Rewrites one file that exists; one that cannot be read is not written.
void rewrite(const char* fileName, bool perCharacter, const char* stripReport) {
    std::FILE* f = FileManager::open(fileName, "rb");
    if (f == nullptr) return;
    // A negative size is raised to 0 before the cast, which would otherwise ask for a huge string.
    std::string old(static_cast<size_t>(std::max<int64_t>(FileManager::getOpenFileSize(f), 0)), '\0');
    old.resize(FileManager::read(old.data(), 1, old.size(), f));
    FileManager::close(f);

    // One flag rules both sides: it drops the old NumPassTries line and holds back RememberAcctPW
    // from the new ones.
    const bool dropAccountLines = perCharacter || g_ConfigOptions.doNotStorePasswords;
    std::vector<std::string_view> kept = keptLines(old, dropAccountLines);
    VHReport::print("%s", stripReport);
    while (!kept.empty() && kept.back().empty()) kept.pop_back();

    std::string text;
    for (std::string_view line : kept) text.append(line).append(kLineEnd);
    text.append(kSeparator).append(kLineEnd);
    AppendConfigOptionLines(text, !dropAccountLines);
    std::string path;
    if (replaceConfigFile(fileName, text, &path) != ConfigReplace::Done)
        VHReport::error("SaveConfigOptions: cannot write '%s'; it is left as it was.\n", path.c_str());
}

} // namespace

// Matches rows that AppendConfigOptionLines may leave out too, so a setting back at its default
// also loses its old line.
bool IsConfigOptionKey(std::string_view key) {
    return namesRow<SwitchRow>(kSwitchRows, key) || namesRow<SwitchRow>(kRestartRows, key) ||
           namesRow<ColorRow>(kColorRows, key) || namesRow<NumberRow>(kNumberRows, key) ||
           namesRow<NumberRow>(kFontRows, key) || namesRow<ChoiceRow>(kChoiceRows, key);
}

void AppendConfigOptionLines(std::string& out, bool withRememberAcctPW) {
    const ConfigOptions& o = g_ConfigOptions;
    // Switches are written even at their default; rows of the tables below are written only where
    // the value differs.
    for (const SwitchRow& row : kSwitchRows) {
        if (!withRememberAcctPW && row.field == &ConfigOptions::rememberAcctPW) continue;
        appendLine(out, row.name, o.*(row.field) ? "on" : "off");
    }
    for (size_t i = 0; i < kRestartRowCount; ++i) {
        // The pending value goes to the file while g_ConfigOptions still holds the one in use,
        // which is how the change reaches the next start.
        const bool value = effectiveRestartValue(i);
        if (value != kRestartRows[i].defaultValue)
            appendLine(out, kRestartRows[i].name, value ? "on" : "off");
    }
    for (const ColorRow& row : kColorRows) {
        const int32_t value = colorValue(row);
        if (value != row.defaultValue) appendLine(out, row.name, colorText(row, value));
    }
    const auto appendNumbers = [&](std::span<const NumberRow> rows) {
        for (const NumberRow& row : rows) {
            if (o.*(row.field) != row.defaultValue) appendLine(out, row.name, std::to_string(o.*(row.field)));
        }
    };
    appendNumbers(kNumberRows);
    appendNumbers(kFontRows);
    for (const ChoiceRow& row : kChoiceRows) {
        if (o.*(row.field) != row.defaultValue) appendLine(out, row.name, o.*(row.field));
    }
}

void SaveConfigOptions() {
    VHReport::print("SaveConfigOptionsOldWay Start ---.\n");
    rewrite("vh.cfg", false, "SaveConfigOptionsOldWay: strip any trailing empty lines.\n");
    VHReport::print("SaveConfigOptionsOldWay End ---.\n");

    VHReport::print("SaveConfigOptions: save character specific info.\n");
    CApp::SaveCharData();
    VHReport::print("SaveConfigOptions: saved character specific info.\n");

    const ConfigOptions& o = g_ConfigOptions;
    std::optional<std::string> perCharacterFile;
    // Without both names, or when characterFile gives no path, only the global file and the
    // character data have been saved.
    if (!o.shardName.empty() && !o.playerName.empty())
        perCharacterFile = characterFile(o.acctId, o.shardName, o.playerName, "vh.cfg");
    if (!perCharacterFile) {
        VHReport::print("Servername or CApp::name no good, returning.\n");
        return;
    }
    rewrite(perCharacterFile->c_str(), true, "SaveConfigOptions: strip any trailing empty lines.\n");
}
