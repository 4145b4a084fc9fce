// The player's skill table and the change notices.
#include "windows/windows_skill_values.h"

#include "core/config_file.h"
#include "gump/gump_skill_names.h"
#include "windows/windows_journal.h"

#include <cstdio>
#include <cstdlib>

// Keeps the player's skill table and gathers each skill's changes until they reach the configured
// threshold, when a line of system text goes out. ReportSkillChange measures the new value against
// the stored one but does not store it, so the caller has to write g_SkillValues afterwards, or
// the next call counts the same change again. ResetSkillValues clears both tables and the request
// flag together.
std::array<SkillValue, kSkillSlots> g_SkillValues{};
std::array<int32_t, kSkillSlots> g_SkillChangeAccumulators{};

namespace {

constexpr uint16_t kReportHue = 0x58;
constexpr int32_t kReportFont = 3;

bool g_SkillGumpRequested = false;

} // namespace

void SetSkillGumpRequested(bool requested) {
    g_SkillGumpRequested = requested;
}

bool IsSkillGumpRequested() {
    return g_SkillGumpRequested;
}

void ReportSkillChange(int skill, uint16_t newValue) {
    if (skill < 0 || skill >= kSkillSlots) return;
    // Both sides are widened to signed 32 bits, so a fall from 505 to 500 gives -5.
    const int32_t change = int32_t{newValue} - int32_t{g_SkillValues[static_cast<size_t>(skill)].value};
    if (change == 0) return;
    int32_t& accumulator = g_SkillChangeAccumulators[static_cast<size_t>(skill)];
    accumulator += change;
    if (accumulator < g_ConfigOptions.skillReportDiff) return;
    accumulator = 0;
    // The table may have slots past the named skills; those are reported with an empty name.
    const char* const name = skill < kMaxSkills ? g_SkillNames.names[skill].c_str() : "";
    char text[256];
    std::snprintf(text, sizeof text,
                  change > 0 ? "Your skill in %s has increased by %.1f%%.  It is now %.1f%%."
                             : "Your skill in %s has decreased by %.1f%%.  It is now %.1f%%.",
                  name, std::abs(change) / 10.0, newValue / 10.0);
    ShowSystemText(kReportHue, kReportFont, text);
}

void ResetSkillValues() {
    g_SkillValues = {};
    g_SkillChangeAccumulators = {};
    g_SkillGumpRequested = false;
}
