// The skill list window and the skill names it shows.
#pragma once

// Reads the skill names and flags from the skills data files.
void LoadSkillNames();
