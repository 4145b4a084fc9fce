// The skill names and use flags that the macros and the skills window share, read from the skills
// data files.
#pragma once

#include <cstdint>
#include <span>
#include <string>

constexpr int kMaxSkills = 49;
constexpr size_t kMaxSkillNameLength = 79;

struct SkillNameTable {
    std::string names[kMaxSkills];
    uint8_t useFlags[kMaxSkills] = {}; // bit 0: the skill can be used actively
    int count = 0;
    uint8_t sorted[kMaxSkills + 1] = {}; // skill numbers in name order
};
extern SkillNameTable g_SkillNames;

// One skill record: its use flag, then its name. False for a record without a name byte.
bool ParseSkillRecord(std::span<const uint8_t> record, uint8_t* useFlag, std::string* name);
// Fills the table from the skills data files.
void LoadSkillNames();
