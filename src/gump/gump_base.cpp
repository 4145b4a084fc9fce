// The gump itself: construction and destruction, the coordinate conversions, hit testing, the base
// drawing and save-under, and the small shared helpers.
#include "core/memory_manager.h"
#include "core/report_log.h"
#include "gump/gump.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_state.h"
#include "gump/gump_window_services.h"
#include "render/render_display.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cstring>

namespace {

// Rounds up to a multiple of 8: 8 stays 8, 9 becomes 16. A negative width ends at 0, so buffer
// sizes computed from the pitch never go negative.
int32_t framePitch(int32_t width) {
    return std::max(0, (width + 7) / 8 * 8);
}

// Edges are half-open, so rectangles that merely touch, one ending at 10 and the other starting at
// 10, do not overlap.
bool overlaps(const plat::Rect& a, const plat::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Disjoint inputs give an inverted rectangle, which is why callers test overlaps() first.
plat::Rect intersect(const plat::Rect& a, const plat::Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

plat::Rect screenRect(const CGump& gump) {
    int32_t sx = 0, sy = 0;
    gump.GumpToScreenCoords(&sx, &sy);
    return {sx, sy, sx + gump.width, sy + gump.height};
}

// The area a gump's drawing can touch: its own rectangle and those of its drawn descendants, which
// may stand outside it; a thumb's art reaches past its right edge.
void drawnArea(const CGump& gump, plat::Rect* area) {
    plat::Rect own = screenRect(gump);
    if (gump.IsThumbGump()) own.right += CThumbGump::kArtShiftX;
    UnionRects(area, own);
    for (const CGump* child = gump.firstChild; child != nullptr; child = child->next) {
        // A dead child's next link cannot be followed, so the walk of this list ends here with the
        // area gathered so far.
        if (!VH_GUMP_VALID(child)) return;
        if (child->visible) drawnArea(*child, area);
    }
}

// Walks up the parent chain; false when a dead gump broke it.
template <typename Fn> bool forEachAncestor(const CGump* gump, const char* what, Fn&& fn) {
    for (const CGump* g = gump; g != nullptr; g = g->parent) {
        if (!VH_GUMP_VALID(g)) {
            VHReport::error("%s: either pointer 'pGump' is not valid, or the data it points to is not "
                            "valid. breaking out of loop.",
                            what);
            // Whatever fn did for the gumps below the broken link stands; the coordinate
            // conversions then keep a partial sum.
            return false;
        }
        fn(*g);
    }
    return true;
}

// Clears the manager's raw pointers to a dying gump. Each is compared first, so a slot already
// taken by another gump survives. The focus is left out because the destructor gives it up through
// KillFocus.
void forgetEverywhere(const CGump* gump) {
    gumpstate::ManagerState& s = gumpstate::state();
    if (CGumpManager::mouseonGump == gump) CGumpManager::mouseonGump = nullptr;
    if (CGumpManager::helpTextGump == gump) CGumpManager::helpTextGump = nullptr;
    if (s.modal == gump) s.modal = nullptr;
    if (s.toolTip == gump) s.toolTip = nullptr;
    if (s.toolTipTracked == gump) s.toolTipTracked = nullptr;
    if (s.keyCaptureField == gump) s.keyCaptureField = nullptr;
    for (CGump** p :
         {&s.singletons.options, &s.singletons.radar, &s.singletons.waiting, &s.singletons.accountLogin,
          &s.singletons.characterSelection, &s.singletons.shardMap, &s.singletons.cityMap,
          &s.singletons.profession, &s.singletons.skills, &s.singletons.conferenceChat,
          &s.singletons.partyChat, &s.singletons.messenger, &s.singletons.journal}) {
        if (*p == gump) *p = nullptr;
    }
}

// The owner is validated before its fields are touched, and a reference that meanwhile names a
// different gump is kept.
void forgetInOwner(CObj* owner, const CGump* gump) {
    if (owner == nullptr || !MemoryManager::validateObject(owner, __FILE__, __LINE__)) return;
    for (CGump** ref : {&owner->gump, &owner->secondGump, &owner->stackGump, &owner->containerGump}) {
        if (*ref == gump) *ref = nullptr;
    }
}

} // namespace

CGump::CGump(int32_t x_, int32_t y_, int32_t, CObj* owner_, int32_t frameCount_, int32_t width_,
             int32_t height_)
    : frameCount(std::max(frameCount_, 0)), pitch(framePitch(width_)), width(width_), height(height_), x(x_),
      y(y_), owner(owner_), normalX(x_), normalY(y_), minimizedX(x_), minimizedY(y_) {
    if (frameCount > 0) {
        const size_t bytes = sizeof(uint16_t*) * static_cast<size_t>(frameCount);
        frames = static_cast<uint16_t**>(
            MemoryManager::GetMem(static_cast<int>(bytes), "framedata in CGump::CGump()"));
        // Zeroed slots let CurrentFrame return null for a frame not yet allocated, and keep
        // AllocateFrame and the destructor from freeing garbage pointers.
        std::memset(frames, 0, bytes);
    }
    const void* player = g_pPlayerObject.get();
    // The null test matters while there is no player: without it an ownerless gump would compare
    // equal to the null player and get art id 0, which switches hit testing to the art picture.
    artId = owner_ != nullptr && static_cast<const void*>(owner_) == player ? 0 : -1;
}

CGump::CGump() = default;

// Outside references go first, then the children, then this gump's own links, then its frames. The
// children must go while this object is still intact, because each child's unlink() writes to its
// parent's firstChild and lastChild.
CGump::~CGump() {
    if (slotX != 0 || slotY != 0) ReleaseMinimizeSlot(this);
    // Runs while next and prev still hold the neighbours; unlink() below clears them.
    gumpstate::WalkCursor::gumpGoing(this);
    gumpstate::mouseForget(this);
    forgetEverywhere(this);
    gumpstate::ManagerState& s = gumpstate::state();
    if (s.focus == this) CGumpManager::KillFocus();
    // Only top-level gumps are searched for waiting gumps, and the search ends at a dead entry
    // since its next link cannot be trusted.
    for (CGump* g = s.head; g != nullptr; g = g->next) {
        if (!VH_GUMP_VALID(g)) break;
        if (g != this && g->IsWaitingGump() && GumpWindows().forgetInWaitingGump != nullptr)
            GumpWindows().forgetInWaitingGump(g, this);
    }
    forgetInOwner(owner, this);
    deleteChildren();
    unlink();
    for (int32_t i = 0; frames != nullptr && i < frameCount; ++i) MemoryManager::FreeMem(frames[i]);
    MemoryManager::FreeMem(frames);
    frames = nullptr;
}

void CGump::deleteChildren() {
    gumpstate::ManagerState& s = gumpstate::state();
    // The old flag is restored, not cleared, because deletions nest: each child's destructor runs
    // deleteChildren too, and clearing the flag there would drop it while the outer walk is still
    // deleting.
    const bool wasDeleting = s.deletingChildren;
    s.deletingChildren = true;
    gumpstate::walkList(firstChild, "CGump::~CGump", [](CGump* child) { delete child; });
    s.deletingChildren = wasDeleting;
}

void CGump::unlink() {
    gumpstate::ManagerState& s = gumpstate::state();
    // References to the ends of the list this gump belongs to, chosen by parent, so the same code
    // edits a child list or the top-level list.
    CGump*& first = parent != nullptr ? parent->firstChild : s.head;
    CGump*& last = parent != nullptr ? parent->lastChild : s.tail;
    // Only links that name this gump are changed: a gump never listed, or already taken out, leaves
    // every list as it is.
    if (prev != nullptr) {
        if (prev->next == this) prev->next = next;
    } else if (first == this) {
        first = next;
    }
    if (next != nullptr) {
        if (next->prev == this) next->prev = prev;
    } else if (last == this) {
        last = prev;
    }
    // With both links null, a second unlink() finds nothing that names this gump and changes
    // nothing. The parent pointer is left as it was.
    prev = nullptr;
    next = nullptr;
}

void CGump::linkAtTop(CGump* newParent) {
    // Must come before parent changes: unlink() picks the list to repair from the old parent.
    unlink();
    gumpstate::ManagerState& s = gumpstate::state();
    parent = newParent;
    CGump*& first = parent != nullptr ? parent->firstChild : s.head;
    CGump*& last = parent != nullptr ? parent->lastChild : s.tail;
    next = first;
    prev = nullptr;
    if (first != nullptr) first->prev = this;
    first = this;
    // Only an empty list gets a new last entry; otherwise the bottom gump stays where it is.
    if (last == nullptr) last = this;
}

uint16_t* CGump::AllocateFrame(int32_t index, const char* tag) {
    if (frames == nullptr || index < 0 || index >= frameCount) return nullptr;
    const size_t pixels = static_cast<size_t>(pitch) * static_cast<size_t>(std::max(height, 0));
    // The extra two units hold the size header. A gump 100 wide and 50 high has pitch 104, so 104
    // * 50 + 2 = 5202 units, or 10404 bytes.
    const size_t bytes = (pixels + 2) * sizeof(uint16_t);
    MemoryManager::FreeMem(frames[index]);
    auto* frame = static_cast<uint16_t*>(MemoryManager::GetMem(static_cast<int>(bytes), tag));
    std::memset(frame, 0, bytes);
    // The header records the width, yet rows are pitch units apart; code that steps through rows
    // has to use pitch.
    frame[0] = static_cast<uint16_t>(width);
    frame[1] = static_cast<uint16_t>(height);
    frames[index] = frame;
    return frame;
}

uint16_t* CGump::CurrentFrame() const {
    if (frames == nullptr || currentFrame < 0 || currentFrame >= frameCount) return nullptr;
    return frames[currentFrame];
}

bool CGump::IsChildOf(const CGump* ancestor) const {
    // Starts at the parent, so a gump does not count as its own child.
    for (const CGump* g = parent; g != nullptr; g = g->parent) {
        if (g == ancestor) return true;
    }
    return false;
}

// Adds to the values passed in, so the caller supplies a local point, or zeros for the gump's
// corner. Point (3, 4) in a gump at (10, 5) whose parent stands at (100, 50) becomes (113, 59).
// The game area's offset is added once, however many gumps in the chain ask for it.
void CGump::GumpToScreenCoords(int32_t* px, int32_t* py) const {
    bool gameArea = false;
    forEachAncestor(this, "CGump::GumpToScreenCoords", [&](const CGump& g) {
        *px += g.x;
        *py += g.y;
        gameArea = gameArea || g.IsGameAreaRelative();
    });
    if (gameArea) {
        *px += g_GameAreaOffsetX;
        *py += g_GameAreaOffsetY;
    }
}

// The exact inverse of GumpToScreenCoords over the same chain: (113, 59) in that example returns
// to (3, 4).
void CGump::ScreenToGumpCoords(int32_t* px, int32_t* py) const {
    bool gameArea = false;
    forEachAncestor(this, "CGump::ScreenToGumpCoords", [&](const CGump& g) {
        *px -= g.x;
        *py -= g.y;
        gameArea = gameArea || g.IsGameAreaRelative();
    });
    if (gameArea) {
        *px -= g_GameAreaOffsetX;
        *py -= g_GameAreaOffsetY;
    }
}

// Searches from the topmost child down and lets the first one hit decide. The point must lie in
// this gump first, so a child's part outside its parent's shape cannot be hit. Only direct
// children are compared with skip; the recursion passes null.
CGump* CGump::GetGumpAt(int32_t lx, int32_t ly, CGump* skip) {
    if (!IsPointInGump(lx, ly)) return nullptr;
    int32_t sx = lx, sy = ly;
    GumpToScreenCoords(&sx, &sy);
    for (CGump* child = firstChild; child != nullptr; child = child->next) {
        if (!VH_GUMP_VALID(child)) {
            VHReport::error("CGump::GetGumpAt: either pointer 'pGump' is not valid, or the data it points to "
                            "is not valid. returning FALSE.");
            return nullptr;
        }
        if (!child->visible) continue;
        // A button takes part only in the state it belongs to: one shown while minimized is passed
        // over in the normal state, and the reverse.
        if (child->IsButtonGump() && static_cast<CButtonGump*>(child)->shownWhileMinimized != minimized)
            continue;
        if (child->page != 0 && child->page != page) continue;
        // Each child starts again from the screen point, since ScreenToGumpCoords subtracts the
        // child's whole parent chain in place.
        int32_t cx = sx, cy = sy;
        child->ScreenToGumpCoords(&cx, &cy);
        if (child != skip && child->IsPointInGump(cx, cy)) return child->GetGumpAt(cx, cy, nullptr);
    }
    return this;
}

// With an art id, the picture's own size and pixels decide, and width and height are ignored.
// Otherwise the rectangle decides, narrowed to non-zero pixels when the gump has a transparent
// key; such a gump without a current frame is never hit.
bool CGump::IsPointInGump(int32_t px, int32_t py) {
    if (artId >= 0) {
        int32_t w = 0, h = 0;
        GumpArt::GetSize(static_cast<uint32_t>(artId), &w, &h);
        if (px < 0 || py < 0 || px >= w || py >= h) return false;
        return GumpArt::GetPixel(static_cast<uint32_t>(artId), px, py) != 0;
    }
    if (px < 0 || py < 0 || px >= width || py >= height) return false;
    if (!HasTransparentKey()) return true;
    const uint16_t* frame = CurrentFrame();
    return frame != nullptr && FramePixels(frame)[static_cast<size_t>(py) * pitch + px] != 0;
}

void CGump::Draw(const plat::Rect& clip) {
    if (!visible) return;
    DrawFrame(CurrentFrame(), clip);
    // From lastChild through prev is bottom to top, so firstChild is painted last and covers its
    // siblings, matching the order in which GetGumpAt searches.
    for (CGump* child = lastChild; child != nullptr; child = child->prev) {
        if (!VH_GUMP_VALID(child)) {
            VHReport::error("CGump::Draw: either pointer 'pGump' is not valid, or the data it points to is "
                            "not valid. breaking out of loop.");
            return;
        }
        child->Draw(clip);
    }
}

void CGump::DrawFrame(const uint16_t* frame, const plat::Rect& clip) const {
    if (frame == nullptr) return;
    DrawPixelsOnScreen(HasTransparentKey() ? SpanCopyTrans : SpanCopy, FramePixels(frame), pitch, height,
                       screenRect(*this), clip);
}

void DrawPixelsOnScreen(SpanFunction span, const uint16_t* pixels, int32_t pitch, int32_t height,
                        const plat::Rect& rect, const plat::Rect& clip) {
    uint16_t* target = BackBufferPixels();
    if (pixels == nullptr || target == nullptr || !overlaps(clip, rect)) return;
    // Clipping is done in screen coordinates; the shift then moves the clipped part and the
    // picture's origin alike, keeping pixels aligned with the clip.
    const CGumpManager::DrawShift shift = CGumpManager::GetDrawShift();
    const plat::Rect part = intersect(clip, rect);
    const plat::Rect inBuffer{part.left + shift.dx, part.top + shift.dy, part.right + shift.dx,
                              part.bottom + shift.dy};
    // The rows are pitch pixels long; the clip keeps any padding off the screen.
    BlitBuffer16Clipped(span, pixels, inBuffer, pitch, height, rect.left + shift.dx, rect.top + shift.dy,
                        target, BackBufferWidth(), BackBufferHeight());
}

void CGump::SaveBackground(const plat::Rect& clip) {
    if (!visible) return;
    // All zeros marks the area as empty for UnionRects, which then takes the first rectangle
    // whole.
    plat::Rect area{};
    drawnArea(*this, &area);
    plat::Rect onSurface;
    ClampRectToRect(area, {0, 0, BackBufferWidth(), BackBufferHeight()}, &onSurface);
    if (!overlaps(onSurface, clip)) return;
    // Set only once some of the area is known to lie inside the clip.
    backgroundSaved = 1;
    gumpstate::saveUnder(intersect(onSurface, clip));
}

void CGump::HandleLButtonDown(int32_t, int32_t) {}
void CGump::HandleLButtonUp(int32_t, int32_t) {}
void CGump::HandleRButtonDown(int32_t, int32_t) {}
void CGump::HandleRButtonUp(int32_t, int32_t) {}

// The capture is released while the gump still exists. The gump is normally deleted on return, so
// a caller must not touch it afterwards.
void CGump::CloseOnRButtonUp() {
    MouseManager::ReleaseCaptureOf(this);
    CloseGumpCallback(this);
}

bool CGump::HitTestNever(int32_t, int32_t) const {
    return false;
}

// The window's shape for index 0 is the ordinary pointer.
void CGump::HandleMouseMove(int32_t, int32_t) {
    MouseManager::SetCursor(MouseManager::kNormalCursor);
}

void CGump::HandleMouseMoveAway() {
    MouseManager::SetCursor(0);
}

void CGump::HandleMouseDrag(int32_t, int32_t) {}
void CGump::Tick() {}
void CGump::OnThumbDrag(int32_t, int32_t, CGump*) {}
void CGump::OnThumbRelease(int32_t, int32_t, CGump*) {}
void CGump::Resize(int32_t, int32_t, int32_t) {}
void CGump::OnDrop(int32_t, int32_t) {}
void CGump::OnChar(int32_t) {}
void CGump::ReservedChildHook(int32_t) {}
void CGump::OnChildKey(CGump*) {}
void CGump::OnTab() {}
void CGump::OnEnter() {}
void CGump::OnEscape() {}
void CGump::OnChildSelect(CGump*) {}
void CGump::OnChildActivate(CGump*) {}
void CGump::Update() {}
void CGump::ReservedHook() {}
void CGump::OnChildDropDown(CGump*) {}

int32_t CGump::GetToolTipId(int32_t, int32_t) {
    // Since the sentinel is not -1, a toolTipId set to -1 yields no tip even for a gump with art.
    return toolTipId != kNoToolTipId ? toolTipId : artId;
}

void CGump::HandleButtonPress(int32_t) {}

void ClampRectToRect(const plat::Rect& rect, const plat::Rect& bounds, plat::Rect* out) {
    // std::clamp needs its low bound no greater than its high one, so inverted bounds collapse to
    // their left or top edge. A rectangle wholly outside becomes empty: 700 to 750 within 0 to 640
    // gives 640 to 640.
    out->left = std::clamp(rect.left, bounds.left, std::max(bounds.left, bounds.right));
    out->top = std::clamp(rect.top, bounds.top, std::max(bounds.top, bounds.bottom));
    out->right = std::clamp(rect.right, bounds.left, std::max(bounds.left, bounds.right));
    out->bottom = std::clamp(rect.bottom, bounds.top, std::max(bounds.top, bounds.bottom));
}

void UnionRects(plat::Rect* dst, const plat::Rect& src) {
    // Without this case the origin would join the box: zeros and {50, 60, 80, 90} would give {0,
    // 0, 80, 90}.
    if (dst->left == 0 && dst->top == 0 && dst->right == 0 && dst->bottom == 0) {
        *dst = src;
        return;
    }
    plat::Enclose(dst, src);
}

void CopyKeyedRows(int32_t rows, int32_t rowWidth, uint16_t* dst, const uint16_t* src, int32_t dstPitch,
                   int32_t srcPitch) {
    // The row index is widened before multiplying, so offsets are not computed in 32 bits where
    // pointers are 64-bit.
    for (int32_t r = 0; r < rows; ++r)
        SpanCopyTrans(dst + static_cast<ptrdiff_t>(r) * dstPitch, src + static_cast<ptrdiff_t>(r) * srcPitch,
                      rowWidth);
}

void CloseGumpCallback(CGump* gump) {
    // Validation makes a stale pointer end in a report instead of a second delete.
    if (gump == nullptr || !VH_GUMP_VALID(gump)) return;
    delete gump;
}

void MinimizeStatusCallback(CGump* gump) {
    if (gump == nullptr) return;
    constexpr int32_t kThirdFrame = 2;
    // Clears pitch * height pixels, row padding included, to the transparent key; the size header
    // stays intact. A gump without that frame is just minimized.
    if (gump->frames != nullptr && gump->frameCount > kThirdFrame && gump->frames[kThirdFrame] != nullptr)
        std::fill_n(FramePixels(gump->frames[kThirdFrame]),
                    static_cast<size_t>(gump->pitch) * static_cast<size_t>(std::max(gump->height, 0)),
                    uint16_t{0});
    gump->Minimize();
}
