/*
 * Shows tips and notices from the server in a scrolling window and keeps the tip settings in the
 * configuration. ShowTip is the way in: it records the number, has WrapTipText cut the bytes into
 * rows and opens a CTipsGump on them. The window paints its rows from firstRow_ on, and the track
 * and the thumb change firstRow_ before Redraw runs again. The previous and next buttons send a
 * request and close the window, so the tip they ask for needs a new window. Closing a tip also
 * stores the state of its switch.
 */
#include "windows/windows_tips_gump.h"

#include "core/config_file.h"
#include "gump/gump_button.h"
#include "gump/gump_helpers.h"
#include "gump/gump_manager.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "render/render_display.h"
#include "render/render_font_manager.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kRowFont = 6;
constexpr int32_t kRowStep = 14;
constexpr int32_t kWrapWidth = 214;
// Top left corner of the text inside the window; kTop is also where the clickable track begins.
constexpr int32_t kLeft = 38, kTop = 68;
constexpr uint16_t kSwitchFont = 9, kSwitchHue = 648;

// The request carries the last tip's number cut to 16 bits, and flag 0 asks for the one before it,
// 1 for the one after. The window closes last, since nothing may use it afterwards.
void askForTip(CGump* window, uint8_t flag) {
    MessageBuffer message;
    PacketManager::SendTipRequest(message, static_cast<uint16_t>(g_ConfigOptions.lastTip), flag);
    SendOnMainConnection(message);
    CloseGumpCallback(window);
}

} // namespace

std::vector<std::string> WrapTipText(std::span<const uint8_t> bytes) {
    std::vector<std::string> rows;
    if (bytes.size() < 2) return rows;
    // Every line end is a zero; a CR LF pair is one line end.
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = static_cast<char>(bytes[i]);
        // Only the CR of a pair is dropped; its LF becomes the zero on the next pass. A lone CR or
        // LF becomes a zero itself, so "a\r\n\r\nb" gives a, an empty row and b.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text.push_back(c == '\r' || c == '\n' ? '\0' : c);
    }
    size_t pos = 0;
    while (pos < text.size() && rows.size() < kMaxTipRows) {
        // Copying from the C string stops at the next zero, so this is one line without its end.
        // An empty line takes the branch below and stays as an empty row.
        const std::string line(text.c_str() + pos);
        const int wrap = FontManager::FindWrapPoint(kRowFont, line.c_str(), kWrapWidth);
        if (wrap < 0 || static_cast<size_t>(wrap) + 1 >= line.size()) {
            rows.push_back(line.substr(0, kMaxTipRowLength));
            pos += line.size() + 1;
            continue;
        }
        // The wrap point is the index of the row's last character. For "hello world" with wrap 4,
        // end is 5, the row is "hello", and the space at index 5 is skipped so that the next row
        // starts at "world". As end is at least 1, each pass moves forward.
        const size_t end = static_cast<size_t>(wrap) + 1;
        rows.push_back(line.substr(0, std::min(end, kMaxTipRowLength)));
        // The space the row broke at belongs to neither row; a word broken inside loses nothing.
        pos += end + (line[end] == ' ' ? 1 : 0);
    }
    return rows;
}

CTipsGump::CTipsGump(int32_t x_, int32_t y_, std::vector<std::string> rows, bool isTip)
    : CGump(isTip ? x_ : 20, isTip ? y_ : 20, 0, nullptr, 2, ScrollFrame::BoxWidth(),
            ScrollFrame::kFirstHeight),
      rows_(std::move(rows)), isTip_(isTip) {
    debugName = "tips gump";
    pitch = width;
    if (rows_.size() > kMaxTipRows) rows_.erase(rows_.begin() + kMaxTipRows, rows_.end());
    // The last text column, inclusive and kept odd: a width of 281 gives 232, which is even and
    // becomes 231; a width of 280 gives 231 directly. Resize repeats this sum and the one for
    // bottom_, so change them together.
    right_ = width - 49 - ((width - 49) % 2 == 0 ? 1 : 0);
    bottom_ = height - 78;
    const int32_t foot = ScrollFrame::FootArtHeight();
    thumb = ScrollFrame::AddControls(*this, StartResizeTextGumpCallback);
    // The arrows only look the part: the rows scroll by the track and the thumb.
    ScrollFrame::AddButton(*this, 249, 56, CButtonGump::kRepeat, nullptr, ScrollFrame::kArtUpArrow,
                           ScrollFrame::kArtUpArrow);
    ScrollFrame::AddButton(*this, 249, height - foot - 52, CButtonGump::kRepeat, nullptr,
                           ScrollFrame::kArtDownArrow, ScrollFrame::kArtDownArrow);
    if (isTip_) {
        previous = ScrollFrame::AddButton(
            *this, 35, height - foot - 24, CButtonGump::kRepeat, [](CGump* w) { askForTip(w, 0); },
            kArtPrevious, kArtPrevious);
        next = ScrollFrame::AddButton(
            *this, 251, height - foot - 24, CButtonGump::kRepeat, [](CGump* w) { askForTip(w, 1); }, kArtNext,
            kArtNext);
        // The switch is the reverse of the setting: it starts on when tips are disabled.
        dontShow =
            new CToggleControlGump(96, height - foot - 27, this, kArtSwitchOff, kArtSwitchOn, kSwitchFont,
                                   kSwitchHue, "Don't show again", !g_ConfigOptions.showTips, 0, 0);
        CGumpManager::AddGump(dontShow, this, 0);
    }
    ScrollFrame::PaintMinimised(*this, isTip_ ? kArtTipMinimised : kArtNoticeMinimised);
    thumb->SetValue(0, static_cast<int32_t>(rows_.size()));
    Redraw();
}

CTipsGump::~CTipsGump() {
    // A notice has no switch, so closing one leaves the setting alone.
    if (dontShow == nullptr) return;
    g_ConfigOptions.showTips = !dontShow->isOn;
    saveConfigDirective(Directive::ShowTips, g_ConfigOptions.showTips ? "yes" : "no");
}

void CTipsGump::Redraw() {
    const BitmapBuf frame = ScrollFrame::PaintBox(*this);
    if (frame.pixels.empty()) return;
    const int32_t top = ScrollFrame::TopArtHeight();
    const int32_t foot = ScrollFrame::FootArtHeight();
    if (isTip_) {
        ScrollFrame::DrawArt(frame, kArtTipTitle, 127, top + 9);
    } else {
        ScrollFrame::DrawArt(frame, kArtNoticeTitle, 112, top + 11);
    }
    ScrollFrame::DrawArt(frame, ScrollFrame::kArtRule, 30, top + 34);
    ScrollFrame::DrawArt(frame, ScrollFrame::kArtRule, 31, height - foot - 48);
    // right_ and bottom_ are inclusive while the clip's far edges are exclusive, hence the added
    // ones.
    const plat::Rect clip{kLeft, kTop, right_ + 1, bottom_ + 1};
    int32_t y = kTop;
    // A row is drawn as long as its top is not below bottom_, and the clip cuts the rest. With
    // height 300, bottom_ is 222 and rows start at 68, 82 and so on up to 222, twelve in all.
    for (size_t row = firstRow_; row < rows_.size() && y <= bottom_; ++row, y += kRowStep)
        FontManager::DrawstringBuf(kLeft, y, kRowFont, 0, rows_[row].c_str(), width, frame.pixels.data(),
                                   pitch, clip, 0, 0, false);
}

void CTipsGump::Draw(const plat::Rect& clip) {
    ScrollFrame::Draw(*this, clip);
}

bool CTipsGump::IsPointInGump(int32_t px, int32_t py) {
    return px >= 0 && py >= 0 && px < ShownWidth() && py < ShownHeight();
}

void CTipsGump::HandleLButtonDown(int32_t px, int32_t py) {
    press_.Down(*this, px, py);
    if (!minimized) trackPress(px, py);
}

void CTipsGump::HandleLButtonUp(int32_t, int32_t) {
    press_.Up(*this);
}

void CTipsGump::HandleMouseDrag(int32_t px, int32_t py) {
    press_.Drag(*this, px, py);
}

void CTipsGump::Tick() {
    press_.Tick();
    // The counter rises only while the button is held on the open window, and every second count
    // repeats the track step.
    if (press_.pressed && !minimized && ++pressRepeatCount % 2 == 0) trackPress(press_.x, press_.y);
}

// Turns the thumb's place into the first row by proportion: 50 rows at position 100 of 200 start
// at row 25. Positions 0 and 1 snap to the first row, and the end of the range shows the last row
// at the top.
void CTipsGump::OnThumbDrag(int32_t position, int32_t range, CGump*) {
    const size_t count = rows_.size();
    if (count == 0 || range <= 0 || position < 2) {
        firstRow_ = 0;
    } else if (position >= range) {
        firstRow_ = count - 1;
    } else {
        firstRow_ = std::min(count - 1, count * static_cast<size_t>(position) / static_cast<size_t>(range));
    }
    Redraw();
}

void CTipsGump::trackPress(int32_t px, int32_t py) {
    // The empty check also protects the subtraction below, which would wrap round on an unsigned
    // zero.
    if (px < width - 48 || px > width - 25 || py < kTop || py > bottom_ || rows_.empty()) return;
    const int32_t aim = py - 8;
    const bool back = aim < thumb->y;
    const size_t last = rows_.size() - 1;
    // Both directions are limited before the result is stored: from row 4 a step back lands on 0,
    // and with 25 rows a step forward from 20 lands on 24.
    firstRow_ =
        back ? firstRow_ - std::min<size_t>(firstRow_, kTrackStep) : std::min(last, firstRow_ + kTrackStep);
    thumb->SetValue(static_cast<int32_t>(firstRow_), static_cast<int32_t>(rows_.size()));
    // When the step carried the thumb past the pointer, the thumb is put at the aim and the row is
    // taken from that place. A held button therefore settles at the pointer instead of running to
    // and fro. OnThumbDrag has already redrawn, so this path returns.
    if (back ? thumb->y < aim : thumb->y > aim) {
        thumb->y = std::clamp(aim, thumb->minY, std::max(thumb->minY, thumb->maxY));
        OnThumbDrag(thumb->y - thumb->minY, thumb->maxY - thumb->minY, thumb);
        return;
    }
    Redraw();
}

void CTipsGump::Resize(int32_t newWidth, int32_t newHeight, int32_t) {
    // Rounds up to a multiple of 8, at least 8: 281 becomes 288.
    const int32_t w = (std::max(newWidth, 8) + 7) / 8 * 8;
    // The children move by the difference from the old size, so this has to come before width and
    // height change.
    ScrollFrame::MoveChildren(*this, w - width, newHeight - height, nullptr);
    width = w;
    height = std::max(newHeight, 1);
    pitch = width;
    right_ = width - 49 - ((width - 49) % 2 == 0 ? 1 : 0);
    bottom_ = height - 78;
    ScrollFrame::PaintMinimised(*this, isTip_ ? kArtTipMinimised : kArtNoticeMinimised);
    thumb->SetValue(static_cast<int32_t>(firstRow_), static_cast<int32_t>(rows_.size()));
    Redraw();
}

void ShowTip(uint8_t kind, uint32_t number, std::span<const uint8_t> text) {
    constexpr uint8_t kTip = 0, kVersion = 1;
    if (kind == kTip) {
        // The number is stored before the window opens, because the window's buttons ask relative
        // to it.
        g_ConfigOptions.lastTip = static_cast<int32_t>(number);
        saveConfigDirective(Directive::LastTip, std::to_string(g_ConfigOptions.lastTip).c_str());
    } else if (kind == kVersion) {
        g_ConfigOptions.currentVer = static_cast<int32_t>(number);
        saveConfigDirective(Directive::CurrentVer, std::to_string(g_ConfigOptions.currentVer).c_str());
        return;
    }
    std::vector<std::string> rows = WrapTipText(text);
    const DesktopRequests& desktop = CGumpManager::GetDesktopRequests();
    const bool beside = desktop.maximised && g_GameAreaWidth >= 800 && g_GameAreaHeight >= 600;
    // The position matters only for a tip; the constructor puts a notice at its own fixed place.
    auto* window = new CTipsGump(beside ? 450 : 200, beside ? 500 : 100, std::move(rows), kind == kTip);
    CGumpManager::AddGump(window, nullptr, 0);
    if (beside && kind == kTip) window->PlaceBesideGameArea();
}
