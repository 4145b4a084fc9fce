/*
 * Builds a fresh skill table from the data cache and moves it into the global in one step.
 * LoadSkillNames asks for each possible skill, ParseSkillRecord splits the record into flag and
 * name, and the kept entries are then indexed by name. Until that last move, readers of the global
 * see the old table.
 */
#include "gump/gump_skill_names.h"

#include "core/data_cache.h"
#include "core/report_log.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr DataFileId kSkillsIndex = 15;
constexpr DataFileId kSkillsData = 16;
} // namespace

SkillNameTable g_SkillNames;

bool ParseSkillRecord(std::span<const uint8_t> record, uint8_t* useFlag, std::string* name) {
    // A record needs its flag byte; a name that would not fit its slot is cut.
    if (record.empty()) return false;
    *useFlag = record[0];
    const std::span<const uint8_t> text = record.subspan(1);
    const auto* begin = reinterpret_cast<const char*>(text.data());
    // The shortest limit wins: bytes left, 79, or the first zero byte. A record of the flag byte
    // alone passes with an empty name.
    const size_t length = std::min({text.size(), kMaxSkillNameLength, strnlen(begin, text.size())});
    name->assign(begin, length);
    return true;
}

void LoadSkillNames() {
    SkillNameTable table;
    for (uint32_t skill = 0; skill < kMaxSkills; ++skill) {
        uint32_t length = 0, extra = 0;
        const uint8_t* bytes = CDHDCache::GetCacheItem(kSkillsIndex, kSkillsData, skill, &length, &extra);
        if (bytes == nullptr) continue;
        if (!ParseSkillRecord(std::span(bytes, length), &table.useFlags[table.count],
                              &table.names[table.count])) {
            VHReport::warning("LoadSkillNames: skill %u has an empty record; skipped.\n", skill);
            continue;
        }
        ++table.count;
    }
    for (int i = 0; i < table.count; ++i) table.sorted[i] = static_cast<uint8_t>(i);
    // Names compare by character code, so capitals come before small letters; equal names keep
    // their loading order.
    std::stable_sort(table.sorted, table.sorted + table.count,
                     [&](uint8_t a, uint8_t b) { return table.names[a] < table.names[b]; });
    g_SkillNames = std::move(table);
}
