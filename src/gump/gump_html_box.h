// The box that shows an HTML-subset document in a bordered rectangle and, unless it is read-only,
// lets the user edit its first run as plain text: caret and selection keys, a cut-and-paste
// clipboard of its own, and links followed on release (a web link through the browser launch, an
// anchor by scrolling).
#pragma once

#include "gump/gump.h"
#include "gump/gump_chat_family.h"
#include "gump/gump_html_document.h"

#include <cstdint>
#include <memory>
#include <string>

// Box styles beyond the document flags.
constexpr uint32_t kHtmlBoxNoScrollBar = 0x0004;
constexpr uint32_t kHtmlBoxNoBorder = 0x0080;
constexpr uint32_t kHtmlBoxReportsPress = 0x0200;
constexpr uint32_t kHtmlBoxSmallBorder = 0x2000;

// What the box reaches above the gump framework; installed at start-up, harmless until then.
struct HtmlBoxServices {
    // Out of full screen, then the browser on an address already made safe.
    void (*openWebPage)(const char* url) = nullptr;
    // The help-queue box answers an open target cursor with the current call's customer.
    void (*answerTargetWithCustomer)() = nullptr;
    // The help-queue box's right button: the game master's menu.
    void (*openQueueMenu)() = nullptr;
    // An INT link: the messenger service is asked for the page.
    void (*askMessengerPage)(const std::u16string& href) = nullptr;
};
void SetHtmlBoxServices(const HtmlBoxServices& services);

// A link's address as the browser may get it: http or https only, every unit outside printable
// ASCII percent-encoded as UTF-8; empty for any other address.
std::string SafeBrowserAddress(const std::u16string& href);

class CHTMLBox : public CGump, public ChatFamilyOps {
public:
    // Where a box was last moved to and the size it was last given by the user; the help queue
    // opens its box there.
    struct Place {
        int32_t x = 10;
        int32_t y = 10;
        int32_t width = 300;
        int32_t height = 170;
    };
    static constexpr int32_t kMaxSingleLine = 100;
    // The user never makes a box smaller than this on either side.
    static constexpr int32_t kMinDragSize = 30;
    static constexpr int32_t kMaxText = 30000;
    static constexpr int32_t kLineStep = 18;

    CHTMLBox(CGump* parent, int32_t id, uint32_t style, int32_t tabToParent, bool addToParent);

    void SetText(const char16_t* html, int32_t defaultTextColour);
    void SetRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void Activate();
    void Render();
    void DeleteSelection(bool copyToClipboard);
    void DeleteCharAtCaret();
    // False when refused: no document, no caret, or the text would grow past its limit.
    bool InsertText(const char16_t* text);
    void ScrollToCaret();
    void ScrollBy(int32_t delta);

    // The bar's thumb dragged to pos of max, or an arrow stepped.
    void OnThumbMoved(int32_t pos, int32_t max, CGump* scrollBar) override;
    void OnScrollStep(bool down, CGump* scrollBar) override;

    // Colour 0 of the frame is transparent; buttons show in the minimised state they belong to,
    // other children only while the box is not minimised.
    void Draw(const plat::Rect& clip) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void HandleRButtonDown(int32_t x, int32_t y) override;
    void OnChar(int32_t key) override;
    bool IsChatControl() const override { return true; }
    bool HasTransparentKey() const override { return false; }

    // The editable text: the document's first run.
    const std::u16string* Text() const;
    static const std::u16string& Clipboard();
    static void ResetClipboard();
    static Place& LastPlace();

    int32_t id = 0;
    int32_t tabToParent = 0;
    bool highlighted = false;
    bool placeholder = true;
    bool queueBox = false;
    // Set by the window: a press moves the box, a Shift-press resizes it.
    bool movable = false;
    bool resizable = false;
    bool moving = false;
    bool resizing = false;
    int32_t scrollRange = 0;
    int32_t scrollPos = 0;
    int32_t selStart = -1;
    int32_t selEnd = -1;
    uint32_t borderBase = 3500;
    uint32_t style = 0;
    plat::Rect textRect{0, 0, 1, 1};
    std::unique_ptr<CHTMLDocument> document;
    // Null with kHtmlBoxNoScrollBar; a child, so it goes with the box.
    CChatScrollBar* scrollBar = nullptr;

private:
    int32_t textLength() const;
    bool inText(int32_t x, int32_t y) const;
    void emptyPlaceholder();
    void moveCaret(int32_t key, bool extend);
    void caretDone();
    void setBar();
    int32_t barWidth() const;
};
