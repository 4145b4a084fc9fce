/*
 * Holds the current window services; the do-nothing set stands in for null, so callers can use the
 * reference unchecked.
 */
#include "world/world_object_windows.h"

namespace {
ObjectWindowServices g_NoWindows;
ObjectWindowServices* g_ObjectWindows = &g_NoWindows;
} // namespace

ObjectWindowServices& WorldObjectWindows() {
    return *g_ObjectWindows;
}

void SetObjectWindowServices(ObjectWindowServices* services) {
    g_ObjectWindows = services != nullptr ? services : &g_NoWindows;
}
