// The set of mobiles that play an action, which the animation code steps every tick.
#pragma once

class CMobile;

namespace AnimatedSet {

// Nothing when the mobile is in the set already.
void Add(CMobile* mobile);
// A dying mobile that leaves the set is released with its death record, unless keepDying.
void Remove(CMobile* mobile, bool keepDying);

} // namespace AnimatedSet
