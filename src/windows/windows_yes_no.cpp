// The small modal question box with a Yes and a No button.
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "render/render_display.h"
#include "render/render_font_manager.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "windows/windows_main_menu.h"

#include <algorithm>

namespace {

constexpr uint32_t kBackground = 2070;

} // namespace

// The background art sets the box's size. The two callbacks go to the buttons unchanged, and value
// is only stored in userValue.
CYesNoGump::CYesNoGump(const char* text, ButtonCallback yes, ButtonCallback no, uint32_t value)
    : CGump(0, 0, 0, nullptr, 1, 0, 0), userValue(value) {
    debugName = "yes no gump";
    artId = static_cast<int32_t>(kBackground);
    int32_t w = 0, h = 0;
    GumpArt::GetSize(kBackground, &w, &h);
    width = w;
    height = h;
    pitch = (width + 7) / 8 * 8;
    // Each half is rounded down on its own: an area 800 wide and a box 181 wide give 400 - 90 =
    // 310.
    x = g_GameAreaWidth / 2 - width / 2;
    y = g_GameAreaHeight / 2 - height / 2;
    AllocateFrame(0, "framedata for CYesNoGump");
    // The box makes itself modal, so the creator need not; the destructor undoes it.
    CGumpManager::SetModalGump(this);

    // Without a frame the art and the text are skipped, but the buttons are still added, so the
    // question can be answered.
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (!bitmap.pixels.empty()) {
        GumpArt::Draw(SpanCopyTrans, kBackground, 0, 0, bitmap.pixels.data(), bitmap.width, bitmap.height);
        if (text != nullptr) {
            // The text's place is 148 - 33 = 115 pixels wide, the same as the wrap width. The
            // minimum keeps the clip inside a smaller bitmap.
            const plat::Rect clip{33, 30, std::min<int32_t>(148, bitmap.width),
                                  std::min<int32_t>(63, bitmap.height)};
            FontManager::DrawstringBuf(33, 30, 1, 902, text, 115, bitmap.pixels.data(), bitmap.width, clip, 0,
                                       0, false);
        }
    }

    AddLoginButton(this, 100, 75, 2074, 2075, 2076, CGump::kNoToolTipId, yes);
    AddLoginButton(this, 37, 75, 2071, 2072, 2073, CGump::kNoToolTipId, no);
}

CYesNoGump::~CYesNoGump() {
    // Another gump may have become modal since, and its claim must stay.
    if (CGumpManager::GetModalGump() == this) CGumpManager::SetModalGump(nullptr);
}

bool CYesNoGump::IsPointInGump(int32_t px, int32_t py) {
    return IsPointInOwnFrame(this, px, py);
}

void CYesNoGump::HandleLButtonDown(int32_t px, int32_t py) {
    BringToFront(1);
    dragging = 1;
    grabX = px;
    grabY = py;
}

void CYesNoGump::HandleLButtonUp(int32_t, int32_t) {
    dragging = 0;
    MouseManager::ReleaseCaptureOf(this);
}

// Only gives up the mouse capture; a drag is ended by the left button's release.
void CYesNoGump::HandleRButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}

void CYesNoGump::HandleMouseDrag(int32_t px, int32_t py) {
    if (dragging == 0) return;
    Move(px - grabX, py - grabY, 1, nullptr, 1);
}
