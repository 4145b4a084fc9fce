// The circle of transparency around the player, as far as the options and the configuration use it.
#pragma once

namespace CircleTrans {

void SetRadius(int radius);
void SetPos(int x, int y);

} // namespace CircleTrans
