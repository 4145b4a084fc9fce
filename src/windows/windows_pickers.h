// The server's one-answer questions: the menu of pictures (a sliding strip of item art, a
// double-click chooses), the menu of texts (a modal box of radio check boxes with Cancel and OK) and
// the string query (a modal box with one text or number field). Each sends exactly one answer on
// the main game connection: the pickers 0x7D, the query 0xAC.
#pragma once

#include "gump/gump.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CInputControlGump;
class CButtonGump;
class CToggleControlGump;

// One entry of a server menu.
struct MenuEntry {
    uint16_t graphic = 0;
    uint16_t hue = 0;
    std::string text;
};

// The double-click state the pickers share with the text fields: a press, a second press inside
// the system's double-click time, and a press held past it.
struct PickerClicks {
    bool held = false;
    bool pressed = false;
    uint32_t clickTime = 0;
    // 0 none, 1 one click, 2 double-click.
    int32_t clickState = 0;

    void Press();
    void Tick();
    // True when the release ends a double-click.
    bool Release();
};

// Both pickers are hit only on the opaque pixels of their frame, and a press raises them.
bool IsOnOpaquePixel(CGump* picker, int32_t x, int32_t y);
void PressPicker(CGump* picker, PickerClicks& clicks, int32_t x, int32_t y);

class CObjPickerGump : public CGump {
public:
    static constexpr uint32_t kArt = 2320;
    // The most entries the picker keeps.
    static constexpr size_t kMaxEntries = 255;
    static constexpr int32_t kStripLeft = 40, kStripTop = 47, kStripRight = 257, kStripBottom = 91;

    // Entries past kMaxEntries are dropped; an empty name takes the tile-data name of its graphic.
    CObjPickerGump(int32_t x, int32_t y, const std::string& question, uint32_t serial, uint16_t menuId,
                   const std::vector<MenuEntry>& entries);
    // Sends the answer: the chosen entry, or index 0 when none was chosen.
    ~CObjPickerGump() override;

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Tick() override;
    void Update() override;
    bool IsDisposable() const override { return true; }

    void RedrawStrip();
    // The double-click's choice: the entry under the point (frame coordinates) is chosen and the
    // picker closes; nothing happens off the pictures.
    void ChooseAt(int32_t x, int32_t y);
    // The entry under a strip point, -1 for none; missingWidth counts an entry without a picture.
    int32_t EntryAt(int32_t x, int32_t y, int32_t missingWidth) const;

    static void ScrollLeft(CGump* window);
    static void ScrollRight(CGump* window);

    PickerClicks clicks;
    bool scrolling = false;
    uint32_t serial = 0;
    int32_t firstVisible = 0;
    int32_t scrollOffset = 0;
    int32_t scrollStep = 0;
    int32_t hovered = -1;
    // Counted from 1; 0 none.
    uint16_t chosen = 0;
    uint16_t menuId = 0;
    std::vector<MenuEntry> entries;
    std::string question;
    CInputControlGump* nameField = nullptr;
};

class CStringPickerGump : public CGump {
public:
    static constexpr uint32_t kArt = 5100;
    static constexpr int32_t kWidth = 400;
    static constexpr size_t kMaxEntries = 256;

    CStringPickerGump(const std::string& question, uint32_t serial, uint16_t menuId,
                      const std::vector<MenuEntry>& entries);
    ~CStringPickerGump() override;

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t, int32_t) override {}
    void Tick() override;
    void OnChildKey(CGump* child) override;
    bool IsDisposable() const override { return true; }

    static void Cancel(CGump* window);
    static void Ok(CGump* window);

    PickerClicks clicks;
    std::vector<uint16_t> graphics;
    std::vector<CToggleControlGump*> toggles;
    uint32_t serial = 0;
    uint16_t menuId = 0;
};

class CStringQueryGump : public CGump {
public:
    static constexpr uint32_t kArt = 1140;
    // What the field's buffer holds.
    static constexpr int64_t kMaxText = 183;
    enum Type : uint8_t { kText = 1, kNumber = 2 };

    // A type other than text or number has no field and answers an empty text.
    CStringQueryGump(uint32_t serial, uint16_t queryId, const std::string& question, uint8_t style,
                     uint8_t type, uint32_t maximum, const std::string& description);
    ~CStringQueryGump() override;

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t, int32_t) override {}
    void OnEnter() override;
    void OnEscape() override;
    bool HasTransparentKey() const override { return true; }
    bool IsDisposable() const override { return false; }

    static void Ok(CGump* window);
    static void Cancel(CGump* window);
    // The field's text as the answer carries it: the value's digits for a number field.
    std::string AnswerText() const;

    bool dragging = false;
    uint32_t serial = 0;
    uint16_t queryId = 0;
    uint8_t type = 0;
    uint8_t style = 0;
    CInputControlGump* field = nullptr;
};
