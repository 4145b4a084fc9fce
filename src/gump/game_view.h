// The game view, as far as war mode and the mouse manager use it.
#pragma once

class CGump;

namespace GameView {

// Clears the object highlighted under the pointer, redrawing it; nothing when there is none.
void ClearHighlightedObject();
// The gump the highlighted object belongs to; null when nothing is highlighted.
CGump* HighlightedObjectGump();

} // namespace GameView
