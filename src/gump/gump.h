// The base of every window the program draws, as the application uses it.
#pragma once

#include <cstdint>

class CGump {
public:
    CGump() = default;
    // A deleted gump leaves no focus reference behind.
    virtual ~CGump();
    CGump(const CGump&) = delete;
    CGump& operator=(const CGump&) = delete;

    // The character operation: a character code, or a special key as 0xE000 + virtual key.
    virtual void OnCharacter(int code);

    CGump* GetParent() const { return parent_; }
    void SetParent(CGump* parent) { parent_ = parent; }

    // Position relative to the parent, and size, in pixels.
    int32_t GetX() const { return x_; }
    int32_t GetY() const { return y_; }
    void SetPosition(int32_t x, int32_t y) {
        x_ = x;
        y_ = y;
    }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    int IsVisible() const { return visible_; }
    void SetVisible(int visible) { visible_ = visible; }
    // Moves the gump just outside the game view, right or below, whichever edge is nearer.
    void PlaceBesideGameArea();

protected:
    int32_t width_ = 0;
    int32_t height_ = 0;

private:
    CGump* parent_ = nullptr;
    int32_t x_ = 0;
    int32_t y_ = 0;
    int visible_ = 1;
};

// The single-line text entries; a paste into them stops at the first line end.
class CInputControlGump : public CGump {};
class CUnicodeInputControlGump : public CGump {};

// The game view. It adds itself to the top of the gump list.
class CMapGump : public CGump {
public:
    CMapGump();
    // Walks the player towards the pointer while the right button is held.
    static void WalkTowardCursor();
};
