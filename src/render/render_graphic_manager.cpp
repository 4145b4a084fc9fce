/*
 * Keeps the screen size, the palette, a grey lookup table and the map gump's pointer as shared
 * state behind small accessors. GraphicManager::startup fills the tables, so GreyOf gives 0 for
 * every colour until it has run. GraphicManager::shutdown resets everything here but the grey
 * table, which the next startup rebuilds. The gumps are made through displayServices, and the main
 * menu is asked for there on each call instead of being remembered.
 */
#include "render/render_graphic_manager.h"

#include "core/file_manager.h"
#include "core/report_log.h"
#include "render/render_display_state.h"
#include "render/render_pixels.h"

#include <array>

namespace {

constexpr int kSmallWidth = 640;
constexpr int kSmallHeight = 480;
constexpr int kLargeWidth = 800;
constexpr int kLargeHeight = 600;

int g_ScreenWidth = kSmallWidth;
int g_ScreenHeight = kSmallHeight;
std::array<uint8_t, GraphicManager::kPaletteBytes> g_Palette{};
std::array<uint16_t, GraphicManager::kGreyTableSize> g_GreyTable{};
CMapGump* g_pMapGump = nullptr;

uint16_t greyEntry(uint32_t c) {
    if (c == 0) return 0;
    const uint32_t r = pixel::red(static_cast<uint16_t>(c)), g = pixel::green(static_cast<uint16_t>(c)),
                   b = pixel::blue(static_cast<uint16_t>(c));
    // The weights add up to 800, as do the divisors multiplied, so equal channels keep their
    // value: three times 31 gives 24800, then 248, then 31. Red 31 alone gives 16616, then 166,
    // then 20.
    const uint32_t grey = (536 * r + 104 * g + 160 * b) / 100 / 8;
    return pixel::rgb(grey, grey, grey);
}

void readPalette() {
    g_Palette.fill(0);
    std::FILE* file = FileManager::open("palette.mul", "rb");
    if (file == nullptr) return;
    std::array<uint8_t, GraphicManager::kPaletteBytes> bytes{};
    // Only a whole table replaces the zeros.
    if (FileManager::read(bytes.data(), 1, bytes.size(), file) == bytes.size()) g_Palette = bytes;
    FileManager::close(file);
}

} // namespace

void GraphicManager::startup() {
    VHReport::message("GraphicManager::startup: begin.\n");
    readPalette();
    for (uint32_t c = 0; c < g_GreyTable.size(); ++c) g_GreyTable[c] = greyEntry(c);
    g_pMapGump = nullptr;
    LoadAnimInfo();
}

void GraphicManager::shutdown() {
    g_ScreenWidth = kSmallWidth;
    g_ScreenHeight = kSmallHeight;
    g_Palette.fill(0);
    g_pMapGump = nullptr;
}

uint16_t GraphicManager::RGBto16(uint8_t r, uint8_t g, uint8_t b) {
    // Drops the low three bits of each channel and leaves bit 15 clear: 255, 128, 0 becomes 31,
    // 16, 0, packed as 0x7E00.
    return static_cast<uint16_t>((g >> 3) << kGreenShift | (r >> 3) << kRedShift | (b >> 3));
}

int GraphicManager::GetScreenWidth() {
    return g_ScreenWidth;
}

int GraphicManager::GetScreenHeight() {
    return g_ScreenHeight;
}

int GraphicManager::GetScreenCenterX() {
    return g_ScreenWidth / 2;
}

int GraphicManager::GetScreenCenterY() {
    return g_ScreenHeight / 2;
}

void GraphicManager::SetScreenSize(int width, int height) {
    // Both sides must match; 800 x 480 falls back to 640 x 480.
    const bool large = width == kLargeWidth && height == kLargeHeight;
    g_ScreenWidth = large ? kLargeWidth : kSmallWidth;
    g_ScreenHeight = large ? kLargeHeight : kSmallHeight;
}

uint16_t GraphicManager::GreyOf(uint16_t colour) {
    // The mask keeps the index inside the table's 32768 entries.
    return g_GreyTable[colour & 0x7FFF];
}

std::span<const uint16_t, GraphicManager::kGreyTableSize> GraphicManager::GreyTable() {
    return g_GreyTable;
}

std::span<const uint8_t, GraphicManager::kPaletteBytes> GraphicManager::Palette() {
    return g_Palette;
}

void CreateInitialGumps() {
    const DisplayServices& services = displayServices();
    // Stored before the resize step, so GameViewGump already returns the new gump from there on.
    g_pMapGump = services.createGameView();
    services.gameAreaResized();
    services.createMainMenu();
}

CMapGump* GameViewGump() {
    return g_pMapGump;
}

CMainMenuGump* MainMenuGump() {
    return displayServices().mainMenuGump();
}
