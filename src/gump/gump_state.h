// The gump manager's state, shared by the framework's own files and nobody else.
#pragma once

#include "core/report_log.h"
#include "gump/gump.h"
#include "gump/gump_manager.h"

#include <cstdint>

namespace gumpstate {

struct ManagerState {
    CGump* head = nullptr; // topmost
    CGump* tail = nullptr; // bottom
    CGump* focus = nullptr;
    CGump* modal = nullptr;
    // Exists only while one frame is drawn.
    CGump* toolTip = nullptr;
    CGump* toolTipTracked = nullptr;
    uint32_t toolTipSince = 0;
    bool toolTipSectionsLoaded = false;
    bool deletingChildren = false;
    bool presentationDisabled = true;
    int32_t cascadeX = 16;
    int32_t cascadeY = 16;
    CGump* keyCaptureField = nullptr;
    CGumpManager::CapturedKey capturedKey;
    CGumpManager::SingletonGumps singletons;
    CGumpManager::DrawShift shift;
    plat::Rect presented;
};

ManagerState& state();

// The next gump of a walk in progress over a sibling list. The destructor of the gump it names
// moves it on to that gump's next sibling, so a walk may delete gumps, the one it stands on or any
// other, and walks may nest.
class WalkCursor {
public:
    explicit WalkCursor(CGump* first);
    ~WalkCursor();
    WalkCursor(const WalkCursor&) = delete;
    WalkCursor& operator=(const WalkCursor&) = delete;

    // The gump the walk stands on; null at the end.
    CGump* current() const { return next_; }
    // Past the current gump, once it is known to be alive.
    void advance() { next_ = next_->next; }
    // Called by ~CGump.
    static void gumpGoing(const CGump* gump);

private:
    CGump* next_;
    WalkCursor* outer_;
};

// Calls fn(gump) for each gump of the list from first on; a dead one is reported in the words of
// the walk (what) and ends it.
template <typename Fn> void walkList(CGump* first, const char* what, Fn&& fn) {
    WalkCursor cursor(first);
    while (CGump* gump = cursor.current()) {
        if (!VH_GUMP_VALID(gump)) {
            VHReport::error("%s: either pointer 'pGump' is not valid, or the data it points to is not "
                            "valid. breaking out of loop.",
                            what);
            return;
        }
        cursor.advance();
        fn(gump);
    }
}

// Takes a dead gump out of the list that holds it without reading it: its neighbours are found by
// walking from both ends of the list.
void unlinkDeadGump(const CGump* dead, CGump*& first, CGump*& last);

// The save-under of one client rectangle in the ring piece being drawn.
void saveUnder(const plat::Rect& clientRect);

// The registrations of the window classes forgotten.
void clearFactories();
void clearCommitHooks();

// The mouse manager's part of a gump's going.
void mouseForget(const CGump* gump);

} // namespace gumpstate
