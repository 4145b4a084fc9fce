// Pathfinding.
#pragma once

namespace PathManager {

void startup();
void shutdown();

} // namespace PathManager
