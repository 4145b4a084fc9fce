// The cursor art and the software cursor: hot spots from the marker pixels, the tinted war copies,
// the 5-6-5 copies, and the cursor drawn into the back buffer around each presentation, with the
// pixels under it saved and put back.
#include "core/config_file.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_mouse_state.h"
#include "gump/gump_ring.h"
#include "render/render_art.h"
#include "render/render_gump_art.h"
#include "render/render_pixels.h"
#include "render/render_spans.h"
#include "render/render_sprites.h"
#include "world/world_map_manager.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cstring>
#include <vector>

using mousestate::state;

namespace {

// The war set's images, which take the war tint.
constexpr int kWarImages = 23;

// Each channel times the tint's channel, over 32. A pixel stays opaque.
uint16_t tint(uint16_t p, uint16_t t) {
    // Integer division rounds down: a channel of 20 under a tint channel of 16 gives 20 * 16 / 32
    // = 10, and 1 under 16 gives 0.
    const uint16_t tinted =
        pixel::rgb(pixel::red(p) * pixel::red(t) / 32, pixel::green(p) * pixel::green(t) / 32,
                   pixel::blue(p) * pixel::blue(t) / 32);
    // Zero means an empty pixel in the cursor images, so a dark pixel that rounds to 0 in every
    // channel becomes 1 instead of a hole.
    return tinted != 0 ? tinted : 1;
}

// The first marker pixel of the top row gives x, the first row starting with a marker gives y.
void findHotSpot(ArtRecord record, int32_t width, int32_t height, MouseManager::CursorRow* row) {
    // The art must be decoded before this reads its pixels. Without a marker the row keeps the 0
    // that loadRow put there, so the hot spot falls on the left or top edge.
    for (int32_t x = 0; x < width; ++x) {
        if (GetArtPixel(record, x, 0) == MouseManager::kHotSpotMarker) {
            // The hot spot is stored in a byte; a marker at 300 becomes 255 rather than wrapping
            // to 44.
            row->hotX = static_cast<uint8_t>(std::min(x, 255));
            break;
        }
    }
    for (int32_t y = 0; y < height; ++y) {
        if (GetArtPixel(record, 0, y) == MouseManager::kHotSpotMarker) {
            row->hotY = static_cast<uint8_t>(std::min(y, 255));
            break;
        }
    }
}

void loadRow(MouseManager::CursorRow& row) {
    // Everything is cleared first because LoadCursors may run again on a filled row. A row whose
    // firstArt is -1 skips the loop and stays unloaded, which DrawCursorToBackBuffer takes as
    // nothing to draw.
    row.loaded = 0;
    row.width = row.height = 0;
    row.hotX = row.hotY = 0;
    for (int32_t art = row.firstArt; art >= 0 && art <= row.lastArt; ++art) {
        const ArtRecord record = GetArtGraphic(static_cast<uint32_t>(art));
        int32_t w = 0, h = 0;
        GetStaticArtSize(record, &w, &h);
        if (!DecodeStaticArt(record) || w <= 0 || h <= 0) continue;
        // The first art that decodes sets the hot spot for the whole row; later arts just enlarge
        // the size.
        if (row.loaded == 0) findHotSpot(record, w, h, &row);
        row.loaded = 1;
        row.width = std::max(row.width, w);
        row.height = std::max(row.height, h);
    }
}

void loadImage(int k, mousestate::CursorImage& image) {
    // An art that fails to decode leaves this empty image, and its width of 0 keeps
    // DrawCursorToBackBuffer from using it.
    image = {};
    const ArtRecord record = GetArtGraphic(static_cast<uint32_t>(MouseManager::kFirstCursorArt + k));
    int32_t w = 0, h = 0;
    GetStaticArtSize(record, &w, &h);
    if (!DecodeStaticArt(record) || w <= 0 || h <= 0) return;
    // The width is rounded down to an even number: an art 33 wide keeps 32 columns, and the clip
    // rectangle below cuts off the last one.
    image.width = w & ~1;
    image.height = h;
    image.plain.assign(static_cast<size_t>(image.width) * h, 0);
    // The sprite is drawn through the global draw target, so the former target is kept and put
    // back once the image is filled.
    const DrawTarget before = g_DrawTarget;
    SetDrawTarget(image.plain.data(), image.width);
    DrawRleSprite(SpanCopy, record, {0, 0, image.width, h}, 0, 0);
    SetDrawTarget(before.pixels, before.pitch);
    // The hot-spot markers are not part of the picture.
    for (int32_t x = 0; x < image.width; ++x) {
        // Markers are cleared before the copies are made, while pixels still have the format the
        // marker is given in.
        if (image.plain[static_cast<size_t>(x)] == MouseManager::kHotSpotMarker)
            image.plain[static_cast<size_t>(x)] = 0;
    }
    for (int32_t y = 0; y < h; ++y) {
        uint16_t& p = image.plain[static_cast<size_t>(y) * image.width];
        if (p == MouseManager::kHotSpotMarker) p = 0;
    }
    // Both copies start equal, so an image that takes no tint looks the same whichever one is
    // drawn.
    image.tinted = image.plain;
    const auto tintColour = static_cast<uint16_t>(g_ConfigOptions.combatHueColor & 0x7FFF);
    if (k < kWarImages && tintColour != 0) {
        for (uint16_t& p : image.tinted)
            if (p != 0) p = tint(p, tintColour);
    }
    // Conversion comes last, since tint and the marker test work on the unconverted channels.
    // Empty pixels stay 0.
    if (g_ConfigOptions.use565) {
        for (std::vector<uint16_t>* copy : {&image.tinted, &image.plain})
            for (uint16_t& p : *copy)
                if (p != 0) p = pixel::to565(p);
    }
}

// Rows of a client rectangle between the back buffer and the saved pixels, piece by piece of the ring.
void copyUnderCursor(const plat::Rect& rect, bool save) {
    mousestate::State& s = state();
    uint16_t* buffer = BackBufferPixels();
    const int32_t pitch = BackBufferWidth();
    // Client coordinates and buffer coordinates differ by each piece's shift, and a rectangle may
    // be split over several pieces.
    gumpring::forEachPiece(rect, [&](const plat::Rect& part, CGumpManager::DrawShift shift) {
        const size_t bytes = static_cast<size_t>(part.width()) * sizeof(uint16_t);
        for (int32_t y = part.top; y < part.bottom; ++y) {
            uint16_t* inBuffer = buffer + static_cast<size_t>(y + shift.dy) * pitch + (part.left + shift.dx);
            // Saved pixels are indexed from the rectangle's own corner, without the shift: with
            // rect.left 100, a piece starting at 110 begins in column 10. Restoring therefore
            // needs the same rectangle as saving.
            uint16_t* inSaved = s.underPixels.data() + static_cast<size_t>(y - rect.top) * s.underPitch +
                                (part.left - rect.left);
            if (save) {
                std::memcpy(inSaved, inBuffer, bytes);
            } else {
                std::memcpy(inBuffer, inSaved, bytes);
            }
        }
    });
}

} // namespace

namespace MouseManager {

void LoadCursors() {
    mousestate::State& s = state();
    for (CursorRow& row : s.rows) loadRow(row);
    s.largestWidth = s.largestHeight = 0;
    for (int k = 0; k < kCursorImages; ++k) {
        loadImage(k, s.images[k]);
        s.largestWidth = std::max(s.largestWidth, s.images[k].width);
        s.largestHeight = std::max(s.largestHeight, s.images[k].height);
    }
    // The save buffer is sized for the largest image, so one allocation serves every cursor.
    s.underPitch = s.largestWidth;
    s.underPixels.assign(static_cast<size_t>(s.largestWidth) * s.largestHeight, 0);
    // The buffer has just been zeroed; restoring the former rectangle from it would paint black.
    s.underRect = {};
    // A row that was shown before takes its new size and hot spot.
    {
        // Until UpdateCursorShape picks a row again, the -1 makes DrawCursor return without asking
        // for a refresh.
        std::lock_guard lock(s.lock);
        s.pointer.currentRow = -1;
    }
    UpdateCursorShape();
}

void DrawCursor(bool) {
    mousestate::State& s = state();
    if (!s.softwareCursor.load()) return;
    {
        std::lock_guard lock(s.lock);
        if (s.pointer.currentRow < 0) return;
    }
    RequestCursorRefresh();
}

void DrawCursorToBackBuffer() {
    mousestate::State& s = state();
    if (!s.softwareCursor.load() || BackBufferPixels() == nullptr) return;
    // The position is refreshed just before it is copied, so the cursor is drawn where the pointer
    // is now.
    mousestate::followSystemPointer();
    mousestate::Pointer p;
    {
        // A copy is taken so that the lock is not held while drawing.
        std::lock_guard lock(s.lock);
        p = s.pointer;
    }
    if (p.currentRow < 0 || s.rows[p.currentRow].loaded == 0) return;
    const int k = p.currentArt - kFirstCursorArt;
    if (k < 0 || k >= kCursorImages || s.images[k].width <= 0) return;
    const bool peace = g_pPlayerObject == nullptr || !g_pPlayerObject->IsWarMode();
    const mousestate::CursorImage& image = s.images[k];
    // On facet 0 the tinted copy is used even in peace. The choice matters for the first 23
    // images, as the others have equal copies.
    const std::vector<uint16_t>& pixels = peace && g_CurrentFacet != 0 ? image.plain : image.tinted;
    const int32_t x = p.x - s.rows[p.currentRow].hotX, y = p.y - s.rows[p.currentRow].hotY;
    // A cursor partly off the surface is clipped: at x = -5 an image 32 wide leaves columns 0 to
    // 27.
    const plat::Rect rect = gumpring::intersect({x, y, x + image.width, y + image.height},
                                                {0, 0, BackBufferWidth(), BackBufferHeight()});
    if (gumpring::isEmpty(rect) || s.underPitch < rect.width() ||
        s.underPixels.size() < static_cast<size_t>(s.underPitch) * rect.height())
        return;
    // Saving must come before the blit, or the cursor itself would be saved and restored as
    // background.
    copyUnderCursor(rect, true);
    s.underRect = rect;
    gumpring::forEachPiece(rect, [&](const plat::Rect& part, CGumpManager::DrawShift shift) {
        // Each blit gets the whole image's position and is clipped to its piece, so the parts join
        // without a seam.
        BlitBuffer16Clipped(SpanCopyTrans, pixels.data(), gumpring::shifted(part, shift), image.width,
                            image.height, x + shift.dx, y + shift.dy, BackBufferPixels(), BackBufferWidth(),
                            BackBufferHeight());
    });
}

void RestoreUnderCursor() {
    mousestate::State& s = state();
    if (!gumpring::isEmpty(s.underRect) && BackBufferPixels() != nullptr) copyUnderCursor(s.underRect, false);
    // Emptying the rectangle makes a second call leave the buffer alone.
    s.underRect = {};
    s.changed.store(0);
}

} // namespace MouseManager
