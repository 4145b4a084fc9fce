// The chat family's border piece.
#include "chat/chat_border.h"

#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"

#include <algorithm>

// Draws a straight border by repeating one gump art along its length. The constructor makes a
// small frame and adds the piece to its parent; SetGeometry then sizes and fills it.
CChatBorder::CChatBorder(CGump* parent) : CGump(0, 0, 0, nullptr, 1, 1, 1) {
    debugName = "ChatBorder";
    AllocateFrame(0, "ChatBorder frame0");
    CGumpManager::AddGump(this, parent, 0);
}

void CChatBorder::SetGeometry(bool vertical, uint32_t art, int32_t newX, int32_t newY, int32_t length) {
    x = newX;
    y = newY;
    int32_t artW = 0, artH = 0;
    GumpArt::GetSize(art, &artW, &artH);
    width = std::max(vertical ? artW : length, 1);
    height = std::max(vertical ? length : artH, 1);
    pitch = width;
    const BitmapBuf bitmap = FrameBitmap(AllocateFrame(0, "ChatBorder frame0"));
    const int32_t step = vertical ? artH : artW;
    // An art without a size along the edge would keep the loop from advancing. With length 100 and
    // step 32, tiles start at 0, 32, 64 and 96, the last cut to 4 pixels.
    if (bitmap.pixels.empty() || step <= 0) return;
    const plat::Rect all{0, 0, width, height};
    for (int32_t at = 0; at < length; at += step)
        GumpArt::DrawClipped(SpanCopy, art, all, vertical ? 0 : at, vertical ? at : 0, bitmap.pixels.data(),
                             bitmap.width, bitmap.height);
}
