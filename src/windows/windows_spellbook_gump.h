// The spellbook window: a spellbook shown as an opened book, eight index pages (one a circle) listing
// the spells it holds, then one page a spell with its picture, name, rune words and reagents. Spells
// are cast by a double click and dragged out of the book as spell icons. Each item in the book is a
// spell: its amount is the spell number plus one.
#pragma once

#include "gump/gump_macros.h"

#include "windows/windows_book_gump.h"

#include <cstdint>
#include <vector>

class CContainerObj;

constexpr uint32_t kSpellbookArt = 2220;
constexpr uint32_t kSpellbookMinimizedArt = 2234;
constexpr uint32_t kSpellPictureArt = 2240;
constexpr uint16_t kSpellbookIndexPages = 8;
constexpr uint8_t kCastFromBookCommand = 0x27;

class CSpellbookGump : public CBookGump {
public:
    // At (-1, -1) the window is centred on the screen.
    CSpellbookGump(int32_t x, int32_t y, CContainerObj* book);
    ~CSpellbookGump() override;

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Tick() override;
    bool AcceptsDrop() const override { return true; }
    bool IsSpellbookGump() const override { return true; }

    void RedrawPages() override;
    void NextSpread() override;
    void PreviousSpread() override;
    void ClickAction(int32_t x, int32_t y);
    void DoubleClickAction(int32_t x, int32_t y);

    // The spell numbers the book holds, in the order of its contents. Items whose amount names no
    // spell (outside 1 to 64) are left out.
    std::vector<int32_t> Spells() const;
    // The position in Spells() of the index line at the point; -1 when none.
    int32_t IndexLineAt(int32_t x, int32_t y) const;
    // The window of the book: made (and added as a top-level gump) when it has none, else redrawn.
    static CSpellbookGump* OpenFor(CContainerObj& book);

    uint16_t spellCount = 0;
    uint16_t indexPageCount = kSpellbookIndexPages;
    // The spell whose picture took the last press; -1 none.
    int32_t pressedSpell = -1;
    bool buttonHeld = false;
    uint32_t firstClickTime = 0;
    int32_t clickState = 0;

private:
    CContainerObj* container() const;
    void cast(int32_t spell);
    void turnTo(int32_t page, bool sound);
    void drawIndexPage(int32_t side, const std::vector<int32_t>& spells);
    void drawSpellPage(int32_t side, int32_t spell);
    // The spell of the page whose picture holds the point, on a spell spread; -1 none.
    int32_t pictureSpellAt(int32_t x, int32_t y) const;
};
