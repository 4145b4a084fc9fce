// The book window: a book shown as an opened book, the cover spread with title and author, then two
// pages at a time. A book held whole (the all-pages flag) keeps every page and, when editable, is
// written in place with text flowing from line to line and page to page; only the pages changed go
// back to the server. Other books keep the two pages shown and ask the server for each spread.
#pragma once

#include "gump/gump.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CObj;
class CDynamicItem;

constexpr int32_t kBookPageLines = 20;
constexpr size_t kBookLineUnits = 79;
constexpr int32_t kBookTitleUnits = 59;
constexpr int32_t kBookAuthorUnits = 29;
// The width a line may take before it wraps.
constexpr int32_t kBookLineWidth = 156;
constexpr uint16_t kBookPageSound = 85;

// A UTF-8 text of the wire, decoded and cut to maxUnits.
std::u16string BookTextFromUtf8(std::string_view bytes, size_t maxUnits);

struct BookPage {
    std::vector<std::u16string> lines;
    bool changed = false;
};

class CBookGump : public CGump {
public:
    // headerKind: 1 the fixed-length header, 2 the variable one; the texts are UTF-8.
    CBookGump(int32_t x, int32_t y, uint32_t art, CDynamicItem* book, std::string_view title,
              std::string_view author, uint16_t pageCount, uint8_t allPages, uint8_t editable,
              uint8_t headerKind);
    ~CBookGump() override;

    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void OnChar(int32_t key) override;
    bool IsBookGump() const override { return true; }

    virtual void RedrawPages();
    virtual void NextSpread();
    virtual void PreviousSpread();

    // The commit: a changed header, then every changed page, on the main connection.
    void SendChanges();
    // The server's page: false (and nothing kept) for a page this window does not hold. At most 20
    // lines of 79 units are kept.
    bool ReceivePage(uint16_t pageNumber, std::vector<std::u16string> lines);
    void ReplaceHeader(std::string_view title, std::string_view author);
    // The record of page p (1-based), null when the window does not hold it.
    BookPage* Page(int32_t pageNumber);
    bool Editable() const { return allPages != 0 && editable != 0; }

    // Breaks the line when it is wider than a page: its tail goes in front of the next line, a new
    // line or the next page's first line; dropped on the last page. True when text moved.
    bool WrapLine(int32_t pageNumber, int32_t line);
    // The line height and the width of a text; fonts replace the defaults when they are loaded.
    static int32_t (*measure)(std::u16string_view text);

    static CBookGump* FindForBook(const CObj* book);

    CDynamicItem* book = nullptr;
    std::vector<BookPage> pages;
    uint8_t allPages = 0;
    uint8_t editable = 0;
    uint8_t headerKind = 1;
    bool headerChanged = false;
    // Even: 0 is the cover, whose right side is page 1; spread n shows n and n + 1.
    uint16_t currentPage = 0;
    uint16_t pageCount = 0;
    std::u16string title;
    std::u16string author;
    // The caret: its page number, line and column.
    int32_t caretPage = 1;
    int32_t caretLine = 0;
    int32_t caretColumn = 0;
    int32_t lineHeight = 18;
    bool dragging = false;
    // The corner last pressed (-1 previous, 1 next, 0 none) and when.
    int32_t cornerPressed = 0;
    uint32_t cornerPressTime = 0;

protected:
    // The spellbook's base: its pages are its contents, nothing is asked of the server and the
    // frames are the derived window's.
    CBookGump(int32_t x, int32_t y, CDynamicItem* book, int32_t frameCount);

private:
    BookPage* shown(int32_t side);
    void requestShown();
    // resetCaret: the caret goes to the new spread's first page.
    void turnTo(uint16_t spread, bool resetCaret);
    // The spread that shows the caret's page.
    void followCaret();
    void moveCaretTo(int32_t pageNumber, int32_t line, int32_t column);
    void navigate(uint32_t key);
    void joinWithPreviousPage();
    int32_t lineCount(int32_t pageNumber);
    int32_t lineLength(int32_t pageNumber, int32_t line);
    void insertUnit(char16_t unit);
    void splitLine();
    void backspace();
    int32_t fittingLines() const;
};

// The book windows' part in the keyboard focus: a book that loses it is drawn without its caret.
void InstallBookFocusHooks();
