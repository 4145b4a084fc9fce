// The gump manager: owner of every gump. It keeps the top-level list in stacking order, the keyboard
// focus, the hover gump, the modal gump and the singleton windows; draws all gumps over the world
// once per frame with a save-under that leaves the world image in the back buffer as it was; finds
// the gump under a point; runs the gumps' updates and the expiry of overhead texts; opens windows by
// type; and closes groups of gumps.
#pragma once

#include "platform/window.h"

#include <cstdint>

class CGump;
class CObj;

// What a loaded desktop asks of entering the world.
struct DesktopRequests {
    bool edgeGumps = false;
    bool sizeWindowToScreen = false;
    bool maximised = false;
    // Placed beside the game area in a maximised layout.
    CGump* sideGumps[2] = {};
};

namespace CGumpManager {

void startup();
void shutdown();

// Links the gump at the top of the parent's children, or of the top-level list without a parent;
// its owner deletes it from then on. The flag is not used; null is ignored.
void AddGump(CGump* gump, CGump* parent, int flag);
// The topmost and the bottom top-level gump.
CGump* GetTopGump();
CGump* GetBottomGump();

// The gump hit at a client point; with skipBarks, only the barks IsSolidBark holds catch it.
CGump* GetGumpAt(int32_t x, int32_t y, CGump* skip = nullptr, int skipBarks = 0);
// The right button's search: the modal gump when hit, else the topmost visible gump hit, where only
// item property texts catch it among the barks.
CGump* GetGumpAtForRightButton(int32_t x, int32_t y);

// Every top-level gump over the world inside the clip; with present, then the frame is shown and the
// world pixels under the gumps put back. Nothing is drawn before the first back buffer exists.
void DrawAllGumps(const plat::Rect& clip, int present);
// Unless presentation is still disabled: the animated objects advance, the status windows are
// redrawn and the frame is shown.
void PresentGumps(const plat::Rect& clip);
// Between frames, when only the pointer moved: the gumps and the cursor over the world once more,
// without advancing anything.
void PresentCursorFrame();
// The area the last presentation showed, clamped to the client area.
plat::Rect PresentedArea();

// Every 33 ms or more: the barks' expiry, the radar, then every top-level gump's Update.
void Update();
void UpdateBarks();
// After the view scrolled: every chain of overhead texts follows its object.
void RestackBarks();

void SetFocus(CGump* gump);
// Commits what the old focus was editing, by its kind (unless a destructor is deleting children).
void KillFocus();
CGump* GetFocusGump();
inline void SetFocusGump(CGump* gump) {
    SetFocus(gump);
}

// While set, only this gump and its children can be hit.
CGump* GetModalGump();
void SetModalGump(CGump* gump);

// The hover gump: the gump under the pointer at the last mouse update.
extern CGump* mouseonGump;
// The help-text window that the hover help opened.
extern CGump* helpTextGump;

// Opens a window by type, or raises the one that shows the object already; null when none opens.
CGump* OpenGump(CObj* object, int gumpType, CGump* parent, int isContainer, int flag);
// Recursive search through list and its children for the gump showing the object.
CGump* FindGumpForObject(CObj* object, int wantPaperdoll, int wantShop, CGump* list, int wantStatus);
// A centred waiting box, made modal and added on top.
CGump* CreateWaitingGump(const char* text, CGump* owner, int large, int logOutOnClose, int unicode);

// Every top-level gump but the game view, the speech line, the game-area edges and the quest
// pointer; then the world background is cleared.
void CloseAllGumps();
// Every disposable top-level gump but the party chat.
void CloseDisposableGumps();
void CloseAllDisposableGumps();
// Every server gump is asked to close as if the server had closed it.
void CloseGenericGumps(uint32_t serial, uint32_t button);

void OffsetMissileGumps(int32_t dx, int32_t dy);
void DeleteMissileGumps();

// After the client size changes: a back buffer of the new size, and the game area kept on it.
void OnWindowResize();
void SaveDesktop();
// The character's saved data and desktop, read when the world is entered.
void LoadDesktopFiles();
// What the last desktop loaded asks for.
const DesktopRequests& GetDesktopRequests();

// --- what later window classes plug in ---------------------------------------------------------

// What the old focus gump was editing is committed by the first of these kinds it answers.
enum class FocusCommit : uint8_t {
    GenericGump,
    ChatControl,
    Profile,
    Escalate,
    Stack,
    InputControl,
    UnicodeInputControl,
    Book,
    BBMsg,
    Skill,
    EditList,
    UnicodeEditList,
    Count,
};
using FocusCommitHook = void (*)(CGump* oldFocus);
// A window class registers its commit; null takes it back.
void SetFocusCommitHook(FocusCommit kind, FocusCommitHook hook);

// The windows OpenGump builds; the rest are plain gumps of the type's art.
enum class GumpFactoryKind : uint8_t {
    Journal,   // 7
    Status,    // 8
    Paperdoll, // 10
    Shop,      // 48
    Stack,     // 49
    Options,   // 5000
    Radar,     // 5010 and 5011
    Container, // any other type with isContainer
    Count,
};
struct GumpOpenRequest {
    CObj* object = nullptr;
    int32_t type = 0;
    int32_t x = 0;
    int32_t y = 0;
    // The status window's form for other mobiles.
    bool otherForm = false;
};
using GumpFactory = CGump* (*)(const GumpOpenRequest& request);
void SetGumpFactory(GumpFactoryKind kind, GumpFactory make);

// The configuration or the options window names its key-capture field; while that field has the
// focus, every key goes to the window.
void SetKeyCaptureField(CGump* field);
// The focus gump's parent when the focus is the key-capture field of a configuration or options
// window, else null.
CGump* GetKeyCaptureParent();
// Stores the key and its flags for that window and calls its OnChildKey with the field.
void DeliverCapturedKey(uint32_t vk, intptr_t flags);
struct CapturedKey {
    uint32_t vk = 0;
    intptr_t flags = 0;
};
CapturedKey GetCapturedKey();

// Each window class clears its own when it goes; the base destructor clears any left.
struct SingletonGumps {
    CGump* options = nullptr;
    CGump* radar = nullptr;
    CGump* waiting = nullptr;
    CGump* accountLogin = nullptr;
    CGump* characterSelection = nullptr;
    CGump* shardMap = nullptr;
    CGump* cityMap = nullptr;
    CGump* profession = nullptr;
    CGump* skills = nullptr;
    CGump* conferenceChat = nullptr;
    CGump* partyChat = nullptr;
    CGump* messenger = nullptr;
    CGump* journal = nullptr;
};
SingletonGumps& Singletons();

// While the draw passes run, client pixel (x, y) is back-buffer pixel (x + dx, y + dy) of the piece
// of the ring being drawn; (0, 0) outside them.
struct DrawShift {
    int32_t dx = 0;
    int32_t dy = 0;
};
DrawShift GetDrawShift();

} // namespace CGumpManager

// The open gump that shows the object's parent: a mobile parent's paperdoll or a container parent's
// window; null when none is open.
CGump* FindParentObjectGump(CObj* object);
// An overhead text catches clicks when it is an item property text or its speaker is a mobile or a
// corpse.
bool IsSolidBark(CGump* bark);
// The localised text of a tool-tip id, or null.
const char16_t* GetToolTipText(int32_t id);

constexpr int kOptionsGumpType = 5000;
constexpr int kRadarGumpType = 5010;

void FocusMainWindow();
// The four game-area edge gumps, made anew.
void RecreateGameAreaEdgeGumps();
// The help request (window command 40140).
void RequestHelp();
// Asks the server for the player's own paperdoll: the use request on the player's serial with bit
// 31 set.
void RequestOwnPaperdoll();

// Set while a loaded desktop still has containers to reopen, one per 76 ms tick.
extern bool g_bContainerReopenPending;
void ReopenNextContainer();
// Nothing more is reopened.
void ClearReopenList();
