// The player's skills as the server reports them, which the skills window shows, and the notices
// of their changes.
#pragma once

#include <array>
#include <cstdint>

constexpr int kSkillSlots = 50;

struct SkillValue {
    // Tenths of a percent.
    uint16_t value = 0;
    uint16_t base = 0;
    // 0 up, 1 down, 2 locked.
    uint8_t lock = 0;
};
extern std::array<SkillValue, kSkillSlots> g_SkillValues;

// The change since the last report, per skill, in tenths. Wide enough that no run of changes wraps.
extern std::array<int32_t, kSkillSlots> g_SkillChangeAccumulators;

// The skills window was asked for: the next skill list opens it.
void SetSkillGumpRequested(bool requested);
bool IsSkillGumpRequested();

// Before the new value is stored: adds the change to the skill's accumulator and, once it reaches
// the configured threshold, tells the player. An index outside the table changes nothing.
void ReportSkillChange(int skill, uint16_t newValue);

// Every value, accumulator and the request flag back to their start.
void ResetSkillValues();
