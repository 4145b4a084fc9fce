/*
 * Draws run-length encoded art into the shared draw target, with or without a clip rectangle, and
 * decides which worn layers are hidden by others. A draw first tells the spy, if one is set, then
 * looks for a ready-hued image in HueCache, and only on a miss decodes the art and applies the
 * span itself. The target, hue row and blend table are global, so they must be set before the
 * draw.
 */
#include "render/render_sprites.h"

#include "core/report_log.h"
#include "render/render_hue_cache.h"
#include "render/render_test_hooks.h"

DrawTarget g_DrawTarget;

namespace {

// Null means no spy; the blitters test it before each call.
SpriteBlitSpy g_spriteBlitSpy = nullptr;

} // namespace

void SetSpriteBlitSpy(SpriteBlitSpy spy) {
    g_spriteBlitSpy = spy;
}

void TellLandBlit(uint16_t landId, int32_t x, int32_t y, const plat::Rect& clip) {
    if (g_spriteBlitSpy != nullptr) g_spriteBlitSpy({true, landId, {}, true, x, y, clip});
}

// Keeps the pointer without owning it, so the pixels must outlive the draws. Pitch and offset
// count pixels, not bytes.
void SetDrawTarget(uint16_t* pixels, int32_t pitch, ptrdiff_t offset) {
    g_DrawTarget = {pixels, pitch, offset};
}

// Clears the target too, so SetDrawTarget is needed again before drawing; until then rotated draws
// return at once.
void ResetSpanState() {
    g_CurrentHueRow = 0;
    SelectBlendTable(1);
    g_DrawTarget = {};
}

namespace {

// Calls draw(functor) with the row functor of a plain span function, so that its runs are drawn
// inline; a span it does not know goes through the function once per run.
template <class Draw> void withRowFunctor(SpanFunction span, Draw draw) {
    // Spans are recognised by address. The functor is made here, once per image, and so fixes the
    // hue row and blend table for all its runs. A new span function still works without a line
    // here, but through the slower call per run.
    if (span == SpanCopy) return draw(spans::copy());
    if (span == SpanCopyTrans) return draw(spans::copyTrans());
    if (span == SpanHue) return draw(spans::hue());
    if (span == SpanHueTrans) return draw(spans::hueTrans());
    if (span == SpanPartialHue) return draw(spans::partialHue());
    if (span == SpanPartialHueTrans) return draw(spans::partialHueTrans());
    if (span == SpanTranslucent) return draw(spans::translucent());
    if (span == SpanTranslucentTrans) return draw(spans::translucentTrans());
    if (span == SpanHueTranslucent) return draw(spans::hueTranslucent());
    if (span == SpanHueTranslucentTrans) return draw(spans::hueTranslucentTrans());
    if (span == SpanPartialHueTranslucent) return draw(spans::partialHueTranslucent());
    if (span == SpanPartialHueTranslucentTrans) return draw(spans::partialHueTranslucentTrans());
    if (span == SpanBlend50Trans) return draw(spans::blend50Trans());
    if (span == SpanTintRed) return draw(spans::tintRed());
    if (span == SpanHueByGreen) return draw(spans::hueByGreen());
    if (span == SpanBlend) return draw(spans::blend());
    if (span == SpanHueBlend) return draw(spans::hueBlend());
    draw(spans::ByFunction{span});
}

} // namespace

void DrawRleSprite(SpanFunction span, ArtRecord record, const plat::Rect& clip, int32_t x, int32_t y) {
    if (span == nullptr) return;
    // Reported before the lookup and decoding, so the spy also hears of art that then fails to
    // decode.
    if (g_spriteBlitSpy != nullptr) g_spriteBlitSpy({false, 0, record, true, x, y, clip});
    // A cached image already holds the hued colours, so it is only copied; applying the span again
    // would hue it twice. A keyed image still has to skip its transparent 0 pixels.
    if (const HueCache::Hued hued = HueCache::Find(span, record)) {
        if (hued.keyed) return drawRleSprite(spans::copyTrans(), hued.image, clip, x, y);
        return drawRleSprite(spans::copy(), hued.image, clip, x, y);
    }
    const StaticArtImage art = DecodeStaticArt(record);
    if (!art) return;
    withRowFunctor(span, [&](const auto& row) { drawRleSprite(row, art, clip, x, y); });
}

// Takes the same path as DrawRleSprite but has no clip rectangle, so the caller must place the
// sprite wholly inside the target.
void DrawRleSpriteNoClip(SpanFunction span, ArtRecord record, int32_t x, int32_t y) {
    if (span == nullptr) return;
    if (g_spriteBlitSpy != nullptr) g_spriteBlitSpy({false, 0, record, false, x, y, {}});
    if (const HueCache::Hued hued = HueCache::Find(span, record)) {
        if (hued.keyed) return drawRleSpriteNoClip(spans::copyTrans(), hued.image, x, y);
        return drawRleSpriteNoClip(spans::copy(), hued.image, x, y);
    }
    const StaticArtImage art = DecodeStaticArt(record);
    if (!art) return;
    withRowFunctor(span, [&](const auto& row) { drawRleSpriteNoClip(row, art, x, y); });
}

namespace {

// Clothing worn on these layers covers others.
constexpr int32_t kOuterLayer = 24;
constexpr int32_t kOuterTorsoLayer = 22;
// Worn on the outer torso, it covers the hair.
constexpr uint16_t kHoodGraphic = 0x204E;

// A layer past the end of the list counts as not worn, as does graphic 0. A negative layer becomes
// a huge size_t and fails the same test.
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
        // worn comes first because it also proves the index is in range. Any other graphic on
        // layer 22 leaves layer 11 visible.
        return worn(wornGraphics, kOuterTorsoLayer) && wornGraphics[kOuterTorsoLayer] == kHoodGraphic;
    case 13:
    case 19:
        return worn(wornGraphics, kOuterTorsoLayer);
    default:
        return false;
    }
}

// Only writes a line to the log.
void SkipDrawHandler::startup() {
    VHReport::message("SkipDrawHandler::startup: begin.\n");
}
