// The draw manager: the per-cell draw lists of the world view.
#pragma once

namespace DrawManager {

void ClearMap();
void startup();
void InvalidateAll();

} // namespace DrawManager
