// The game view, as far as war mode uses it.
#pragma once

namespace GameView {

// Clears the object highlighted under the pointer, redrawing it; nothing when there is none.
void ClearHighlightedObject();

} // namespace GameView
