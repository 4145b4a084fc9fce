// The world view's scroll offset: the world pixel at the back buffer's top-left pixel. The scene's
// draw manager moves it as the player walks; the kit's blitters take it off world positions.
#pragma once

#include <cstdint>

namespace RenderView {

int32_t GetScrollX();
int32_t GetScrollY();
void SetScroll(int32_t x, int32_t y);

} // namespace RenderView
