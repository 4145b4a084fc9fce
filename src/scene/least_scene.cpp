// The least forms of the renderer's managers that start-up and the application state call. The
// renderer's own code replaces them here.
#include "scene/scene_draw_manager.h"

// The world background goes with the draw manager's background image, still to come.
void DrawManager::ClearBackground() {}
