// The gump manager's list and its walks: start and end, adding, hit search, the per-frame update
// and the barks' expiry, the searches by object, the close operations, the missiles and the
// window's new size.
#include "gump/gump_manager.h"
#include "gump/gump_desktop.h"

#include "core/report_log.h"
#include "core/time_source.h"
#include "gump/gump.h"
#include "gump/gump_helpers.h"
#include "gump/gump_input_gump.h"
#include "gump/gump_input_window.h"
#include "gump/gump_macros.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_state.h"
#include "gump/gump_test_hooks.h"
#include "gump/gump_window_services.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_graphic_manager.h"
#include "scene/scene_draw_manager.h"
#include "scene/scene_missile.h"
#include "scene/scene_sequence.h"
#include "world/world_object.h"

#include <algorithm>

CGump* CGumpManager::mouseonGump = nullptr;
CGump* CGumpManager::helpTextGump = nullptr;

namespace gumpstate {
namespace {

// Top of a stack of running walks, linked through outer_, so that a gump going away can reach the
// walks nested around the current one too.
WalkCursor* g_Walks = nullptr;

} // namespace

// Made before main: it outlives the exit operations that reset it, however late it is first used.
ManagerState g_State;

ManagerState& state() {
    return g_State;
}

WalkCursor::WalkCursor(CGump* first) : next_(first), outer_(g_Walks) {
    g_Walks = this;
}

// Cursors must end in the reverse order of their making; otherwise g_Walks would be left pointing
// at a cursor that is gone.
WalkCursor::~WalkCursor() {
    g_Walks = outer_;
}

// Has to run while gump->next still holds its neighbour. With the list A, B, C and a walk busy at
// A, next_ is B; when B goes, next_ becomes C and the walk carries on without touching B.
void WalkCursor::gumpGoing(const CGump* gump) {
    for (WalkCursor* w = g_Walks; w != nullptr; w = w->outer_) {
        if (w->next_ == gump) w->next_ = gump->next;
    }
}

// The dead gump's own links are not read; its neighbours are found by walking in from both ends
// until its address turns up. For A, X, C with X dead, above is A and below is C, and the two are
// joined. If either walk meets the list's end or another dead gump first, the list is left
// unchanged.
void unlinkDeadGump(const CGump* dead, CGump*& first, CGump*& last) {
    // The live gump above the dead one, from the top down, and the one below it, from the bottom up.
    CGump* above = nullptr;
    for (CGump* g = first; g != dead; g = g->next) {
        if (g == nullptr || !VH_GUMP_VALID(g)) return;
        above = g;
    }
    CGump* below = nullptr;
    for (CGump* g = last; g != dead; g = g->prev) {
        if (g == nullptr || !VH_GUMP_VALID(g)) return;
        below = g;
    }
    // No live gump above means the dead one was the head, so the head moves down to below; the
    // tail is treated the same way further on. A list of just the dead gump ends with both null.
    if (above != nullptr) {
        above->next = below;
    } else {
        first = below;
    }
    if (below != nullptr) {
        below->prev = above;
    } else {
        last = above;
    }
}

} // namespace gumpstate

using gumpstate::state;
using gumpstate::walkList;

namespace {

// A top-level walk that deletes the gumps the test picks.
template <typename Test> void deleteTopLevel(const char* what, Test&& test) {
    // The delete happens inside the walk, so the walk must already hold its next position and must
    // not read g once the callback has returned.
    walkList(state().head, what, [&](CGump* g) {
        if (test(*g)) delete g;
    });
}

bool liveObject(const CObj* object) {
    return object != nullptr && MemoryManager::validateObject(object, __FILE__, __LINE__);
}

} // namespace

namespace CGumpManager {

void startup() {
    VHReport::message("CGumpManager::startup(): begin.");
    gumpstate::ManagerState& s = state();
    // Plain assignment: it deletes no gumps, so the list should be empty by now. ResetGump is the
    // path that deletes them before clearing the state.
    s = gumpstate::ManagerState{};
    mouseonGump = nullptr;
    helpTextGump = nullptr;
    ResetMinimizeSlots();
    if (GumpWindows().loadSkillGroups != nullptr) GumpWindows().loadSkillGroups();
}

namespace {

void deleteEveryGump() {
    gumpstate::ManagerState& s = state();
    // The head is read afresh each round, because one delete may take other gumps along. The loop
    // relies on a deleted gump taking itself off the list.
    while (CGump* g = s.head) {
        if (!VH_GUMP_VALID(g)) {
            gumpstate::unlinkDeadGump(g, s.head, s.tail);
            // Still the head means that no way round the dead gump was found, as when a second
            // dead one blocks the walk up from the tail. The list is then given up, since the loop
            // would otherwise spin on the same gump.
            if (s.head == g) s.head = s.tail = nullptr;
            continue;
        }
        delete g;
    }
    // The tool tip is held apart from the list, so the loop above does not count on having reached
    // it.
    if (s.toolTip != nullptr && VH_GUMP_VALID(s.toolTip)) delete s.toolTip;
    s.toolTip = nullptr;
    helpTextGump = nullptr;
}

} // namespace

void shutdown() {
    VHReport::message("CGumpManager::shutdown(): begin.");
    // No sequence may replay into the gumps going now.
    Sequencing::Reset();
    deleteEveryGump();
    DeleteBackBuffer();
}

void AddGump(CGump* gump, CGump* parent, int) {
    if (gump == nullptr || !VH_GUMP_VALID(gump)) return;
    if (parent != nullptr && !VH_GUMP_VALID(parent)) return;
    gump->linkAtTop(parent);
}

CGump* GetTopGump() {
    return state().head;
}

CGump* GetBottomGump() {
    return state().tail;
}

CGump* GetModalGump() {
    return state().modal;
}

void SetModalGump(CGump* gump) {
    // Stored unchecked; hitModal tests it at the next search and clears it if it has died.
    state().modal = gump;
}

SingletonGumps& Singletons() {
    return state().singletons;
}

DrawShift GetDrawShift() {
    return state().shift;
}

namespace {

// Callers have checked that a modal gump is set. A point outside it gives null instead of falling
// through to the gumps below, which is what makes it modal. A dead one is cleared, so this search
// fails and the next one uses the list again.
CGump* hitModal(int32_t x, int32_t y, CGump* skip, const char* what) {
    CGump* modal = state().modal;
    if (!VH_GUMP_VALID(modal)) {
        VHReport::error("%s: either pointer 'pModalGump' is not valid, or the data it points to is not "
                        "valid. returning NULL.",
                        what);
        state().modal = nullptr;
        return nullptr;
    }
    modal->ScreenToGumpCoords(&x, &y);
    return modal->IsPointInGump(x, y) ? modal->GetGumpAt(x, y, skip) : nullptr;
}

// The topmost visible gump the point hits that catches it.
template <typename Catches>
CGump* hitTopLevel(int32_t x, int32_t y, CGump* skip, const char* what, Catches&& catches) {
    for (CGump* g = state().head; g != nullptr; g = g->next) {
        if (!VH_GUMP_VALID(g)) {
            VHReport::error("%s: either pointer 'pGump' is not valid, or the data it points to is not valid. "
                            "returning NULL.",
                            what);
            return nullptr;
        }
        if (g == skip || !g->visible) continue;
        // Fresh copies for each gump, because ScreenToGumpCoords rewrites its arguments in place.
        int32_t lx = x, ly = y;
        g->ScreenToGumpCoords(&lx, &ly);
        // A gump that refuses the point lets it through to the next one down.
        if (!g->IsPointInGump(lx, ly) || !catches(g)) continue;
        // The search ends here whatever the gump answers; a null from it does not bring the lower
        // gumps into play.
        return g->GetGumpAt(lx, ly, skip);
    }
    return nullptr;
}

} // namespace

CGump* GetGumpAt(int32_t x, int32_t y, CGump* skip, int skipBarks) {
    if (state().modal != nullptr) return hitModal(x, y, skip, "CGumpManager::GetGumpAt");
    // With a modal gump set, skipBarks plays no part; here it lets a click pass through the text
    // over a plain item to whatever lies beneath.
    return hitTopLevel(x, y, skip, "CGumpManager::GetGumpAt",
                       [&](CGump* g) { return skipBarks == 0 || !g->IsBark() || IsSolidBark(g); });
}

CGump* GetGumpAtForRightButton(int32_t x, int32_t y) {
    if (state().modal != nullptr) return hitModal(x, y, nullptr, "CGumpManager::GetGumpAtForRightButton");
    return hitTopLevel(x, y, nullptr, "CGumpManager::GetGumpAtForRightButton",
                       [](CGump* g) { return !g->IsBark() || g->IsItemPropGump(); });
}

void Update() {
    // Expired barks go first, so the walk at the end does not update a text that is about to
    // vanish.
    UpdateBarks();
    CGump* radar = state().singletons.radar;
    if (radar != nullptr && VH_GUMP_VALID(radar) && radar->IsRadarGump()) {
        if (GumpWindows().blinkRadar != nullptr) GumpWindows().blinkRadar(radar);
        radar->Update();
    }
    walkList(state().head, "CGumpManager::Update", [](CGump* g) { g->Update(); });
}

void UpdateBarks() {
    // Read once, so that all barks of this walk are judged against the same moment.
    const uint32_t now = g_TimeSource();
    deleteTopLevel("CGumpManager::UpdateBarks", [now](const CGump& g) {
        return g.IsBark() && GumpWindows().barkExpired != nullptr && GumpWindows().barkExpired(&g, now);
    });
}

void RestackBarks() {
    walkList(state().head, "CGumpManager::RestackBarks", [](CGump* g) {
        if (g->IsBark() && GumpWindows().restackBarkChain != nullptr) GumpWindows().restackBarkChain(g);
    });
}

// Searches depth first from the top of the list, trying a gump before its children. Which window
// matches depends on the object's kind and the wishes; with none of the three set, a container's
// window or a mobile's other gumps are meant.
CGump* FindGumpForObject(CObj* object, int wantPaperdoll, int wantShop, CGump* list, int wantStatus) {
    if (!liveObject(object)) return nullptr;
    const bool noWish = wantPaperdoll == 0 && wantShop == 0 && wantStatus == 0;
    for (CGump* g = list; g != nullptr; g = g->next) {
        if (!VH_GUMP_VALID(g)) {
            VHReport::error(
                "CGumpManager::FindGumpForObject: either pointer 'pGump' is not valid, or the data "
                "it points to is not valid. returning NULL.");
            return nullptr;
        }
        if (g->owner == object) {
            // These two kinds match on the owner alone, whatever the wishes say.
            if (g->IsCourseGump() || g->IsStackGump()) return g;
            if (object->IsContainer() && noWish && g->IsContainerGump()) return g;
            if (object->IsMobile()) {
                const bool paperdoll = g->IsPaperdollGump(), shop = g->IsShopGump(),
                           status = g->IsStatusGump();
                if ((wantPaperdoll != 0 && paperdoll) || (wantShop != 0 && shop) ||
                    (wantStatus != 0 && status))
                    return g;
                if (noWish && !paperdoll && !shop && !status) return g;
            }
        }
        // The last argument is 0, so a status window is matched in the list passed in and not
        // among children. A dead gump among the children ends just that inner search; the outer
        // one goes on with the next sibling.
        if (CGump* inside = FindGumpForObject(object, wantPaperdoll, wantShop, g->firstChild, 0))
            return inside;
    }
    return nullptr;
}

void CloseAllGumps() {
    Sequencing::Reset();
    deleteTopLevel("CGumpManager::CloseAllGumps", [](const CGump& g) {
        return !(g.IsMapGump() || g.IsInputGump() || g.IsGameAreaEdgeGump() || g.IsPointerGump());
    });
    DrawManager::ClearBackground();
}

void CloseDisposableGumps() {
    // Compared by address alone. When no party chat is open this is null, which equals no gump,
    // and all disposable gumps go.
    const CGump* partyChat = state().singletons.partyChat;
    deleteTopLevel("CGumpManager::CloseDisposableGumps",
                   [partyChat](const CGump& g) { return g.IsDisposable() && &g != partyChat; });
}

void CloseAllDisposableGumps() {
    deleteTopLevel("CGumpManager::CloseAllDisposableGumps", [](const CGump& g) { return g.IsDisposable(); });
}

void CloseGenericGumps(uint32_t serial, uint32_t button) {
    walkList(state().head, "CGumpManager::CloseGenericGumps", [&](CGump* g) {
        if (g->IsGenericGump() && GumpWindows().closeGenericByServer != nullptr)
            GumpWindows().closeGenericByServer(g, serial, button);
    });
}

// Drawn position, exact position and target shift together, so the flight keeps its course and
// length. With x 100, targetX 300 and dx -44 they become 56 and 256, still 200 apart.
void OffsetMissileGumps(int32_t dx, int32_t dy) {
    walkList(state().head, "CGumpManager::OffsetMissileGumps", [&](CGump* g) {
        if (!g->IsMissileGump()) return;
        auto* missile = static_cast<CMissileGump*>(g);
        missile->x += dx;
        missile->y += dy;
        missile->exactX += dx;
        missile->exactY += dy;
        missile->targetX += dx;
        missile->targetY += dy;
    });
}

void DeleteMissileGumps() {
    deleteTopLevel("CGumpManager::DeleteMissileGumps", [](const CGump& g) { return g.IsMissileGump(); });
}

void OnWindowResize() {
    // Must come first: the clamping below measures against the new back buffer.
    CreateBackBuffer();
    state().presentationDisabled = false;
    const int32_t viewW = GraphicManager::GetScreenWidth(), viewH = GraphicManager::GetScreenHeight();
    // Keeps the view's far edge on the buffer, with zero as the floor. A buffer 1024 wide and a
    // view of 800 turn an offset of 300 into 224; a buffer of 640 gives -160, which is raised to
    // 0.
    const int32_t x = std::max(0, std::min(g_GameAreaOffsetX, BackBufferWidth() - viewW));
    const int32_t y = std::max(0, std::min(g_GameAreaOffsetY, BackBufferHeight() - viewH));
    if (x == g_GameAreaOffsetX && y == g_GameAreaOffsetY) return;
    g_GameAreaOffsetX = x;
    g_GameAreaOffsetY = y;
    DrawManager::InvalidateAll();
}

} // namespace CGumpManager

CGump* FindParentObjectGump(CObj* object) {
    if (!liveObject(object) || !liveObject(object->parent)) return nullptr;
    CObj* parent = object->parent;
    if (parent->IsMobile()) return CGumpManager::FindGumpForObject(parent, 1, 0, state().head, 0);
    if (!parent->IsContainer()) return nullptr;
    CGump* window = CGumpManager::FindGumpForObject(parent, 0, 0, state().head, 0);
    // A search without wishes may also return a course or stack gump owned by the parent, so the
    // kind is tested again.
    return window != nullptr && window->IsContainerGump() ? window : nullptr;
}

bool IsSolidBark(CGump* bark) {
    if (bark == nullptr || !VH_GUMP_VALID(bark)) return false;
    // Decided before the speaker is looked at, so a property text catches clicks even without a
    // live owner.
    if (bark->IsItemPropGump()) return true;
    CObj* speaker = bark->owner;
    return liveObject(speaker) && (speaker->IsMobile() || speaker->IsCorpse());
}

void ResetGump() {
    // The gumps go first, while the state and hooks that their destructors may reach are still in
    // place.
    CGumpManager::deleteEveryGump();
    state() = gumpstate::ManagerState{};
    CGumpManager::mouseonGump = nullptr;
    CGumpManager::helpTextGump = nullptr;
    ResetMinimizeSlots();
    gumpstate::clearFactories();
    gumpstate::clearCommitHooks();
    SetResizeFrameFactory(nullptr);
    // Startup rather than shutdown, because the cursor table has to be filled again after the
    // reset.
    MouseManager::startup();
    g_pInputWindow.reset();
    g_pInputGump = nullptr;
    FreeMacros();
    ResetMacroPlayer();
    ResetDesktop();
}
