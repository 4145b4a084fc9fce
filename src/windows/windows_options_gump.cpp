// The options window's colour items: the hue window they open and the option its answer sets.
#include "windows/windows_options_gump.h"

#include "gump/gump_manager.h"
#include "render/render_hues.h"
#include "windows/windows_hue_picker.h"

#include <string>

namespace {

constexpr int32_t kPickerX = 100, kPickerY = 100;
constexpr uint32_t kPreviewArt = 120;
constexpr uint16_t kStartHue = 3;

OptionColourServices g_Services;

// The colour item waiting for the open picker's answer.
struct Waiting {
    std::u16string key;
    bool isHue = false;
    CHueGump* picker = nullptr;
};
Waiting g_Waiting;

} // namespace

void SetOptionColourServices(const OptionColourServices& services) {
    g_Services = services;
}

CHueGump* OpenOptionColourPicker(const char16_t* key, bool isHue) {
    if (key == nullptr) return nullptr;
    if (g_Waiting.picker != nullptr) {
        g_Waiting.picker->ClampToScreen();
        return g_Waiting.picker;
    }
    auto* picker = new CHueGump(kPickerX, kPickerY, kPreviewArt, false, nullptr, kStartHue);
    picker->optionsAnswer = 1;
    g_Waiting = {key, isHue, picker};
    CGumpManager::AddGump(picker, nullptr, 0);
    return picker;
}

void OnColourPicked(int32_t hue) {
    const Waiting waiting = g_Waiting;
    g_Waiting = {};
    if (waiting.picker == nullptr || hue < 0) return;
    const uint32_t value =
        waiting.isHue ? static_cast<uint32_t>(hue) : HueManager::HueRow((hue & 0x3FFF) - 1)[0];
    if (value != g_Services.get(waiting.key.c_str())) g_Services.set(waiting.key.c_str(), value);
}
