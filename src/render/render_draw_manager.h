// The draw manager, as far as start-up, the display and the graphic manager use it.
#pragma once

#include <cstdint>

namespace DrawManager {

void ClearMap();
void startup();
// The world-pixel position of the back buffer's top-left pixel.
int32_t GetScrollX();
int32_t GetScrollY();
// Dirties every land tile whose land id equals artId in its low 15 bits.
void DirtyLandByArt(uint16_t artId);
// Takes every item whose graphic is graphic out of the draw lists and puts it back, so that its
// sort key and rectangle follow new art.
void ReAddByGraphic(uint16_t graphic);

} // namespace DrawManager
