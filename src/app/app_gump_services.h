// The application's side of the gump framework's calls upward.
#pragma once

namespace CApp {

// Installs what the gump framework needs of the application; start-up calls it first.
void InstallGumpAppServices();

} // namespace CApp
