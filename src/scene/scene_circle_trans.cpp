// The circle of transparency.
#include "scene/scene_circle_trans.h"

#include "render/render_dirty_rect.h"
#include "render/render_draw_item.h"
#include "render/render_graphic_manager.h"
#include "render/render_sprites.h"
#include "scene/scene_draw_manager.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <bit>

namespace {

// The box, squared radius and shift are derived from radius and centre, so every change to those
// must end in recompute.
CircleTrans::State g_Circle;

// Radius 64 gives 4096 and shift 12, with a box reaching 65 pixels each way; radius 100 gives
// 10000, no power of two, and shift 0.
void recompute() {
    CircleTrans::State& c = g_Circle;
    c.radiusSquared = c.radius * c.radius;
    const auto squared = static_cast<uint32_t>(c.radiusSquared);
    c.shift = std::has_single_bit(squared) ? std::countr_zero(squared) : 0;
    c.left = c.centreX - (c.radius + 1);
    c.top = c.centreY - (c.radius + 1);
    c.right = c.centreX + (c.radius + 1);
    c.bottom = c.centreY + (c.radius + 1);
}

// distance must lie in 0 to radiusSquared, which Blend ensures; beyond it the unsigned subtraction
// would wrap. With radius 64, d2 1024, old 31 and new 0 the result is 31 * 3072 >> 12 = 23.
uint32_t mixChannel(uint32_t oldValue, uint32_t newValue, int32_t d2) {
    const CircleTrans::State& c = g_Circle;
    const uint32_t sum =
        oldValue * static_cast<uint32_t>(c.radiusSquared - d2) + newValue * static_cast<uint32_t>(d2);
    return c.shift != 0 ? sum >> c.shift : sum / static_cast<uint32_t>(c.radiusSquared);
}

} // namespace

namespace CircleTrans {

const State& Get() {
    return g_Circle;
}

void Init() {
    g_Circle.radius = 64;
    g_Circle.centreX = GraphicManager::GetScreenWidth() / 2;
    g_Circle.centreY = GraphicManager::GetScreenHeight() / 2;
    recompute();
}

void SetRadius(int radius) {
    // The lower bound keeps radiusSquared at 4 or more, so mixChannel cannot divide by zero.
    g_Circle.radius = std::clamp(radius, 2, 256);
    recompute();
}

void SetPos(int x, int y) {
    // The inner max keeps the upper bound from dropping below 0 on an empty screen, where
    // std::clamp would be undefined.
    g_Circle.centreX = std::clamp(x, 0, std::max(0, GraphicManager::GetScreenWidth() - 1));
    g_Circle.centreY = std::clamp(y, 0, std::max(0, GraphicManager::GetScreenHeight() - 1));
    recompute();
}

bool IsSeeThrough(const CObj& object) {
    if (object.IsDynamic()) return false;
    const uint16_t graphic = object.GetGraphic();
    if (graphic >= 6038 && graphic <= 6066) return false;
    if (g_pPlayerObject == nullptr) return false;
    // The object's top must be more than 5 above the player's Z: from the same ground, height 5
    // stays solid and height 6 fades.
    if (object.GetZ() + object.GetHeight() <= g_pPlayerObject->GetZ() + 5) return false;
    const plat::Rect& r = object.GetRect();
    // Object rectangles are in world pixels and the circle in back-buffer pixels, so the scroll
    // comes off first. The test uses the circle's box, corners included.
    const int32_t sx = DrawManager::GetScrollX(), sy = DrawManager::GetScrollY();
    const plat::Rect onScreen{r.left - sx, r.top - sy, r.right - sx, r.bottom - sy};
    return RectsIntersect(onScreen,
                          plat::Rect{g_Circle.left, g_Circle.top, g_Circle.right, g_Circle.bottom}) != 0;
}

uint16_t Blend(uint16_t newPixel, uint16_t oldPixel, int32_t distanceSquared) {
    const int32_t d2 = std::clamp(distanceSquared, 0, g_Circle.radiusSquared);
    return pixel::rgb(mixChannel(pixel::red(oldPixel), pixel::red(newPixel), d2),
                      mixChannel(pixel::green(oldPixel), pixel::green(newPixel), d2),
                      mixChannel(pixel::blue(oldPixel), pixel::blue(newPixel), d2));
}

void DirtyBox() {
    const plat::Rect box{g_Circle.left, g_Circle.top, g_Circle.right, g_Circle.bottom};
    DirtyRect(&box);
}

void CircleSpan(SpanFunction real, uint16_t* target, const uint16_t* source, int32_t count) {
    const DrawTarget& t = g_DrawTarget;
    if (t.pixels == nullptr || t.pitch <= 0) return real(target, source, count);
    // The screen position of the run from its place in the ring.
    const ptrdiff_t index = (target - t.pixels) - t.offset;
    // With a pitch of 800, index 1605 is row 2, column 5.
    const auto row = static_cast<int32_t>(index / t.pitch);
    const auto column = static_cast<int32_t>(index % t.pitch);
    const int32_t dy = row - g_Circle.centreY;
    const int32_t r2 = g_Circle.radiusSquared;
    // A row that misses the circle goes out in one call instead of pixel by pixel.
    if (dy * dy > r2) return real(target, source, count);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t dx = column + i - g_Circle.centreX;
        const int32_t d2 = dx * dx + dy * dy;
        if (d2 > r2) {
            real(target + i, source + i, 1);
        } else if (real == SpanCopy) {
            target[i] = Blend(source[i], target[i], d2);
        } else {
            // Other spans may read the pixel they write, so they run on a copy of the old one.
            // That leaves target[i] intact for the blend.
            uint16_t produced = target[i];
            real(&produced, source + i, 1);
            target[i] = Blend(produced, target[i], d2);
        }
    }
}

} // namespace CircleTrans

namespace {

// Carries the real span into drawRleSprite, which calls it once for a run of pixels.
struct CircleRow {
    SpanFunction real;
    void operator()(uint16_t* target, const uint16_t* source, int32_t count) const {
        CircleTrans::CircleSpan(real, target, source, count);
    }
};

} // namespace

void DrawRleSpriteCircle(SpanFunction span, ArtRecord record, const plat::Rect& clip, int32_t x, int32_t y) {
    if (span == nullptr) return;
    drawRleSprite(CircleRow{span}, DecodeStaticArt(record), clip, x, y);
}
