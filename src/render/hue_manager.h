// The hue manager.
#pragma once

#include <memory>

namespace HueManager {

class CHueManager {
public:
    CHueManager();
};
extern std::unique_ptr<CHueManager> g_pHueManager;

} // namespace HueManager
