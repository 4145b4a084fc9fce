// The upper rooms' side of what sound and music ask.
#pragma once

namespace CApp {

// Installs the player, the remap tables and the main window for the sound and music managers.
void InstallMediaServices();

} // namespace CApp
