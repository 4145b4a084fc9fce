// The windows' side of the gump framework's calls upward.
#pragma once

// Installs the gump framework's window and journal services; start-up calls it before the gump
// manager starts.
void InstallGumpWindowServices();
