// The graphic manager: the game view's size, the packing of 8-bit channels into a 5-5-5 pixel, the
// grey of every 5-5-5 colour, the walk and run steps per body, the land art the land blitters ask
// for, and the art images a server replaces.
#pragma once

#include "render/render_art.h"

#include <array>
#include <cstdint>
#include <span>

namespace GraphicManager {

// Positions of red and green in a 5-5-5 pixel; the same with use565, which only the back buffer
// and its presentation see.
constexpr int kRedShift = 10;
constexpr int kGreenShift = 5;

constexpr int kPaletteBytes = 768;
constexpr int kGreyTableSize = 32768;

// Reads "palette.mul" and "animinfo.mul" and builds the grey table.
void startup();
void shutdown();

uint16_t RGBto16(uint8_t r, uint8_t g, uint8_t b);

int GetScreenWidth();
int GetScreenHeight();
int GetScreenCenterX();
int GetScreenCenterY();
// 800 x 600 for exactly that, 640 x 480 for anything else.
void SetScreenSize(int width, int height);

// The grey of a 5-5-5 colour (bit 15 ignored) as a 5-5-5 colour; 0 stays 0.
uint16_t GreyOf(uint16_t colour);
std::span<const uint16_t, kGreyTableSize> GreyTable();
// The 256 RGB triplets of "palette.mul", zero when it was not read. Only an 8-bit desktop would
// need them, and start-up refuses one.
std::span<const uint8_t, kPaletteBytes> Palette();

// Stores one art image sent by the server: data holds length bytes, or is null with length
// 0xFFFFFFFF for an empty record. An image longer than the bytes given is refused.
void UpdateArt(const uint8_t* data, int32_t id, uint32_t length, uint32_t extra);

} // namespace GraphicManager

// The art of a land tile for the land blitters: its id's record, or land art 0 when that is missing.
ArtRecord GetLandArt(uint16_t landId);

// The game-view gump and the main-menu gump, then the back buffer for the main window's size.
void CreateInitialGumps();

class CMapGump;
class CMainMenuGump;
// The gumps CreateInitialGumps made; they belong to the gump list.
CMapGump* GameViewGump();
CMainMenuGump* MainMenuGump();

// Steps per tile of one body graphic; every value is at least 1, since movement divides by them.
struct AnimInfo {
    int8_t walkSteps = 4;
    int8_t runSteps = 2;
};
constexpr int kAnimInfoBodies = 1000;

// Reads "animinfo.mul"; a missing file gives the defaults silently, a damaged one the defaults for
// its damaged records and one "File Error" box.
void LoadAnimInfo();
// The defaults for a body outside the table.
AnimInfo GetAnimInfo(int32_t body);
