// The weather.
#pragma once

namespace WeatherManager {

void startup();
void shutdown();
// Per 76 ms tick.
void Update();
// The weather's particles go.
void Clear();

} // namespace WeatherManager
