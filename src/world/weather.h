// The weather.
#pragma once

namespace WeatherManager {

void startup();
void shutdown();
// Per 76 ms tick.
void Update();

} // namespace WeatherManager
