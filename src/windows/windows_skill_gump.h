// The skill list window and the skill names it shows.
#pragma once

// Reads the skill names and flags from the skills data files.
void LoadSkillNames();
// Reads "skillgrp.mul" into the skill groups; the groups are reset when it cannot be read.
void LoadSkillGroups();
