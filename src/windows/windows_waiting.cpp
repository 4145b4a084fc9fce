// The waiting box of the log-in steps and of system messages.
#include "windows/windows_waiting.h"
#include "core/config_file.h"
#include "core/game_flags.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_text_input.h"
#include "render/render_font_manager.h"
#include "render/render_graphic_manager.h"
#include "render/render_gump_art.h"
#include "render/render_hues.h"
#include "render/render_pixels.h"
#include "render/render_text.h"
#include "render/render_unicode_font.h"
#include "windows/windows_login_screens.h"

#include <algorithm>
#include <cstring>

CWaitingGump* WaitingGumpPtr = nullptr;

namespace {

constexpr size_t kTextBytes = 511;
// The member text holds up to 511 bytes, but Redraw hands just the first 255 of them to the font
// code; a longer 8-bit text is kept whole and shown cut.
constexpr size_t kDrawnBytes = 255;
constexpr size_t kTextUnits = 255;
constexpr uint16_t kTextHue = 902;
constexpr int kBusyPointer = 17;

// Gives an empty bitmap when the frame was not allocated, so callers test pixels.empty() before
// drawing. The bitmap's width is the pitch, not the gump's width, because rows in the frame lie a
// pitch apart. A negative index is not checked for; the callers here pass 0 or 1.
BitmapBuf frameBitmap(CGump& gump, int32_t index) {
    if (gump.frames == nullptr || index >= gump.frameCount || gump.frames[index] == nullptr) return {};
    return {static_cast<uint16_t>(gump.pitch),
            static_cast<uint16_t>(gump.height),
            {FramePixels(gump.frames[index]),
             static_cast<size_t>(gump.pitch) * static_cast<size_t>(gump.height)}};
}

// SetCursor runs with g_bInGame raised, and the flag gets its former value back straight after, so
// the change does not outlast this call.
void refreshPointer() {
    const bool inGame = g_bInGame;
    g_bInGame = true;
    MouseManager::SetCursor(kBusyPointer);
    g_bInGame = inGame;
}

void cancelWaitingCallback(CGump*) {
    LoginScreenFlow().cancelWaiting();
}

} // namespace

CWaitingGump::CWaitingGump(int32_t, int32_t, const char* text_, CGump* owner_, int busy_, int large_,
                           int logOutOnClose_, int unicode_)
    : CGump(0, 0, 0, nullptr, 2, 0, 0), coveredGump(owner_), busy(busy_), large(large_),
      logOutOnClose(logOutOnClose_), unicode(unicode_) {
    // strnlen stops at the limit, so no more than 511 bytes are read even from a longer text.
    if (text_ != nullptr) text.assign(text_, strnlen(text_, kTextBytes));
    if (unicode != 0) {
        wideText.assign(text.begin(),
                        text.begin() + static_cast<ptrdiff_t>(std::min(text.size(), kTextUnits)));
        // Where char is signed, widening a byte above 127 extends its sign: 0xE9 arrives here as
        // 0xFFE9. Going through unsigned char brings it back to 0x00E9.
        for (char16_t& unit : wideText) unit = static_cast<char16_t>(static_cast<unsigned char>(unit));
    }
    build();
}

CWaitingGump::CWaitingGump(int32_t, int32_t, const char16_t* text_, CGump* owner_, int busy_, int large_,
                           int logOutOnClose_)
    : CGump(0, 0, 0, nullptr, 2, 0, 0), coveredGump(owner_), busy(busy_), large(large_),
      logOutOnClose(logOutOnClose_), unicode(1) {
    if (text_ != nullptr) {
        // The view runs to the terminating zero before it is cut to 255 units, so the text must be
        // terminated.
        const std::u16string_view view(text_);
        wideText = view.substr(0, kTextUnits);
    }
    build();
}

// Shared end of both constructors. It reads large and busy, and Redraw reads the texts and
// unicode, so all of them must be set before the call.
void CWaitingGump::build() {
    debugName = "waiting gump";
    artId = 2600;

    // Read before SetFocus: afterwards the focus would be this box, and the destructor would have
    // no earlier gump to give it back to.
    previousFocus = CGumpManager::GetFocusGump();
    if (previousFocus != this) CGumpManager::SetFocus(this);

    int32_t bw = 0, bh = 0;
    GumpArt::GetSize(2600, &bw, &bh);
    width = (large != 0 ? 268 : 115) + 2 * bw;
    height = (large != 0 ? 124 : 33) + 2 * bh;
    // Rounds the row length up to a multiple of 8: a width of 203 gives 210 / 8 = 26, so a pitch
    // of 208.
    pitch = (width + 7) / 8 * 8;
    x = (g_bInWorld ? GraphicManager::GetScreenCenterX() : 320) - width / 2;
    y = (g_bInWorld ? GraphicManager::GetScreenCenterY() : 240) - height / 2;
    // Frame 1 keeps the box without text, and Redraw copies it to frame 0 before drawing the text
    // there. Both frames and the box art must be in place before Redraw is called.
    AllocateFrame(0, "framedata for CWaitingGump");
    AllocateFrame(1, "framedata for CWaitingGump");
    const BitmapBuf empty = frameBitmap(*this, 1);
    if (!empty.pixels.empty()) DrawGumpArtBoxInFrame(0, 0, width, height, 2600, empty, false);
    Redraw();

    int32_t aw = 0, ah = 0;
    GumpArt::GetSize(1150, &aw, &ah);
    const uint32_t up = busy != 0 ? 1150 : 1153;
    // Centred across, with its top two button heights above the lower edge, which leaves one
    // button height free below it. The busy box uses graphics 1150 to 1152, the other 1153 to
    // 1155, and both are placed by the size of 1150.
    button = new CButtonGump((width - aw) / 2, height - 2 * ah, this, CButtonGump::kPush, 0,
                             cancelWaitingCallback, up, up + 2, 0);
    button->artOver = up + 1;
    CGumpManager::AddGump(button, this, 0);

    // The destructor pops this wait cursor under the same test, so busy must not change while the
    // box lives, or pushes and pops no longer match.
    if (busy != 0) {
        MouseManager::PushWaitCursor();
        refreshPointer();
    }
}

CWaitingGump::~CWaitingGump() {
    if (busy != 0) {
        MouseManager::PopWaitCursor();
        refreshPointer();
    }
    if (CGumpManager::GetModalGump() == this) CGumpManager::SetModalGump(nullptr);
    if (WaitingGumpPtr == this) WaitingGumpPtr = nullptr;
    // The earlier gump gets the focus back if it is still valid, and an input control is rendered
    // again even when it already had the focus. Without such a gump the focus is dropped, but only
    // if this box holds it.
    CGump* focus = CGumpManager::GetFocusGump();
    if (previousFocus != nullptr && VH_GUMP_VALID(previousFocus)) {
        if (previousFocus != focus) CGumpManager::SetFocus(previousFocus);
        if (previousFocus->IsInputControlGump()) static_cast<CInputControlGump*>(previousFocus)->Render();
    } else if (focus == this) {
        CGumpManager::KillFocus();
    }
}

void CWaitingGump::Redraw() {
    const BitmapBuf target = frameBitmap(*this, 0);
    const BitmapBuf empty = frameBitmap(*this, 1);
    if (target.pixels.empty() || empty.pixels.empty()) return;
    std::copy(empty.pixels.begin(), empty.pixels.end(), target.pixels.begin());
    // The text's place starts at (44, 44) and has the inner size used in build: 44 + 268 = 312 by
    // 44 + 124 = 168 for the large box, 44 + 115 = 159 by 44 + 33 = 77 for the small one.
    const int32_t wrap = large != 0 ? 268 : 115;
    // Without its border art the frame is smaller than the text's place: the text stays inside it.
    const plat::Rect clip{44, 44, std::min<int32_t>(large != 0 ? 312 : 159, target.width),
                          std::min<int32_t>(large != 0 ? 168 : 77, target.height)};
    if (unicode == 0) {
        const std::string shown = text.substr(0, kDrawnBytes);
        FontManager::DrawstringBuf(44, 44, large != 0 ? 2 : 1, kTextHue, shown.c_str(), wrap,
                                   target.pixels.data(), target.width, clip, 0, 0, true);
        return;
    }
    // Font, space width and compact mode are settings shared with other Unicode drawing, so they
    // are saved here and restored after the text is drawn.
    const int font = UnicodeGetFont();
    const int spaceWidth = UnicodeGetSpaceWidth();
    const uint8_t compact = UnicodeGetCompact();
    UnicodeSetFont(0);
    UnicodeSetSpaceWidth(6);
    UnicodeSetCompact(0);
    const uint16_t colour = HueManager::HueRow(kTextHue)[1];
    UnicodeDrawStringWrap(target.pixels.data(), wrap, target.width, wideText.c_str(), 44, 44,
                          g_ConfigOptions.use565 ? pixel::to565(colour) : colour, clip, 1);
    UnicodeSetFont(font);
    UnicodeSetSpaceWidth(spaceWidth);
    UnicodeSetCompact(compact);
}

// The large box claims every point, even outside its frame. The small one claims only points on a
// non-zero pixel, and the bounds are tested first because the point becomes an index: with a pitch
// of 208, (5, 2) is pixel 421.
bool CWaitingGump::IsPointInGump(int32_t px, int32_t py) {
    if (large != 0) return true;
    if (px < 0 || py < 0 || px >= width || py >= height || CurrentFrame() == nullptr) return false;
    return FramePixels(CurrentFrame())[static_cast<size_t>(py) * static_cast<size_t>(pitch) +
                                       static_cast<size_t>(px)] != 0;
}

void CWaitingGump::HandleLButtonDown(int32_t px, int32_t py) {
    if (CGumpManager::GetModalGump() != this) BringToFront(1);
    dragging = 1;
    grabX = px;
    grabY = py;
}

void CWaitingGump::HandleLButtonUp(int32_t, int32_t) {
    dragging = 0;
    MouseManager::ReleaseCaptureOf(this);
}

// Passes on the distance from the grab point: grabbed at (10, 5) with the pointer now at (14, 5),
// the move is (4, 0). The large box stays where it is.
void CWaitingGump::HandleMouseDrag(int32_t px, int32_t py) {
    if (dragging == 0 || large != 0) return;
    Move(px - grabX, py - grabY, 1, nullptr, 1);
}

// 13 is the carriage return, so Enter does the same as the button.
void CWaitingGump::OnChar(int32_t key) {
    if (key == 13) LoginScreenFlow().cancelWaiting();
}
