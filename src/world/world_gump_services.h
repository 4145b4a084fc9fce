// What the object model asks of the gump framework: the view that follows the player, the path walk
// it drives and the pointer over it. The gump framework installs its own at start-up; until then
// there is no view, no path to walk and the pointer rests at the player.
#pragma once

#include <cstdint>

class WorldGumpServices {
public:
    virtual ~WorldGumpServices() = default;
    // The view scrolled by (dx, dy) pixels: missiles and overhead texts follow the world.
    virtual void OffsetMissileGumps(int32_t, int32_t) {}
    virtual void RestackBarks() {}
    virtual void DeleteMissileGumps() {}
    // False when no path to the tile is found.
    virtual bool WalkPathTo(int32_t, int32_t, int32_t) { return false; }
    virtual void ClearHoveredObject() {}
    virtual bool IsMouseInWalkEllipse() { return true; }
    // A notoriety of 100 or more was read: the view's confirmations take their milder wording.
    virtual void OddNotorietySeen() {}
};

WorldGumpServices& WorldGumps();
// Null puts back the services of no view.
void SetWorldGumpServices(WorldGumpServices* services);
