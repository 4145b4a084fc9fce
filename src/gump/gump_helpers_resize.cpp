// The resize buttons' callbacks: each lays the resize frame's outline over its window.
#include "gump/gump_button.h"
#include "gump/gump_helpers.h"
#include "gump/gump_manager.h"
#include "render/render_display.h"

namespace {

ResizeFrameFactory g_ResizeFrameFactory = nullptr;

void layOver(const ResizeOutline& outline) {
    if (g_ResizeFrameFactory == nullptr) return;
    if (CGump* frame = g_ResizeFrameFactory(outline)) CGumpManager::AddGump(frame, nullptr, 0);
}

// Text windows keep their width and may grow down to 20 pixels above the client area's foot.
void resizeTall(CGump* window, int32_t minHeight) {
    if (window == nullptr) return;
    layOver({window->x, window->y, window->width, window->height, window->width, minHeight, window->width,
             g_GameAreaHeight - window->y - 20, window, 0});
}

// The chat family may grow to the client area's edges.
void resizeFree(CGump* window) {
    if (window == nullptr) return;
    layOver({window->x, window->y, window->width, window->height, 93, 98, g_GameAreaWidth - window->x,
             g_GameAreaHeight - window->y, window, 0});
}

} // namespace

void ResizeWithThumb(CGump& window, int32_t newWidth, int32_t newHeight, CThumbGump* thumb) {
    const int32_t dx = newWidth - window.width, dy = newHeight - window.height;
    const int32_t halfWidth = window.width / 2, halfHeight = window.height / 2;
    for (CGump* child = window.firstChild; child != nullptr; child = child->next) {
        if (child == thumb) continue;
        if (child->x > halfWidth) child->x += dx;
        if (child->y > halfHeight) child->y += dy;
    }
    if (thumb != nullptr) thumb->maxY += dy;
    window.width = newWidth;
    window.height = newHeight;
    window.pitch = (newWidth + 7) / 8 * 8;
}

void SetResizeFrameFactory(ResizeFrameFactory factory) {
    g_ResizeFrameFactory = factory;
}

void StartResizeSkillGumpCallback(CGump* window) {
    resizeTall(window, 220);
}

void StartResizeTextGumpCallback(CGump* window) {
    resizeTall(window, 220);
}

void StartResizeBBMsgCallback(CGump* window) {
    resizeTall(window, 260);
}

void StartResizeGMChatCallback(CGump* window) {
    resizeFree(window);
}

void StartResizeMessengerCallback(CGump* window) {
    resizeFree(window);
}

void StartResizeChatCallback(CGump* window) {
    resizeFree(window);
}

// Mode 1: the chat window keeps its size and moves the split between its text area and panels.
void StartResizeChatTextCallback(CGump* window) {
    const auto* area = dynamic_cast<const ChatTextArea*>(window);
    if (area == nullptr) return;
    layOver({window->x, window->y, area->GetTextAreaWidth() + 5, area->GetTextAreaHeight() + 4, 39, 80,
             window->width - 60, window->height - 8, window, 1});
}
