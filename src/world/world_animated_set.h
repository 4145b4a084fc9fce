// The animated set: the mobiles that play an action the server ordered (PlayAction adds them), with
// its per-frame update, which steps each one's frames by their delay, repeats and bounce.
#pragma once

#include <cstdint>

class CMobile;

// Nothing when the mobile is in the set already.
void AddAnimated(CMobile* mobile);
// The action ends: the mobile leaves the set and is drawn standing. A dying mobile (not the player)
// is then released with its death record and 1 returned, unless keepDying (its own destruction).
int RemoveAnimated(CMobile* mobile, int keepDying);
// The next frame of the mobile's action, or its end.
void AdvanceActionFrame(CMobile* mobile);
// Once before each presentation: every mobile of the set whose delay has passed takes a frame.
void UpdateAnimatedObjects();
// The mobiles in the set now.
int32_t AnimatedSetSize();
