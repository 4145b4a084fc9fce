// The reader of "prof.txt", the skill table and the slider balancing.
#include "windows/windows_profession_data.h"
#include "core/file_manager.h"
#include "core/report_log.h"
#include "gump/gump_skill_names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// The position of a name is the skill index that LookupSkill returns, from 0 for "Alchemy" to 48
// for "Disarm", so reordering or inserting a name renumbers the skills after it. The names hold no
// spaces because a "Skill" line is split at blanks before the lookup.
constexpr std::array<const char*, 49> kSkillTable = {"Alchemy",
                                                     "Anatomy",
                                                     "AnimalLore",
                                                     "ItemID",
                                                     "ArmsLore",
                                                     "Parrying",
                                                     "Begging",
                                                     "Blacksmith",
                                                     "Bowcraft",
                                                     "Peacemaking",
                                                     "Camping",
                                                     "Carpentry",
                                                     "Cartography",
                                                     "Cooking",
                                                     "DetectHidden",
                                                     "Enticement",
                                                     "EvaluateIntelligence",
                                                     "Healing",
                                                     "Fishing",
                                                     "ForensicEvaluation",
                                                     "Herding",
                                                     "Hiding",
                                                     "Provocation",
                                                     "Inscription",
                                                     "Lockpicking",
                                                     "Magery",
                                                     "ResistingSpells",
                                                     "Tactics",
                                                     "Snooping",
                                                     "Musicianship",
                                                     "Poisoning",
                                                     "Archery",
                                                     "SpiritSpeak",
                                                     "Stealing",
                                                     "Tailoring",
                                                     "AnimalTaming",
                                                     "TasteIdentification",
                                                     "Tinkering",
                                                     "Tracking",
                                                     "Veterinary",
                                                     "Swordsmanship",
                                                     "MaceFighting",
                                                     "Fencing",
                                                     "Wrestling",
                                                     "Lumberjacking",
                                                     "Mining",
                                                     "Meditation",
                                                     "Stealth",
                                                     "Disarm"};

// The one limit for names, true names and child names. Since a record's name and the child entries
// that refer to it are cut alike, an overlong name still matches its reference.
constexpr size_t kNameBytes = 127;
constexpr std::string_view kBlank = " \t\r\n";
// The quote counts as a separator, so a quoted name comes out bare. A blank ends it too, even
// between quotes.
constexpr std::string_view kNameSeparators = " \t\r\n\"";
// With these, "Magery, 50.5" splits into "Magery", "50" and "5"; a "Skill" line uses the first two
// tokens.
constexpr std::string_view kListSeparators = " ,.\t\r\n\"";

// The sizes are compared first, so a prefix is no match and strncasecmp never looks beyond either
// view, which need not end in a null byte.
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The next token after pos, skipping separators; empty at the end.
std::string_view nextToken(std::string_view line, size_t& pos, std::string_view separators) {
    const size_t start = line.find_first_not_of(separators, pos);
    if (start == std::string_view::npos) {
        // Parking pos at the end makes each further call return empty too, which is what ends the
        // loop over a child list.
        pos = line.size();
        return {};
    }
    size_t end = line.find_first_of(separators, start);
    if (end == std::string_view::npos) end = line.size();
    // pos stays on the separator that ended the token, not behind it. The "TrueName" branch counts
    // on this when it steps over exactly one character.
    pos = end;
    return line.substr(start, end - start);
}

// Decimal digits with an optional sign, saturated to the range; 0 for none.
int32_t decimal(std::string_view token) {
    // 64 bits hold the largest step, 2147483647 * 10 + 9, before it is cut back, so a long run of
    // digits cannot overflow.
    int64_t value = 0;
    size_t i = 0;
    // Only a minus is taken as a sign. Reading stops at the first other character: "12ab" gives
    // 12, "-7" gives -7 and "+5" gives 0.
    const bool negative = !token.empty() && token[0] == '-';
    if (negative) i = 1;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (token[i] - '0'), INT32_MAX);
    return static_cast<int32_t>(negative ? -value : value);
}

uint16_t statValue(std::string_view token) {
    // Clamped before it is narrowed, so "-3" becomes 0 and "70000" becomes 65535 rather than
    // wrapping to 4464.
    return static_cast<uint16_t>(std::clamp(decimal(token), 0, 0xFFFF));
}

std::string cutName(std::string_view text) {
    return std::string(text.substr(0, kNameBytes));
}

// The state between lines: line() counts and sorts each line, begin() starts a record in current,
// keyword() fills it, and end() checks it and moves it to records. The parent links are not set
// here, because records can still grow and move.
struct Reader {
    const char* fileName;
    std::vector<ProfessionRecord> records;
    ProfessionRecord current;
    bool open = false;
    int lineNumber = 0;

    void begin() {
        if (open)
            VHReport::warning(
                "%s, line %d: a block begins before the one above ended; that one is dropped.\n", fileName,
                lineNumber);
        // A fresh record keeps values of an earlier block from leaking in, and replaces the one
        // that end() may have moved from.
        current = ProfessionRecord{};
        open = true;
    }

    void end() {
        if (!open) {
            VHReport::warning("%s, line %d: \"End\" without a \"Begin\"; ignored.\n", fileName, lineNumber);
            return;
        }
        // Closed before the checks, so a rejected block also ends here and the keywords after it
        // are ignored until the next begin().
        open = false;
        // Type 0 is the default, so a block without a "Type" line is checked as a profession.
        // Categories pass without any skills.
        if (current.type == 0) {
            // 0xFFFF is the mark that keyword() stores for a name it could not find. One such
            // entry rejects the record even if three others are known; more than three known
            // skills are accepted.
            const bool known = std::all_of(current.skills.begin(), current.skills.end(),
                                           [](const ProfessionSkill& s) { return s.skill != 0xFFFF; });
            if (current.skills.size() < kProfessionSkills || !known) {
                VHReport::warning("%s, line %d: profession '%s' needs three known skills; it is left out.\n",
                                  fileName, lineNumber, current.name.c_str());
                return;
            }
        }
        records.push_back(std::move(current));
    }

    void keyword(std::string_view line) {
        size_t pos = 0;
        const std::string_view key = nextToken(line, pos, kBlank);
        // Blank lines, and whatever stands outside a block, are passed over without a report. So
        // are unknown keywords, which match no branch below.
        if (key.empty() || !open) return;
        if (sameText(key, "Name")) {
            current.name = cutName(nextToken(line, pos, kNameSeparators));
        } else if (sameText(key, "TrueName")) {
            // The quotes come right after the keyword and one separator.
            const std::string_view rest = line.substr(std::min(pos + 1, line.size()));
            // For TrueName "Sword Master", pos is 8 after the keyword and rest starts at 9 with
            // the quote. The closing quote is at 13, so 12 bytes from position 1 are kept, the
            // blank included. Without both quotes the true name stays as it was.
            const size_t close =
                rest.size() > 1 && rest[0] == '"' ? rest.find('"', 1) : std::string_view::npos;
            if (close != std::string_view::npos) current.trueName = cutName(rest.substr(1, close - 1));
        } else if (sameText(key, "Desc")) {
            current.descIndex = decimal(nextToken(line, pos, kBlank));
        } else if (sameText(key, "TopLevel")) {
            current.topLevel = sameText(nextToken(line, pos, kBlank), "true") ? 1 : 0;
        } else if (sameText(key, "Gump")) {
            current.gumpArt = decimal(nextToken(line, pos, kBlank));
        } else if (sameText(key, "Type")) {
            current.type = sameText(nextToken(line, pos, kBlank), "Category") ? 1 : 0;
        } else if (sameText(key, "Children")) {
            // Names are appended, so a second "Children" line in the block extends the list. They
            // stay plain text here, since a child's record may come later in the file;
            // ParseProfessions resolves them.
            for (std::string_view child = nextToken(line, pos, kListSeparators); !child.empty();
                 child = nextToken(line, pos, kListSeparators))
                current.children.push_back(cutName(child));
        } else if (sameText(key, "Skill")) {
            const std::string_view name = nextToken(line, pos, kListSeparators);
            const std::string_view value = nextToken(line, pos, kListSeparators);
            const int32_t index = LookupSkill(name);
            if (index < 0)
                VHReport::warning("%s, line %d: no skill is called '%.*s'.\n", fileName, lineNumber,
                                  static_cast<int>(name.size()), name.data());
            // An index of -1 becomes 0xFFFF by the cast. The entry is stored all the same, so that
            // end() sees it and drops the profession.
            current.skills.push_back({static_cast<uint16_t>(index), statValue(value)});
        } else if (sameText(key, "Stat")) {
            // The value is read whatever the stat is called; an unknown stat changes nothing and
            // is not reported.
            const std::string_view stat = nextToken(line, pos, kListSeparators);
            const uint16_t value = statValue(nextToken(line, pos, kListSeparators));
            if (sameText(stat, "Str")) current.strength = value;
            if (sameText(stat, "Dex")) current.dexterity = value;
            if (sameText(stat, "Int")) current.intelligence = value;
        }
    }

    void line(std::string_view text) {
        ++lineNumber;
        // Both words are looked for anywhere in the line and in exactly this case, unlike the
        // keywords, and before them: a line that contains either is not read as a keyword.
        if (text.find("Begin") != std::string_view::npos)
            begin();
        else if (text.find("End") != std::string_view::npos)
            end();
        else
            keyword(text);
    }
};

} // namespace

std::vector<ProfessionRecord> ParseProfessions(std::string_view text, const char* fileName) {
    Reader reader{fileName, {}, {}, false, 0};
    while (!text.empty()) {
        // Without a further newline this is npos, and substr then takes all that is left. A
        // carriage return before the newline stays in the line, but the token separators swallow
        // it.
        const size_t newline = text.find('\n');
        const std::string_view whole = text.substr(0, newline);
        // A longer line is cut, not read on as a line of its own.
        reader.line(whole.substr(0, kProfessionLineChars));
        // The last line needs its own case: npos + 1 wraps to 0, which would remove nothing and
        // loop forever.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    }
    if (reader.open) VHReport::warning("%s: the last block has no \"End\"; it is dropped.\n", fileName);
    // Linking waits until all records are read, because a growing vector would move them and leave
    // earlier parent pointers dangling. It also lets a parent stand before or after its children.
    std::vector<ProfessionRecord>& records = reader.records;
    for (const ProfessionRecord& record : records) {
        for (const std::string& child : record.children) {
            // A child name without a record is skipped. If several records list the same child,
            // the last of them in file order becomes its parent.
            const ProfessionRecord* found = FindProfession(records, child);
            if (found != nullptr) const_cast<ProfessionRecord*>(found)->parent = &record;
        }
    }
    // Moving hands over the vector's storage, so the records keep their addresses and the parent
    // pointers stay valid. A copy would carry pointers into the records of the vector it was taken
    // from.
    return std::move(records);
}

std::vector<ProfessionRecord> ReadProfessionFile() {
    std::FILE* f = FileManager::open(kProfessionFile, "r");
    if (f == nullptr) {
        VHReport::error("File:%s, Function:ProfessionGump::ReadProfessions: cannot open file '%s'.\n",
                        "windows_profession_data.cpp", kProfessionFile);
        return {};
    }
    std::string text;
    char buffer[4096];
    // Appended by count, so the text may contain null bytes. A read error ends the loop like the
    // end of the file, and what was read so far is parsed.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
    return ParseProfessions(text, kProfessionFile);
}

// The result points into records and holds only as long as that vector is neither changed nor
// destroyed. With duplicate names, the later records cannot be reached through here.
const ProfessionRecord* FindProfession(const std::vector<ProfessionRecord>& records, std::string_view name) {
    for (const ProfessionRecord& record : records)
        if (sameText(record.name, name)) return &record;
    return nullptr;
}

int32_t LookupSkill(std::string_view name) {
    for (size_t i = 0; i < kSkillTable.size(); ++i)
        if (sameText(name, kSkillTable[i])) return static_cast<int32_t>(i);
    return -1;
}

bool IsChoosableSkill(int32_t skillIndex) {
    // The range is checked against the loaded names, not against kSkillTable, so before any names
    // are loaded, with a count of 0, no skill can be chosen.
    if (skillIndex < 0 || skillIndex >= g_SkillNames.count) return false;
    const std::string& name = g_SkillNames.names[skillIndex];
    return !sameText(name, "stealth") && !sameText(name, "remove trap") && !sameText(name, "necromancy");
}

void BalanceSliders(std::array<int32_t, 3>& values, int32_t moved, const SliderBalance& group) {
    if (moved < 0 || moved > 2) return;
    // The two sliders that give way, in group order: moving 0 leaves 1 and 2, moving 1 leaves 0
    // and 2, moving 2 leaves 0 and 1.
    const size_t a = moved == 0 ? 1 : 0;
    const size_t b = moved == 2 ? 1 : 2;
    const auto clampValue = [&](int32_t v) { return std::clamp(v, group.minimum, group.maximum); };
    for (int pass = 0; pass < 2; ++pass) {
        // Positive when the group is over its total. An odd difference gives the larger part to b:
        // 3 splits into 1 and 2, and -3 into -1 and -2.
        const int32_t d = values[0] + values[1] + values[2] - group.total;
        if (d == 0) continue;
        int32_t half = d / 2;
        int32_t rest = d - half;
        // What one slider cannot give is asked of the other. With total 100, minimum 10 and values
        // 50, 12, 50 after moving the first, d is 12 and each should give 6. The second can only
        // give 2, so the third gives 10: 50, 10, 40.
        if (values[a] - half < group.minimum) {
            const int32_t s = group.minimum - (values[a] - half);
            half -= s;
            rest += s;
        }
        if (values[b] - rest < group.minimum) {
            const int32_t s = group.minimum - (values[b] - rest);
            rest -= s;
            half += s;
        }
        // The same exchange at the upper end. With total 100, maximum 50 and values 10, 48, 30, d
        // is -12; the second slider takes only 2 and the third takes 10: 10, 50, 40.
        if (values[a] - half > group.maximum) {
            const int32_t e = values[a] - half - group.maximum;
            half += e;
            rest -= e;
        }
        if (values[b] - rest > group.maximum) {
            const int32_t e = values[b] - rest - group.maximum;
            rest += e;
            half -= e;
        }
        // The exchanges can push a share back over a limit when both sliders run out of room, so
        // the range wins over the total: with minimum 10 and total 100, 90, 10, 10 stays at 110.
        values[a] = clampValue(values[a] - half);
        values[b] = clampValue(values[b] - rest);
    }
    // Matters when the sum is still under the floor. With total 60, floor 65 and 20 on each
    // slider, moving the first makes the second 25. The deficit is never split: if neither slider
    // has room for all of it, the values stay.
    const int32_t deficit = group.floor - (values[0] + values[1] + values[2]);
    if (deficit <= 0) return;
    for (size_t other : {a, b}) {
        if (values[other] < group.maximum && values[other] + deficit <= group.maximum) {
            values[other] += deficit;
            return;
        }
    }
}
