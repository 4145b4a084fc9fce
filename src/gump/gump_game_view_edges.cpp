// The frame around the game view in a window: four edge gumps of repeated gump art. Dragging one
// moves the game view inside the window, never past the window's left and top edges nor beyond its
// right and bottom.
#include "core/report_log.h"
#include "gump/gump_game_view_state.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_graphic_manager.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t kEdges = 4;

struct EdgePlace {
    int32_t x, y, width, height;
};

// Edge 0 top, 1 bottom, 2 left, 3 right, relative to the game area.
EdgePlace placeOf(int32_t which) {
    // Only the thickness of each art matters. The horizontal edges also cover the corners: with a
    // screen of 640 x 480, vertical art 10 wide and horizontal art 8 high, the top edge is at
    // (-10, -8), 660 x 8, and the right one at (640, 0), 10 x 480.
    int32_t hw = 0, hh = 0, vw = 0, vh = 0;
    GumpArt::GetSize(GameAreaEdgeGump::kHorizontalArt, &hw, &hh);
    GumpArt::GetSize(GameAreaEdgeGump::kVerticalArt, &vw, &vh);
    const int32_t w = GraphicManager::GetScreenWidth(), h = GraphicManager::GetScreenHeight();
    switch (which) {
    case 0:
        return {-vw, -hh, w + 2 * vw, hh};
    case 1:
        return {-vw, h, w + 2 * vw, hh};
    case 2:
        return {-vw, 0, vw, h};
    default:
        return {w, 0, vw, h};
    }
}

// The piece repeated along the edge, the last one cut by the frame's end.
void fillFrame(uint16_t* frame, int32_t pitch, int32_t width, int32_t height, uint32_t art, bool across) {
    int32_t pw = 0, ph = 0;
    GumpArt::GetSize(art, &pw, &ph);
    uint16_t* pixels = FramePixels(frame);
    // A piece without size must stop here, as a step of 0 would never end the loop below.
    if (pixels == nullptr || pw <= 0 || ph <= 0) return;
    const plat::Rect clip{0, 0, width, height};
    const int32_t step = across ? pw : ph;
    for (int32_t at = 0; at < (across ? width : height); at += step)
        GumpArt::DrawClipped(SpanCopy, art, clip, across ? at : 0, across ? 0 : at, pixels, pitch, height);
}

std::vector<CGump*> edgeGumps() {
    // Collected first and deleted by the caller afterwards, because deleting during the walk would
    // lose the next link.
    std::vector<CGump*> edges;
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) {
        if (!VH_GUMP_VALID(g)) break;
        if (g->IsGameAreaEdgeGump()) edges.push_back(g);
    }
    return edges;
}

} // namespace

GameAreaEdgeGump::GameAreaEdgeGump(int32_t which)
    : CGump(placeOf(which).x, placeOf(which).y, 0, nullptr, 1, placeOf(which).width, placeOf(which).height) {
    VHReport::message("GameAreaEdgeGump::GameAreaEdgeGump(int which): begin.\n");
    debugName = "GameAreaEdgeGump";
    uint16_t* frame = AllocateFrame(0, "GameAreaEdge frame0");
    const bool across = which == 0 || which == 1;
    // Filled by pitch, which may differ from the visible width.
    fillFrame(frame, pitch, width, height, across ? kHorizontalArt : kVerticalArt, across);
    CGumpManager::AddGump(this, nullptr, 1);
}

void GameAreaEdgeGump::HandleLButtonDown(int32_t x, int32_t y) {
    // Only the left button sets moving; a right press notes the grab point but drags nothing.
    moving = true;
    grabX = x - g_GameAreaOffsetX;
    grabY = y - g_GameAreaOffsetY;
}

void GameAreaEdgeGump::HandleRButtonDown(int32_t x, int32_t y) {
    grabX = x - g_GameAreaOffsetX;
    grabY = y - g_GameAreaOffsetY;
}

void GameAreaEdgeGump::HandleLButtonUp(int32_t, int32_t) {
    moving = false;
    MouseManager::ReleaseCaptureOf(this);
}

void GameAreaEdgeGump::HandleRButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}

void GameAreaEdgeGump::HandleMouseDrag(int32_t x, int32_t y) {
    if (!moving) return;
    int32_t dx = x - g_GameAreaOffsetX - grabX;
    int32_t dy = y - g_GameAreaOffsetY - grabY;
    const int32_t w = GraphicManager::GetScreenWidth(), h = GraphicManager::GetScreenHeight();
    // Keeps the new offset at 0 or more and the view inside the window: at offset 100, window 800
    // and view 640, dx may run from -100 to 60. The maximum with 0 keeps the upper bound from
    // falling below the lower when the window is too small.
    dx = std::clamp(dx, -g_GameAreaOffsetX, std::max(0, g_GameAreaWidth - w - g_GameAreaOffsetX));
    dy = std::clamp(dy, -g_GameAreaOffsetY, std::max(0, g_GameAreaHeight - h - g_GameAreaOffsetY));
    if (dx == 0 && dy == 0) return;
    // The grab point gives back what the offset gains, so their sum stays the press position: a
    // press at 50 with offset 10 stores 40, and a drag to 65 makes both 25.
    grabX -= dx;
    grabY -= dy;
    g_GameAreaOffsetX += dx;
    g_GameAreaOffsetY += dy;
    DrawManager::InvalidateAll();
}

void CreateGameAreaEdgeGumps() {
    // Each edge adds itself to the gump manager in its constructor, so no pointer is kept here.
    for (int32_t which = 0; which < kEdges; ++which) new GameAreaEdgeGump(which);
}

void RecreateGameAreaEdgeGumps() {
    // Edges take their place and size only when constructed, so a changed screen size needs new
    // ones; in full screen the old ones are removed without replacement.
    for (CGump* edge : edgeGumps()) delete edge;
    DrawManager::InvalidateAll();
    if (!IsFullScreenActive()) CreateGameAreaEdgeGumps();
    DrawManager::InvalidateAll();
}
