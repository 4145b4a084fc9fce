// The macro list and its two files: "keynames.txt" names the keys by scan code, "macros.txt" holds
// one block per bound key (a header with the key name and Ctrl, Alt and Shift, up to ten action
// lines, then "########").
#include "gump/gump_macros.h"

#include "core/config_text.h"
#include "core/report_log.h"
#include "gump/gump_character_files.h"
#include "gump/gump_skill_names.h"
#include "gump/gump_spell_names.h"
#include "platform/input.h"

#include <array>
#include <memory>

namespace {

// The position is the action's type, so the order must follow the MA_ constants. These words also
// stand in macros.txt: a changed word is no longer found in files that hold the old one. Entry 0
// doubles as the name of an unknown type.
constexpr const char* kActionNames[kMacroActionTypes] = {"NULL",
                                                         "Say",
                                                         "Emote",
                                                         "Whisper",
                                                         "Yell",
                                                         "Walk",
                                                         "War/Peace",
                                                         "Paste",
                                                         "Open",
                                                         "Close",
                                                         "Minimize",
                                                         "Maximize",
                                                         "OpenDoor",
                                                         "UseSkill",
                                                         "LastSkill",
                                                         "CastSpell",
                                                         "LastSpell",
                                                         "LastObject",
                                                         "Bow",
                                                         "Salute",
                                                         "QuitGame",
                                                         "AllNames",
                                                         "LastTarget",
                                                         "TargetSelf",
                                                         "Arm/Disarm",
                                                         "WaitForTarg",
                                                         "TargetNext",
                                                         "AttackLast",
                                                         "Delay",
                                                         "CircleTrans",
                                                         "Command",
                                                         "CloseGumps",
                                                         "AlwaysRun",
                                                         "SaveDesktop",
                                                         "KillGumpOpen",
                                                         "WresDisarm",
                                                         "WresStun",
                                                         "SetUpdateRange",
                                                         "ModifyUpdateRange",
                                                         "IncreaseUpdateRange",
                                                         "DecreaseUpdateRange",
                                                         "MaxUpdateRange",
                                                         "MinUpdateRange",
                                                         "DefaultUpdateRange",
                                                         "UpdateRangeInfo",
                                                         "EnableRangeColor",
                                                         "DisableRangeColor",
                                                         "ToggleRangeColor",
                                                         "ToggleZoomLock"};
// The position is the argument of the actions from Open to Maximize.
constexpr const char* kWindowNames[kMacroWindows] = {
    "Configuration", "Paperdoll", "Status",   "Journal", "Skills",        "Spellbook",
    "Chat",          "Backpack",  "Overview", "Mail",    "PartyManifest", "PartyChat"};
// The position is the argument of Walk.
constexpr const char* kDirectionNames[] = {"NW", "N", "NE", "E", "SE", "S", "SW", "W"};
// The argument of Arm/Disarm is 1 for the first and 2 for the second, one more than the position.
constexpr const char* kHandNames[] = {"LeftHand", "RightHand"};
constexpr const char* kMacroFile = "macros.txt";
constexpr const char* kKeyNamesFile = "keynames.txt";
// Written in full; the reader ends a block at a line that merely starts with '#'.
constexpr const char* kSeparator = "########";
// A line of UTF-16 units as they are; one whose units hold a line-end byte is written stuffed.
constexpr char kUnitsLine = '+';
constexpr char kStuffedUnitsLine = '=';
// Stands before a byte that was changed by XOR with 0x40: LF (0x0A) becomes 0x10 0x4A, CR becomes
// 0x10 0x4D and 0x10 itself becomes 0x10 0x50.
constexpr uint8_t kStuffByte = 0x10;

// Owns the records. MacroList and the next pointers lead into it, and since each record has its
// own allocation, they stay good when the vector grows.
std::vector<std::unique_ptr<MacroRecord>> g_macros;
// Kept after loading, because saving and MacroKeyName need the same names.
MacroKeyNames g_keyNames;

// These keep what follows the name as text, so the number of a delay or an update range is stored
// as typed and not as an argument.
bool isTextAction(int32_t type) {
    return (type >= MA_Say && type <= MA_Yell) || type == MA_Delay || type == MA_SetUpdateRange ||
           type == MA_ModifyUpdateRange;
}

// Text mode: CR LF reads as LF.
std::string fromTextMode(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        // A CR without LF behind it is kept.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        out += bytes[i];
    }
    return out;
}

// Adds CR to each LF. Action lines must have their LF bytes stuffed before this, or a CR would
// land inside a two-byte unit and shift the rest.
std::string toTextMode(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Reads the low byte first, so 0x53 0x00 is 'S'. A zero unit ends the text, and an odd byte at the
// end is ignored.
std::u16string unitsOf(std::string_view bytes) {
    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto unit =
            static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
        if (unit == 0) break;
        units += unit;
    }
    return units;
}

std::string unstuffed(std::string_view bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // A stuff byte at the very end has nothing to restore and is kept as it is.
        if (static_cast<uint8_t>(bytes[i]) == kStuffByte && i + 1 < bytes.size())
            out += static_cast<char>(bytes[++i] ^ 0x40);
        else
            out += bytes[i];
    }
    return out;
}

// The stuff byte is in the list too, or a real 0x10 in the text would be taken for a mark on
// reading.
bool needsStuffing(uint8_t byte) {
    return byte == '\n' || byte == '\r' || byte == kStuffByte;
}

// Runs of blanks count as one and blanks at the ends vanish, so no empty word comes out.
std::vector<std::u16string> wordsOf(std::u16string_view text) {
    std::vector<std::u16string> words;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == u' ') ++pos;
        const size_t start = pos;
        while (pos < text.size() && text[pos] != u' ') ++pos;
        if (pos > start) words.emplace_back(text.substr(start, pos - start));
    }
    return words;
}

// Keeps the low byte of each unit, enough to compare with the 8-bit name tables.
std::string narrow(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) out += static_cast<char>(c);
    return out;
}

std::u16string widen(std::string_view text) {
    std::u16string out;
    // Goes through uint8_t so that a byte above 127 isn't extended by its sign: 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    for (char c : text) out += static_cast<char16_t>(static_cast<uint8_t>(c));
    return out;
}

// The position of text among names, or -1.
template <size_t N> int32_t indexIn(const char* const (&names)[N], std::string_view text) {
    for (size_t i = 0; i < N; ++i)
        if (text == names[i]) return static_cast<int32_t>(i);
    return -1;
}

// Puts names of several words, as skills and spells have, together again; empty when there is no
// word at from.
std::string joined(const std::vector<std::u16string>& words, size_t from) {
    std::u16string text;
    for (size_t i = from; i < words.size(); ++i) {
        if (i > from) text += u' ';
        text += words[i];
    }
    return narrow(text);
}

int32_t spellArgument(const std::string& name) {
    const std::vector<std::string>& names = MacroSpellNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int32_t>(i);
    // Older files kept a spell by its number.
    const int32_t number = config_text::leadingNumber(name);
    // Numbers in the file count from 1 and arguments from 0, so "5" gives 4. An unknown name or a
    // number outside 1 to 64 gives the first spell.
    return number >= 1 && number <= 64 ? number - 1 : 0;
}

// Position of the third '0' or '1' seen from the end, or npos when there are fewer.
size_t keyStatesStart(std::string_view line) {
    size_t found = 0;
    // Searched from the end so that digits in the key's name don't count: in "F10 1 0 1" the third
    // hit is at position 4, behind the name.
    for (size_t i = line.size(); i-- > 0;) {
        if (line[i] != '0' && line[i] != '1') continue;
        if (++found == 3) return i;
    }
    return std::string_view::npos;
}

// The index is the scan code; when two keys share a name, the lower code wins.
int32_t keyCodeOf(const MacroKeyNames& keys, std::string_view name) {
    for (int n = 0; n < kKeyNames; ++n)
        if (keys.present[n] && keys.names[n] == name) return n;
    return -1;
}

// Also takes the '#' line itself, so the next line read is a header again. A block without one
// runs to the end of the file.
void skipBlock(std::string_view bytes, size_t* cursor) {
    while (*cursor < bytes.size()) {
        const std::string_view line = config_text::NextTextLine(bytes, cursor);
        if (!line.empty() && line[0] == '#') return;
    }
}

std::string headerName(const MacroRecord& macro, const MacroKeyNames& keys) {
    // The scan code sits in bits 16 to 23, as in a Windows key message: 0x003B0000 gives 59.
    const auto scan = static_cast<int>((macro.keyData >> 16) & 0xFF);
    if (scan < kKeyNames && keys.present[scan]) return keys.names[scan];
    // For a key without a name from keynames.txt the platform is asked, with bit 30, the previous
    // key state of a key message, cleared.
    return plat::keyName(static_cast<plat::LPARAM>(macro.keyData & ~(1u << 30)));
}

// Collects the bytes first, because the mark at the start of the line depends on whether any of
// them needs stuffing. U+010A has the low byte 0x0A, so its line starts with '=' and holds 0x10
// 0x4A 0x01.
void appendActionLine(std::string& out, const MacroAction& action) {
    const std::u16string text = MacroActionText(action);
    std::string units;
    bool stuff = false;
    for (char16_t unit : text) {
        units += static_cast<char>(unit & 0xFF);
        units += static_cast<char>(unit >> 8);
        stuff = stuff || needsStuffing(unit & 0xFF) || needsStuffing(unit >> 8);
    }
    if (!stuff) {
        out += kUnitsLine;
        out += units;
    } else {
        out += kStuffedUnitsLine;
        for (char c : units) {
            if (needsStuffing(static_cast<uint8_t>(c))) {
                out += static_cast<char>(kStuffByte);
                out += static_cast<char>(c ^ 0x40);
            } else {
                out += c;
            }
        }
    }
    // The line's own end is added after the stuffing and stays a plain LF.
    out += '\n';
}

// The three are reset together, since MacroList would otherwise point at a freed record. Pointers
// to records taken before this call are no longer valid.
void freeList() {
    g_macros.clear();
    MacroList = nullptr;
    MacroCount = 0;
}

} // namespace

// Head of the chain in file order, null when there are no macros; the records belong to g_macros.
MacroRecord* MacroList = nullptr;
int MacroCount = 0;

// A type outside the table gives "NULL", so the result can be used without a test.
const char* MacroActionName(int32_t type) {
    return type >= 0 && type < kMacroActionTypes ? kActionNames[type] : kActionNames[0];
}

// A number outside the table gives the first window's name.
const char* MacroWindowName(int32_t window) {
    return window >= 0 && window < kMacroWindows ? kWindowNames[window] : kWindowNames[0];
}

// Built at the first call and kept from then on. It ends at the first empty spell name, and the
// position in it is the spell argument.
const std::vector<std::string>& MacroSpellNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (int32_t spell = 0; spell < kSpellCount && *SpellName(spell) != '\0'; ++spell)
            out.emplace_back(SpellName(spell));
        return out;
    }();
    return names;
}

// The line's position is the scan code: the first line names code 0, the next code 1, up to
// kKeyNames lines.
MacroKeyNames ParseKeyNames(std::string_view fileBytes) {
    MacroKeyNames keys;
    const std::string bytes = fromTextMode(fileBytes);
    size_t cursor = 0;
    for (int n = 0; n < kKeyNames; ++n) {
        keys.names[n] = std::string(config_text::NextTextLine(bytes, &cursor));
        keys.present[n] = true;
    }
    return keys;
}

MacroAction ParseMacroAction(std::string_view line) {
    MacroAction action;
    std::u16string text;
    // The first character tells the form: units, stuffed units, or a plain 8-bit line, which is
    // widened whole.
    if (!line.empty() && line[0] == kUnitsLine)
        text = unitsOf(line.substr(1));
    else if (!line.empty() && line[0] == kStuffedUnitsLine)
        text = unitsOf(unstuffed(line.substr(1)));
    else
        text = widen(line);
    const std::vector<std::u16string> words = wordsOf(text);
    if (words.empty()) return action;
    const int32_t type = indexIn(kActionNames, narrow(words[0]));
    // An unknown word (-1) and "NULL" (0) both give the empty action.
    if (type <= 0) return action;
    action.type = type;
    const std::string next = words.size() > 1 ? narrow(words[1]) : std::string();
    if (isTextAction(type)) {
        for (size_t i = 1; i < words.size(); ++i) {
            // The text is put together from words, so several blanks in a row come back as one.
            if (i > 1) action.text += u' ';
            action.text += words[i];
        }
    } else if (type == MA_Walk) {
        // A word not in the table gives entry 0, here and for the window names below.
        action.argument = std::max(0, indexIn(kDirectionNames, next));
    } else if (type >= MA_Open && type <= MA_Maximize) {
        action.argument = std::max(0, indexIn(kWindowNames, next));
    } else if (type == MA_UseSkill) {
        // A skill's name may have several words, so the rest of the line is compared as one.
        // Without a match the argument keeps its default.
        const std::string name = joined(words, 1);
        for (int i = 0; i < g_SkillNames.count; ++i)
            if (g_SkillNames.names[i] == name) {
                action.argument = i;
                break;
            }
    } else if (type == MA_CastSpell) {
        action.argument = spellArgument(joined(words, 1));
    } else if (type == MA_ArmDisarm) {
        // Anything but "LeftHand" means the right hand.
        action.argument = next == kHandNames[0] ? 1 : 2;
    }
    return action;
}

// Reads block by block: a header, then action lines up to the '#' line. A header that can't be
// used costs its own block and adds a warning, and reading goes on with the next. The caller must
// pass a warnings vector, as it is used without a test.
std::vector<MacroRecord> ParseMacroFile(std::string_view fileBytes, const MacroKeyNames& keys,
                                        std::vector<std::string>* warnings) {
    std::vector<MacroRecord> macros;
    const std::string bytes = fromTextMode(fileBytes);
    size_t cursor = 0;
    int lineNumber = 0;
    while (cursor < bytes.size()) {
        bool cut = false;
        const std::string_view header = config_text::NextTextLine(bytes, &cursor, &cut);
        ++lineNumber;
        // Empty lines between blocks are allowed.
        if (header.empty()) continue;
        const size_t states = keyStatesStart(header);
        if (states == std::string_view::npos) {
            warnings->push_back("macros.txt: the header '" + std::string(header) +
                                "' does not end in three 0/1 key states; its block is skipped.");
            // Without this the block's action lines would be read as headers.
            skipBlock(bytes, &cursor);
            continue;
        }
        // Leaves out the blank before the states. A header that starts with the states has an
        // empty name.
        const std::string_view name = header.substr(0, states == 0 ? 0 : states - 1);
        const int32_t scan = keyCodeOf(keys, name);
        if (scan < 0) {
            warnings->push_back("macros.txt: the key '" + std::string(name) +
                                "' is not in keynames.txt; its block is skipped.");
            skipBlock(bytes, &cursor);
            continue;
        }
        MacroRecord macro;
        macro.vk = plat::mapScanToVk(static_cast<plat::UINT>(scan));
        // The same place headerName reads the code from, so a loaded macro is saved under the same
        // key.
        macro.keyData = static_cast<uint32_t>(scan) << 16;
        int32_t state[3] = {};
        // The order is Ctrl, Alt, Shift: "1 0 1" sets the first and the last.
        config_text::scanNumbers(header.substr(states), "  ", state);
        macro.ctrl = state[0] != 0;
        macro.alt = state[1] != 0;
        macro.shift = state[2] != 0;
        bool warned = false;
        while (cursor < bytes.size()) {
            const std::string_view line = config_text::NextTextLine(bytes, &cursor, &cut);
            if (!line.empty() && line[0] == '#') break;
            if (cut)
                warnings->push_back("macros.txt: an action line of the key '" + std::string(name) +
                                    "' is longer than 255 bytes; the rest is dropped.");
            // Further lines are still read up to the '#' line, so the next block starts in the
            // right place, and the warning comes once for the key.
            if (macro.actionCount == kMaxMacroActions) {
                if (!warned)
                    warnings->push_back("macros.txt: the key '" + std::string(name) +
                                        "' has more than 10 actions; the rest are dropped.");
                warned = true;
                continue;
            }
            // An empty or unknown line is stored as the empty action and counts towards the ten.
            macro.actions[macro.actionCount++] = ParseMacroAction(line);
        }
        macros.push_back(std::move(macro));
    }
    return macros;
}

// The counterpart of ParseMacroAction: its result, read again, gives the action back. The blank
// after the name is there even without an argument, as in "Bow ", and the reader drops it.
std::u16string MacroActionText(const MacroAction& action) {
    std::u16string text = widen(MacroActionName(action.type));
    text += u' ';
    const int32_t arg = action.argument;
    const int32_t type = action.type;
    if (isTextAction(type)) {
        text += action.text;
    } else if (type == MA_Walk) {
        text += widen(kDirectionNames[arg >= 0 && arg < 8 ? arg : 0]);
    } else if (type >= MA_Open && type <= MA_Maximize) {
        text += widen(MacroWindowName(arg));
    } else if (type == MA_UseSkill) {
        // A skill number outside the list writes the action's name alone.
        if (arg >= 0 && arg < g_SkillNames.count) text += widen(g_SkillNames.names[arg]);
    } else if (type == MA_CastSpell) {
        // A spell without a name is written as its number plus 1, which spellArgument turns back:
        // 4 is written as "5" and read as 4.
        if (const std::vector<std::string>& names = MacroSpellNames();
            arg >= 0 && static_cast<size_t>(arg) < names.size())
            text += widen(names[static_cast<size_t>(arg)]);
        else
            text += widen(std::to_string(arg + 1));
    } else if (type == MA_ArmDisarm) {
        // An argument of 1 is the left hand, any other the right.
        text += widen(kHandNames[arg == 1 ? 0 : 1]);
    }
    return text;
}

std::string WriteMacroFile(const MacroRecord* head, const MacroKeyNames& keys) {
    std::string out;
    for (const MacroRecord* m = head; m != nullptr; m = m->next) {
        // The three states come last, where keyStatesStart looks for them.
        out += headerName(*m, keys) + ' ' + std::to_string(m->ctrl) + ' ' + std::to_string(m->alt) + ' ' +
               std::to_string(m->shift) + '\n';
        for (int i = 0; i < m->actionCount && i < kMaxMacroActions; ++i) appendActionLine(out, m->actions[i]);
        out += kSeparator;
        out += '\n';
    }
    // Done once over the finished text, so header, action and end lines all get CR LF.
    return toTextMode(out);
}

namespace CApp {

void LoadMacros() {
    // The old records go first; if no macro file can be read, the list stays empty.
    freeList();
    if (g_SkillNames.count != 0) LoadSkillNames();
    g_keyNames = MacroKeyNames();
    std::string bytes;
    // Must come before the macro file is parsed, because its headers name keys and the scan codes
    // are found through these names.
    if (ReadGameFile(kKeyNamesFile, &bytes)) g_keyNames = ParseKeyNames(bytes);
    const std::optional<std::string> own = CharacterFilePath(kMacroFile);
    // The character's own file is preferred, and the shared one is read when there is no such path
    // or it can't be read.
    if (!(own && ReadGameFile(*own, &bytes)) && !ReadGameFile(kMacroFile, &bytes)) return;
    std::vector<std::string> warnings;
    MacroRecord* previous = nullptr;
    for (MacroRecord& parsed : ParseMacroFile(bytes, g_keyNames, &warnings)) {
        // Moved to its final place before it is linked, because the chain holds this address.
        g_macros.push_back(std::make_unique<MacroRecord>(std::move(parsed)));
        MacroRecord* macro = g_macros.back().get();
        (previous == nullptr ? MacroList : previous->next) = macro;
        previous = macro;
        ++MacroCount;
    }
    for (const std::string& warning : warnings) VHReport::warning("CApp::LoadMacros: %s\n", warning.c_str());
}

// Writes to the character's own path when there is one, so macros loaded from the shared file are
// saved as the character's own. The result is that of the write.
bool SaveMacros() {
    const std::optional<std::string> own = CharacterFilePath(kMacroFile);
    return WriteUserFile(own ? *own : std::string(kMacroFile), WriteMacroFile(MacroList, g_keyNames),
                         "CApp::SaveMacros");
}

} // namespace CApp

// Takes the records by value, so a list copied from the present macros survives the freeing below.
void SetMacros(std::vector<MacroRecord> macros) {
    freeList();
    MacroRecord* previous = nullptr;
    for (MacroRecord& copy : macros) {
        g_macros.push_back(std::make_unique<MacroRecord>(std::move(copy)));
        MacroRecord* macro = g_macros.back().get();
        // A copied record may still carry a link to one just freed, so the chain is built anew in
        // the vector's order.
        macro->next = nullptr;
        (previous == nullptr ? MacroList : previous->next) = macro;
        previous = macro;
        ++MacroCount;
    }
}

// Uses the same way as the file's header, so the name shown for a key is the one that would be
// saved.
std::string MacroKeyName(uint32_t keyData) {
    MacroRecord probe;
    probe.keyData = keyData;
    return headerName(probe, g_keyNames);
}

void FreeMacros() {
    freeList();
    // From here on MacroKeyName falls back on the platform's names until macros are loaded again.
    g_keyNames = MacroKeyNames();
}
