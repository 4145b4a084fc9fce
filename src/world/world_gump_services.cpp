/*
 * Keeps the installed gump services, falling back to a do-nothing default so the pointer is never
 * null.
 */
#include "world/world_gump_services.h"

namespace {
WorldGumpServices g_NoGumps;
WorldGumpServices* g_WorldGumps = &g_NoGumps;
} // namespace

WorldGumpServices& WorldGumps() {
    return *g_WorldGumps;
}

void SetWorldGumpServices(WorldGumpServices* services) {
    g_WorldGumps = services != nullptr ? services : &g_NoGumps;
}
