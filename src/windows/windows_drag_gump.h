// The drag picture: what follows the pointer while the player carries an item, and the decision,
// when the button is released, of where the item goes and which message the server gets.
#pragma once

#include "gump/gump.h"

#include <cstdint>
#include <string>

class CPaperdollGump;

class CDragGump : public CGump {
public:
    // The picture of the current drag state.
    CDragGump();
    // A picture-only drag of a gump art.
    explicit CDragGump(int32_t art);
    ~CDragGump() override;

    void HandleLButtonDown(int32_t, int32_t) override {}
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonDown(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Tick() override;
    bool IsDisposable() const override { return false; }
    bool IsDragGump() const override { return true; }

    bool pile = false;
    bool piece = false;
    int32_t rightButtonHeld = 0;
    int32_t greetingCard = 0;
    // The paperdoll whose empty layer shows where the item would be worn; null when none.
    CPaperdollGump* highlightedPaperdoll = nullptr;

private:
    // The sound of a refused drop; the item stays on the pointer.
    void fail();
    // The drag is over: the picture goes.
    void end();
    void dropOnGameView(CGump* view, int32_t sx, int32_t sy);
    void dropOnGround(CGump* view, int32_t vx, int32_t vy);
    CGump* gumpUnderPointer(int32_t x, int32_t y, int32_t* sx, int32_t* sy) const;
    void passToGameView(int32_t x, int32_t y, void (CGump::*handler)(int32_t, int32_t));
    // The highlight follows the paperdoll under the pointer.
    void highlightPaperdoll(CGump* under);
    void clearHighlight();
    void dropOnPaperdoll(CPaperdollGump& doll, int32_t sx, int32_t sy);
    // The mailbag's picture given to the mobile under the pointer.
    void dropGreetingCard(CGump* target, int32_t sx, int32_t sy);
};

// The name of the mobile last given the greeting card, for the messenger.
extern std::string g_MessengerTargetName;

// The drop target cell's height for a ground drop through the picked draw item: false when an
// impassable item stands above the first surface.
class CDrawItem;
bool GroundDropZ(const CDrawItem& picked, int32_t* z);
