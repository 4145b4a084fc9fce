// The text entry fields: one line (or word-wrapped lines) of 8-bit or UTF-16 text, or a number,
// with a caret while the field has the keyboard focus, scrolling, filters and limits. Each field
// renders itself into a bitmap of its own, which the base draw copies to the screen. Keys arrive in
// OnChar while the field is the focus gump: characters, or 0xE000 plus the virtual key for the
// navigation keys. The window learns of every edit through OnChildKey, of Tab, Enter and Escape
// through OnTab, OnEnter and OnEscape. An 8-bit field can also take a mobile picked in the world.
#pragma once

#include "gump/gump.h"
#include "render/render_font_manager.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct TargetedObject;

// The size of a field made without art.
struct InputControlSize {
    uint16_t width = 0;
    uint16_t height = 0;
};

// What 8-bit and UTF-16 fields share: the state, the keys, the clicks and the layout of the text.
// Char is the text's unit; Capacity counts the terminator.
template <class Char, int32_t Capacity> class CTextInputBase : public CGump {
public:
    using String = std::basic_string<Char>;
    using View = std::basic_string_view<Char>;

    enum Mode : uint8_t { kText = 0, kNumber = 1, kChosen = 2 };

    static constexpr int32_t kCapacity = Capacity;
    static constexpr int32_t kKeyTab = 9;
    static constexpr int32_t kKeyEnter = 13;
    static constexpr int32_t kKeyEscape = 27;
    static constexpr int32_t kKeyBackspace = 8;
    static constexpr int32_t kKeyEnd = 0xE023;
    static constexpr int32_t kKeyHome = 0xE024;
    static constexpr int32_t kKeyLeft = 0xE025;
    static constexpr int32_t kKeyUp = 0xE026;
    static constexpr int32_t kKeyRight = 0xE027;
    static constexpr int32_t kKeyDown = 0xE028;
    static constexpr int32_t kKeyDelete = 0xE02E;
    static constexpr uint16_t kCaretHue = 902;

    // Draws the bitmap anew; windows call it after they change the text, the value, a flag or an art.
    virtual void Render() = 0;

    // Keys while the field has the focus.
    void OnChar(int32_t key) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void HandleMouseMoveAway() override;
    // The double-click timer.
    void Tick() override;

    // Keeps the view on the caret (nothing for a fitWidth field).
    void ScrollToCaret();
    // The text's length, never past the last unit of the buffer.
    int32_t TextLength() const;
    // Replaces the text, cut to what the buffer holds; the caret goes to its end, the view stays inside it.
    void SetText(View newText);
    // The string shown: the text, or the value's digits in number mode.
    String Displayed() const;
    bool HasFocus() const;

    bool held = false;
    bool pressed = false;
    uint32_t clickTime = 0;
    // 0 none, 1 one click, 2 double-click.
    int32_t clickState = 0;
    bool focusable = false;
    bool password = false;
    bool readOnly = false;
    // Centred, or cut with "...", while the field has no focus, with an arrow marking the choice.
    bool displayMode = false;
    bool alphanumericOnly = false;
    bool stretchToWidth = false;
    bool noArt = false;
    bool wrap = false;
    // The text may not grow wider than the field, and the view never scrolls.
    bool fitWidth = false;
    bool hover = false;
    bool selected = false;
    uint16_t artEmpty = 0;
    uint16_t artHover = 0;
    uint16_t artSelected = 0;
    uint8_t marginLeft = 3;
    uint8_t marginTop = 2;
    uint8_t mode = kText;
    // The number of number mode; also a picked mobile's serial, or a row's identifier.
    uint32_t value = 0;
    std::array<Char, Capacity> text{};
    uint16_t artAlt = 0;
    // The most characters in text modes (below the capacity), the largest value in number mode.
    int64_t maxLength = 0;
    int32_t caret = 0;
    int32_t scrollStart = 0;
    uint16_t font = 0;
    uint16_t hue = 0;
    // The edit-list entry that holds the field, or null.
    void* ownerEntry = nullptr;

protected:
    // width 0 keeps the art's width; otherwise the background becomes a three-piece strip.
    CTextInputBase(int32_t x, int32_t y, uint32_t art, uint16_t artAlt, uint8_t mode, int64_t maxLength,
                   uint16_t font, uint16_t hue, bool focusable, bool displayMode, int32_t width);
    CTextInputBase(int32_t x, int32_t y, InputControlSize size, uint8_t mode, int64_t maxLength,
                   uint16_t font, uint16_t hue, bool focusable, bool displayMode, int32_t stretch);
    ~CTextInputBase() override;

    // --- what differs between 8-bit and UTF-16 text --------------------------------------------
    // The unit a key stands for; false for keys that are no character of this field.
    virtual bool ToChar(int32_t key, Char* unit) const = 0;
    // The font has a glyph for it and the filters let it through.
    virtual bool Accepts(Char unit) const = 0;
    virtual int32_t WidthN(const Char* s, int32_t count) const = 0;
    virtual int32_t CharWidth(Char unit) const = 0;
    virtual int32_t IndexAtX(const Char* s, int32_t x) const = 0;
    virtual int32_t IndexAtXY(const Char* s, int32_t wrapWidth, int32_t x, int32_t y) const = 0;
    virtual int32_t LineWidth(const Char* s) const = 0;
    virtual int32_t WrappedHeight(const Char* s, int32_t wrapWidth) const = 0;
    virtual void CaretInWrap(const Char* s, int32_t index, int32_t wrapWidth, int32_t* x,
                             int32_t* y) const = 0;
    // The drawing line of text drawn with its top at marginTop.
    virtual int32_t Baseline() const = 0;
    // ink: the field's text hue, or the caret's hue.
    virtual void DrawLine(const BitmapBuf& bitmap, const Char* s, int32_t x, int32_t y, uint16_t ink,
                          const plat::Rect& clip) const = 0;
    virtual void DrawWrapped(const BitmapBuf& bitmap, const Char* s, int32_t x, int32_t y, int32_t wrapWidth,
                             uint16_t ink, const plat::Rect& clip) const = 0;
    virtual void DrawCut(const BitmapBuf& bitmap, const Char* s, int32_t x, int32_t y, uint16_t ink,
                         const plat::Rect& clip) const = 0;
    // On the release of a double-click, before the window's OnChildActivate.
    virtual void OnDoubleClick() {}

    // --- shared drawing -------------------------------------------------------------------------
    // The background art the state chooses.
    uint32_t BackgroundArt() const;
    // The bitmap cleared, then the background of the art fields.
    void PaintBackground(const BitmapBuf& bitmap) const;
    // The text, the caret while focused, and the choice arrow, in ink.
    void PaintText(const BitmapBuf& bitmap, uint16_t ink) const;
    // Every index inside the text.
    void ClampIndices();

private:
    void Notify();
    void Backspace();
    void InsertUnit(Char unit);
    void NumberKey(int32_t key);
    void PlaceCaret(int32_t x, int32_t y);
    String Stars(int32_t from) const;
};

class CInputControlGump : public CTextInputBase<char, 184> {
public:
    CInputControlGump(int32_t x, int32_t y, CGump* parent, uint32_t art, uint16_t artAlt, uint8_t mode,
                      int64_t maxLength, uint16_t font, uint16_t hue, bool focusable, bool displayMode,
                      int32_t width);
    CInputControlGump(int32_t x, int32_t y, CGump* parent, InputControlSize size, uint8_t mode,
                      int64_t maxLength, uint16_t font, uint16_t hue, bool focusable, bool displayMode,
                      int32_t ignored);
    ~CInputControlGump() override;

    void Render() override;
    bool IsInputControlGump() const override { return true; }

    // The one field waiting for a picked mobile and its name, or null.
    static CInputControlGump* TargetRequester();
    // The target cursor's pick for the requester.
    static void OnTargetPicked(const TargetedObject* pick);
    // The server's name for the requested mobile: into the requester's text, which is then drawn;
    // the requester is done.
    static void OnNameAnswer(std::string_view name);

    // Only ASCII letters, digits, '-', '.', space and the apostrophe.
    bool nameCharsOnly = false;
    // A double-click asks for a mobile in the world.
    bool targetOnDoubleClick = false;

protected:
    bool ToChar(int32_t key, char* unit) const override;
    bool Accepts(char unit) const override;
    int32_t WidthN(const char* s, int32_t count) const override;
    int32_t CharWidth(char unit) const override;
    int32_t IndexAtX(const char* s, int32_t x) const override;
    int32_t IndexAtXY(const char* s, int32_t wrapWidth, int32_t x, int32_t y) const override;
    int32_t LineWidth(const char* s) const override;
    int32_t WrappedHeight(const char* s, int32_t wrapWidth) const override;
    void CaretInWrap(const char* s, int32_t index, int32_t wrapWidth, int32_t* x, int32_t* y) const override;
    int32_t Baseline() const override;
    void DrawLine(const BitmapBuf& bitmap, const char* s, int32_t x, int32_t y, uint16_t ink,
                  const plat::Rect& clip) const override;
    void DrawWrapped(const BitmapBuf& bitmap, const char* s, int32_t x, int32_t y, int32_t wrapWidth,
                     uint16_t ink, const plat::Rect& clip) const override;
    void DrawCut(const BitmapBuf& bitmap, const char* s, int32_t x, int32_t y, uint16_t ink,
                 const plat::Rect& clip) const override;
    void OnDoubleClick() override;
};

// The log-in and character screens' field: always on the stone box of art 3000, with hover and
// selection hues and an optional icon at its right end.
class CLoginInputControlGump : public CInputControlGump {
public:
    static constexpr uint32_t kBoxArt = 3000;

    CLoginInputControlGump(int32_t x, int32_t y, CGump* parent, InputControlSize size, uint8_t mode,
                           int64_t maxLength, uint16_t font, uint16_t hue, bool focusable, bool displayMode,
                           int32_t ignored);

    void Render() override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void HandleMouseMoveAway() override;

    // -1: none.
    int32_t artIcon = -1;
    uint16_t hueHover = 0;
    uint16_t hueSelected = 0;
};

class CUnicodeInputControlGump : public CTextInputBase<char16_t, 182> {
public:
    // The font it draws and measures with.
    static constexpr int kUnicodeFont = 1;

    CUnicodeInputControlGump(int32_t x, int32_t y, CGump* parent, uint32_t art, uint16_t artAlt, uint8_t mode,
                             int64_t maxLength, uint16_t font, uint16_t hue, bool focusable, bool displayMode,
                             int32_t width);
    CUnicodeInputControlGump(int32_t x, int32_t y, CGump* parent, InputControlSize size, uint8_t mode,
                             int64_t maxLength, uint16_t font, uint16_t hue, bool focusable, bool displayMode,
                             int32_t stretch);

    void Render() override;
    bool IsUnicodeInputControlGump() const override { return true; }

protected:
    bool ToChar(int32_t key, char16_t* unit) const override;
    bool Accepts(char16_t unit) const override;
    int32_t WidthN(const char16_t* s, int32_t count) const override;
    int32_t CharWidth(char16_t unit) const override;
    int32_t IndexAtX(const char16_t* s, int32_t x) const override;
    int32_t IndexAtXY(const char16_t* s, int32_t wrapWidth, int32_t x, int32_t y) const override;
    int32_t LineWidth(const char16_t* s) const override;
    int32_t WrappedHeight(const char16_t* s, int32_t wrapWidth) const override;
    void CaretInWrap(const char16_t* s, int32_t index, int32_t wrapWidth, int32_t* x,
                     int32_t* y) const override;
    int32_t Baseline() const override;
    void DrawLine(const BitmapBuf& bitmap, const char16_t* s, int32_t x, int32_t y, uint16_t ink,
                  const plat::Rect& clip) const override;
    void DrawWrapped(const BitmapBuf& bitmap, const char16_t* s, int32_t x, int32_t y, int32_t wrapWidth,
                     uint16_t ink, const plat::Rect& clip) const override;
    void DrawCut(const BitmapBuf& bitmap, const char16_t* s, int32_t x, int32_t y, uint16_t ink,
                 const plat::Rect& clip) const override;
};

extern template class CTextInputBase<char, 184>;
extern template class CTextInputBase<char16_t, 182>;
