// The drop-down choice lists: up to 100 short strings under a field. A window opens one, makes it
// visible, gives it its target field and the mouse capture; the row under the pointer is marked,
// and the release (first kind) or press (second kind) writes the marked row into the target, tells
// the target's window, and closes the list. The first kind is drawn as a scroll of gump-art pieces,
// the second on a gump-art box.
//
// A list is closed from inside its own mouse handler: it hides at once and is deleted at the gump
// manager's next update, so that nothing touches a deleted list.
#pragma once

#include "gump/gump.h"

#include <array>
#include <cstdint>
#include <string_view>

class CInputControlGump;

class CListBoxControlGump : public CGump {
public:
    static constexpr int32_t kMaxItems = 100;
    static constexpr int32_t kItemChars = 40;
    static constexpr int32_t kRowHeight = 14;

    // Hidden at first; as wide as the art, as high as the top and bottom pieces (art, art + 4).
    CListBoxControlGump(int32_t x, int32_t y, uint16_t art, int32_t unused, int32_t unused2, uint16_t font,
                        uint16_t hue, uint8_t visibleRows);
    ~CListBoxControlGump() override;

    // Ignored once 100 are held; a text wider than the list widens it about its middle.
    void AddString(uint32_t id, std::string_view text);
    // One row anew, or everything for -1.
    virtual void Render(int32_t row);

    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    // Scrolls while the pointer is above or below the list.
    void Tick() override;
    // Deletes a list that has closed.
    void Update() override;
    bool IsDisposable() const override { return true; }

    // The row under the pointer, or -1.
    virtual int32_t RowAt(int32_t x, int32_t y) const;
    // Writes the marked row into the target (when there is one) and closes the list.
    void Choose(bool onlyWhenChanged);
    bool Closed() const { return closed; }

    CInputControlGump* target = nullptr;
    bool scrolling = false;
    int32_t count = 0;
    int32_t selected = -1;
    int32_t visibleRows = 0;
    int32_t top = 0;
    std::array<uint32_t, kMaxItems> ids{};
    std::array<std::array<char, kItemChars + 1>, kMaxItems> items{};
    uint16_t font = 0;
    uint16_t hue = 0;

protected:
    CListBoxControlGump(int32_t x, int32_t y, uint16_t art, int32_t width, int32_t height, uint16_t font,
                        uint16_t hue, uint8_t visibleRows, bool boxed);
    void ensureBitmap();
    void drawItem(int32_t row, int32_t x, int32_t y, uint16_t ink, const plat::Rect& clip);
    int32_t topPieceHeight() const;
    int32_t bottomPieceHeight() const;
    bool closed = false;
};

class CListBoxControlGump2 : public CListBoxControlGump {
public:
    CListBoxControlGump2(int32_t x, int32_t y, uint16_t art, int32_t width, int32_t height, int32_t unused,
                         uint16_t font, uint16_t hue, uint8_t visibleRows);

    void Render(int32_t row) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    // Only the press chooses.
    void HandleLButtonUp(int32_t, int32_t) override {}
    int32_t RowAt(int32_t x, int32_t y) const override;
};
