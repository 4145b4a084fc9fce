// What the status and combat handlers keep, and the steps they share with their tests.
#pragma once

#include "core/byte_reader.h"
#include "windows/windows_skill_values.h"
#include "windows/windows_status_gump.h"

#include <cstdint>
#include <span>

class CMobile;

// The last mobile status read (0x11), whole.
extern StatusRecord g_StatusRecord;
// The player's combatant (0x30; 0 for none or for a mobile the client does not know).
extern uint32_t g_CombatantSerial;

struct StatusPair {
    uint16_t current = 0;
    uint16_t maximum = 0;
    bool set = false;
};
// The pairs of 0x2D and 0xA1-0xA3, each applied only when set.
struct StatusValues {
    uint32_t serial = 0;
    StatusPair hits, mana, stamina;
};
// The player keeps its stamina; target bars take the hit points; the mobile's first status bar
// takes every pair and is redrawn.
void ApplyStatusValues(CMobile& mobile, const StatusValues& values);

struct SkillEntry {
    uint16_t number = 0;
    SkillValue value;
};
// The 0xFE form from its count on: names and use flags replace the name table, cut to its slots
// and to the entries the message holds.
void ReadSkillNames(ByteReader& fields, std::span<const uint8_t> message);
