// The skills window and its lock buttons.
#include "windows/windows_skill_gump.h"

#include "core/time_source.h"
#include "gump/gump_button.h"
#include "gump/gump_desktop.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_helpers.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_text_input.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "platform/input.h"
#include "render/render_font_manager.h"
#include "render/render_gump_art.h"
#include "render/render_pixels.h"
#include "windows/windows_journal.h"
#include "windows/windows_paperdoll_links.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Shows skills as a scrolling list under group headers and turns mouse, key and server events into
// edits of that list. Lines() flattens the group table, the open flags and any drag in progress
// into rows; drawing, hit testing and scrolling all index that same sequence. Code that changes
// what is shown calls RebuildList, which repaints the frame and replaces the buttons beside the
// rows. A press records the row, a drag previews a new group, and the release commits it or
// becomes a click. The group table is shared by all these windows, while values come from the
// player's table or a window's separate list.
constexpr uint32_t kArtBackground = 2080, kArtWideBackground = 8000, kArtMinimised = 2105;
constexpr int32_t kBackgroundMiddles = 2;
constexpr int32_t kNarrowWidth = 345, kStartHeight = 300;
constexpr uint32_t kArtMinimise = 2093, kArtScrollUp = 2084, kArtScrollDown = 2085, kArtNewGroup = 2106;
constexpr uint32_t kArtGrip = 2094, kArtGripOver = 2095, kArtThumb = 2088;
constexpr uint32_t kArtToggleOff = 210, kArtToggleOn = 211;
constexpr uint32_t kArtTitle = 2100, kArtTotalLabel = 2102, kArtRule = 2091, kArtHeaderRule = 2101;
constexpr uint32_t kArtOpen = 2086, kArtClosed = 2087, kArtUse = 2103, kArtUseOver = 2104;
// Indexed by the lock state, 0 to 2; LockArt keeps other values from reaching past the end.
constexpr uint32_t kLockArts[3] = {2436, 2438, 2092};
constexpr int32_t kHeaderFont = 6, kSkillFont = 9, kTotalFont = 3, kToggleFont = 1;
constexpr uint16_t kSkillHue = 648, kTotalHue = 101, kToggleHue = 902;
// Each 8-bit channel is cut to 5 bits: 169, 152, 99 become 21, 19, 12.
constexpr uint16_t kHighlight = pixel::rgb(169 >> 3, 152 >> 3, 99 >> 3);
constexpr int32_t kDeleteKey = 0xE02E;
constexpr int32_t kDragThreshold = 4;
constexpr uint8_t kUseSkillCommand = 0x24;

// Set by OnPlayerList and cleared by the destructor, so it is null while the player's window is
// closed. Windows made by OnSeparateList are not stored here.
CSkillGump* g_PlayerSkillGump = nullptr;

int32_t artHeight(uint32_t art) {
    return GumpArt::Height(art);
}

// A failed measurement counts as width 0, so callers can lay out with the result unchecked.
int32_t textWidth(int32_t font, const char* text) {
    int w = 0, h = 0, baseline = 0;
    return FontManager::CalcInfo(font, text, &w, &h, &baseline) ? w : 0;
}

// Skill values are whole tenths: 755 gives "75.5" and 7 gives "0.7".
std::string tenths(uint32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u", value / 10, value % 10);
    return text;
}

void showBox(const char* text, CGump* owner) {
    CGumpManager::CreateWaitingGump(text, owner, 0, 0, 0);
}

void minimiseCallback(CGump* window) {
    if (window != nullptr) window->Minimize();
}

void scrollUpCallback(CGump* window) {
    if (window != nullptr && window->IsSkillGump()) static_cast<CSkillGump*>(window)->ScrollBy(-1);
}

void scrollDownCallback(CGump* window) {
    if (window != nullptr && window->IsSkillGump()) static_cast<CSkillGump*>(window)->ScrollBy(1);
}

void newGroupCallback(CGump* window) {
    if (window != nullptr && window->IsSkillGump()) static_cast<CSkillGump*>(window)->NewGroup();
}

// The pressed button's id is the skill number, set in placeLineButtons. Skill 21 is sent as the
// text "21 0".
void useSkillCallback(CGump* window) {
    if (window == nullptr) return;
    const int32_t skill = window->lastPressedButton;
    char text[32];
    std::snprintf(text, sizeof text, "%d %d", skill, 0);
    Outgoing().TextCommand(kUseSkillCommand, text);
}

// The window loses the keyboard focus: its selection goes.
void commitSkillGump(CGump* window) {
    static_cast<CSkillGump*>(window)->EndGroupRename();
}

// The line buttons are made anew on every redraw.
bool isLineButton(const CGump* child) {
    // A use button is known by reportsId. A fixed button of the window must not set that flag, or
    // the next redraw would delete it.
    return child->IsSkillLockButton() ||
           (child->IsButtonGump() && static_cast<const CButtonGump*>(child)->reportsId);
}

} // namespace

// --- the lock button ------------------------------------------------------------------------------

uint32_t SkillStateButton::LockArt(uint8_t state) {
    // A state past the table takes the first art: 3 gives the same picture as 0.
    return kLockArts[state < 3 ? state : 0];
}

// The pointer is kept, not the state, so the byte it points to must outlive the button. It lies in
// the player's table or in the owning window's separate list.
SkillStateButton::SkillStateButton(int32_t x, int32_t y, int32_t skill, const uint8_t* lock, bool readOnly)
    : SimpleButtonGump(x, y, LockArt(*lock), LockArt(*lock), LockArt(*lock), nullptr, skill),
      readOnly(readOnly ? 1 : 0), skill(skill), lock(lock) {
    debugName = "Skill state button";
}

void SkillStateButton::Refresh() {
    // One picture serves for normal, hovered and pressed, so the button changes its look only with
    // the lock state.
    normalArt = overArt = pressedArt = LockArt(*lock);
    SimpleButtonGump::Refresh();
}

void SkillStateButton::Draw(const plat::Rect& clip) {
    // The state is read again at each draw, so a lock changed elsewhere shows without the button
    // being made anew.
    Refresh();
    SimpleButtonGump::Draw(clip);
}

void SkillStateButton::HandleLButtonUp(int32_t, int32_t) {
    pressed = 0;
    if (!readOnly && skill >= 0 && skill < kSkillSlots) {
        // The button's own pointer is const, so the change is written through the player's table.
        // In the player's window that is the byte *lock reads, so the packet and the art below get
        // the new state.
        uint8_t& state = g_SkillValues[static_cast<size_t>(skill)].lock;
        // The states run 0, 1, 2 and back to 0; a value above 2 also returns to 0.
        state = static_cast<uint8_t>(state >= 2 ? 0 : state + 1);
    }
    MessageBuffer message;
    PacketManager::SendSkillLock(message, static_cast<uint16_t>(skill), *lock);
    SendOnMainConnection(message);
    Refresh();
    MouseManager::SetCapture(nullptr);
}

// --- the window -------------------------------------------------------------------------------

CSkillGump::CSkillGump(int32_t x_, int32_t y_, const DesktopPendingRow* restored)
    : CGump(x_, y_, 0, nullptr, 2, 0, 0) {
    debugName = "skill gump";
    CGumpManager::SetFocusCommitHook(CGumpManager::FocusCommit::Skill, commitSkillGump);
    LoadSkillNames();
    // Without a saved row this is a default one, and the checks on restored below keep it from
    // being used.
    const DesktopPendingRow saved = restored != nullptr ? *restored : DesktopPendingRow();
    if (restored != nullptr) {
        x = saved.x;
        y = saved.y;
        normalX = x;
        normalY = y;
    }
    // The wide background is taken when its art exists, which a width above 0 shows. RebuildList
    // repeats this choice, and the two must agree or the picture would not fit the window's width.
    const uint32_t background = GumpArt::Width(kArtWideBackground) > 0 ? kArtWideBackground : kArtBackground;
    artId = -1;
    width = background == kArtWideBackground ? GumpArt::Width(kArtWideBackground) : kNarrowWidth;
    height = kStartHeight;
    // The row length in pixels is the width rounded up to a multiple of 8: 345 gives 352. Pixel
    // lookups must step by pitch, not by width.
    pitch = (width + 7) / 8 * 8;
    GumpArt::GetSize(kArtMinimised, &minimizedWidth, &minimizedHeight);
    // The foot of the list follows the window's height and the grip's art: a grip 10 pixels high
    // in a window of 300 puts it at 220. Resize uses the same formula.
    listBottom = height - artHeight(kArtGrip) - 70;

    const int32_t grip = artHeight(kArtGrip);
    auto add = [this](CGump* child) { CGumpManager::AddGump(child, this, 0); };
    add(new CButtonGump(137, 0, this, CButtonGump::kPush, 0, minimiseCallback, kArtMinimise, kArtMinimise,
                        0));
    add(new CButtonGump(294, 56, this, CButtonGump::kRepeat, 0, scrollUpCallback, kArtScrollUp, kArtScrollUp,
                        0));
    auto* newGroup = new CButtonGump(60, height - 56, this, CButtonGump::kPush, 0, newGroupCallback,
                                     kArtNewGroup, kArtNewGroup, 0);
    newGroup->pixelHitTest = false;
    add(newGroup);
    add(new CButtonGump(294, height - grip - 66, this, CButtonGump::kRepeat, 0, scrollDownCallback,
                        kArtScrollDown, kArtScrollDown, 0));
    auto* resize = new CButtonGump(137, height - grip - 3, this, CButtonGump::kPush, 0,
                                   StartResizeSkillGumpCallback, kArtGrip, kArtGrip, 0);
    resize->artOver = kArtGripOver;
    add(resize);
    thumb = new CThumbGump(width - 50, 72, true, height - grip - 70, this, kArtThumb);
    add(thumb);
    showRealToggle = new CToggleControlGump(200, 32, this, kArtToggleOff, kArtToggleOn, kToggleFont,
                                            kToggleHue, "Show Real", showReal != 0, 0, 0);
    add(showRealToggle);

    if (restored != nullptr) {
        if (saved.minimised) Minimize();
        // This comes after the thumb is made, because Resize passes it on and sets its value. A
        // row with a zero size leaves the starting size in place.
        if (saved.width > 0 && saved.height > 0) Resize(saved.width, saved.height, 0);
    }
    // A window that was not restored has had no redraw yet; this one makes its frames and its
    // first line buttons.
    RebuildList(-1);
}

// A rename still open is committed and saved before the window goes. Clearing the two pointers
// keeps later server updates from reaching a deleted window, and a window that is not the player's
// leaves them alone.
CSkillGump::~CSkillGump() {
    EndGroupRename();
    if (g_PlayerSkillGump == this) g_PlayerSkillGump = nullptr;
    if (CGumpManager::Singletons().skills == this) CGumpManager::Singletons().skills = nullptr;
    MouseManager::ReleaseCaptureOf(this);
}

// A skill number outside the table is clamped to the nearest entry, so -1 reads skill 0.
const SkillValue& CSkillGump::valueOf(int32_t skill) const {
    const size_t i = static_cast<size_t>(std::clamp(skill, 0, kSkillSlots - 1));
    return foreignList ? separate[i] : g_SkillValues[i];
}

// Skills in no group come first, then each group's header followed by its skills if it is open.
// With no loose skills, group 0 closed and group 1 open with two skills, there are four lines. An
// index into the result holds only until a group opens, closes, or gains or loses a skill.
std::vector<CSkillGump::Line> CSkillGump::Lines() const {
    auto groupOf = [this](int32_t skill) {
        // A dragged skill counts as already being in its drop group, so the list previews the move
        // while the stored table stays as it was. The idle value -2 lies below kNoSkillGroup and
        // so falls through to the table, while -1 is a real target: no group.
        return skill == draggedSkill && dropGroup >= kNoSkillGroup
                   ? dropGroup
                   : g_SkillGroups.groupOf[static_cast<size_t>(skill)];
    };
    auto skillsOf = [&](int32_t group, std::vector<Line>& out) {
        for (int i = 0; i < g_SkillNames.count && i < kMaxSkills; ++i) {
            const int32_t skill = g_SkillNames.sorted[i];
            // The size check comes first because the group table has only kSkillSlots entries.
            if (skill < kSkillSlots && groupOf(skill) == group) out.push_back({false, group, skill});
        }
    };
    std::vector<Line> lines;
    skillsOf(kNoSkillGroup, lines);
    for (int32_t g = 0; g < g_SkillGroups.count; ++g) {
        lines.push_back({true, g, -1});
        if (expanded[static_cast<size_t>(g)]) skillsOf(g, lines);
    }
    return lines;
}

void CSkillGump::RebuildList(int32_t) {
    const std::vector<Line> lines = Lines();
    // The list may have shrunk since the last redraw, by a group closing for example. A first line
    // of 40 in a list of 12 becomes 11.
    firstLine = std::clamp(firstLine, 0, std::max(0, static_cast<int32_t>(lines.size()) - 1));
    AllocateFrame(0, "framedata for CSkillGump");
    // Frame 1 holds the minimised picture, which Draw and IsPointInGump use instead of frame 0
    // while the window is minimised.
    if (uint16_t* mini = AllocateFrame(1, "framedata for CSkillGump"))
        GumpArt::Draw(SpanCopyTrans, kArtMinimised, 0, 0, FramePixels(mini), pitch, height);
    currentFrame = 0;
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (!bitmap.pixels.empty()) {
        const uint32_t background =
            GumpArt::Width(kArtWideBackground) > 0 ? kArtWideBackground : kArtBackground;
        DrawGumpArtBox(background, kBackgroundMiddles, bitmap, 0, 0);
        uint16_t* px = bitmap.pixels.data();
        const int32_t top = artHeight(kArtMinimise), grip = artHeight(kArtGrip);
        GumpArt::Draw(SpanCopyTrans, kArtTitle, 118, top + 10, px, bitmap.width, bitmap.height);
        GumpArt::Draw(SpanCopyTrans, kArtTotalLabel, 30, height - grip - 56, px, bitmap.width, bitmap.height);
        GumpArt::Draw(SpanCopyTrans, kArtRule, 30, top + 36, px, bitmap.width, bitmap.height);
        GumpArt::Draw(SpanCopyTrans, kArtRule, 31, height - grip - 70, px, bitmap.width, bitmap.height);
        drawLines(bitmap, lines);
        // The total adds the base value of every slot, so closed groups count too and the Show
        // Real toggle does not change it.
        uint32_t total = 0;
        for (int32_t s = 0; s < kSkillSlots; ++s) total += valueOf(s).base;
        const plat::Rect all{0, 0, bitmap.width, bitmap.height};
        FontManager::DrawStringLine(width - 110, height - 42, kTotalFont, kTotalHue, tenths(total).c_str(),
                                    px, bitmap.width, all);
    }
    // The buttons are placed from the same lines that were drawn, so each stands beside its own
    // skill.
    placeLineButtons(lines);
}

void CSkillGump::drawLines(const BitmapBuf& bitmap, const std::vector<Line>& lines) const {
    const int32_t innerLeft = kListLeft + 2, innerTop = kListTop + 2, innerRight = kListRight - 2;
    const int32_t innerBottom = listBottom - 2;
    uint16_t* px = bitmap.pixels.data();
    for (size_t i = static_cast<size_t>(firstLine); i < lines.size(); ++i) {
        // The first line shown has its text at y 92 (74 + 2 + 16), and each later one lies 17
        // lower.
        const int32_t y =
            innerTop + 16 + kLineHeight * static_cast<int32_t>(i - static_cast<size_t>(firstLine));
        if (y - 1 > innerBottom) break;
        const Line& line = lines[i];
        // The last row may be only partly visible; its clip ends at the list's inner bottom.
        const plat::Rect row{0, y - kLineHeight, bitmap.width, std::min(y + 3, innerBottom + 1)};
        if (line.header) {
            const std::string& name = g_SkillGroups.names[static_cast<size_t>(line.group)];
            const int32_t nameWidth = textWidth(kHeaderFont, name.c_str());
            // An open group shows the dragged skill among its own rows. A closed one has no row to
            // show it in, so its header is highlighted instead.
            const bool dropTarget =
                draggedSkill >= 0 && dropGroup == line.group && !expanded[static_cast<size_t>(line.group)];
            if (line.group == selectedGroup || dropTarget) {
                // The highlight covers the name, rounded up to an even width (33 gives 34), but
                // runs to the right edge behind a rename field.
                const int32_t right = renaming && line.group == selectedGroup
                                          ? innerRight
                                          : innerLeft + 14 + (nameWidth + 1) / 2 * 2;
                FillRectBuf(innerLeft + 14, y - kLineHeight + 2, right, y + 1, kHighlight, bitmap);
            }
            // A group with no skills gets no open or closed mark. This asks the stored table, so a
            // skill merely held over the group does not bring the mark up.
            if (!SkillsInGroup(g_SkillGroups, line.group).empty())
                GumpArt::Draw(SpanCopyTrans,
                              expanded[static_cast<size_t>(line.group)] ? kArtOpen : kArtClosed, kListLeft,
                              y - kLineHeight, px, bitmap.width, bitmap.height);
            // The rename field stands here and shows the text itself.
            if (renaming && line.group == selectedGroup) continue;
            const plat::Rect cut{kListLeft + 16, row.top, innerRight, row.bottom};
            FontManager::DrawStringBufEllips(kListLeft + 16, y, kHeaderFont, 0, name.c_str(), px,
                                             bitmap.width, cut);
            // The minimum of 1 keeps the loop below advancing when the rule's art is missing and
            // its width is 0.
            const int32_t ruleWidth = std::max(1, GumpArt::Width(kArtHeaderRule));
            for (int32_t rx = innerLeft + 18 + nameWidth; rx + ruleWidth <= innerRight - 10; rx += ruleWidth)
                GumpArt::Draw(SpanCopyTrans, kArtHeaderRule, rx, y - 6, px, bitmap.width, bitmap.height);
            continue;
        }
        if (line.skill == draggedSkill)
            FillRectBuf(innerLeft + 20, y - kLineHeight + 2,
                        innerLeft + 20 + (width - 50 - innerLeft - 20) / 2 * 2, y + 1, kHighlight, bitmap);
        const std::string& name = g_SkillNames.names[static_cast<size_t>(line.skill)];
        const plat::Rect nameCut{innerLeft + 20, row.top, width - 90, row.bottom};
        FontManager::DrawStringBufEllips(innerLeft + 20, y, kSkillFont, kSkillHue, name.c_str(), px,
                                         bitmap.width, nameCut);
        const SkillValue& v = valueOf(line.skill);
        const std::string value = tenths(showReal ? v.base : v.value);
        // The value is aligned right: its text ends 74 pixels from the window's right edge
        // whatever its length.
        FontManager::DrawStringLine(width - 74 - textWidth(kSkillFont, value.c_str()), y, kSkillFont,
                                    kSkillHue, value.c_str(), px, bitmap.width, row);
    }
}

void CSkillGump::placeLineButtons(const std::vector<Line>& lines) {
    for (CGump* child = firstChild; child != nullptr;) {
        // The next child is read before the delete, since the link goes with the deleted button.
        CGump* const next = child->next;
        if (isLineButton(child)) delete child;
        child = next;
    }
    int32_t y = kListTop + 3;
    // A button is placed only if 14 pixels of height fit above the list's foot, so a row cut off
    // at the bottom can have text and no button. Headers and skills without a use button still
    // advance y.
    for (size_t i = static_cast<size_t>(firstLine); i < lines.size() && y + 14 <= listBottom - 2;
         ++i, y += kLineHeight) {
        const Line& line = lines[i];
        if (line.header) continue;
        // The button keeps this address. Both tables have fixed storage, and the separate list
        // belongs to the window that owns the button.
        const uint8_t* lock = foreignList ? &separate[static_cast<size_t>(line.skill)].lock
                                          : &g_SkillValues[static_cast<size_t>(line.skill)].lock;
        CGumpManager::AddGump(new SkillStateButton(kListRight + 24, y, line.skill, lock, readOnlyLocks != 0),
                              this, 0);
        // Bit 0 of the flags marks a skill that gets a use button; the others have only the lock.
        if ((g_SkillNames.useFlags[line.skill] & 1) == 0) continue;
        auto* use = new CButtonGump(kListLeft + 8, y, this, CButtonGump::kPush, 0, useSkillCallback, kArtUse,
                                    kArtUse, 0);
        use->artOver = kArtUseOver;
        // This flag makes the button removable in the next redraw, and the id is what
        // useSkillCallback sends.
        use->reportsId = true;
        use->id = static_cast<uint32_t>(line.skill);
        CGumpManager::AddGump(use, this, 0);
    }
}

// Only the separate list is written and nothing is redrawn: the caller calls RebuildList once all
// entries are in.
void CSkillGump::SetSkill(int32_t skill, uint16_t value, uint16_t realValue, uint8_t lock) {
    if (skill < 0 || skill >= kSkillSlots) return;
    separate[static_cast<size_t>(skill)] = {value, realValue, lock};
}

void CSkillGump::SetForeignList(bool on) {
    foreignList = on ? 1 : 0;
}

CGump* CSkillGump::GetGumpAt(int32_t px, int32_t py, CGump* skip) {
    // Minimised, only the picture answers.
    if (minimized) return IsPointInGump(px, py) ? this : nullptr;
    return CGump::GetGumpAt(px, py, skip);
}

void CSkillGump::Draw(const plat::Rect& clip) {
    if (!visible) return;
    if (minimized) {
        // The minimised picture is drawn directly, without the base class's drawing of the full
        // window.
        DrawFrame(frames != nullptr ? frames[1] : nullptr, clip);
        return;
    }
    currentFrame = 0;
    CGump::Draw(clip);
}

bool CSkillGump::IsPointInGump(int32_t px, int32_t py) {
    if (px < 0 || py < 0 || px >= ShownWidth() || py >= ShownHeight() || frames == nullptr) return false;
    const uint16_t* frame = frames[minimized ? 1 : 0];
    // A pixel of 0 counts as a hole that clicks pass through, so the shape of the art decides the
    // hit. Until a redraw has made the frame, no point hits.
    return frame != nullptr && FramePixels(frame)[static_cast<size_t>(py) * pitch + px] != 0;
}

// The row comes from the height: y 76 to 92 is the first line shown, and 93 gives (93 - 76) / 17 =
// 1, the next. A header whose name is 80 pixels wide answers up to x 159, a skill from x 50 on.
int32_t CSkillGump::HitTestLine(int32_t px, int32_t py) const {
    if (px < kListLeft + 2 || px > kListRight - 2 || py < kListTop + 2 || py > listBottom - 2) return -1;
    const std::vector<Line> lines = Lines();
    const size_t i = static_cast<size_t>(firstLine + (py - kListTop - 2) / kLineHeight);
    if (i >= lines.size()) return -1;
    const Line& line = lines[i];
    if (line.header) {
        const int32_t w =
            textWidth(kHeaderFont, g_SkillGroups.names[static_cast<size_t>(line.group)].c_str());
        return px < kListLeft + 2 + w + 50 ? static_cast<int32_t>(i) : -1;
    }
    return px >= kListLeft + 22 ? static_cast<int32_t>(i) : -1;
}

void CSkillGump::HandleLButtonDown(int32_t px, int32_t py) {
    // The focus stays while it is the window's own: its selection and its rename live by it.
    BringToFront(renaming || CGumpManager::GetFocusGump() == this ? 1 : 0);
    buttonHeld = 1;
    pressX0 = px;
    pressY0 = py;
    pressX = px;
    pressY = py;
    // The row is fixed at the press. The drag and the click both use it, even if the mouse has
    // moved a little by the release.
    pressOnLine = minimized ? -1 : HitTestLine(px, py);
    MouseManager::SetCapture(this);
}

void CSkillGump::HandleMouseDrag(int32_t px, int32_t py) {
    if (!buttonHeld) return;
    if (!dragging) {
        // Up to 4 pixels on both axes still count as a click; a fifth on either one starts a drag.
        if (std::abs(px - pressX0) <= kDragThreshold && std::abs(py - pressY0) <= kDragThreshold) return;
        dragging = 1;
        EndGroupRename();
        const std::vector<Line> lines = Lines();
        if (pressOnLine >= 0 && !lines[static_cast<size_t>(pressOnLine)].header) {
            draggedSkill = lines[static_cast<size_t>(pressOnLine)].skill;
            dropGroup = g_SkillGroups.groupOf[static_cast<size_t>(draggedSkill)];
            RebuildList(-1);
        }
    }
    // A drag that began on a header, on empty space or on the minimised picture moves the window.
    if (draggedSkill < 0) {
        Move(px - pressX, py - pressY, 1, nullptr, 1);
        return;
    }
    const std::vector<Line> lines = Lines();
    const int32_t hit = HitTestLine(px, py);
    // Over no line the target falls back to the skill's stored group, so letting go there leaves
    // it where it was.
    int32_t group = g_SkillGroups.groupOf[static_cast<size_t>(draggedSkill)];
    if (hit >= 0) {
        const Line& line = lines[static_cast<size_t>(hit)];
        group = line.skill == draggedSkill ? dropGroup : line.group;
    }
    // Only a change of target group costs a redraw; moving within one group does not.
    if (group != dropGroup) {
        dropGroup = group;
        RebuildList(-1);
    }
}

void CSkillGump::HandleLButtonUp(int32_t px, int32_t) {
    buttonHeld = 0;
    MouseManager::SetCapture(nullptr);
    if (dragging) {
        dragging = 0;
        if (draggedSkill >= 0) {
            if (dropGroup >= kNoSkillGroup && MoveSkillToGroup(g_SkillGroups, draggedSkill, dropGroup))
                SaveSkillGroups();
            // The drag state is cleared before the redraw, so Lines() reads the stored group
            // again, whether or not the move was made.
            draggedSkill = -1;
            dropGroup = -2;
            RebuildList(-1);
            updateThumb();
        }
        return;
    }
    const uint32_t now = g_TimeSource();
    // The unsigned difference stays right when the clock wraps round. A second click resets the
    // time to 0, so with a limit of 500, clicks at 1000, 1300 and 1500 make one double click and
    // the start of a new pair.
    const bool second = clickTime != 0 && now - clickTime <= plat::doubleClickTime();
    clickTime = second ? 0 : now;
    if (minimized) {
        if (second) Restore();
        return;
    }
    clickLine(px, pressOnLine);
}

void CSkillGump::clickLine(int32_t px, int32_t line) {
    const std::vector<Line> lines = Lines();
    // A click on a skill or on nothing ends the rename and drops the selection. The test for a
    // negative line must come first, as it guards the index.
    if (line < 0 || !lines[static_cast<size_t>(line)].header) {
        EndGroupRename();
        if (selectedGroup != -1) {
            selectedGroup = -1;
            RebuildList(-1);
        }
        return;
    }
    const int32_t group = lines[static_cast<size_t>(line)].group;
    // Ending the rename also clears the selection, so a click on the name being renamed selects
    // the group again and does not reopen the field.
    if (renaming) EndGroupRename();
    // Right of x 48 is the name: the first click selects the group and a click on the selected one
    // starts the rename. Left of it the click opens or closes the group.
    if (px > kListLeft + 20) {
        if (selectedGroup == group) {
            startGroupRename(group, kListTop + 2 + kLineHeight * (line - firstLine));
            return;
        }
        selectedGroup = group;
        // With the focus the window gets the Delete key through OnChar, and losing the focus later
        // clears the selection.
        CGumpManager::SetFocus(this);
    } else {
        selectedGroup = -1;
        expanded[static_cast<size_t>(group)] = !expanded[static_cast<size_t>(group)];
    }
    RebuildList(-1);
    updateThumb();
}

void CSkillGump::startGroupRename(int32_t group, int32_t bandTop) {
    int w = 0, h = 0, baseline = 0;
    // "Aq" has both a tall letter and a descender, so the height fits any ordinary name.
    FontManager::CalcInfo(kHeaderFont, "Aq", &w, &h, &baseline);
    const InputControlSize size{static_cast<uint16_t>(kListRight - kListLeft + 1),
                                static_cast<uint16_t>(h + 4)};
    renameControl = new CInputControlGump(kListLeft + 13, bandTop, this, size, 0, kMaxSkillGroupName,
                                          kHeaderFont, 0, true, false, 0);
    CGumpManager::AddGump(renameControl, this, 0);
    CGumpManager::SetFocus(renameControl);
    renameControl->SetText(g_SkillGroups.names[static_cast<size_t>(group)].c_str());
    renameControl->Render();
    // Moving the focus to the field can run commitSkillGump, which clears the selection. So the
    // group is set again here, and renaming is raised only now: set earlier, it would let that
    // call delete the new field.
    selectedGroup = group;
    renaming = 1;
    RebuildList(-1);
}

void CSkillGump::EndGroupRename() {
    if (renaming) {
        // The flag is cleared before the field is deleted, so a nested call through a focus change
        // cannot delete it a second time.
        renaming = 0;
        if (renameControl != nullptr) {
            // The length is bounded by the buffer, so a text that fills it without a terminator is
            // not read past its end.
            const std::string text(renameControl->text.data(),
                                   strnlen(renameControl->text.data(), renameControl->text.size()));
            if (RenameSkillGroup(g_SkillGroups, selectedGroup, text)) SaveSkillGroups();
            delete renameControl;
            renameControl = nullptr;
        }
        selectedGroup = -1;
        RebuildList(-1);
        return;
    }
    if (selectedGroup != -1) {
        selectedGroup = -1;
        RebuildList(-1);
    }
}

void CSkillGump::OnEnter() {
    EndGroupRename();
}

void CSkillGump::OnChar(int32_t key) {
    if (key == kDeleteKey) deleteSelectedGroup();
}

void CSkillGump::deleteSelectedGroup() {
    if (selectedGroup < 0) return;
    if (selectedGroup == 0) return showBox("Cannot delete this group.", this);
    const int32_t group = selectedGroup;
    int32_t moved = 0;
    // The field is dropped without storing its text, since the group it names is about to go.
    if (renaming) {
        renaming = 0;
        delete renameControl;
        renameControl = nullptr;
    }
    if (!DeleteSkillGroup(g_SkillGroups, group, &moved)) return;
    // The open flags close up just as the groups do: after group 2 is deleted, old group 3 is
    // number 2 and keeps its state. The last slot is cleared so that a group added there later
    // starts closed.
    for (int32_t g = group; g + 1 < kMaxSkillGroups; ++g)
        expanded[static_cast<size_t>(g)] = expanded[static_cast<size_t>(g + 1)];
    expanded[kMaxSkillGroups - 1] = 0;
    selectedGroup = -1;
    RebuildList(-1);
    updateThumb();
    SaveSkillGroups();
    if (moved > 0) ShowSystemText(0, 3, "Skills moved to Miscellaneous.");
}

void CSkillGump::NewGroup() {
    EndGroupRename();
    if (!AddSkillGroup(g_SkillGroups)) return showBox("Too many skill groups.", this);
    // The new group is the last, and its header becomes the top line. With four closed groups and
    // no loose skills, firstLine becomes 3.
    const std::vector<Line> lines = Lines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].header && lines[i].group == g_SkillGroups.count - 1) firstLine = static_cast<int32_t>(i);
    RebuildList(-1);
    updateThumb();
    SaveSkillGroups();
}

void CSkillGump::ScrollBy(int32_t step) {
    EndGroupRename();
    const int32_t count = static_cast<int32_t>(Lines().size());
    // The limit is the last line, not the last full page, so the final row can be scrolled to the
    // top. At either end nothing changes and no redraw is done.
    const int32_t next = std::clamp(firstLine + step, 0, std::max(0, count - 1));
    if (next == firstLine) return;
    firstLine = next;
    RebuildList(-1);
    updateThumb();
}

void CSkillGump::Update() {
    // The rename field lost the keyboard focus to another gump: the rename is done.
    if (renaming && renameControl != nullptr && CGumpManager::GetFocusGump() != renameControl)
        EndGroupRename();
}

void CSkillGump::Tick() {
    // A skill dragged past the list's top or foot scrolls it a line a tick.
    if (draggedSkill < 0) return;
    // The position is asked for at each tick, so the list keeps scrolling while the mouse is held
    // still outside it.
    int32_t px = 0, py = 0;
    MouseManager::GetMousePos(&px, &py);
    ScreenToGumpCoords(&px, &py);
    if (py < kListTop) {
        ScrollBy(-1);
    } else if (py > listBottom) {
        ScrollBy(1);
    }
}

void CSkillGump::OnThumbDrag(int32_t position, int32_t range, CGump*) {
    EndGroupRename();
    if (range <= 0) return;
    const int64_t count = static_cast<int64_t>(Lines().size());
    // The position maps in proportion to the lines: 50 of 200 in a list of 40 gives 10. At the
    // very end the result is the line count itself, which RebuildList brings back to the last
    // line. The product is 64-bit so it cannot overflow.
    firstLine = static_cast<int32_t>(count * std::clamp(position, 0, range) / range);
    RebuildList(-1);
}

void CSkillGump::updateThumb() {
    if (thumb != nullptr) thumb->SetValue(firstLine, static_cast<int32_t>(Lines().size()));
}

void CSkillGump::Resize(int32_t newWidth, int32_t newHeight, int32_t) {
    // The width is rounded up to a multiple of 8, so 350 becomes 352. The list's foot is computed
    // afterwards, from the new height, and the redraw relies on it.
    ResizeWithThumb(*this, (newWidth + 7) / 8 * 8, newHeight, thumb);
    listBottom = height - artHeight(kArtGrip) - 70;
    RebuildList(-1);
    updateThumb();
}

void CSkillGump::OnChildKey(CGump* child) {
    if (child != showRealToggle || showRealToggle == nullptr) return;
    // The toggle changes only which value the rows show: the base value when on, the current one
    // when off.
    showReal = showRealToggle->isOn ? 1 : 0;
    RebuildList(-1);
}

void CSkillGump::HandleRButtonUp(int32_t, int32_t) {
    CloseOnRButtonUp();
}

// --- who opens it ---------------------------------------------------------------------------------

CSkillGump* PlayerSkillGump() {
    return g_PlayerSkillGump;
}

void RequestSkillGump() {
    SetSkillGumpRequested(true);
}

void InstallSkillsDesktopRequest() {
    // The present set is read, changed in one entry and written back, so the other windows' makers
    // stay installed.
    DesktopWindowMakers makers = GetDesktopWindowMakers();
    makers.requestSkills = RequestSkillGump;
    SetDesktopWindowMakers(makers);
}

void PaperdollLinks::OpenSkills() {
    RequestSkillGump();
}

namespace SkillWindows {

void OnPlayerList() {
    const bool wanted = IsSkillGumpRequested();
    // The request is cleared as soon as it is read, so one request opens or raises the window once
    // and later lists only refresh it.
    SetSkillGumpRequested(false);
    if (CSkillGump* open = g_PlayerSkillGump) {
        if (wanted) {
            if (open->minimized) open->Restore();
            open->BringToFront(0);
        }
        open->RebuildList(-1);
        return;
    }
    if (!wanted) return;
    // The desktop asked for the window; its record gives the place.
    DesktopPendingRow saved;
    // The row is taken only while the desktop is pending, and saved is filled only when that
    // succeeds; otherwise the window opens at 100, 100.
    const bool fromDesktop = IsDesktopPending() && TakeDesktopPendingRow(DSK_SKILLS, &saved);
    auto* window = new CSkillGump(100, 100, fromDesktop ? &saved : nullptr);
    g_PlayerSkillGump = window;
    CGumpManager::Singletons().skills = window;
    CGumpManager::AddGump(window, nullptr, 0);
}

void OnPlayerSkillChanged() {
    if (g_PlayerSkillGump != nullptr) g_PlayerSkillGump->RebuildList(-1);
}

// Each list makes a new window, which later changes of the player's skills do not redraw. The
// constructor has already drawn it with the player's values and usable locks, so the redraw after
// the entries are set is what brings in the separate list and the read-only buttons. Skills
// without an entry keep their default values.
void OnSeparateList(std::span<const std::pair<uint16_t, SkillValue>> entries) {
    auto* window = new CSkillGump(100, 100);
    window->SetForeignList(true);
    window->readOnlyLocks = 1;
    for (const auto& [skill, value] : entries) window->SetSkill(skill, value.value, value.base, value.lock);
    window->RebuildList(-1);
    CGumpManager::AddGump(window, nullptr, 0);
}

} // namespace SkillWindows
