// The fighting style window: the player picks one of two styles and, for the second, two values
// from 0 to 100 on sliders; Apply and OK keep the three values and send them in the war-mode
// message. It exists at most once and only the desktop opens it.
#pragma once

#include "gump/gump.h"

#include <array>
#include <cstdint>

class CButtonGump;
class CThumbGump;

// Style, first value, second value: the application keeps them and sends them in every war-mode
// message; the server's war-mode message replaces them.
using FightingValues = std::array<uint8_t, 3>;
struct FightingValueServices {
    FightingValues (*get)() = [] { return FightingValues{4, 0, 0}; };
    void (*set)(FightingValues values) = [](FightingValues) {};
};
void SetFightingValueServices(const FightingValueServices& services);

class CFightingGump : public CGump {
public:
    static constexpr uint32_t kArt = 2110;
    static constexpr uint32_t kMinimisedArt = 2131;
    static constexpr uint32_t kThumbArt = 2117;
    // The thumbs run from x 92 to the track's end at 197, less the thumb's width.
    static constexpr int32_t kSliderMinX = 92;
    static constexpr int32_t kTrackEnd = 197;

    CFightingGump(int32_t x, int32_t y);
    ~CFightingGump() override;

    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Tick() override;
    void OnChildKey(CGump* child) override;
    bool IsFightingGump() const override { return true; }

    // The value 0 to 100 that a thumb's place stands for.
    static int32_t SliderValue(const CThumbGump* slider);

    int32_t dragging = 0;
    int32_t buttonHeld = 0;
    uint32_t firstClickTime = 0;
    int32_t clickState = 0;
    CThumbGump* firstSlider = nullptr;
    CThumbGump* secondSlider = nullptr;
    CButtonGump* styleZeroToggle = nullptr;
    CButtonGump* styleOneToggle = nullptr;

private:
    // Frame 1 while minimised, else frame 0.
    uint16_t* shownFrame() const;
};

// 0x72 with the player's war-mode flag and the low bytes of the three values.
void SendFightingStyle(uint32_t style, int32_t first, int32_t second);

void FightingApplyCallback(CGump* window);
void FightingOkCallback(CGump* window);
void SelectStyleZeroCallback(CGump* window);
void FirstSliderLessCallback(CGump* window);
void FirstSliderMoreCallback(CGump* window);
void SecondSliderLessCallback(CGump* window);
void SecondSliderMoreCallback(CGump* window);

// Gives the desktop its maker of the window.
void InstallFightingWindow();
