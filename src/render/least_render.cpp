// The least forms of the renderer's managers that start-up and the application state call. The
// renderer's own code replaces them here.
#include "render/render_draw_manager.h"
#include "render/render_effects.h"

// No effect clings to a mobile yet.
int32_t GetAttachedEffects(const CMobile&, std::span<AttachedEffect>) {
    return 0;
}

// The world background goes with the draw manager's background image, still to come.
void DrawManager::ClearBackground() {}
