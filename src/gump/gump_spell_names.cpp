// The spell table and its names.
#include "gump/gump_spell_names.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// A row's place is its spell number, and each circle fills eight rows in turn, so number / 8 is
// the 0-based circle: Fireball is row 17, and 17 / 8 gives 2, which CircleName answers with "Third
// Circle". Moving a row renumbers spells for every caller. Leaving one out still compiles, but
// shifts the rows behind it and ends the table with null pointers.
constexpr std::array<SpellRow, kSpellCount> kSpells = {{
    {"Clumsy (circle 1)", "Torgol Norquil", "12"},
    {"Create Food (circle 1)", "Faven Kami", "345"},
    {"Feeblemind (circle 1)", "Quil Kanor", "42"},
    {"Heal (circle 1)", "Drodro Rydro", "346"},
    {"Magic Arrow (circle 1)", "Ix Noreth", "82"},
    {"Night Sight (circle 1)", "Ven Nor", "67"},
    {"Reactive Armor (circle 1)", "Ix Quilmi", "376"},
    {"Weaken (circle 1)", "Nor Ub", "32"},
    {"Agility (circle 2)", "Gol Beldro", "15"},
    {"Cunning (circle 2)", "Ixven Belfa", "52"},
    {"Cure (circle 2)", "Dromi Fa", "34"},
    {"Harm (circle 2)", "Quillu Kasar", "26"},
    {"Magic Trap (circle 2)", "Tor Ubgol", "376"},
    {"Magic Untrap (circle 2)", "Venquil Norka", "17"},
    {"Protection (circle 2)", "Eth Golsar", "347"},
    {"Strength (circle 2)", "Ub Lu", "52"},
    {"Bless (circle 3)", "Lu Fami", "35"},
    {"Fireball (circle 3)", "Ryka Gol", "87"},
    {"Magic Lock (circle 3)", "Ix Quil", "713"},
    {"Poison (circle 3)", "Lu Ub", "2"},
    {"Telekinesis (circle 3)", "Ub Kator", "15"},
    {"Teleport (circle 3)", "Lu Vendro", "15"},
    {"Unlock (circle 3)", "Fa Ka", "17"},
    {"Wall of Stone (circle 3)", "Bel Bel", "13"},
    {"Arch Cure (circle 4)", "Lu Torub", "345"},
    {"Arch Protection (circle 4)", "Venmi Golix", "3457"},
    {"Curse (circle 4)", "Ublu Mi", "327"},
    {"Fire Field (circle 4)", "Ryka Torbel", "867"},
    {"Greater Heal (circle 4)", "Midro Norsar", "3456"},
    {"Lightning (circle 4)", "Kami Ryquil", "857"},
    {"Mana Drain (circle 4)", "Eth Venquil", "856"},
    {"Recall (circle 4)", "Fator Ub", "815"},
    {"Blade Spirits (circle 5)", "Belgol Tor Bel", "852"},
    {"Dispel Field (circle 5)", "Norix Tor Ixven", "3867"},
    {"Incognito (circle 5)", "Venfa Quileth Ethry", "132"},
    {"Magic Reflection (circle 5)", "Ryry Venlu Kaka", "356"},
    {"Mind Blast (circle 5)", "Ryry Belmi Misar", "8527"},
    {"Paralyze (circle 5)", "Norub Droquil Kafa", "356"},
    {"Poison Field (circle 5)", "Sarfa Sar Tor", "826"},
    {"Summ. Creature (circle 5)", "Golven Ry Fa", "156"},
    {"Dispel (circle 6)", "Lu Fa Fa", "357"},
    {"Energy Bolt (circle 6)", "Ryix Fa Tor", "82"},
    {"Explosion (circle 6)", "Golmi Ub Rytor", "857"},
    {"Invisibility (circle 6)", "Norgol Nor Torlu", "12"},
    {"Mark (circle 6)", "Normi Ubtor Kafa", "815"},
    {"Mass Curse (circle 6)", "Dro Quil Miven", "3527"},
    {"Paralyze Field (circle 6)", "Sarub Fa Kafa", "846"},
    {"Reveal (circle 6)", "Ix Nor Sar", "17"},
    {"Chain Lightning (circle 7)", "Dro Tor Sar", "8517"},
    {"Energy Field (circle 7)", "Tor Lu Ixmi", "8567"},
    {"Flame Strike (circle 7)", "Beldro Tornor Ven", "67"},
    {"Gate Travel (circle 7)", "Lu Tornor Ixgol", "857"},
    {"Mana Vampire (circle 7)", "Golgol Kaeth Vengol", "8156"},
    {"Mass Dispel (circle 7)", "Ry Mi Golven", "8357"},
    {"Meteor Swarm (circle 7)", "Sargol Ubmi Eth", "1657"},
    {"Polymorph (circle 7)", "Ub Lusar Torven", "156"},
    {"Earthquake (circle 8)", "Venka Ixeth Ix", "1457"},
    {"Energy Vortex (circle 8)", "Lueth Venbel Golmi", "8152"},
    {"Resurrection (circle 8)", "Golix Quilven Droquil", "134"},
    {"Air Elemental (circle 8)", "Venka Ethgol Torix", "156"},
    {"Summon Daemon (circle 8)", "Rytor Ub Torsar", "1567"},
    {"Earth Elemental (circle 8)", "Dro Ubeth Kami", "156"},
    {"Fire Elemental (circle 8)", "Quil Ix Ethnor", "1567"},
    {"Water Elemental (circle 8)", "Vengol Ixka Ka", "156"},
}};

// Indexed from 0, so the wording is one ahead of the index: entry 0 is the first circle.
constexpr std::array<const char*, 8> kCircles = {"First Circle",   "Second Circle", "Third Circle",
                                                 "Fourth Circle",  "Fifth Circle",  "Sixth Circle",
                                                 "Seventh Circle", "Eighth Circle"};

// The order is tied to the digits in kSpells, '1' being entry 0. Heal's "346" therefore reads
// Garlic, Ginseng, Spiders' silk; reordering the names would change the reagents of the spells.
constexpr std::array<const char*, 8> kReagents = {"Bloodmoss",     "Nightshade",    "Garlic",
                                                  "Ginseng",       "Mandrake root", "Spiders' silk",
                                                  "Sulfurous ash", "Black pearl"};

// Longer than any name text of the table.
char g_stripped[64];

} // namespace

// The row belongs to a constant table, so the pointer stays good for the whole run. The negative
// check must come before the cast, which would turn -1 into a huge index.
const SpellRow* SpellTableRow(int32_t spell) {
    if (spell < 0 || spell >= kSpellCount) return nullptr;
    return &kSpells[static_cast<size_t>(spell)];
}

const char* StripParenthesizedSuffix(const char* text) {
    if (text == nullptr) text = "";
    // The first " (" counts, not the last. In "Summ. Creature (circle 5)" it stands at index 14,
    // so 14 characters are kept and the space goes too.
    const char* const open = std::strstr(text, " (");
    size_t length = open != nullptr ? static_cast<size_t>(open - text) : std::strlen(text);
    // Callers may pass any text, not only the table's. At most 63 characters are kept, which
    // leaves the last of the 64 for the terminator.
    length = std::min(length, sizeof g_stripped - 1);
    std::memcpy(g_stripped, text, length);
    g_stripped[length] = '\0';
    return g_stripped;
}

// Two names can't be held at once: a second call overwrites the first, and both pointers then show
// the second name. Copy the first if both are needed.
const char* SpellName(int32_t spell) {
    const SpellRow* row = SpellTableRow(spell);
    return row != nullptr ? StripParenthesizedSuffix(row->nameText) : "";
}

// The circle of a valid spell always fits, since 63 / 8 is 7, the last entry.
const char* CircleName(int32_t circle) {
    if (circle < 0 || circle >= static_cast<int32_t>(kCircles.size())) return "Bad Circle";
    return kCircles[static_cast<size_t>(circle)];
}

// Takes the character, not its value: '7' - '1' is 6, Sulfurous ash, while the number 7 is
// refused. The terminator of a reagent string is refused as well, so a loop over the digits has to
// stop there itself.
const char* ReagentName(char digit) {
    if (digit < '1' || digit > '8') return "Bad reagent";
    return kReagents[static_cast<size_t>(digit - '1')];
}
