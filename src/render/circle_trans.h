// The circle of transparency around the player, as far as the options, the configuration and
// picking use it.
#pragma once

class CObj;

namespace CircleTrans {

void SetRadius(int radius);
void SetPos(int x, int y);
// The object fades see-through under the circle (and is not picked there).
bool IsSeeThrough(const CObj& object);

} // namespace CircleTrans
