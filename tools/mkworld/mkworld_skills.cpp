// The demo's skills: their names and which can be used, and a group file that gathers the
// fighting skills apart from the rest.
#include "mkworld.h"

#include "fixtures/index_data_writer.h"
#include "fixtures/skills_writer.h"

#include <array>

namespace mkworld {
namespace {

constexpr uint32_t kSkillEntries = 49;
// An empty file cannot be mapped, so no record starts at offset 0.
constexpr uint32_t kLeadingBytes = 4;
constexpr uint8_t kUsable = 1;
constexpr int32_t kCombatGroup = 1;

const std::array<fixtures::SkillRecord, kSkillEntries> kSkills = {{
    {"Alchemy", 0},
    {"Anatomy", kUsable},
    {"Animal Lore", kUsable},
    {"Item Identification", kUsable},
    {"Arms Lore", kUsable},
    {"Parrying", 0},
    {"Begging", kUsable},
    {"Blacksmithy", 0},
    {"Bowcraft", 0},
    {"Peacemaking", kUsable},
    {"Camping", 0},
    {"Carpentry", 0},
    {"Cartography", 0},
    {"Cooking", 0},
    {"Detect Hidden", kUsable},
    {"Enticement", kUsable},
    {"Evaluate Intelligence", kUsable},
    {"Healing", 0},
    {"Fishing", 0},
    {"Forensic Evaluation", kUsable},
    {"Herding", 0},
    {"Hiding", kUsable},
    {"Provocation", kUsable},
    {"Inscription", kUsable},
    {"Lockpicking", 0},
    {"Magery", 0},
    {"Resisting Spells", 0},
    {"Tactics", 0},
    {"Snooping", 0},
    {"Musicianship", 0},
    {"Poisoning", kUsable},
    {"Archery", 0},
    {"Spirit Speak", kUsable},
    {"Stealing", kUsable},
    {"Tailoring", 0},
    {"Animal Taming", kUsable},
    {"Taste Identification", kUsable},
    {"Tinkering", 0},
    {"Tracking", kUsable},
    {"Veterinary", 0},
    {"Swordsmanship", 0},
    {"Mace Fighting", 0},
    {"Fencing", 0},
    {"Wrestling", 0},
    {"Lumberjacking", 0},
    {"Mining", 0},
    {"Meditation", kUsable},
    {"Stealth", kUsable},
    {"Disarm", 0},
}};

// Anatomy, parrying, healing, tactics, swordsmanship and wrestling: the demo character's four
// and two more, so that the open group fills the window's first view.
constexpr int kCombatSkills[] = {1, 5, 17, 27, 40, 43};

} // namespace

void writeSkills(WorldWriter& out) {
    fixtures::IndexDataDescription skills;
    skills.entryCount = kSkillEntries;
    skills.leadingBytes = kLeadingBytes;
    skills.items = fixtures::skillItems({kSkills.begin(), kSkills.end()});
    out.check(fixtures::writeIndexData(out.folder(), "skills.idx", "skills.mul", skills), "skills.idx");

    fixtures::SkillGroupFile groups;
    groups.names = {"Miscellaneous", "Combat"};
    groups.groupOf.assign(50, 0);
    for (int skill : kCombatSkills) groups.groupOf[static_cast<size_t>(skill)] = kCombatGroup;
    out.write("skillgrp.mul", fixtures::buildSkillGroupFile(groups));
}

} // namespace mkworld
