// The skill list window and the skill names it shows.
#pragma once

#include "gump/gump_skill_names.h"

// Reads "skillgrp.mul" into the skill groups; the groups are reset when it cannot be read.
void LoadSkillGroups();
