// What the profession screen is made of apart from its drawing: the records of "prof.txt" with their
// reader, the table of skill names the file uses, the skills a new character may not choose, and
// the balancing of a group of three sliders that keeps their total.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ProfessionSkill {
    uint16_t skill = 0;
    uint16_t value = 0;
};

struct ProfessionRecord {
    std::string name;     // the key that child lists use
    std::string trueName; // cut to 127 bytes
    int32_t descIndex = 0;
    int32_t gumpArt = 0;
    uint8_t type = 0; // 1 category, 0 profession
    uint8_t topLevel = 0;
    uint16_t strength = 0;
    uint16_t dexterity = 0;
    uint16_t intelligence = 0;
    std::vector<ProfessionSkill> skills;
    std::vector<std::string> children;
    const ProfessionRecord* parent = nullptr;
};

constexpr const char* kProfessionFile = "prof.txt";
constexpr size_t kProfessionLineChars = 254;
constexpr size_t kProfessionSkills = 3;

// The records of the text in file order, parents linked. Malformed blocks are reported, naming
// fileName, and left out: a profession needs three known skills.
std::vector<ProfessionRecord> ParseProfessions(std::string_view text, const char* fileName);
// Reads "prof.txt" through the search paths; empty (with a report) when it is missing.
std::vector<ProfessionRecord> ReadProfessionFile();
// The first record of that name, ignoring case, or null.
const ProfessionRecord* FindProfession(const std::vector<ProfessionRecord>& records, std::string_view name);

// The skill's index in the file's table, -1 when the name is not in it.
int32_t LookupSkill(std::string_view name);
// False for the skills that the skill-name table names "stealth", "remove trap" or "necromancy".
bool IsChoosableSkill(int32_t skillIndex);

// Three sliders whose values keep a total: the moved one stays, the other two (in group order)
// take the difference, each within [minimum, maximum]; below the floor, the first of them that can
// take all of the deficit does.
struct SliderBalance {
    int32_t total = 0;
    int32_t floor = 0;
    int32_t minimum = 0;
    int32_t maximum = 100;
};
void BalanceSliders(std::array<int32_t, 3>& values, int32_t moved, const SliderBalance& group);
