// The application's side of the gump framework's calls upward.
#pragma once

namespace CApp {

// Installs what the gump framework needs of the application; start-up calls it first.
void InstallGumpAppServices();
// The option tables, the configuration rewrite and the filter lists for the options window.
void InstallOptionsWindowServices();

} // namespace CApp
