// The quest arrow: an arrow inside the game view that points at a map tile the server names,
// standing at the view's edge when the tile lies outside it. One exists at most; the server shows
// and hides it, and its clicks go back to the server.
#pragma once

#include "gump/gump.h"

#include <cstdint>

class CPointerGump : public CGump {
public:
    static constexpr uint32_t kBaseArt = 4500;

    CPointerGump(uint32_t x, uint32_t y, int32_t style);
    ~CPointerGump() override;

    // The arrow's picture for a direction in 256ths of a turn (-63 ... 192).
    static uint32_t ArtForDirection(int32_t direction);

    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    // Places the arrow, turns it toward the tile and flashes it one update in eleven.
    void Update() override;
    bool IsPointerGump() const override { return true; }
    bool IsDisposable() const override { return false; }

    uint32_t targetX = 0;
    uint32_t targetY = 0;
    int32_t style = 0;
    int32_t flashCounter = 0;
};

// Points the arrow at the tile and shows it, or hides it (it keeps its tile).
void ShowQuestArrow(uint32_t x, uint32_t y, bool active);
// The arrow while one exists.
CPointerGump* QuestArrow();
