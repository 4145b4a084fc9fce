// The options window, as far as the main window feeds its key-capture field.
#pragma once

#include "gump/gump.h"

class OptionsGump : public CGump {
public:
    bool IsOptionsGump() const override { return true; }
    // A key stored for the window (CGumpManager::GetCapturedKey) has reached its key-capture field.
    void OnChildKey(CGump* child) override;
};
