// The container window: the inside of a backpack, chest, corpse, bank box or game board, each item
// drawn at its own pixel position into the window's frame, re-rendered only where something
// changed. Items are lifted from it by a drag and dropped into it from the drag picture.
#pragma once

#include "gump/gump.h"
#include "render/render_art.h"

#include <cstdint>
#include <span>

class CContainerObj;
class CDynamicItem;
class CObj;
struct DragState;

// While set, AddItem renders nothing (the window releases its contents on close).
extern uint32_t g_ContainerRedrawSuspended;
// Set by the container-contents message while it adds its items: PlaceItem clamps but does not
// render, and the window is rendered once at the end.
extern uint32_t g_ContainerContentsInProgress;

// The container's gump art for an item graphic; 9 for every graphic not listed.
int32_t GetContainerGumpArt(uint16_t graphic);
// The item area of a container art, window pixels; (0, 0, 200, 200) for an art not listed.
void GetContainerItemArea(int32_t art, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);
// Game boards draw their pieces as gump art.
bool IsBoardArt(int32_t art);
// The pieces' gump art: graphic - 11369.
constexpr int32_t kBoardPieceArtBase = 11369;

// Sprites are drawn 5-5-5: with the 5-6-5 back buffer their pixels are converted (0 stays 0).
void ConvertTo565(std::span<uint16_t> pixels);

// The dragged item would join the target's stack: both stackable, same graphic and hue, neither
// of amount 0.
bool IsSameStack(const CObj& target, const DragState& drag);

// What an item in a window looks like: a board piece's gump art or the item's static art.
struct ContainerItemPicture {
    bool piece = false;
    uint32_t pieceArt = 0;
    ArtRecord record;
    int32_t width = 0;
    int32_t height = 0;
    bool pile = false;
    explicit operator bool() const { return width > 0 && height > 0; }
};
// Empty for hair and beards (never shown in containers) and for a board piece whose art is missing.
ContainerItemPicture GetContainerItemPicture(const CObj& item, bool board);

class CContainerGump : public CGump {
public:
    // width and height are the background art's size; parent is not stored.
    CContainerGump(int32_t x, int32_t y, CGump* parent, CObj* owner, int32_t frameCount, int32_t width,
                   int32_t height, int32_t art);
    ~CContainerGump() override;

    // Re-renders frame 0 inside the rectangle (inclusive, window coordinates).
    void AddItem(const plat::Rect& rect);
    // Clamps the item into the item area and re-renders its rectangle.
    void PlaceItem(CDynamicItem& item);
    // The topmost item with an opaque pixel at the window point; null when none.
    CDynamicItem* GetItemAt(int32_t x, int32_t y);
    // The dragged object released at the window point: true when the server was told.
    bool DropObject(int32_t x, int32_t y);
    // The item's rectangle at its current position (right and bottom exclusive).
    plat::Rect ItemRect(const CObj& item) const;
    CContainerObj* Container() const;

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void HandleMouseMoveAway() override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Tick() override;
    void Update() override;
    bool AcceptsDrop() const override { return true; }
    bool IsContainerGump() const override { return true; }

    // The trade window that owns this pane; null for an ordinary window.
    CGump* tradeWindow = nullptr;
    // A trade pane that is the player's own offer.
    bool ownOfferPane = false;
    int32_t topMargin = 0;
    CDynamicItem* hotItem = nullptr;
    int32_t pressPointX = 0;
    int32_t pressPointY = 0;
    int32_t buttonDown = 0;
    int32_t dragStarted = 0;
    int32_t clickState = 0;
    uint32_t firstClickTime = 0;
    int32_t animationCounter = 0;
    int32_t animationFrame = 0;

private:
    void renderItem(const CDynamicItem& item, const plat::Rect& clip, uint16_t* pixels);
    void redrawItem(const CDynamicItem* item);
    void lift();
    void singleClick();
    void addMinimisedFrame();
    void restore();
    bool board() const { return IsBoardArt(artId); }
};

// The open target request gets the item, as a pick in the world would give it; false when none is
// open.
bool PickForTarget(const CDynamicItem* item);

// The bank box's window while one is open.
extern CContainerGump* g_pBankBoxGump;
