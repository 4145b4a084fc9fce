// The world view's redraw: once per frame, the world and its lighting inside every rectangle the
// dirty list holds, then the list emptied. While the placement preview has a list, it is first built
// at the tile under the mouse.
#pragma once

#include <cstdint>

// Where the mouse points on the game view, which the gump framework knows; the application installs
// it at start-up. Until then the mouse is over no tile and the preview is not built.
struct RedrawServices {
    // The map tile under the mouse while the mouse is over the game view.
    bool (*tileUnderMouse)(int32_t* tileX, int32_t* tileY) = [](int32_t*, int32_t*) { return false; };
};
void SetRedrawServices(const RedrawServices& services);

namespace DrawManager {

// Repaints the world and its lighting inside every dirty rectangle; once per frame.
void RedrawDirty();

} // namespace DrawManager
