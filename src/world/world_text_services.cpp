/*
 * Holds a never-null pointer to the current services; the installer keeps ownership and must keep
 * them alive.
 */
#include "world/world_text_services.h"

namespace {
WorldTextServices g_NoTexts;
WorldTextServices* g_WorldTexts = &g_NoTexts;
} // namespace

WorldTextServices& WorldTexts() {
    return *g_WorldTexts;
}

void SetWorldTextServices(WorldTextServices* services) {
    g_WorldTexts = services != nullptr ? services : &g_NoTexts;
}
