// The base of every window and control: a rectangle with pixel frames of its own or a gump-art
// picture, a position relative to its parent, a child list, and the 95 virtual operations through
// which the gump manager and the mouse manager draw it, hit-test it and hand it events.
#pragma once

#include "core/memory_manager.h"
#include "core/validated_object.h"
#include "platform/window.h"

#include <cstdint>

class CObj;

// The yes/no operations from AcceptsDrop on, in the order of the table, with the base answer. Only
// the class a predicate names answers otherwise; the reserved kinds answer false in every class.
// clang-format off
#define VH_GUMP_PREDICATES(X)                                                                    \
    X(AcceptsDrop, false) X(IsGameAreaRelative, false) X(IsGenericGump, false)                   \
    X(IsMapGump, false) X(IsGameAreaEdgeGump, false) X(IsInputGump, false)                       \
    X(IsPaperdollGump, false) X(IsPartyGump, false) X(HasTransparentKey, true)                   \
    X(IsDisposable, true) X(IsBark, false) X(IsReservedKindA, false) X(IsDragGump, false)        \
    X(IsChatGump, false) X(IsGMChatGump, false) X(IsGMChatControl, false)                        \
    X(IsMessengerGump, false) X(IsReservedKindB, false) X(IsMessengerListBox, false)             \
    X(IsReservedKindC, false) X(IsChatControl, false) X(IsContainerGump, false)                  \
    X(IsTextGump, false) X(IsThumbGump, false) X(IsStackGump, false) X(IsShopGump, false)        \
    X(IsBillGump, false) X(IsButtonGump, false) X(IsStatusGump, false) X(IsTargetGump, false)    \
    X(IsSkillGump, false) X(IsCourseGump, false) X(IsCharCreationGump, false)                    \
    X(IsReservedKindD, false) X(IsConfigurationGump, false) X(IsOptionsGump, false)              \
    X(IsToggleControlGump, false) X(IsInputControlGump, false)                                   \
    X(IsUnicodeInputControlGump, false) X(IsBookGump, false) X(IsSpellbookGump, false)           \
    X(IsReservedKindE, false) X(IsMacroCmdGump, false) X(IsBBGump, false) X(IsBBLineGump, false) \
    X(IsBBMsgGump, false) X(IsFightingGump, false) X(IsReservedKindF, false)                     \
    X(IsMissileGump, false) X(RefusesBringToFront, false) X(IsSignGump, false)                   \
    X(IsHuePicker, false) X(IsEditListGump, false) X(IsUnicodeEditListGump, false)               \
    X(IsSpellIconGump, false) X(IsWaitingGump, false) X(IsRadarGump, false)                      \
    X(IsTradeGump, false) X(IsToolTipGump, false) X(IsProfileGump, false)                        \
    X(IsEscalateGump, false) X(IsPointerGump, false) X(IsSkillLockButton, false)                 \
    X(IsItemPropGump, false) X(IsAcctLoginGump, false)
// clang-format on

// A frame: u16 width, u16 height, then height rows of pitch pixels. Pixel 0 is the transparent key.
inline uint16_t* FramePixels(uint16_t* frame) {
    return frame != nullptr ? frame + 2 : nullptr;
}
inline const uint16_t* FramePixels(const uint16_t* frame) {
    return frame != nullptr ? frame + 2 : nullptr;
}

class CGump : public CValidatedObject {
public:
    // The third argument is not used.
    CGump(int32_t x, int32_t y, int32_t unused, CObj* owner, int32_t frameCount, int32_t width,
          int32_t height);
    CGump();
    ~CGump() override;
    CGump(const CGump&) = delete;
    CGump& operator=(const CGump&) = delete;

    // --- the virtual operations, in the order of the table --------------------------------------

    // The gump hit at a point local to this gump, or null.
    virtual CGump* GetGumpAt(int32_t x, int32_t y, CGump* skip);
    // Copies the back-buffer pixels under the gump into the save buffer and logs them.
    virtual void SaveBackground(const plat::Rect& clip);
    // The current own frame into the back buffer, then the children bottom to top.
    virtual void Draw(const plat::Rect& clip);
    virtual bool IsPointInGump(int32_t x, int32_t y);
    virtual void HandleLButtonDown(int32_t x, int32_t y);
    virtual void HandleLButtonUp(int32_t x, int32_t y);
    virtual void HandleRButtonDown(int32_t x, int32_t y);
    virtual void HandleRButtonUp(int32_t x, int32_t y);
    // The pointer is over this gump.
    virtual void HandleMouseMove(int32_t x, int32_t y);
    // The pointer has left this gump.
    virtual void HandleMouseMoveAway();
    // The pointer moved while this gump holds the capture.
    virtual void HandleMouseDrag(int32_t x, int32_t y);
    // Once per mouse update on the hovered gump and on the capture gump.
    virtual void Tick();
    // A child thumb is dragged or released; position and range count from its minimum.
    virtual void OnThumbDrag(int32_t position, int32_t range, CGump* thumb);
    virtual void OnThumbRelease(int32_t position, int32_t range, CGump* thumb);
    virtual void Resize(int32_t width, int32_t height, int32_t flag);
    virtual void OnDrop(int32_t x, int32_t y);
    // A character, or a navigation key as 0xE000 + its virtual key, for the focus gump.
    virtual void OnChar(int32_t key);
    virtual void ReservedChildHook(int32_t value);
    virtual void OnChildKey(CGump* child);
    virtual void OnTab();
    virtual void OnEnter();
    virtual void OnEscape();
    virtual void OnChildSelect(CGump* child);
    virtual void OnChildActivate(CGump* child);
    // Once per gump-manager update, for top-level gumps.
    virtual void Update();
    virtual void ReservedHook();
    virtual void OnChildDropDown(CGump* child);
    // The tool tip's text id when one is set, else the art id; -1 for none.
    virtual int32_t GetToolTipId(int32_t x, int32_t y);
    virtual void HandleButtonPress(int32_t id);

#define VH_GUMP_DECLARE_PREDICATE(name, answer)                                                              \
    virtual bool name() const {                                                                              \
        return answer;                                                                                       \
    }
    VH_GUMP_PREDICATES(VH_GUMP_DECLARE_PREDICATE)
#undef VH_GUMP_DECLARE_PREDICATE

    // --- the rest --------------------------------------------------------------------------------

    void GumpToScreenCoords(int32_t* x, int32_t* y) const;
    void ScreenToGumpCoords(int32_t* x, int32_t* y) const;
    // Only the top call (isTop) moves; children keep their places, anchored barks follow.
    void Move(int32_t dx, int32_t dy, int isTop, plat::Rect* dirty, int clamp);
    void BringToFront(int keepFocus);
    void ClampToScreen();
    // The right-button release of windows that close on it: the capture goes, then the gump.
    void CloseOnRButtonUp();
    // The hit test of gumps that are only looked at: outlines, pictures, particles, effects.
    bool HitTestNever(int32_t x, int32_t y) const;
    // One of the gump's frames at its place on the screen, inside the clip; the children are not
    // drawn.
    void DrawFrame(const uint16_t* frame, const plat::Rect& clip) const;
    void PlaceBesideGameArea();
    void Minimize();
    void Restore();

    // A zeroed frame of the gump's pitch and height in slot index, tagged for its owner; the old
    // one is freed. Null for a slot outside the table.
    uint16_t* AllocateFrame(int32_t index, const char* tag);
    uint16_t* CurrentFrame() const;
    // The shown size: the minimised size while minimised.
    int32_t ShownWidth() const {
        return minimized ? minimizedWidth : width;
    }
    int32_t ShownHeight() const {
        return minimized ? minimizedHeight : height;
    }
    bool IsChildOf(const CGump* ancestor) const;
    // First in the parent's children, or in the top-level list without one; out of any list first.
    void linkAtTop(CGump* newParent);
    // Out of the list that holds it; links that do not name it are left alone.
    void unlink();

    CGump* GetParent() const {
        return parent;
    }
    int32_t GetX() const {
        return x;
    }
    int32_t GetY() const {
        return y;
    }
    void SetPosition(int32_t newX, int32_t newY) {
        x = newX;
        y = newY;
    }
    int32_t GetWidth() const {
        return width;
    }
    int32_t GetHeight() const {
        return height;
    }
    int IsVisible() const {
        return visible;
    }
    void SetVisible(int on) {
        visible = on;
    }

    // The fields, in the program's order; the guard word is the base's.
    const char* debugName = "normal gump";
    int32_t lastPressedButton = 0;
    int32_t pressRepeatCount = 0;
    int32_t currentFrame = 0;
    int32_t frameCount = 0;
    // (width + 7) rounded down to a multiple of 8.
    int32_t pitch = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t minimizedWidth = 0;
    int32_t minimizedHeight = 0;
    // Relative to the parent; for a top-level gump to the client area, or to the game area when it
    // answers IsGameAreaRelative.
    int32_t x = 0;
    int32_t y = 0;
    CObj* owner = nullptr;
    uint16_t** frames = nullptr;
    CGump* next = nullptr;
    CGump* prev = nullptr;
    // The topmost child.
    CGump* firstChild = nullptr;
    CGump* parent = nullptr;
    CGump* lastChild = nullptr;
    int32_t artId = -1;
    // 0: on every page.
    uint8_t page = 0;
    int32_t backgroundSaved = 0;
    int32_t minimized = 0;
    int32_t visible = 1;
    // Where the last left press fell, gump-local; draggable controls grab by it.
    int32_t pressX = 0;
    int32_t pressY = 0;
    int32_t normalX = 0;
    int32_t normalY = 0;
    int32_t minimizedX = 0;
    int32_t minimizedY = 0;
    // The arrangement cell held; (0, 0) is none.
    int32_t slotX = 0;
    int32_t slotY = 0;
    // -123: none, the art id serves.
    int32_t toolTipId = kNoToolTipId;

    static constexpr int32_t kNoToolTipId = -123;

private:
    void deleteChildren();
};

#define VH_GUMP_COUNT_PREDICATE(name, answer) +1
// The table: 30 operations, then the predicates.
static_assert(30 VH_GUMP_PREDICATES(VH_GUMP_COUNT_PREDICATE) == 95);
#undef VH_GUMP_COUNT_PREDICATE

// A gump pointer that may be dead: true when it names a live gump, after a report of the caller's
// file and line otherwise.
#define VH_GUMP_VALID(pointer) MemoryManager::validateObject((pointer), __FILE__, __LINE__)

// The arrangement grid of minimised gumps. A cell stays its owner's until the owner is destroyed.
// The first free cell, columns first, becomes the owner's; the outputs stay as they are when every
// cell is taken.
bool AllocMinimizeSlot(const CGump* owner, int32_t* x, int32_t* y);
// Gives up the owner's cell, and only the owner's.
void ReleaseMinimizeSlot(const CGump* owner);
// The cells taken, in order.
int32_t MinimizeSlotCount();
void ResetMinimizeSlots();

// out = the part of rect inside bounds, edge by edge. Right and bottom are exclusive.
void ClampRectToRect(const plat::Rect& rect, const plat::Rect& bounds, plat::Rect* out);
// dst becomes the bounding box of both; an all-zero dst takes src.
void UnionRects(plat::Rect* dst, const plat::Rect& src);
// Rows of 16-bit pixels, pixel 0 left as it is.
void CopyKeyedRows(int32_t rows, int32_t width, uint16_t* dst, const uint16_t* src, int32_t dstPitch,
                   int32_t srcPitch);
// The shared close callback: deletes the gump; null is ignored.
void CloseGumpCallback(CGump* gump);
// The status window's: its third frame cleared, then Minimize.
void MinimizeStatusCallback(CGump* gump);
