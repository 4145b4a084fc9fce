/*
 * Keeps one scroll offset for the whole program, zero until SetScroll first replaces both
 * coordinates together.
 */
#include "render/render_view.h"

namespace {

struct ViewScroll {
    int32_t x = 0;
    int32_t y = 0;
};
ViewScroll g_ViewScroll;

} // namespace

int32_t RenderView::GetScrollX() {
    return g_ViewScroll.x;
}

int32_t RenderView::GetScrollY() {
    return g_ViewScroll.y;
}

void RenderView::SetScroll(int32_t x, int32_t y) {
    g_ViewScroll = {x, y};
}
