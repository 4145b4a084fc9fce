// The skill groups, their file and their edits.
#include "windows/windows_skill_groups.h"

#include "core/byte_reader.h"
#include "core/report_log.h"
#include "gump/gump_character_files.h"
#include "gump/gump_skill_names.h"

#include <algorithm>
#include <cstring>

// Keeps the skill groups in one global, turns them to and from a small binary file, and edits
// them. Loading resets the global and then fills it from the character's file or the shared one;
// saving writes it back. The edit functions work on whichever groups they are given and do not
// save, so a caller that wants a change kept calls SaveSkillGroups afterwards. Skills refer to
// groups by index, so the names and the skills' indices must change together.
SkillGroups g_SkillGroups;

namespace {

constexpr char kGroupFile[] = "skillgrp.mul";
constexpr char kNewGroupName[] = "New Group";

// Lowest byte first, to match ReadU32LE: 0x01020304 becomes 04 03 02 01.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Empty when there is no character path; load and save then use the plain file name.
std::string characterFile() {
    return CharacterFilePath(kGroupFile).value_or(std::string());
}

} // namespace

std::vector<uint8_t> WriteSkillGroupFile(const SkillGroups& groups) {
    std::vector<uint8_t> out;
    putU32(out, static_cast<uint32_t>(groups.count));
    // Starts at 1 because group 0's name is not stored; the count still includes it, so 3 groups
    // give 2 name slots.
    for (int32_t g = 1; g < groups.count; ++g) {
        uint8_t slot[kSkillGroupNameBytes] = {};
        const std::string& name = groups.names[static_cast<size_t>(g)];
        // The slot was zeroed, so a shorter name is padded with zeros.
        std::memcpy(slot, name.data(), std::min(name.size(), kMaxSkillGroupName));
        out.insert(out.end(), slot, slot + kSkillGroupNameBytes);
    }
    for (int32_t group : groups.groupOf) putU32(out, static_cast<uint32_t>(group));
    return out;
}

bool ParseSkillGroupFile(std::span<const uint8_t> bytes, SkillGroups* out, std::string* why) {
    ByteReader r(bytes);
    const uint32_t count = r.ReadU32LE();
    if (r.Failed()) return *why = "it is shorter than its group count", false;
    if (count < 1 || count > kMaxSkillGroups) return *why = "its group count is not 1 to 12", false;
    // Filled apart from the caller's groups, so a failure halfway leaves *out untouched.
    SkillGroups groups;
    groups.count = static_cast<int32_t>(count);
    for (uint32_t g = 1; g < count; ++g) {
        const std::span<const uint8_t> slot = r.ReadBytes(kSkillGroupNameBytes);
        if (r.Failed()) return *why = "it is shorter than its group names", false;
        const auto* text = reinterpret_cast<const char*>(slot.data());
        // The bound stops the scan when a name fills its slot without a terminating zero.
        groups.names[g].assign(text, strnlen(text, kMaxSkillGroupName));
    }
    for (int32_t& group : groups.groupOf) {
        group = static_cast<int32_t>(r.ReadU32LE());
        if (r.Failed()) return *why = "it is shorter than the groups of the skills", false;
        if (group < kNoSkillGroup || group >= groups.count)
            return *why = "a skill's group is not one of its groups", false;
    }
    *out = std::move(groups);
    return true;
}

void LoadSkillGroups() {
    g_SkillGroups = SkillGroups();
    std::string bytes;
    std::string name = characterFile();
    // The shared file is tried only when the character's cannot be read, not when it is read but
    // rejected.
    if (name.empty() || !ReadGameFile(name, &bytes)) {
        name = kGroupFile;
        if (!ReadGameFile(name, &bytes)) return;
    }
    std::string why;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (!ParseSkillGroupFile(std::span(data, bytes.size()), &g_SkillGroups, &why))
        VHReport::warning("LoadSkillGroups: '%s' is not used, %s; the groups start anew.\n", name.c_str(),
                          why.c_str());
}

void SaveSkillGroups() {
    std::string name = characterFile();
    if (name.empty()) name = kGroupFile;
    const std::vector<uint8_t> bytes = WriteSkillGroupFile(g_SkillGroups);
    WriteUserFile(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                  "SaveSkillGroups");
}

bool AddSkillGroup(SkillGroups& groups) {
    if (groups.count >= kMaxSkillGroups) return false;
    groups.names[static_cast<size_t>(groups.count++)] = kNewGroupName;
    return true;
}

// Group 0 cannot be deleted, as it takes in the skills of deleted groups. Deleting 2 of groups 0
// to 4 sends its skills to 0, turns 3 into 2 and 4 into 3, and leaves a count of 4. Only the
// skills sent to 0 count as moved.
bool DeleteSkillGroup(SkillGroups& groups, int32_t group, int32_t* moved) {
    *moved = 0;
    if (group <= 0 || group >= groups.count) return false;
    for (int32_t& g : groups.groupOf) {
        if (g == group) {
            g = 0;
            ++*moved;
        } else if (g > group) {
            --g;
        }
    }
    for (int32_t g = group; g + 1 < groups.count; ++g)
        groups.names[static_cast<size_t>(g)] = std::move(groups.names[static_cast<size_t>(g + 1)]);
    // Empties the slot left over at the end, also when the last group was the one deleted.
    groups.names[static_cast<size_t>(--groups.count)].clear();
    return true;
}

bool RenameSkillGroup(SkillGroups& groups, int32_t group, const std::string& name) {
    if (group < 0 || group >= groups.count || name.empty()) return false;
    // Cut to the length the file keeps, so the name reads back the same.
    groups.names[static_cast<size_t>(group)] = name.substr(0, kMaxSkillGroupName);
    return true;
}

bool MoveSkillToGroup(SkillGroups& groups, int32_t skill, int32_t group) {
    if (skill < 0 || skill >= kSkillSlots || group < kNoSkillGroup || group >= groups.count) return false;
    groups.groupOf[static_cast<size_t>(skill)] = group;
    return true;
}

// The result follows the order of the sorted name table, not the skill numbers.
std::vector<int32_t> SkillsInGroup(const SkillGroups& groups, int32_t group) {
    std::vector<int32_t> out;
    for (int i = 0; i < g_SkillNames.count && i < kMaxSkills; ++i) {
        const int32_t skill = g_SkillNames.sorted[i];
        if (skill < kSkillSlots && groups.groupOf[static_cast<size_t>(skill)] == group) out.push_back(skill);
    }
    return out;
}
