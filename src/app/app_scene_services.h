// The upper rooms' side of the scene's calls upward.
#pragma once

namespace CApp {

// Installs what the scene needs of the gump framework, the windows and the chat; start-up calls it
// first.
void InstallSceneServices();

} // namespace CApp
