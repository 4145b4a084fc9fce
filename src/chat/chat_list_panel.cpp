// The chat window's drop-down list, and the pane layout every bordered chat control shares.
#include "chat/chat_list_panel.h"

#include "core/config_file.h"
#include "gump/gump_manager.h"
#include "render/render_gump_art.h"
#include "render/render_unicode_font.h"

#include <algorithm>

namespace {

// A side of a gump art: its width, or its height; 0 for a missing art.
int32_t artSide(uint32_t art, bool wantHeight) {
    // The zeros stand if GetSize writes nothing, so a missing art simply takes no room in the
    // layouts.
    int32_t size[2] = {0, 0};
    GumpArt::GetSize(art, &size[0], &size[1]);
    return size[wantHeight ? 1 : 0];
}
int32_t artW(uint32_t art) {
    return artSide(art, false);
}
int32_t artH(uint32_t art) {
    return artSide(art, true);
}

} // namespace

bool ChatAnyChildHit(CGump* gump, int32_t px, int32_t py) {
    for (CGump* child = gump->firstChild; child != nullptr; child = child->next) {
        // The point is relative to the gump, so each child's own position is subtracted before
        // asking it. Hidden children do not count.
        if (child->IsVisible() && child->IsPointInGump(px - child->GetX(), py - child->GetY())) return true;
    }
    return false;
}

void ChatPane::Create(CGump* owner, bool wrap, bool selectable, int32_t maxLines, int32_t background) {
    textBox = new CChatTextBox(owner, wrap, selectable, maxLines, 0, background);
    scrollBar = new CChatScrollBar(owner);
    top = new CChatBorder(owner);
    bottom = new CChatBorder(owner);
    left = new CChatBorder(owner);
    right = new CChatBorder(owner);
}

void ChatPane::Layout(int32_t w, int32_t h) {
    // Create makes all six controls together, so a null text box means that none of them exists
    // yet.
    if (textBox == nullptr) return;
    const int32_t edge = artH(ChatPane::kArtEdge);
    const int32_t side = artW(ChatPane::kArtSide);
    const int32_t arrow = artW(OptScrollBar::kArtDown);
    top->SetGeometry(false, kArtEdge, 0, 0, w);
    bottom->SetGeometry(false, kArtEdge, 0, h - edge, w);
    left->SetGeometry(true, kArtSide, 0, edge, h - 2 * edge);
    right->SetGeometry(true, kArtSide, w - side, edge, h - 2 * edge);
    scrollBar->MoveAndResize(side, edge, h - 2 * edge);
    // From left to right come the border, scroll bar, text and border. With w 200, side 5 and
    // arrow 12, the text starts at 17 and is 178 wide, ending at 195 where the right border
    // begins.
    textBox->SetGeometry(side + arrow, edge, w - 2 * side - arrow, h - 2 * edge);
    textBox->ScrollTo(0);
}

// Carries the text's position to the bar; ThumbMoved and ScrollStep go the other way, from the bar
// to the text.
void ChatPane::ScrollPosChanged(int32_t pos, int32_t range) {
    if (scrollBar != nullptr) scrollBar->SetValue(pos, range);
}

void ChatPane::ThumbMoved(int32_t pos, int32_t max) {
    if (textBox != nullptr) textBox->ScrollToThumb(pos, max);
}

void ChatPane::ScrollStep(bool down) {
    if (textBox != nullptr) textBox->ScrollStep(down);
}

CChatListPanel::CChatListPanel(CGump* parent, std::span<const ChatListEntry> entries, int32_t background)
    : CChatWindowGump(0, 0, 1, 1) {
    debugName = "ChatListPanel";
    scrollPane = &pane;
    int32_t widest = 0;
    {
        // Widths depend on the active font, so the measuring stays inside this scope.
        ChatFontScope font(false, false);
        for (const ChatListEntry& entry : entries)
            if (entry.text != nullptr) widest = std::max(widest, UnicodeGetStringWidth(entry.text));
    }
    const auto rows = static_cast<int32_t>(std::min<size_t>(entries.size(), kVisibleRows));
    int32_t w = widest + 2 * artW(ChatPane::kArtSide) + 4 + artW(OptScrollBar::kArtDown);
    // Rows are 18 high, but the panel never starts lower than the thumb, two arrows and two edges
    // need. With edge 4, arrow 16 and thumb 20, two rows ask for 44 and get 60.
    int32_t h = std::max(18 * rows + 2 * artH(ChatPane::kArtEdge),
                         artH(OptScrollBar::kArtThumb) +
                             2 * (artH(OptScrollBar::kArtDown) + artH(ChatPane::kArtEdge)));
    width = w;
    height = h;
    // Comes before the clamp, which reads the parent's size through GetParent.
    CGumpManager::AddGump(this, parent, 0);
    clampToParent(&w, &h);
    // A very small parent can make the clamped size zero or negative; both sides stay at least 1.
    width = std::max(w, 1);
    height = std::max(h, 1);
    pane.Create(this, false, true, 2048, background);
    for (const ChatListEntry& entry : entries)
        pane.textBox->AddText(entry.text, g_ConfigOptions.chatColorMenuOption, 0, -1, -1, nullptr);
    pane.Layout(width, height);
}

// Only ever shrinks the given size, and leaves it alone without a parent. The height also leaves
// room for one edge and one arrow.
void CChatListPanel::clampToParent(int32_t* w, int32_t* h) const {
    const CGump* window = GetParent();
    if (window == nullptr) return;
    *w = std::min(*w, window->GetWidth());
    *h = std::min(*h, window->GetHeight() - artH(ChatPane::kArtEdge) - artH(OptScrollBar::kArtDown));
}

void CChatListPanel::FitToParent() {
    int32_t w = width, h = height;
    clampToParent(&w, &h);
    w = std::max(w, 1);
    h = std::max(h, 1);
    // Starting from the current size, the panel can shrink but does not grow back with its parent.
    // Returning early when nothing changed also keeps the scroll position, since Layout scrolls to
    // the top.
    if (w == width && h == height) return;
    width = w;
    height = h;
    pane.Layout(width, height);
}

void CChatListPanel::HandleLButtonDown(int32_t px, int32_t py) {
    // The parent expects its own coordinates, so the panel's position is added: (5, 6) in a panel
    // at (20, 30) becomes (25, 36). The release and drag handlers must shift the same way.
    if (CGump* window = GetParent()) window->HandleLButtonDown(px + x, py + y);
}

void CChatListPanel::HandleLButtonUp(int32_t px, int32_t py) {
    if (CGump* window = GetParent()) window->HandleLButtonUp(px + x, py + y);
}

void CChatListPanel::HandleMouseDrag(int32_t px, int32_t py) {
    if (CGump* window = GetParent()) window->HandleMouseDrag(px + x, py + y);
}

void CChatListPanel::HandleRButtonUp(int32_t, int32_t) {
    // Unlike the left button, the right one is not passed on; it closes just this list.
    CloseGumpCallback(this);
}
