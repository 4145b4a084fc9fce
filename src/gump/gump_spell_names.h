// The spell table that the spellbook, the spell icons and the macros share: each spell's name text,
// its rune words and its reagents, with the circle and reagent names.
#pragma once

#include <cstdint>

constexpr int32_t kSpellCount = 64;
constexpr int32_t kSpellsPerCircle = 8;

struct SpellRow {
    // The name, then " (" and a part that is never shown.
    const char* nameText;
    const char* runes;
    // One digit a reagent, '1' to '8'.
    const char* reagents;
};

// Null for a spell outside 0 to 63.
const SpellRow* SpellTableRow(int32_t spell);
// The part of the text before " ("; the whole text when it has none. The answer lives in one shared
// buffer until the next call.
const char* StripParenthesizedSuffix(const char* text);
// The shown name of the spell; "" for a spell outside the table.
const char* SpellName(int32_t spell);
// 0-based circle; "Bad Circle" outside 0 to 7.
const char* CircleName(int32_t circle);
// The reagent of a digit; "Bad reagent" for any other character.
const char* ReagentName(char digit);
