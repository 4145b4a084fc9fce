// The spell icon: one spell's picture on the screen, cast by a double click.
#include "windows/windows_spell_icon_gump.h"

#include "core/time_source.h"
#include "gump/gump_desktop.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_spell_names.h"
#include "net/outgoing.h"
#include "platform/input.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "windows/windows_spellbook_gump.h"

#include <string>

// Shows one spell as a small movable picture and sends its cast command on a double click. The
// constructor sizes the gump from the spell's art and paints it once into frame 0. Press, Tick and
// release share clickState: 1 after a first press, 2 after a second, and 0 again when the
// double-click time runs out or a cast is sent. InstallSpellIcons gives the desktop its way to
// make an icon and to read the spell back from one.
CSpellIconGump::CSpellIconGump(int32_t x_, int32_t y_, int32_t spell_) : CGump(x_, y_, 0, nullptr, 1, 0, 0) {
    debugName = "spellicon gump";
    spell = spell_;
    const uint32_t art = kSpellPictureArt + static_cast<uint32_t>(spell);
    GumpArt::GetSize(art, &width, &height);
    // Rows are rounded up to a multiple of 8 pixels: a width of 44 gives a pitch of 48.
    pitch = (width + 7) / 8 * 8;
    if (uint16_t* frame = AllocateFrame(0, "framedata for CSpellIconGump"))
        GumpArt::Draw(SpanCopyTrans, art, 0, 0, FramePixels(frame), pitch, height);
}

CSpellIconGump::~CSpellIconGump() {
    MouseManager::ReleaseCaptureOf(this);
}

void CSpellIconGump::Draw(const plat::Rect& clip) {
    CGump::Draw(clip);
}

bool CSpellIconGump::IsPointInGump(int32_t px, int32_t py) {
    return px >= 0 && py >= 0 && px < width && py < height;
}

void CSpellIconGump::HandleLButtonDown(int32_t px, int32_t py) {
    pressX = px;
    pressY = py;
    BringToFront(1);
    buttonDown = true;
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        clickTime = g_TimeSource();
    }
}

void CSpellIconGump::Tick() {
    if (clickState != 1 || g_TimeSource() - clickTime <= plat::doubleClickTime()) return;
    clickState = 0;
    // A button still down when the time runs out makes this a long press, so its release only
    // clears the state.
    if (buttonDown) longPress = true;
}

void CSpellIconGump::HandleLButtonUp(int32_t, int32_t) {
    buttonDown = false;
    if (longPress) {
        longPress = false;
        clickState = 0;
    } else if (clickState == 2) {
        clickState = 0;
        // Spells count from 0 here and from 1 in the command, so spell 0 goes out as "1".
        Outgoing().TextCommand(kCastSpellCommand, std::to_string(spell + 1));
        LastSpellCast = spell;
    }
    MouseManager::ReleaseCaptureOf(this);
}

void CSpellIconGump::HandleRButtonUp(int32_t, int32_t) {
    CloseOnRButtonUp();
}

void CSpellIconGump::HandleMouseDrag(int32_t px, int32_t py) {
    if (!buttonDown) return;
    Move(px - pressX, py - pressY, 1, nullptr, 1);
}

void CSpellIconGump::GrabAtCentre() {
    buttonDown = true;
    pressX = width / 2;
    pressY = height / 2;
    // The press began in another window, so without the capture the drag and release would not be
    // sure to reach the icon.
    MouseManager::SetCapture(this);
}

CSpellIconGump* CSpellIconGump::Find(int32_t which) {
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) {
        if (g->IsSpellIconGump() && static_cast<CSpellIconGump*>(g)->spell == which)
            return static_cast<CSpellIconGump*>(g);
    }
    return nullptr;
}

void InstallSpellIcons() {
    // Starts from the makers already set and replaces two of them, so the others are kept.
    DesktopWindowMakers makers = GetDesktopWindowMakers();
    makers.spellIcon = [](int32_t x, int32_t y, uint8_t which) -> CGump* {
        // A record of a spell the table does not know is dropped.
        if (SpellTableRow(which) == nullptr) return nullptr;
        return new CSpellIconGump(x, y, which);
    };
    makers.spellOf = [](const CGump* icon) {
        // The cast is unchecked: the caller must pass a spell icon.
        return static_cast<uint8_t>(static_cast<const CSpellIconGump*>(icon)->spell);
    };
    SetDesktopWindowMakers(makers);
}
