#include "render/render_sprites.h"

#include "core/report_log.h"
#include "render/render_hue_cache.h"

DrawTarget g_DrawTarget;

void SetDrawTarget(uint16_t* pixels, int32_t pitch, ptrdiff_t offset) {
    g_DrawTarget = {pixels, pitch, offset};
}

void ResetSpanState() {
    g_CurrentHueRow = 0;
    SelectBlendTable(1);
    g_DrawTarget = {};
}

void DrawRleSprite(SpanFunction span, ArtRecord record, const plat::Rect& clip, int32_t x, int32_t y) {
    if (span == nullptr) return;
    if (const HueCache::Hued hued = HueCache::Find(span, record)) {
        if (hued.keyed) return drawRleSprite(spans::copyTrans(), hued.image, clip, x, y);
        return drawRleSprite(spans::copy(), hued.image, clip, x, y);
    }
    drawRleSprite(spans::ByFunction{span}, DecodeStaticArt(record), clip, x, y);
}

void DrawRleSpriteNoClip(SpanFunction span, ArtRecord record, int32_t x, int32_t y) {
    if (span == nullptr) return;
    if (const HueCache::Hued hued = HueCache::Find(span, record)) {
        if (hued.keyed) return drawRleSpriteNoClip(spans::copyTrans(), hued.image, x, y);
        return drawRleSpriteNoClip(spans::copy(), hued.image, x, y);
    }
    drawRleSpriteNoClip(spans::ByFunction{span}, DecodeStaticArt(record), x, y);
}

namespace {

// Clothing worn on these layers covers others.
constexpr int32_t kOuterLayer = 24;
constexpr int32_t kOuterTorsoLayer = 22;
// Worn on the outer torso, it covers the hair.
constexpr uint16_t kHoodGraphic = 0x204E;

bool worn(std::span<const uint16_t> wornGraphics, int32_t layer) {
    return static_cast<size_t>(layer) < wornGraphics.size() && wornGraphics[static_cast<size_t>(layer)] != 0;
}

} // namespace

bool IsEquipLayerHidden(int32_t layer, std::span<const uint16_t> wornGraphics) {
    switch (layer) {
    case 3:
    case 4:
        return worn(wornGraphics, kOuterLayer);
    case 11:
        return worn(wornGraphics, kOuterTorsoLayer) && wornGraphics[kOuterTorsoLayer] == kHoodGraphic;
    case 13:
    case 19:
        return worn(wornGraphics, kOuterTorsoLayer);
    default:
        return false;
    }
}

void SkipDrawHandler::startup() {
    VHReport::message("SkipDrawHandler::startup: begin.\n");
}
