// The minimised look of the chat-family windows.
#include "chat/chat_minimised_look.h"

#include "core/time_source.h"
#include "gump/gump.h"
#include "gump/gump_frame_art.h"
#include "platform/input.h"
#include "render/render_gump_art.h"

#include <algorithm>

// Swaps a window between its normal form and a single picture, and recognises the double click
// that brings it back. The first Shrink stores the size and hides the visible children; Unshrink
// undoes both. Press counts presses, and Release answers true only after a second quick one with
// no drag since.
void MinimisedLook::Shrink(CGump& window, uint32_t art, int32_t frame, uint32_t mark) {
    if (!shrunk_) {
        shrunk_ = true;
        normalWidth_ = window.width;
        normalHeight_ = window.height;
        hidden_.clear();
        for (CGump* child = window.firstChild; child != nullptr; child = child->next)
            if (child->IsVisible()) hidden_.push_back(child), child->SetVisible(0);
    } else if (art == shownArt_ && mark == shownMark_) {
        return;
    }
    shownArt_ = art;
    shownMark_ = mark;
    int32_t w = 0, h = 0;
    GumpArt::GetSize(art, &w, &h);
    window.width = window.minimizedWidth = std::max(w, 1);
    window.height = window.minimizedHeight = std::max(h, 1);
    // The pitch is the width rounded up to a multiple of eight: 50 gives 57 / 8 * 8 = 56.
    window.pitch = (window.width + 7) / 8 * 8;
    window.currentFrame = frame;
    // Rows are pitch pixels apart, wider than the art when its width is no multiple of eight.
    if (window.AllocateFrame(frame, "minimised frame of a chat window") != nullptr) {
        const BitmapBuf bitmap = GumpCurrentFrameBitmap(&window);
        TileGumpArt(art, bitmap);
        if (mark != 0)
            GumpArt::Draw(SpanCopyTrans, mark, 0, 0, bitmap.pixels.data(), bitmap.width, bitmap.height);
    }
}

bool MinimisedLook::Unshrink(CGump& window) {
    if (!shrunk_) return false;
    shrunk_ = false;
    shownArt_ = 0;
    shownMark_ = 0;
    window.width = normalWidth_;
    window.height = normalHeight_;
    window.pitch = (window.width + 7) / 8 * 8;
    // Only children that Shrink hid return; one already invisible stays so. These are plain
    // pointers, so the children must still exist here.
    for (CGump* child : hidden_) child->SetVisible(1);
    hidden_.clear();
    window.currentFrame = 0;
    return true;
}

void MinimisedLook::Press(bool minimised) {
    dragStarted_ = false;
    if (!minimised) {
        clickState_ = 0;
        return;
    }
    const uint32_t now = g_TimeSource();
    // The unsigned difference stays right when the 32-bit time wraps past zero.
    if (clickState_ == 1 && now - clickTime_ <= plat::doubleClickTime()) {
        clickState_ = 2;
    } else {
        clickState_ = 1;
        clickTime_ = now;
    }
}

bool MinimisedLook::Release(bool minimised) {
    if (!minimised || clickState_ != 2 || dragStarted_) return false;
    clickState_ = 0;
    return true;
}
