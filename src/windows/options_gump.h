// The options window, as far as the main window feeds its key-capture control.
#pragma once

#include "gump/gump.h"
#include "platform/types.h"

class OptionsGump : public CGump {
public:
    // A raw key stored for the window has reached its key-capture control.
    virtual void OnChildKey(CGump* child);

    plat::UINT m_capturedKey = 0;
    plat::LPARAM m_capturedLParam = 0;
};
