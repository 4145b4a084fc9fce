// The hue pickers: the grid of coloured cells that lives inside another window (character
// creation), and the small window of 200 swatches with a shade slider that the server's hue
// request (0x95) and the options window's colour items open. The server's window answers with the
// hue current when it closes, however it closes.
#pragma once

#include "gump/gump.h"

#include <array>
#include <cstdint>
#include <string>

class CThumbGump;

class CHueControl : public CGump {
public:
    static constexpr int32_t kMaxCells = 100;

    // A kind outside 0 ... 5 is kind 0. With a random start the selection is any cell.
    CHueControl(int32_t x, int32_t y, int32_t width, int32_t height, int32_t kind, CGump* listener,
                uint32_t backgroundArt, bool randomStart);

    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    bool IsHuePicker() const override { return true; }

    void Redraw();
    // The cell under a control point, clamped into the grid.
    void SelectAt(int32_t x, int32_t y);
    uint32_t Cell(int32_t row, int32_t column) const {
        return cells[static_cast<size_t>(row) * kMaxCells + static_cast<size_t>(column)];
    }

    int32_t kind = 0;
    CGump* listener = nullptr;
    uint32_t backgroundArt = 0;
    int32_t rows = 0, columns = 0, firstHue = 0, lastHue = 0;
    std::array<uint32_t, kMaxCells * kMaxCells> cells{};
    // At least 1, so that a control smaller than its grid still finds its cells.
    int32_t cellWidth = 1, cellHeight = 1;
    int32_t leftMargin = 0, topMargin = 0;
    int32_t selectedRow = 0, selectedColumn = 0;
    uint16_t selectedHue = 0;
};

class CHueGump : public CGump {
public:
    static constexpr uint32_t kArt = 2310;
    static constexpr int32_t kLeft = 34, kTop = 34, kRight = 193, kBottom = 113;

    // The options window's picker: shows the text (or the art without one); answers OnColourPicked.
    CHueGump(int32_t x, int32_t y, uint32_t art, bool showText, const char* text, uint16_t hue);
    // The server's picker, centred; answers 0x95 when it closes.
    CHueGump(uint32_t serial, uint16_t requestWord, uint16_t itemArt);
    ~CHueGump() override;

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void OnThumbDrag(int32_t position, int32_t range, CGump* thumb) override;
    bool IsHuePicker() const override { return true; }

    void Redraw();
    // The hue of the swatch under a window point, or 0 off the swatches.
    uint16_t SwatchHueAt(int32_t x, int32_t y) const;
    // The shade moves by one within 0 ... 4, the hue with it.
    void Shade(int32_t delta);
    // The open server picker for the serial, or null.
    static CHueGump* FindForSerial(uint32_t serial);

    uint32_t serial = 0;
    uint16_t requestWord = 0;
    uint16_t itemArt = 0;
    uint16_t hue = 3;
    uint16_t shade = 1;
    bool showArt = false, showText = false, showItem = false;
    bool replyOnClose = false;
    uint8_t optionsAnswer = 0;
    std::string text;
    CThumbGump* thumb = nullptr;
    bool pressed = false;

private:
    void build();
};

void HueShadeDownCallback(CGump* window);
void HueShadeUpCallback(CGump* window);

// The options window's answer: -1 when the picker was cancelled, else the hue. The options
// window's colour items (OnColourPicked) by default; tests may listen instead.
extern void (*g_OnColourPicked)(int32_t hue);
