// The weather.
#pragma once

#include <cstdint>

namespace WeatherManager {

void startup();
void shutdown();
// Per 76 ms tick.
void Update();
// The weather's particles go.
void Clear();
// Every particle moves by the view's scroll change.
void OffsetParticles(int32_t dx, int32_t dy);

} // namespace WeatherManager
