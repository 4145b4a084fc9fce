// The game view: an invisible gump as large as the game area, at the bottom of the gump stack, that
// turns mouse actions on the world into world actions. A left click names, targets or follows; a
// double click uses, opens or attacks; a drag lifts an item or pulls out a mobile's status bar; the
// right button walks towards the pointer, and a right double click walks a found path. In a window,
// four edge gumps frame the game view and move it inside the window when dragged.
#pragma once

#include "gump/gump.h"

#include <cstdint>

class CDrawItem;
class CMobile;

class CMapGump : public CGump {
public:
    CMapGump();
    ~CMapGump() override;

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonDown(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void HandleMouseMoveAway() override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Tick() override;
    bool AcceptsDrop() const override { return true; }
    bool IsGameAreaRelative() const override { return true; }
    bool IsMapGump() const override { return true; }
    bool IsDisposable() const override { return false; }

    // The world actions, at points of the game view.
    void HandleSingleClick(int32_t x, int32_t y);
    void HandleDoubleClick(CObj* object);
    void DragFromWorld(int32_t x, int32_t y);
    void PathfindTo(int32_t x, int32_t y);
    // The open target request gets the picked object (null: nothing), unless the mobile's notoriety
    // makes it a criminal act: then the cursor goes down and the question is asked instead.
    void TargetObject(CDrawItem* picked);
    // The questions before a criminal act, in a yes/no box.
    void ConfirmCriminalTarget(uint32_t serial);
    void ConfirmAttack(uint32_t serial);

    // The game view while one exists; null before start-up made it and after it is gone.
    static CMapGump* Instance();

    // Per 76 ms tick: the right button held walks towards the pointer.
    static void WalkTowardCursor();
    // Per frame: the next step along an active path.
    static void FollowPath();

    // The object and the mobile highlighted under the pointer; null when none, or when it is gone.
    CObj* HighlightedObject() const;
    CMobile* HighlightedMobile() const;
    // Both highlights go; each still alive is drawn again.
    void ClearHighlights();
    // The item highlight is forgotten without drawing: the item was lifted.
    void ForgetHighlightedObject() { onObj = nullptr; }

    // The fields, in the program's order.
    uint32_t pendingSerial = 0;
    bool suppressNextClick = false;
    bool leftHeld = false;
    bool dragging = false;
    uint32_t pressTime = 0;
    int32_t clickState = 0;
    bool rightHeld = false;
    bool walking = false;
    uint32_t rightPressTime = 0;
    int32_t rightClickState = 0;
    int32_t rightPressX = 0;
    int32_t rightPressY = 0;
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    CMobile* onMobile = nullptr;
    CObj* onObj = nullptr;
};

// The criminal questions' text: the second once the server reported a notoriety of 100 or more.
const char* CriminalQuestionText();
// The yes/no box's buttons; each deletes the box.
void CriminalTargetYesCallback(CGump* box);
void CriminalTargetNoCallback(CGump* box);
void CriminalAttackYesCallback(CGump* box);

// The frame of the game view in a window: 0 top, 1 bottom, 2 left, 3 right, of gump arts 2700 (the
// horizontal piece) and 2701 (the vertical piece) repeated along the edge.
class GameAreaEdgeGump : public CGump {
public:
    static constexpr uint32_t kHorizontalArt = 2700;
    static constexpr uint32_t kVerticalArt = 2701;

    explicit GameAreaEdgeGump(int32_t which);

    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonDown(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Tick() override {}
    bool HasTransparentKey() const override { return false; }
    bool IsDisposable() const override { return false; }
    bool IsGameAreaRelative() const override { return true; }
    bool IsGameAreaEdgeGump() const override { return true; }

    bool moving = false;
    int32_t grabX = 0;
    int32_t grabY = 0;
};

// The four edges, added at the top level; in windowed mode only. RecreateGameAreaEdgeGumps
// (gump_manager.h) makes them anew after the game area changed size.
void CreateGameAreaEdgeGumps();
