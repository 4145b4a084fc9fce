// The last screen of character creation: the map of the starting towns. A town is picked on the
// map (its description beside it) and confirmed with the next arrow or a double-click, which sends
// the whole creation record.
#pragma once

#include "gump/gump.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class CButtonGump;
class CCharCreationGump;
class CHTMLBox;

struct StartTown {
    const char* name;
    int32_t nameX, nameY;
    int32_t markerX, markerY;
};

class CSolMapGump : public CGump {
public:
    static constexpr int32_t kTowns = 9;
    static const std::array<StartTown, kTowns> kStartTowns;

    CSolMapGump(CCharCreationGump* creationGump, uint32_t mapArt);
    ~CSolMapGump() override;

    void Redraw();
    void UpdateTownText();
    // After a predefined profession only towns 1 to 4.
    static bool IsOffered(int32_t town);
    // The offered town whose name lies under the point, or -1.
    static int32_t TownAt(int32_t x, int32_t y);

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void HandleMouseMoveAway() override {}
    void Tick() override;
    bool IsGameAreaRelative() const override { return true; }
    bool IsDisposable() const override { return false; }

    CCharCreationGump* creation = nullptr;
    int32_t selectedTown = 2;
    int32_t describedTown = 2;
    int32_t hoverTown = 2;
    std::string selectedName;
    plat::Rect textClip{0, 0, 640, 480};
    int32_t pressPointX = 0, pressPointY = 0;
    bool pressed = false;
    int32_t clickState = 0;
    uint32_t firstClickTime = 0;
    int32_t tickCounter = 0;
    bool singleClickConfirmed = false;
    CHTMLBox* description = nullptr;
    CButtonGump* nextButton = nullptr;
    CButtonGump* backButton = nullptr;

private:
    void pickAt(int32_t x, int32_t y);
};

// The town's text from the "citytext" section, or nothing when its block is missing.
std::optional<std::u16string> BuildTownText(int32_t town);

extern CSolMapGump* SolMapGumpPtr;

void StartCityNext(CGump* map);
void StartCityBack(CGump* map);
