// The hue manager.
#pragma once

namespace HueManager {

class CHueManager {
public:
    CHueManager();
};
extern CHueManager* g_pHueManager;

} // namespace HueManager
