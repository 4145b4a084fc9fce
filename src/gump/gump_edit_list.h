// The edit lists: a scrolling column of text fields with up and down arrows, kept as a list of
// entries in row order. The 8-bit list (CEditListGump) either holds mobiles picked in the world,
// with a "(new)" row at its end that Delete never removes, or typed rows; the UTF-16 list
// (CUnicodeEditListGump) holds typed rows only. In the typed form a fresh empty row follows as soon
// as the last one gets text, and a row that is emptied goes away. The window hears of every change
// through OnChildKey with the list.
//
// A row is often emptied by its own key handler, which is still running when the list hears of
// it: such a row is hidden and unlinked at once and deleted only at the list's next operation or
// drawing, so that nothing touches a deleted row.
#pragma once

#include "gump/gump.h"
#include "gump/gump_text_input.h"

#include <cstdint>
#include <string_view>
#include <vector>

class CButtonGump;

template <class Row> class EditListBase : public CGump {
public:
    struct Entry {
        Row* row = nullptr;
        Entry* next = nullptr;
        Entry* prev = nullptr;
    };
    using View = typename Row::View;

    static constexpr uint16_t kRowHue = 902;
    static constexpr uint16_t kHighlightHue = 88;
    static constexpr uint32_t kArtUp = 2435, kArtUpOver = 2436, kArtDown = 2437, kArtDownOver = 2438;

    ~EditListBase() override;

    void AddItem(View text, uint32_t id);
    void RemoveEntry(Entry* entry);
    // The list lost the focus: the highlighted row gets its own hue back.
    void EndEdit();
    void RedrawBackground();
    static void ScrollUpCallback(CGump* list);
    static void ScrollDownCallback(CGump* list);

    // Its bitmap, then its children from the last to the first.
    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    // Passed to the window as a release at (0, 0).
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Tick() override;
    void OnChildKey(CGump* child) override;
    void OnTab() override;
    void OnChildSelect(CGump* child) override;

    // The entries from the first; for windows that read the rows back.
    Entry* Head() const { return head; }
    int32_t Count() const { return count; }
    int32_t Top() const { return top; }
    Entry* Current() const { return current; }

    CButtonGump* upButton = nullptr;
    CButtonGump* downButton = nullptr;
    bool pressed = false;
    bool held = false;
    uint32_t clickTime = 0;
    int32_t clickState = 0;
    uint16_t savedHue = 0;
    uint16_t rowX = 10;
    int32_t maxItems = 0;
    int32_t maxLength = 29;

protected:
    // firstY: the first row's y with top 0; linesArt: the row-lines art; linesExtra: how far the
    // lines reach below the last row.
    EditListBase(int32_t x, int32_t y, uint32_t art, int32_t maxItems, uint32_t linesArt, int32_t firstY,
                 int32_t linesExtra);

    // Between rows, and the height of a row.
    virtual int32_t Step() const = 0;
    // The y of a new row at shown index i.
    virtual int32_t RowY(int32_t shownIndex) const = 0;
    virtual Row* MakeRow(int32_t y) = 0;
    // The text a new last row gets when the one before it was filled.
    virtual View NewRowText() const = 0;
    // True when an emptied row goes away (the typed form).
    virtual bool Typed() const = 0;

    bool RowShown(int32_t rowY) const { return rowY >= firstY && rowY + Step() <= height; }
    void MoveRows(Entry* from, int32_t dy);
    void FlushRetired();

    Entry* head = nullptr;
    Entry* tail = nullptr;
    Entry* firstVisible = nullptr;
    Entry* current = nullptr;
    int32_t count = 0;
    int32_t top = 0;
    uint32_t background = 0;
    uint32_t linesArt = 0;
    int32_t firstY = 0;
    int32_t linesExtra = 0;
    // Rows taken out while their own handler may still run; deleted at the next operation.
    std::vector<Row*> retired;
};

class CEditListGump : public EditListBase<CInputControlGump> {
public:
    // The art is the background, art + 1 the row lines.
    CEditListGump(int32_t x, int32_t y, CGump* parent, int32_t ignored, uint32_t art, int32_t maxItems);

    // The Delete key removes the highlighted entry in the player-list form, but never the last.
    void OnChar(int32_t key) override;
    bool IsEditListGump() const override { return true; }

    // Rows are filled by picking a mobile rather than typed.
    bool playerList = true;

protected:
    int32_t Step() const override;
    int32_t RowY(int32_t shownIndex) const override;
    CInputControlGump* MakeRow(int32_t y) override;
    View NewRowText() const override { return playerList ? View("(new)") : View(); }
    bool Typed() const override { return !playerList; }
};

class CUnicodeEditListGump : public EditListBase<CUnicodeInputControlGump> {
public:
    static constexpr int32_t kRowStep = 29;

    // The art is the background, art - 1 the row lines.
    CUnicodeEditListGump(int32_t x, int32_t y, int32_t ignored, int32_t ignored2, uint32_t art,
                         int32_t maxItems, int32_t maxLength);

    // Each byte widened to one unit; texts of 1024 bytes or more are refused.
    void AddItemAscii(std::string_view text, uint32_t id);
    // Every key is ignored.
    void OnChar(int32_t) override {}
    bool IsUnicodeEditListGump() const override { return true; }

protected:
    int32_t Step() const override { return kRowStep; }
    int32_t RowY(int32_t shownIndex) const override { return shownIndex * kRowStep + firstY; }
    CUnicodeInputControlGump* MakeRow(int32_t y) override;
    View NewRowText() const override { return View(); }
    bool Typed() const override { return true; }
};

extern template class EditListBase<CInputControlGump>;
extern template class EditListBase<CUnicodeInputControlGump>;
