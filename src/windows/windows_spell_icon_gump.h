// A spell icon: the picture of one spell dragged out of a spellbook and left on the screen. A double
// click casts the spell, a drag moves it, the right button closes it. Icons stay when all windows
// close and are kept with the desktop.
#pragma once

#include "gump/gump.h"

#include <cstdint>

constexpr uint8_t kCastSpellCommand = 0x56;

class CSpellIconGump : public CGump {
public:
    CSpellIconGump(int32_t x, int32_t y, int32_t spell);
    ~CSpellIconGump() override;

    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Tick() override;
    bool IsDisposable() const override { return false; }
    bool IsSpellIconGump() const override { return true; }

    // Held by the pointer at its centre, as when it has just left the book.
    void GrabAtCentre();
    // The open icon of the spell; null when none.
    static CSpellIconGump* Find(int32_t spell);

    bool longPress = false;
    bool buttonDown = false;
    uint32_t clickTime = 0;
    int32_t clickState = 0;
    int32_t spell = 0;
};

// The desktop's maker of spell icons.
void InstallSpellIcons();
