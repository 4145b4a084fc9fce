// The message-list window and its list box.
#include "chat/chat_messenger_list.h"

#include "chat/chat_gms_line.h"
#include "chat/chat_messenger_store.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "net/gms_sock.h"
#include "render/render_gump_art.h"
#include "render/render_text.h"
#include "render/render_unicode_font.h"

#include <algorithm>
#include <mutex>

CMessageListGump* g_pMessageListGump = nullptr;

namespace {

constexpr uint32_t kArtClose = 2708, kArtCloseDown = 2709;
constexpr uint32_t kArtScrollBar = 252;

struct ArtSize {
    int32_t w = 0, h = 0;
};
ArtSize artSize(uint32_t art) {
    ArtSize size;
    GumpArt::GetSize(art, &size.w, &size.h);
    return size;
}

// One line in a Unicode font at (x, y) of the bitmap, clipped to it.
void drawText(const BitmapBuf& bitmap, int font, const std::u16string& text, int32_t x, int32_t y,
              uint16_t colour) {
    if (bitmap.pixels.empty()) return;
    UnicodeSetFont(font);
    UnicodeDrawString(bitmap.pixels.data(), bitmap.width, text.c_str(), x, y, colour,
                      {0, 0, bitmap.width, bitmap.height});
    UnicodeRestoreFont();
}

int32_t roundUp18(int32_t value) {
    return (value + 17) / 18 * 18;
}

std::u16string number(size_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

} // namespace

CMessageListBox::CMessageListBox(CGump* parent, int32_t id) : CGump(0, 0, 0, nullptr, 1, 1, 1), ownerId(id) {
    debugName = "message list box";
    if (parent != nullptr) CGumpManager::AddGump(this, parent, 0);
    scrollBar = new CChatScrollBar(this);
}

void CMessageListBox::SetRect(const plat::Rect& rect, int32_t from, int32_t subject, int32_t date) {
    x = rect.left;
    y = rect.top;
    width = std::max(rect.width(), 1);
    height = std::max(rect.height(), 1);
    pitch = (width + 7) / 8 * 8;
    left = artSize(kArtFrame + kPieceLeft).w;
    top = artSize(kArtFrame + kPieceTop).h;
    right = width - artSize(kArtScrollBar).w - left;
    bottom = height - artSize(kArtFrame + kPieceBottom).h;
    if (height > 2 * top) scrollBar->MoveAndResize(right, 0, height);
    UnicodeSetFont(2);
    const int32_t dateWidth = UnicodeGetStringWidth(u"12/30/99    ");
    UnicodeRestoreFont();
    fromX = from >= 0 ? from : left;
    subjectX = subject >= 0 ? subject : std::max((left - dateWidth + right) / 2, 1);
    dateX = date >= 0 ? date : std::max(right - dateWidth, 2);
    Refresh();
}

void CMessageListBox::Refresh() {
    std::lock_guard<plat::CriticalSection> lock(Messenger::g_MessengerLock);
    AllocateFrame(0, "framedata for CMessageListBox");
    const BitmapBuf bitmap = GumpFrameBitmap(this);
    if (!bitmap.pixels.empty()) DrawGumpArtBoxInFrame(0, 0, width, height, kArtFrame, bitmap, true);
    if (g_pGMSSock == nullptr || !g_pGMSSock->connected())
        Messenger::g_MessageListState = Messenger::kNotAvailable;
    const int32_t at = fromX + 2;
    switch (Messenger::g_MessageListState) {
    case Messenger::kNotAvailable:
        drawText(bitmap, 4, u"Kestova Messenger not available", at, top, 0x3c00);
        break;
    case Messenger::kRequested:
        drawText(bitmap, 4, u"Waiting for messages...", at, top, 0x3def);
        break;
    case Messenger::kRebuilding:
        drawText(bitmap, 4, u"Processing...", at, top, 0x3def);
        break;
    default:
        if (Messenger::g_Messages.empty())
            drawText(bitmap, 4, u"You have no messages.", at, top, 1);
        else
            drawRows(bitmap);
        break;
    }
    scrollBar->SetValue(scrollPos, scrollRange);
}

void CMessageListBox::drawRows(const BitmapBuf& bitmap) {
    for (const auto& [title, cx] : {std::pair{u"From", fromX}, {u"Subject", subjectX}, {u"Date", dateX}})
        drawText(bitmap, 36, title, cx + 2, top, 0x3def);
    const auto& messages = Messenger::g_Messages;
    int32_t rows = 0;
    int32_t rowY = top + kRowHeight - scrollPos;
    for (size_t first = 0; first < messages.size();) {
        const MessengerMessage& head = *messages[first];
        size_t end = first + 1;
        int32_t leastRead = head.read;
        while (end < messages.size() && messages[end]->toName == head.toName &&
               (!head.toName.empty() || messages[end]->fromName == head.fromName)) {
            leastRead = std::min(leastRead, messages[end]->read);
            ++end;
        }
        const size_t count = end - first;
        const bool many = count != 1;
        std::u16string text = number(count);
        if (!head.toName.empty())
            text += (many ? u" Messages for " : u" Message for ") + head.toName;
        else
            text += (many ? u" Messages from " : u" Message from ") + head.fromName;
        if (rowY >= top + kRowHeight && rowY + kRowHeight <= bottom)
            drawText(bitmap, 4, text, fromX + 15, rowY, leastRead == 0 ? 0x7fff : 0x3def);
        rowY += kRowHeight;
        ++rows;
        first = end;
    }
    scrollRange = std::max(roundUp18(kRowHeight * (rows + 1) - bottom + top), 1);
}

void CMessageListBox::OnThumbMoved(int32_t pos, int32_t max, CGump*) {
    if (max <= 0) return;
    scrollPos = 18 * ((scrollRange * pos / max) / 18);
    Refresh();
}

void CMessageListBox::OnScrollStep(bool down, CGump*) {
    const int32_t next = std::clamp(scrollPos + (down ? 18 : -18), 0, std::max(scrollRange, 0)) / 18 * 18;
    if (next == scrollPos) return;
    scrollPos = next;
    Refresh();
}

CMessageListGump::CMessageListGump(int32_t atX, int32_t atY, int32_t w, int32_t h)
    : CChatWindowGump(atX, atY, std::max(w, 400), std::max(h, 300)) {
    debugName = "message list gump";
    g_pMessageListGump = this;
    closeButton =
        new CButtonGump(0, 0, this, CButtonGump::kPush, 0, CloseGumpCallback, kArtClose, kArtCloseDown, 0);
    CGumpManager::AddGump(closeButton, this, 0);
    listBox = new CMessageListBox(this, 0);
    Layout();
    CGumpManager::AddGump(this, nullptr, 0);
}

CMessageListGump::~CMessageListGump() {
    GMS::SendLine(GMS::kCloseMessageList, {});
    if (g_pMessageListGump == this) g_pMessageListGump = nullptr;
}

void CMessageListGump::Layout() {
    AllocateFrame(0, "framedata for CMessengerGump");
    const BitmapBuf bitmap = GumpFrameBitmap(this);
    if (!bitmap.pixels.empty()) DrawGumpArtBoxInFrame(0, 0, width, height, kArtFrame, bitmap, true);
    drawText(bitmap, 20, title, artSize(kArtFrame + kPieceLeft).w + 2, 16, 1);
    const ArtSize corner = artSize(kArtFrame + kPieceTopRight);
    closeButton->SetPosition(std::max(width - closeButton->GetWidth() - corner.w, 0), 12);
    const int32_t e = corner.w;
    listBox->SetRect({e / 2, corner.h + 5, width - e + e / 2, height - corner.h - 5}, -1, -1, -1);
}

void CMessageListGump::Resize(int32_t w, int32_t h, int32_t) {
    width = std::max(w > 0 ? w : width, 400);
    height = std::max(h > 0 ? h : height, 300);
    Layout();
}

bool CMessageListGump::IsPointInGump(int32_t px, int32_t py) {
    return px >= 0 && py >= 0 && px < width && py < height;
}

void CMessageListGump::Draw(const plat::Rect& clip) {
    if (!visible) return;
    CGump::Draw(clip);
    CChatWindowGump::Draw(clip);
}

void CMessageListGump::HandleLButtonDown(int32_t px, int32_t py) {
    raiseAndDrag(px, py);
}

void CMessageListGump::HandleLButtonUp(int32_t, int32_t) {
    endDrag();
}

void CMessageListGump::HandleMouseDrag(int32_t px, int32_t py) {
    dragTo(px, py);
}

void CMessageListGump::HandleRButtonUp(int32_t, int32_t) {
    CloseGumpCallback(this);
}

void CGumpManager::OpenMessageList() {
    GMS::SendLine(GMS::kGetMessageList, {});
    if (g_pMessageListGump != nullptr) {
        if (g_pMessageListGump->minimized != 0) g_pMessageListGump->Restore();
        g_pMessageListGump->BringToFront(1);
        return;
    }
    new CMessageListGump(120, 90, 400, 400);
}

void InstallMessageListServices(GMS::GMSServices& lines, Messenger::StoreServices& store) {
    lines.messageListOpen = [] { return g_pMessageListGump != nullptr; };
    const auto refresh = [] {
        if (g_pMessageListGump != nullptr) g_pMessageListGump->listBox->Refresh();
    };
    store.messageListChanged = refresh;
    store.redrawViews = refresh;
}
