// The radar window: its cell image built from the map, the statics and the multis around the
// player, the turn into the frame art's key-coloured diamond, the blinking centre and the dragging.
#include "windows/windows_radar_gump.h"
#include "windows/windows_map_frames.h"
#include "windows/windows_object_windows.h"

#include "core/config_file.h"
#include "core/file_manager.h"
#include "core/report_log.h"
#include "core/time_source.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "platform/input.h"
#include "render/render_display.h"
#include "render/render_graphic_manager.h"
#include "render/render_gump_art.h"
#include "render/render_hues.h"
#include "render/render_lighting.h"
#include "render/render_pixels.h"
#include "world/world_defs.h"
#include "world/world_map_manager.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kColourFile = "radarcol.mul";
// The value is compared in 5-5-5 form, before shading. BlinkCenter also uses it for the lit mark
// when the display is not 5-6-5.
constexpr uint16_t kWhite555 = 0x7FFF;
constexpr uint16_t kEmptyLandTile = 2;
constexpr uint16_t kMinimisedFill = 0x1414;
constexpr int32_t kDragStart = 5;
// So much of the radar stays inside the game area while it is dragged.
constexpr int32_t kKeptInside = 160;
constexpr int32_t kZBase = 128;
constexpr uint16_t kMaxStaticHue = 1024;

// Shifts a signed height so heights compare as unsigned bytes: -128 gives 0, 0 gives 128, 127
// gives 255. Sums outside that range are clamped instead of wrapping, which would turn a very low
// object into a high one.
uint8_t zOf(int32_t z) {
    return static_cast<uint8_t>(std::clamp(z + kZBase, 0, 255));
}

// A 5-5-5 colour through the hue's 32 colours: its brightness picks the colour, so the lookup
// stays inside the hue's row.
uint16_t recolour(uint16_t colour, uint16_t hue) {
    // Hue 0 means no hue. Others count from 1 while the rows count from 0, hence the hue - 1
    // below. The mean of three 5-bit channels is at most 93 / 3 = 31, the row's last colour.
    if (hue == 0) return colour;
    const int32_t r = (colour >> 10) & 31, g = (colour >> 5) & 31, b = colour & 31;
    return HueManager::HueRow(hue - 1)[(r + g + b) / 3];
}

// White is drawn a little off so the blinking centre stands out; then the light, then bit 0 so a
// drawn cell never reads as transparent.
uint16_t finish(uint16_t colour, int32_t light) {
    if (colour == kWhite555) colour = GraphicManager::RGBto16(243, 243, 243);
    const auto l = static_cast<size_t>(light);
    const uint16_t red = g_ChannelShade.red[(colour >> 10) & 31][l];
    const uint16_t green = g_ChannelShade.green[(colour >> 5) & 31][l];
    const uint16_t blue = g_ChannelShade.blue[colour & 31][l];
    // The shade tables give channels already in their 5-5-5 positions, so OR joins them. For
    // 5-6-5, red and green move up one bit to make room for the wider green, and blue stays.
    const uint16_t shaded =
        g_ConfigOptions.use565 ? static_cast<uint16_t>(((red | green) << 1) | blue) : (red | green | blue);
    return static_cast<uint16_t>(shaded | 1);
}

uint16_t remapStatic(uint16_t graphic) {
    const DefTable* table = DefManager::Table(kDefArt);
    const auto key = static_cast<uint16_t>(graphic + CRadarGump::kStaticColours);
    // Static entries sit 0x4000 above their graphic in the table, so graphic 0x0010 is looked up
    // as 0x4010. From 0xC000 on, the sum no longer fits 16 bits and would hit a land key, so such
    // graphics pass unchanged.
    if (table == nullptr || graphic >= 0xC000 || !table->Contains(key)) return graphic;
    return static_cast<uint16_t>(table->Lookup(key, 0) - CRadarGump::kStaticColours);
}

// Land tiles use the same table as statics but without the offset. A missing table or entry leaves
// the tile as it is.
uint16_t remapLand(uint16_t tile) {
    const DefTable* table = DefManager::Table(kDefArt);
    return table != nullptr && table->Contains(tile) ? table->Lookup(tile, 0) : tile;
}

// Corrects by a single lap: with size 100, -3 becomes 97 and 100 becomes 0, but 250 becomes 150.
// Callers must therefore still check the range, as buildLand does.
int32_t wrapInto(int32_t v, int32_t size) {
    if (size <= 0) return v;
    if (v < 0) return v + size;
    if (v >= size) return v - size;
    return v;
}

} // namespace

uint16_t CRadarGump::KeyColour() {
    // Both values are the same grey. In 5-6-5, green has six bits, so its level 1 is stored as 2:
    // 0x0800 + 0x0040 + 0x0001 = 0x0841. compose compares for exact equality, so the art must be
    // drawn in the matching pixel form.
    return g_ConfigOptions.use565 ? 0x0841 : 0x0421;
}

CRadarGump::CRadarGump(int32_t x_, int32_t y_, uint32_t art) : CGump(x_, y_, 0, nullptr, 0, 0, 0) {
    debugName = "radar gump";
    artId = static_cast<int32_t>(art);
    GumpArt::GetSize(art, &width, &height);
    // A negative size would turn into a huge count when cast to size_t for the buffers below.
    width = std::max(width, 0);
    height = std::max(height, 0);
    pitch = width;
    minimizedWidth = kMinimisedWidth;
    minimizedHeight = kMinimisedHeight;
    // Half the frame's size in each direction, since the turned grid advances one pixel across and
    // one down per cell and spreads over twice its cell count.
    cellsX = width / 2;
    cellsY = height / 2;
    const auto cellCount = static_cast<size_t>(cellsX) * static_cast<size_t>(cellsY);
    zbuf.assign(cellCount, 0);
    cells.assign(cellCount, 0);
    minimisedPicture.assign(static_cast<size_t>(kMinimisedWidth * kMinimisedHeight), kMinimisedFill);
    copyFrameArt();
    CGumpManager::Singletons().radar = this;

    // The table has its full size before the file is read, so a missing or short file leaves zero
    // entries and lookups stay within the vector.
    colours.assign(kColourCount, 0);
    std::vector<uint8_t> bytes;
    FileManager::load(kColourFile, &bytes);
    if (bytes.empty()) VHReport::warning("CRadarGump::CRadarGump: cannot open file '%s'.\n", kColourFile);
    // Entries are two bytes, low byte first. An odd last byte and anything beyond the table's size
    // are ignored.
    const size_t entries = std::min<size_t>(bytes.size() / 2, kColourCount);
    for (size_t i = 0; i < entries; ++i)
        colours[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    // Must come last: it reads the colour table and writes the cell and display buffers set up
    // above.
    Rebuild();
}

CRadarGump::~CRadarGump() {
    // A radar opened later may have taken the singleton over, and its registration must survive
    // this one's end.
    if (CGumpManager::Singletons().radar == this) CGumpManager::Singletons().radar = nullptr;
    MouseManager::ReleaseCaptureOf(this);
}

void CRadarGump::copyFrameArt() {
    // Sets every pixel to zero first, so places the art leaves undrawn hold no remains of an
    // earlier picture.
    display.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    if (!display.empty())
        GumpArt::Draw(SpanCopyTrans, static_cast<uint32_t>(artId), 0, 0, display.data(), width, height);
}

void CRadarGump::Rebuild() {
    const MapManager::PlayerPosition& player = MapManager::GetPlayerPosition();
    // Puts the player in cell (cellsX / 2, cellsY / 2). placeObject and buildLand both count from
    // this corner, so it must be set before either runs.
    topLeftX = player.x - cellsX / 2;
    topLeftY = player.y - cellsY / 2;
    std::fill(zbuf.begin(), zbuf.end(), 0);
    std::fill(cells.begin(), cells.end(), 0);
    const CPlayerMobile* mobile = g_pPlayerObject.get();
    const int32_t light = LightDarkness(g_GlobalLightLevel, g_PersonalLightLevel, false,
                                        mobile != nullptr && mobile->IsGhostBody());
    // Land goes first, then statics, then multis. placeObject lets an equal height replace what is
    // there, so this order decides which one shows on a tie.
    buildLand(light);

    const int32_t wrapWidth = MapManager::GetWrapWidth();
    // The map to the right of the wrap width is a separate region that does not wrap. Land and
    // statics from the other side of that border are kept out of the picture.
    const bool inDungeon = player.x >= wrapWidth;
    const int32_t firstBx = std::max(0, topLeftX / 8), firstBy = std::max(0, topLeftY / 8);
    const int32_t lastBx = std::min(MapManager::GetBlocksWide() - 1, cellsX / 8 + topLeftX / 8);
    const int32_t lastBy = std::min(MapManager::GetBlocksHigh() - 1, cellsY / 8 + topLeftY / 8);
    for (int32_t bx = firstBx; bx <= lastBx; ++bx) {
        if ((bx * 8 >= wrapWidth) != inDungeon) continue;
        for (int32_t by = firstBy; by <= lastBy; ++by) {
            // Blocks are numbered down the columns: block column 2, row 3 on a map 512 blocks high
            // is 2 * 512 + 3 = 1027.
            const std::span<const uint8_t> records =
                MapManager::GetStaticsBlock(static_cast<uint32_t>(bx * MapManager::GetBlocksHigh() + by));
            // The whole record must fit, so a cut-off record at the end of the block is skipped
            // instead of read past the span.
            for (size_t at = 0; at + MapManager::kStaticsRecordBytes <= records.size();
                 at += MapManager::kStaticsRecordBytes) {
                // A record holds the graphic in two bytes, x and y within the block in one byte
                // each, a signed height, and the hue in two bytes, low bytes first.
                const auto graphic = static_cast<uint16_t>(records[at] | records[at + 1] << 8);
                const auto z = static_cast<int8_t>(records[at + 4]);
                auto hue = static_cast<uint16_t>(records[at + 5] | records[at + 6] << 8);
                // Keeps the row lookup in recolour within bounds; a hue beyond the limit shows the
                // static in its plain colour.
                if (hue > kMaxStaticHue) hue = 0;
                placeObject(bx * 8 + (records[at + 2] & 7), by * 8 + (records[at + 3] & 7), z, graphic, hue,
                            light);
            }
        }
    }
    // This list is not limited to the area shown; placeObject drops the parts outside it.
    for (CObj* part = CObjectManager::MultiPartListHead(); part != nullptr; part = part->multiPart.next)
        placeObject(part->GetX(), part->GetY(), part->GetZ(), part->GetGraphic(), part->GetHue(), light);

    // Stamped here rather than in Update, so a rebuild asked for directly also restarts the wait.
    lastRebuild = g_TimeSource();
    compose();
}

void CRadarGump::buildLand(int32_t light) {
    const int32_t wrapWidth = MapManager::GetWrapWidth(), mapWidth = MapManager::GetMapWidth();
    const int32_t mapHeight = MapManager::GetMapHeight();
    const bool inDungeon = MapManager::GetPlayerPosition().x >= wrapWidth;
    const uint16_t key = KeyColour();
    for (int32_t j = 0; j < cellsY; ++j) {
        for (int32_t i = 0; i < cellsX; ++i) {
            const auto cell = static_cast<size_t>(j) * static_cast<size_t>(cellsX) + static_cast<size_t>(i);
            int32_t x = topLeftX + i, y = topLeftY + j;
            if (inDungeon) {
                // No wrapping in this region: cells past its edges stay key-coloured, which leaves
                // the frame's own grey in the display.
                if (x < wrapWidth || x >= mapWidth || y < 0 || y >= mapHeight) {
                    cells[cell] = key;
                    // Height 0 rather than the lowest, so an object below height 0 does not show
                    // in an empty cell.
                    zbuf[cell] = zOf(0);
                    continue;
                }
            } else {
                x = wrapInto(x, wrapWidth);
                y = wrapInto(y, mapHeight);
            }
            // Still needed after the wrap, which corrects one lap at most and does nothing for a
            // size of zero.
            if (x < 0 || x >= mapWidth || y < 0 || y >= mapHeight) {
                cells[cell] = key;
                zbuf[cell] = zOf(0);
                continue;
            }
            const auto block = MapManager::GetMapBlock(MapManager::GetBlockNumber(x, y));
            // A block has a 4-byte header, then 64 cells of 3 bytes, row by row. For x = 10, y = 9
            // the cell is 2 + 8 * 1 = 10, so its bytes start at 4 + 30 = 34.
            const size_t at = 4 + 3 * static_cast<size_t>((x & 7) + 8 * (y & 7));
            const uint16_t tile = remapLand(static_cast<uint16_t>(block[at] | block[at + 1] << 8));
            const auto z = static_cast<int8_t>(block[at + 2]);
            const uint16_t colour = tile >= kStaticColours || tile == kEmptyLandTile ? key : colours[tile];
            // The key skips finish, since shading would change it and the cell would no longer
            // count as empty.
            cells[cell] = colour == key ? key : finish(colour, light);
            zbuf[cell] = zOf(z);
        }
    }
}

void CRadarGump::placeObject(int32_t worldX, int32_t worldY, int32_t z, uint16_t graphic, uint16_t hue,
                             int32_t light) {
    const int32_t i = worldX - topLeftX, j = worldY - topLeftY;
    // Callers rely on this check: blocks at the border reach beyond the grid, and multi parts can
    // stand anywhere.
    if (i < 0 || j < 0 || i >= cellsX || j >= cellsY) return;
    const auto cell = static_cast<size_t>(j) * static_cast<size_t>(cellsX) + static_cast<size_t>(i);
    const uint8_t height = zOf(z);
    // Equal heights pass, so a static at height 0 covers land at height 0 (128 against 128).
    if (height < zbuf[cell]) return;
    const uint32_t index = kStaticColours + remapStatic(graphic);
    // Checked before either buffer is written, so a graphic without a colour entry leaves both the
    // cell and its height untouched.
    if (index >= kColourCount) return;
    zbuf[cell] = height;
    cells[cell] = finish(recolour(colours[index], hue), light);
}

void CRadarGump::compose() {
    // The last picture replaced the key pixels with map colours. Without a fresh copy of the art,
    // none would be left to draw into.
    copyFrameArt();
    const uint16_t key = KeyColour();
    for (int32_t j = 0; j < cellsY; ++j) {
        for (int32_t k = 1; k < cellsX; ++k) {
            // The 45-degree turn: a step in k goes one right and one down, a step in j one left
            // and one down. With a width of 200, cell j = 50, k = 50 lands at 99, 100.
            const int32_t dx = width / 2 - 1 - j + k, dy = j + k;
            // Across and down both grow with k, so once a row of cells has left the right or
            // bottom edge, its later cells are outside too.
            if (dx < 0 || dx >= width || dy < 0 || dy >= height) break;
            const uint16_t pixel =
                cells[static_cast<size_t>(j) * static_cast<size_t>(cellsX) + static_cast<size_t>(k)];
            // In any pixel column the turned cells fall on every second row; drawing each one two
            // rows high closes the gaps.
            for (int32_t row = dy; row <= dy + 1 && row < height; ++row) {
                uint16_t& target =
                    display[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(dx)];
                if (target == key) target = pixel;
            }
        }
    }
    // The fresh image holds no lit centre; the blink lights it at once.
    savedCentre = 0;
    centreLit = false;
    // Anything from 4 up passes the count in BlinkCenter at its next call.
    blinkCounter = 100;
    BlinkCenter();
}

void CRadarGump::BlinkCenter() {
    if (++blinkCounter < 5) return;
    blinkCounter = 0;
    if (display.empty()) return;
    uint16_t& centre = display[static_cast<size_t>(height / 2) * static_cast<size_t>(width) +
                               static_cast<size_t>(width / 2)];
    if (!centreLit) {
        // The pixel under the mark is kept for the next toggle. compose has to reset this state
        // with each new picture, or a stale pixel would be put back.
        savedCentre = centre;
        centre = g_ConfigOptions.use565 ? 0xFFFF : kWhite555;
    } else {
        centre = savedCentre;
        savedCentre = 0;
    }
    centreLit = !centreLit;
}

void CRadarGump::Update() {
    if (g_TimeSource() - lastRebuild >= kRebuildInterval) Rebuild();
}

void CRadarGump::Draw(const plat::Rect& clip) {
    if (!visible) return;
    DrawOwnPicture(*this, minimized ? minimisedPicture : display, ShownWidth(), ShownHeight(), clip);
}

bool CRadarGump::IsPointInGump(int32_t px, int32_t py) {
    return OwnPictureHit(minimized ? minimisedPicture : display, ShownWidth(), ShownHeight(), px, py);
}

void CRadarGump::HandleLButtonDown(int32_t px, int32_t py) {
    clicks.Press(*this, px, py);
}

void CRadarGump::HandleLButtonUp(int32_t, int32_t) {
    clicks.pressed = false;
    if (dragging) {
        dragging = false;
        // A finished drag, like a finished second press, clears the click state. After a plain
        // first press the state stays, so a second press can still follow.
        clicks.state = 0;
    } else if (clicks.state == 2) {
        clicks.state = 0;
    }
    MouseManager::SetCapture(nullptr);
}

void CRadarGump::HandleRButtonDown(int32_t, int32_t) {}

void CRadarGump::HandleRButtonUp(int32_t, int32_t) {
    CloseOnRButtonUp();
}

void CRadarGump::HandleMouseDrag(int32_t px, int32_t py) {
    MouseManager::SetCursor(0);
    // Five pixels along either axis turn the press into a drag, and the click is dropped.
    if (clicks.pressed && clicks.state != 0 &&
        (std::abs(px - pressX) >= kDragStart || std::abs(py - pressY) >= kDragStart)) {
        dragging = true;
        clicks.state = 0;
    }
    if (!clicks.pressed) return;
    const int32_t w = ShownWidth(), h = ShownHeight();
    // Bounds the new position before moving. At 200 wide, x may fall to 160 - 200 = -40, which
    // leaves 160 pixels in view; the upper bound is 160 short of the area's edge. Move takes a
    // distance, so the old position is subtracted afterwards.
    const int32_t newX = std::min(std::max(x + px - pressX, kKeptInside - w), g_GameAreaWidth - kKeptInside);
    const int32_t newY = std::min(std::max(y + py - pressY, kKeptInside - h), g_GameAreaHeight - kKeptInside);
    Move(newX - x, newY - y, 1, nullptr, 0);
}

void CRadarGump::Tick() {
    // A press held past the single-click time counts as a drag even if the pointer has not moved.
    if (clicks.SingleRunOut() && clicks.pressed) dragging = true;
}

void InstallRadarWindow() {
    CGumpManager::SetGumpFactory(
        CGumpManager::GumpFactoryKind::Radar, [](const CGumpManager::GumpOpenRequest& request) -> CGump* {
            return new CRadarGump(request.x, request.y, static_cast<uint32_t>(request.type));
        });
}

void ObjectWindows::RebuildRadar() {
    CGump* radar = CGumpManager::Singletons().radar;
    // The cast is valid only for a radar, so the pointer is checked for life first and for type
    // second.
    if (radar != nullptr && VH_GUMP_VALID(radar) && radar->IsRadarGump())
        static_cast<CRadarGump*>(radar)->Rebuild();
}
