// Opening windows by type: an open one is raised, a new one comes from the factory its window class
// registered, placed as its type says; and the waiting box.
#include "core/config_file.h"
#include "core/report_log.h"
#include "gump/gump.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_state.h"
#include "gump/gump_window_services.h"
#include "render/render_display.h"
#include "render/render_gump_art.h"
#include "world/world_object_manager.h"

#include <array>

using gumpstate::state;

namespace {

using Kind = CGumpManager::GumpFactoryKind;

// A window type is also a gump art number: openNew looks up the window's size with it.
constexpr int kJournalType = 7;
constexpr int kStatusType = 8;
constexpr int kPaperdollType = 10;
constexpr int kShopType = 48;
constexpr int kStackType = 49;
constexpr int kOptionsType = 5000;
// Checked for existence alongside the options art; openNew has no case for it as a type.
constexpr int kOptionsSecondArt = 5001;
constexpr int kLargeRadarType = 5011;
constexpr int32_t kCascadeStep = 16;

// Entries are null until SetGumpFactory fills them, and make answers a null one with a warning.
std::array<CGumpManager::GumpFactory, static_cast<size_t>(Kind::Count)> g_Factories{};

// Restoring comes before clamping, so the clamp works on the gump as it will be shown.
CGump* raise(CGump* gump) {
    gump->BringToFront(0);
    if (gump->minimized != 0) gump->Restore();
    gump->ClampToScreen();
    return gump;
}

// A stored pointer that is null or fails the guard check counts as not open, and the caller goes
// on to build a new window.
CGump* liveSingleton(CGump* gump) {
    return gump != nullptr && VH_GUMP_VALID(gump) ? gump : nullptr;
}

// The callback cannot stop the walk, so the test on found is what keeps the first match.
template <typename Test> CGump* findTopLevel(Test&& test) {
    CGump* found = nullptr;
    gumpstate::walkList(state().head, "CGumpManager::OpenGump", [&](CGump* g) {
        if (found == nullptr && test(*g)) found = g;
    });
    return found;
}

bool artExists(int art) {
    int32_t w = 0, h = 0;
    GumpArt::GetSize(static_cast<uint32_t>(art), &w, &h);
    return w > 0 && h > 0;
}

CGump* make(Kind kind, const CGumpManager::GumpOpenRequest& request) {
    const CGumpManager::GumpFactory factory = g_Factories[static_cast<size_t>(kind)];
    if (factory == nullptr) {
        VHReport::warning("CGumpManager::OpenGump: no window is known for type %d.", request.type);
        return nullptr;
    }
    return factory(request);
}

// Each container opens 16 pixels further on, back at the edge where it would leave the surface.
void cascade(int32_t w, int32_t h, int32_t* x, int32_t* y) {
    gumpstate::ManagerState& s = state();
    s.cascadeX += kCascadeStep;
    s.cascadeY += kCascadeStep;
    // Each axis wraps by itself. With an area 800 wide and a window of 200, x goes from 576 to
    // 592; 592 + 200 reaches 784, so x returns to 16 while y may carry on.
    if (s.cascadeX + w >= g_GameAreaWidth - kCascadeStep) s.cascadeX = kCascadeStep;
    if (s.cascadeY + h >= g_GameAreaHeight - kCascadeStep) s.cascadeY = kCascadeStep;
    *x = s.cascadeX;
    *y = s.cascadeY;
}

// Builds and places the window but does not put it in the gump list; OpenGump does that. Null
// means nothing was opened.
CGump* openNew(CObj* object, int type, int isContainer) {
    gumpstate::ManagerState& s = state();
    int32_t w = 0, h = 0;
    GumpArt::GetSize(static_cast<uint32_t>(type), &w, &h);
    CGumpManager::GumpOpenRequest request{object, type, 0, 0, false};
    switch (type) {
    case kJournalType:
        return make(Kind::Journal, request);
    case kStatusType:
        // True for every object but the player's own, which selects between the two forms of the
        // status window.
        request.otherForm = object != static_cast<CObj*>(g_pPlayerObject.get());
        return make(Kind::Status, request);
    case kPaperdollType:
        request.x = g_GameAreaWidth - w;
        return make(Kind::Paperdoll, request);
    case kShopType:
        if (object == nullptr) {
            VHReport::warning("CGumpManager::OpenGump, case '48': Prevented client crash by not calling 'NEW "
                              "CShopGump(150, 5, pObj);' when pObj==NULL. Return value will also be NULL.");
            return nullptr;
        }
        request.x = 150;
        request.y = 5;
        return make(Kind::Shop, request);
    case kStackType: {
        int32_t px = 0, py = 0;
        MouseManager::GetMousePos(&px, &py);
        // The window opens around the pointer: at 300, 200 its corner is 250, 163.
        request.x = px - 50;
        request.y = py - 37;
        return make(Kind::Stack, request);
    }
    case kOptionsType: {
        if (!artExists(kOptionsType) || !artExists(kOptionsSecondArt)) {
            ErrorBox("Missing ClientCfg GUMP art!", "Error", 0);
            return nullptr;
        }
        // Reached when the stored options pointer was not usable but an options gump is still
        // listed. Null is returned so that OpenGump does not add that gump a second time.
        if (CGump* open = findTopLevel([](const CGump& g) { return g.IsOptionsGump(); })) {
            open->ClampToScreen();
            return nullptr;
        }
        CGump* options = make(Kind::Options, request);
        s.singletons.options = options;
        return options;
    }
    case kRadarGumpType:
    case kLargeRadarType: {
        // Both radar types share one factory, which can tell them apart by request.type.
        CGump* radar = make(Kind::Radar, request);
        s.singletons.radar = radar;
        return radar;
    }
    default:
        break;
    }
    if (isContainer != 0) {
        if (g_ConfigOptions.offsetGumps) {
            cascade(w, h, &request.x, &request.y);
        } else {
            // Without cascading, each container opens in the same place, 10 pixels from the right
            // edge: x is 560 for a window of 230 in an area of 800.
            request.x = g_GameAreaWidth - w - 10;
            request.y = 10;
        }
        return make(Kind::Container, request);
    }
    // Nothing fills its frame.
    auto* plain = new CGump(g_GameAreaWidth - w, 0, 0, object, 1, w, h);
    plain->AllocateFrame(0, "framedata for CGump");
    return plain;
}

} // namespace

void gumpstate::clearFactories() {
    g_Factories = {};
}

void CGumpManager::SetGumpFactory(GumpFactoryKind kind, GumpFactory make) {
    // Count is the size of the table, so it and anything above it are ignored.
    if (kind < GumpFactoryKind::Count) g_Factories[static_cast<size_t>(kind)] = make;
}

CGump* CGumpManager::OpenGump(CObj* object, int type, CGump* parent, int isContainer, int flag) {
    gumpstate::ManagerState& s = state();
    if (object != nullptr) {
        // An object's existing window is raised before any type rule below applies. Without an
        // object this search is skipped.
        CGump* open = FindGumpForObject(object, type == kPaperdollType, type == kShopType, s.head, flag);
        if (open != nullptr) return raise(open);
    }
    if (type == kOptionsType) {
        if (CGump* options = liveSingleton(s.singletons.options)) return raise(options);
    }
    if (type == kRadarGumpType || type == kLargeRadarType) {
        if (CGump* radar = liveSingleton(s.singletons.radar)) {
            // Asking for a radar while one is open replaces it with the large one, whichever type
            // was asked for. openNew then overwrites the stored pointer to the deleted gump.
            delete radar;
            type = kLargeRadarType;
        }
    }
    if (type == kJournalType) {
        if (CGump* journal = findTopLevel([](const CGump& g) { return g.IsTextGump(); }))
            return raise(journal);
    }
    if (type == kShopType) {
        // Shop windows still open are closed before the new one is built. Gumps are deleted during
        // the walk, so walkList must not depend on the current gump after the callback.
        gumpstate::walkList(s.head, "CGumpManager::OpenGump", [](CGump* g) {
            if (g->IsShopGump()) delete g;
        });
    }
    CGump* gump = openNew(object, type, isContainer);
    // A null result is passed back without touching the list.
    if (gump != nullptr) AddGump(gump, parent, 0);
    return gump;
}

CGump* CGumpManager::CreateWaitingGump(const char* text, CGump* owner, int large, int logOutOnClose,
                                       int unicode) {
    // The creator is optional; with none set, or when it yields null, the modal gump stays as it
    // was.
    const auto create = GumpWindows().createWaitingGump;
    CGump* box = create != nullptr ? create(text, owner, large, logOutOnClose, unicode) : nullptr;
    if (box == nullptr) return nullptr;
    SetModalGump(box);
    AddGump(box, nullptr, 0);
    return box;
}
