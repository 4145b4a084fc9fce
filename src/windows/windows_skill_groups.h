// The player's arrangement of skills into named groups, kept per character in "skillgrp.mul", and
// the edits the skills window makes to it.
#pragma once

#include "windows/windows_skill_values.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr int kMaxSkillGroups = 12;
// A name is stored in 17 bytes: at most 16 characters and a terminator.
constexpr size_t kSkillGroupNameBytes = 17;
constexpr size_t kMaxSkillGroupName = kSkillGroupNameBytes - 1;
// A skill in no group is listed before the first header.
constexpr int32_t kNoSkillGroup = -1;

struct SkillGroups {
    int32_t count = 1;
    std::array<std::string, kMaxSkillGroups> names{"Miscellaneous"};
    // Every skill starts in the first group.
    std::array<int32_t, kSkillSlots> groupOf{};
};
extern SkillGroups g_SkillGroups;

// The file's bytes: the count, the names of groups 1 on, then the group of every skill.
std::vector<uint8_t> WriteSkillGroupFile(const SkillGroups& groups);
// False for bytes that do not hold a whole table whose count and group numbers agree; *why then
// says what is wrong and *out is untouched.
bool ParseSkillGroupFile(std::span<const uint8_t> bytes, SkillGroups* out, std::string* why);

// Reads the character's file, else the shared one; a missing file leaves the default groups, a
// malformed one resets them with a report.
void LoadSkillGroups();
// Writes the character's file, else the shared one; a failure is reported and the game goes on.
void SaveSkillGroups();

// The edits; each returns false and changes nothing when it cannot be made.
// A group "New Group" at the end; false when all are taken.
bool AddSkillGroup(SkillGroups& groups);
// Any but the first; its skills move to the first and the later groups close up. *moved counts them.
bool DeleteSkillGroup(SkillGroups& groups, int32_t group, int32_t* moved);
// An empty name keeps the old one; a long one is cut.
bool RenameSkillGroup(SkillGroups& groups, int32_t group, const std::string& name);
bool MoveSkillToGroup(SkillGroups& groups, int32_t skill, int32_t group);
// The skills of the group, in the skill names' sorted order.
std::vector<int32_t> SkillsInGroup(const SkillGroups& groups, int32_t group);
