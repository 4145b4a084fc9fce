// The speech line's gump: the line drawn as text at the bottom of the game view, with its mode's
// prefix and the caret. It stays open through every closing of gumps.
#pragma once

#include "gump/gump.h"

#include <cstdint>
#include <string>

class CInputGump : public CGump {
public:
    CInputGump(const char16_t* text, uint16_t hue, int32_t font, bool unicode);
    ~CInputGump() override;

    // The 8-bit line in a bitmap font, and the unicode line in a unicode font with an outline.
    void Redraw(const char16_t* text, uint16_t hue, int32_t font);
    void RedrawUnicode(const char16_t* text, uint16_t hue, int32_t font);
    // The frame drawing's redraw: the line again, with the frame rate when the counter is on.
    static void Redraw(CInputGump* gump, uint16_t hue);

    bool IsInputGump() const override { return true; }
    bool IsGameAreaRelative() const override { return true; }
    bool IsDisposable() const override { return false; }
    void HandleLButtonUp(int32_t x, int32_t y) override;

private:
    // The text with the frame rate ahead of it while the counter is on.
    std::u16string withFrameRate(const char16_t* text);
    // Sizes the frame to the text and places the gump on the game view's bottom edge.
    uint16_t* prepareFrame(int32_t textWidth, int32_t textHeight, const char* who);

    uint32_t lastRedraw_ = 0;
    // The frame's size in bytes: it grows, and is reused for shorter lines.
    int32_t frameBytes_ = 0;
};

// Null until the speech line exists.
extern CInputGump* g_pInputGump;

// The frames per second of a redraw this many milliseconds after the last one; two redraws in
// one millisecond count as one millisecond apart.
int32_t FramesPerSecond(uint32_t elapsedMs);
// Outlines the non-zero pixels of a width x height picture in colour (the border rows and columns
// are not visited).
void DrawTextOutline(uint16_t* pixels, int32_t width, int32_t height, uint16_t colour);
