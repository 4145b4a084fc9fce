// The HTML subset of text boxes: a UTF-16 text with a few tags (title, body colours and margins,
// character styles, headings, paragraphs and blocks with alignment, block quotes, line breaks,
// links with in-document anchors, font colour and size) turned into styled runs, laid out with the
// unicode fonts into a 16-bit pixel buffer, and asked which link, character or caret lies where.
// The text comes from the server: nesting is bounded and every colour is kept to 15 bits.
#pragma once

#include "platform/window.h"

#include <cstdint>
#include <string>
#include <vector>

struct HtmlRun {
    std::u16string text;
    // -1: the document's text colour.
    int32_t colour = -1;
    uint32_t style = 0;
    // Index into the links, -1 for none.
    int32_t link = -1;
    // Pixels, from block quotes.
    int32_t indent = 0;
};

struct HtmlLink {
    std::u16string name;
    std::u16string href;
    bool internal = false;
    bool visited = false;
    // The document y of its first drawn character, -1 before drawing.
    int32_t top = -1;
    // One per drawn line segment, in buffer coordinates; rebuilt by every render.
    std::vector<plat::Rect> regions;
};

// Document flags; the owning box's style word.
constexpr uint32_t kHtmlSingleLine = 0x0001;
constexpr uint32_t kHtmlNoCharHits = 0x0002;
constexpr uint32_t kHtmlNoWrap = 0x0008;
constexpr uint32_t kHtmlEllipsis = 0x0010;
constexpr uint32_t kHtmlNoMarkup = 0x0020;
constexpr uint32_t kHtmlNoLinks = 0x0040;
constexpr uint32_t kHtmlShrinkToFit = 0x0100;
constexpr uint32_t kHtmlFirstRunOnly = 0x0400;
constexpr uint32_t kHtmlAllBold = 0x0800;
constexpr uint32_t kHtmlAllItalic = 0x1000;

class CHTMLDocument {
public:
    static constexpr int32_t kMaxRuns = 2000;
    static constexpr int32_t kMaxLinks = 500;
    static constexpr int32_t kMaxRegions = 50;
    static constexpr int32_t kMaxValue = 255;
    // Elements nested deeper than this count as unknown tags, so that a hostile text cannot
    // exhaust the stack.
    static constexpr int32_t kMaxNesting = 64;
    static constexpr int32_t kLineHeight = 18;

    CHTMLDocument(const char16_t* html, uint32_t flags, int32_t defaultTextColour);

    // The text from start to end (excluded) as a run; false for null or reversed ends or when the
    // runs are full.
    bool AddRun(const char16_t* start, const char16_t* end, uint32_t style, int32_t colour, int32_t link,
                int32_t indent);
    // The laid-out height, or 0 when nothing was drawn. Selection indexes count characters across
    // every run; equal indexes are a caret.
    int32_t Render(uint16_t* pixels, int32_t bufferWidth, int32_t bufferHeight, const plat::Rect* clip,
                   int32_t scrollY, int32_t selStart, int32_t selEnd, bool clearBackground);
    // -1: no link with an href there, or an anchor no link names; an anchor's document y; 0 for a
    // plain link and 1 for an internal one, with its address in href.
    int32_t LinkAtPoint(int32_t x, int32_t y, std::u16string* href);
    // These two lay out the first run only (the editable text).
    int32_t CharIndexAtPoint(int32_t x, int32_t y, const plat::Rect& textRect, int32_t scrollY);
    bool CaretPosOfIndex(int32_t index, int32_t* x, int32_t* y, const plat::Rect& textRect, int32_t scrollY);

    int32_t topMargin = 0;
    int32_t rightMargin = 0;
    int32_t bottomMargin = 0;
    int32_t leftMargin = 0;
    int32_t textColour = 0;
    int32_t backgroundColour = 0;
    int32_t linkColour = 0x001F;
    int32_t visitedLinkColour = 0x7C00;
    uint32_t flags = 0;
    std::u16string title = u"VARENHOLT";
    std::vector<HtmlRun> runs;
    std::vector<HtmlLink> links;

    // A laid-out character.
    struct Placed {
        int32_t run = 0;
        int32_t x = 0;
        int32_t y = 0;
        int32_t advance = 0;
        char16_t unit = 0;
        // Drawn: not a line feed, not dropped at a wrap, not past an ellipsis.
        bool shown = true;
        bool dots = false;
    };

private:
    std::vector<Placed> layOut(int32_t runCount, int32_t left, int32_t top, int32_t right) const;
    uint32_t effectiveStyle(const HtmlRun& run, int32_t lineWidth) const;
    int32_t runColour(const HtmlRun& run) const;
    void parseHead(std::u16string* text);
    size_t parseBodyAttributes(const std::u16string& s, size_t pos);
    static uint32_t baseFontStyle(const std::u16string& s, size_t pos, size_t end, uint32_t style,
                                  int32_t* colour);
    size_t parseElement(std::u16string& s, size_t pos, uint32_t style, int32_t colour, int32_t link,
                        int32_t indent, std::u16string_view closeName, int32_t depth);
};

// A colour name the text begins with, as a 15-bit colour; -1 for none.
int32_t ParseColorName(const char16_t* text);
// A signed decimal number, a "#" and 24-bit hexadecimal RGB as a 15-bit colour, or -1.
int32_t ParseColorValue(const char16_t* text);

// The addresses followed in this run of the program, shared by every document and the messenger's
// web window: a ring of 500, the count recorded so far and a position (-1: none). Recording puts the
// position on the page before the new one.
bool HtmlPageHistoryHas(const std::u16string& href);
void HtmlPageHistoryRecord(const std::u16string& href);
void ResetHtmlPageHistory();
int32_t HtmlPageHistoryCount();
int32_t HtmlPageHistoryPosition();
void SetHtmlPageHistoryPosition(int32_t position);
// The entry at index modulo the ring.
const std::u16string& HtmlPageHistoryEntry(int32_t index);
