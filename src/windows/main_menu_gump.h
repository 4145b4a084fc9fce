// The main menu, the client's first screen, as far as start-up creates it.
#pragma once

#include "gump/gump.h"

// Start-up adds it as a top-level gump and keeps it as the main menu.
class CMainMenuGump : public CGump {
public:
    CMainMenuGump();
};
