// The body-type table and the animated item data, both filled at start-up.
#pragma once

void LoadAnimData();
void InitBodyTypes();
