// The options window, as far as the main window feeds its key-capture field and its colour items
// ask the hue window for a colour.
#pragma once

#include "gump/gump.h"

#include <cstdint>

class CHueGump;

class OptionsGump : public CGump {
public:
    bool IsOptionsGump() const override { return true; }
    // A key stored for the window (CGumpManager::GetCapturedKey) has reached its key-capture field.
    void OnChildKey(CGump* child) override;
};

// The stored colour options live with the option tables above the windows; nothing by default.
struct OptionColourServices {
    uint32_t (*get)(const char16_t* key) = [](const char16_t*) { return 0u; };
    void (*set)(const char16_t* key, uint32_t value) = [](const char16_t*, uint32_t) {};
};
void SetOptionColourServices(const OptionColourServices& services);

// A colour item's press: opens the hue window for the key (a hue number for a hue item, else a
// colour), or puts the one still open back on the screen. The picked value is stored on OK.
CHueGump* OpenOptionColourPicker(const char16_t* key, bool isHue);
// The hue window's answer: -1 when cancelled, else the hue. The waiting key is forgotten either way.
void OnColourPicked(int32_t hue);
