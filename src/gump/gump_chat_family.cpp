// The chat family's shared defaults and its scroll bar.
#include "gump/gump_chat_family.h"

#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"

namespace {

// An old focus that is null or outside the family is passed over.
void commitChatControl(CGump* oldFocus) {
    if (ChatFamilyOps* family = ChatFamilyOf(oldFocus)) family->OnFocusLost();
}

} // namespace

ChatFamilyOps::ChatFamilyOps() {
    // Each family object sets the same function again, so it does not matter which is made first.
    CGumpManager::SetFocusCommitHook(CGumpManager::FocusCommit::ChatControl, commitChatControl);
}

void ChatFamilyOps::ChildNotify(const char16_t* lineText, CGump* /*source*/) {
    // This class is no gump itself, so the cast goes sideways to the gump base of the same object.
    // The call then climbs from parent to parent, each step naming itself as the source, until a
    // class overrides it or the parent is outside the family.
    CGump* self = dynamic_cast<CGump*>(this);
    if (self == nullptr) return;
    if (ChatFamilyOps* parent = ChatFamilyOf(self->GetParent())) parent->ChildNotify(lineText, self);
}

ChatFamilyOps* ChatFamilyOf(CGump* gump) {
    return dynamic_cast<ChatFamilyOps*>(gump);
}

CChatScrollBar::CChatScrollBar(CGump* parent) : OptScrollBar(parent) {
    debugName = "ChatScrollBar";
}

void CChatScrollBar::MoveAndResize(int32_t newX, int32_t newY, int32_t newHeight) {
    // The arrows and the thumb are placed as in every scroll bar; only the track differs.
    Layout(newX, newY, newHeight);
    int32_t trackWidth = 0, trackHeight = 0;
    GumpArt::GetSize(kArtTrack, &trackWidth, &trackHeight);
    // At least one column, even when the track art has no size. The width must be final before
    // AllocateFrame is called.
    width = std::max(trackWidth + extraWidth, 1);
    pitch = width;
    const BitmapBuf bitmap = FrameBitmap(AllocateFrame(0, "ChatScrollBar frame0"));
    // A track height of 0 would keep the loop below from ever advancing.
    if (bitmap.pixels.empty() || trackHeight <= 0) return;
    // The last tile may be cut by the clip: height 100 with a track art 30 high puts tiles at 0,
    // 30, 60 and 90, the last showing 10 rows.
    for (int32_t top = 0; top < height; top += trackHeight)
        GumpArt::DrawClipped(SpanCopy, kArtTrack, {0, 0, width, height}, 0, top, bitmap.pixels.data(),
                             bitmap.width, bitmap.height);
}

void CChatScrollBar::HandleRButtonUp(int32_t px, int32_t py) {
    // Adding the bar's own place turns the point into the window's coordinates: 5 inside a bar at
    // x 200 becomes 205.
    if (CGump* window = GetParent()) window->HandleRButtonUp(px + x, py + y);
}

void CChatScrollBar::HandleMouseDrag(int32_t px, int32_t py) {
    if (CGump* window = GetParent()) window->HandleMouseDrag(px + x, py + y);
}

void CChatScrollBar::OnThumbDrag(int32_t position, int32_t range, CGump*) {
    // The bar passes itself on in place of the thumb, so a window with several bars can tell which
    // one moved.
    if (ChatFamilyOps* window = ChatFamilyOf(GetParent())) window->OnThumbMoved(position, range, this);
}

void CChatScrollBar::HandleButtonPress(int32_t id) {
    // Id 1 steps down; any other id steps up.
    if (ChatFamilyOps* window = ChatFamilyOf(GetParent())) window->OnScrollStep(id == 1, this);
}
