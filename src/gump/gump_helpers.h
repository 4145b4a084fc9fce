// Pieces many windows share: the painter of the tall scroll-shaped box, the options window's
// scroll bar, the button callbacks that start resizing a window, and the callback through which a
// button reports its id to its window. The windows these reach (the options window, the resize
// frame, conference chat) come later: they plug in through the interfaces below.
#pragma once

#include "gump/gump.h"
#include "render/render_font_manager.h"

#include <cstdint>

class CButtonGump;
class CThumbGump;
class OptScrollBar;

// Top art at y, then arts topArt + 1 ... topArt + middleCount repeated in turn down to the bottom
// art topArt + middleCount + 1, which ends bottomMargin above the bitmap's foot. Without the first
// middle art only the top is drawn.
void DrawGumpArtBox(uint32_t topArt, int32_t middleCount, const BitmapBuf& frame, int32_t y,
                    int32_t bottomMargin);

// The shared button callback: the window's HandleButtonPress with the id its button stored.
void ButtonPressCallback(CGump* window);

// What an OptScrollBar calls on its window; the options window implements it.
class OptScrollBarOwner {
public:
    virtual ~OptScrollBarOwner() = default;
    // Id 0 scrolls up one line, id 1 down.
    virtual void ScrollByLine(int32_t id, OptScrollBar* bar) = 0;
    virtual void SetScrollFromThumb(int32_t position, int32_t range, OptScrollBar* bar) = 0;
};

// A vertical scroll bar: two repeat arrows (ids 0 and 1) and a thumb over a track of arts 255-257.
// A press on the track goes to the arrow on its side of the thumb, and steps while it is held.
class OptScrollBar : public CGump {
public:
    static constexpr uint32_t kArtUp = 250;
    static constexpr uint32_t kArtDown = 252;
    static constexpr uint32_t kArtThumb = 254;
    static constexpr uint32_t kArtTrackBottom = 255;
    static constexpr uint32_t kArtTrack = 256;
    static constexpr uint32_t kArtTrackTop = 257;

    // Adds its arrows and thumb, then itself, under the window; Layout gives it its place.
    explicit OptScrollBar(CGump* parent);

    // Places the bar at (x, y), height tall, and paints its track anew; the thumb is made anew.
    void Layout(int32_t x, int32_t y, int32_t height);
    // A range of 0 counts as 1.
    void SetValue(int32_t value, int32_t range);

    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void Tick() override;
    void OnThumbDrag(int32_t position, int32_t range, CGump* thumb) override;
    void HandleButtonPress(int32_t id) override;

    CButtonGump* upArrow = nullptr;
    CButtonGump* downArrow = nullptr;
    // The arrow the last press on the track was handed to.
    CButtonGump* pressedArrow = nullptr;
    CThumbGump* thumb = nullptr;
    // A press on the track is held.
    bool pressed = false;

private:
    OptScrollBarOwner* owner() const;
};

// --- resizing --------------------------------------------------------------------------------

// The outline laid over a window while it is resized: where it starts, its limits, and the mode
// the window's Resize gets at the release (1: conference chat moves its split instead).
struct ResizeOutline {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t minWidth = 0;
    int32_t minHeight = 0;
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;
    CGump* target = nullptr;
    int32_t mode = 0;
};
// The resize frame registers how its outline gump is made; until it does, resize buttons do
// nothing. Null takes it back.
using ResizeFrameFactory = CGump* (*)(const ResizeOutline& outline);
void SetResizeFrameFactory(ResizeFrameFactory factory);

// Conference chat's text area, which its split button resizes; the chat window implements it.
class ChatTextArea {
public:
    virtual ~ChatTextArea() = default;
    virtual int32_t GetTextAreaWidth() const = 0;
    virtual int32_t GetTextAreaHeight() const = 0;
};

// A window with a vertical thumb takes a new size: children past the middle move with the edge they
// are nearer, the thumb's track end follows the foot, and width, height and pitch are the new ones.
void ResizeWithThumb(CGump& window, int32_t width, int32_t height, CThumbGump* thumb);

// The resize buttons' callbacks: each lays the outline over its window, at the top level.
void StartResizeSkillGumpCallback(CGump* window);
void StartResizeTextGumpCallback(CGump* window);
void StartResizeBBMsgCallback(CGump* window);
void StartResizeGMChatCallback(CGump* window);
void StartResizeMessengerCallback(CGump* window);
void StartResizeChatCallback(CGump* window);
void StartResizeChatTextCallback(CGump* window);
