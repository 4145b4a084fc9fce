// The circle of transparency around the player, as far as the options use it.
#pragma once

namespace CircleTrans {

void SetRadius(int radius);

} // namespace CircleTrans
