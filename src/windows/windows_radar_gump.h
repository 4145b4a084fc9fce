// The radar: an overhead map of the cells around the player, one colour per land tile and static
// from "radarcol.mul", shaded by the light, turned by 45 degrees into the key-coloured area of its
// frame art, with the player's cell blinking in the middle.
#pragma once

#include "gump/gump.h"
#include "windows/windows_map_frames.h"

#include <cstdint>
#include <vector>

class CRadarGump : public CGump {
public:
    static constexpr uint32_t kColourCount = 65536;
    static constexpr uint32_t kStaticColours = 0x4000;
    static constexpr int32_t kMinimisedWidth = 40;
    static constexpr int32_t kMinimisedHeight = 20;
    // Rebuilt from the update no more often than this.
    static constexpr uint32_t kRebuildInterval = 500;

    // art is the frame: 5010 small, 5011 large.
    CRadarGump(int32_t x, int32_t y, uint32_t art);
    ~CRadarGump() override;

    bool IsRadarGump() const override { return true; }
    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonDown(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Tick() override;
    // Rebuilds the map when 500 ms or more have passed since the last rebuild.
    void Update() override;

    // The cell image around the player's position now, and the display image from it.
    void Rebuild();
    // The player's mark toggles every fifth call.
    void BlinkCenter();

    // The colour where the map may be drawn: dark grey 1, 1, 1 in the display's pixel form.
    static uint16_t KeyColour();

    int32_t cellsX = 0;
    int32_t cellsY = 0;
    int32_t topLeftX = 0;
    int32_t topLeftY = 0;
    // Per cell: the height (z + 128) of what it shows.
    std::vector<uint8_t> zbuf;
    std::vector<uint16_t> cells;
    // width x height: the frame art with the map drawn into its key-coloured area.
    std::vector<uint16_t> display;
    std::vector<uint16_t> minimisedPicture;
    std::vector<uint16_t> colours;
    uint16_t blinkCounter = 0;
    uint16_t savedCentre = 0;
    bool centreLit = false;
    uint32_t lastRebuild = 0;

private:
    void buildLand(int32_t light);
    // One static or multi component over the cell it stands on, unless lower than what is there.
    void placeObject(int32_t worldX, int32_t worldY, int32_t z, uint16_t graphic, uint16_t hue,
                     int32_t light);
    void compose();
    void copyFrameArt();

    bool dragging = false;
    PressClicks clicks;
};

// Registers the radar with the gump factory.
void InstallRadarWindow();
