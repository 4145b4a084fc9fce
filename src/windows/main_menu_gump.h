// The main menu, the client's first screen, as far as start-up creates it, and the small modal
// yes/no question box.
#pragma once

#include "gump/gump.h"
#include "gump/gump_button.h"

#include <cstdint>

// Start-up adds it as a top-level gump and keeps it as the main menu.
class CMainMenuGump : public CGump {
public:
    CMainMenuGump();
};

// A question with a yes and a no button, each calling its callback with the box; userValue is the
// asker's to keep.
class CYesNoGump : public CGump {
public:
    CYesNoGump(const char* text, ButtonCallback yes, ButtonCallback no, uint32_t userValue);
    ~CYesNoGump() override;

    bool IsDisposable() const override { return false; }

    uint32_t userValue = 0;
};
