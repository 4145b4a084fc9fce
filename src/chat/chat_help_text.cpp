// The help-text window.
#include "chat/chat_help_text.h"

#include "core/config_file.h"
#include "gump/gump_html_box.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"

CHelpTextGump* g_pHelpTextGump = nullptr;

namespace {

int32_t g_lastX = 0;
int32_t g_lastY = 0;
// Tells a window dragged to (0, 0) from one that was never dragged, which the two coordinates
// alone cannot do.
bool g_lastKnown = false;

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 100;
constexpr int32_t kDefaultColour = 0x7FFF;

} // namespace

CHelpTextGump::CHelpTextGump(int32_t atX, int32_t atY, int32_t w, int32_t h, const char16_t* text)
    : CChatWindowGump(atX, atY, w, h) {
    debugName = "help text gump";
    textBox = new CHTMLBox(this, 0, kHtmlNoCharHits | kHtmlBoxSmallBorder, 0, true);
    // Zero is a valid configured colour; only a negative setting selects the default.
    const int32_t colour =
        g_ConfigOptions.popupHelpTextColor >= 0 ? g_ConfigOptions.popupHelpTextColor : kDefaultColour;
    textBox->SetText(text, colour);
    textBox->placeholder = false;
    textBox->SetRect(0, 0, w, h);
    CGumpManager::AddGump(this, nullptr, 0);
    // Overrides the position passed in, but only after some help window has been dragged.
    if (g_ConfigOptions.popupHelpSticky && g_lastKnown) SetPosition(g_lastX, g_lastY);
}

CHelpTextGump::~CHelpTextGump() {
    if (g_pHelpTextGump == this) g_pHelpTextGump = nullptr;
}

bool CHelpTextGump::IsPointInGump(int32_t px, int32_t py) {
    // The point is relative to the window, and the whole rectangle counts as hit; the right and
    // bottom limits are exclusive.
    return px >= 0 && py >= 0 && px < width && py < height;
}

void CHelpTextGump::HandleLButtonDown(int32_t px, int32_t py) {
    beginDrag(px, py);
}

void CHelpTextGump::HandleLButtonUp(int32_t, int32_t) {
    dragging = false;
}

void CHelpTextGump::HandleMouseDrag(int32_t px, int32_t py) {
    dragTo(px, py);
    // Recorded at every drag step, so releasing the button or closing the window has nothing left
    // to save.
    g_lastX = x;
    g_lastY = y;
    g_lastKnown = true;
}

void GetLastHelpTextPosition(int32_t* px, int32_t* py) {
    // Either pointer may be null; both values are 0 until the first drag.
    if (px != nullptr) *px = g_lastX;
    if (py != nullptr) *py = g_lastY;
}

void OpenHelpText(const char16_t* text) {
    if (!g_ConfigOptions.popupHelpEnabled) return;
    if (g_pHelpTextGump != nullptr && g_ConfigOptions.popupHelpPersistant) return;
    delete g_pHelpTextGump;
    g_pHelpTextGump = nullptr;
    int32_t mx = 0, my = 0;
    MouseManager::GetMousePos(&mx, &my);
    g_pHelpTextGump = new CHelpTextGump(mx, my, kWidth, kHeight, text);
    // A pointer at (400, 300) puts the corner at (320, 250). With the sticky setting on and no
    // earlier drag, the corner stays at the pointer.
    if (!g_ConfigOptions.popupHelpSticky) g_pHelpTextGump->SetPosition(mx - kWidth / 2, my - kHeight / 2);
}
