// The regions of the world maps.
#pragma once

namespace RegionManager {

void startup();
void shutdown();

} // namespace RegionManager
