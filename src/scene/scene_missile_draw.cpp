// The pictures of effects in the world: the draw item of a flying or standing effect, and the
// effects a mobile draws over itself.
#include "render/render_art.h"
#include "render/render_clip.h"
#include "render/render_effects.h"
#include "render/render_gump_art.h"
#include "render/render_rotate.h"
#include "render/render_sprites.h"
#include "scene/scene_draw_manager.h"
#include "scene/scene_missile.h"
#include "world/world_mobile.h"

#include <cmath>

namespace {

// Measures, places and paints the pictures of effects. A draw item is filed under its tile,
// ComputeRect derives its rectangle from the owner's screen position, and Draw then works from
// that stored rectangle, so it has to be computed first. Lightning takes gump art and everything
// else static art, both here and when drawing. Effects clinging to a mobile are instead copied out
// through GetAttachedEffects.
void imageSize(const CMissileGump& e, int32_t* width, int32_t* height) {
    *width = 0;
    *height = 0;
    if (e.lightning) return GumpArt::GetSize(e.currentGraphic, width, height);
    GetStaticArtSize(GetArtGraphic(kStaticArtBase + e.currentGraphic), width, height);
}

// Gump art into the draw target of the world view, whose rows may start before the buffer: only
// rows of the clip are addressed.
void drawGumpArtInTarget(uint32_t id, const plat::Rect& clip, int32_t x, int32_t y) {
    const GumpArt::Image image = GumpArt::Get(id);
    if (!image || g_DrawTarget.pixels == nullptr) return;
    const VisiblePart v = visiblePart(clip, x, y, image.width, image.height);
    if (v.empty()) return;
    const int32_t top = y + v.r0, rows = v.r1 - v.r0;
    // The offset and the row step are summed before they touch the pointer, so no pointer to a row
    // outside the buffer is formed on the way to the first visible row.
    uint16_t* const firstRow =
        g_DrawTarget.pixels + (g_DrawTarget.offset + ptrdiff_t{top} * g_DrawTarget.pitch);
    // Rows are now counted from the first visible one while columns keep their place. With y 100
    // and r0 5, top is 105 and the image is drawn at row -5, so its row 5 lands on row 0.
    const plat::Rect inRows{x + v.c0, 0, x + v.c1, rows};
    GumpArt::drawImage(SpanCopyTrans, image, inRows, x, y - top, firstRow, g_DrawTarget.pitch, rows);
}

} // namespace

CMissileDrawItem::CMissileDrawItem(CMissileGump* owner_, int16_t tileX, int16_t tileY, int16_t tileZ)
    : owner(owner_), worldX(tileX), worldY(tileY), worldZ(tileZ) {
    SetPosition(tileX, tileY, tileZ);
    AddToDrawList();
}

CMissileDrawItem::~CMissileDrawItem() {
    if (IsLinked()) RemoveFromDrawList();
    // Cleared only if the owner still points here, so a different item set since is left alone.
    if (owner != nullptr && owner->drawItem == this) owner->drawItem = nullptr;
    owner = nullptr;
}

void CMissileDrawItem::Fly() {
    worldX += velocityX;
    worldY += velocityY;
    worldZ += velocityZ;
    // Unlinked before the position changes, because the item is filed by its position.
    if (IsLinked()) RemoveFromDrawList();
    const auto tile = [](double v) {
        // Clamping keeps the cast defined: 40000 gives 32767, 1450.9 gives 1450 and NaN gives 0.
        // The fraction stays in worldX, so a velocity of 0.25 still adds up to a tile in four
        // ticks.
        return static_cast<int16_t>(std::isfinite(v) ? std::fmax(-32768.0, std::fmin(32767.0, v)) : 0);
    };
    SetPosition(tile(worldX), tile(worldY), tile(worldZ));
    AddToDrawList();
}

void CMissileDrawItem::ComputeRect() {
    SetRect({});
    if (owner == nullptr) return;
    int32_t width = 0, height = 0;
    imageSize(*owner, &width, &height);
    // Centred on the owner's x with its bottom at y: a 44 by 60 image at (400, 300) spans 378 to
    // 422 and 240 to 300.
    const int32_t left = owner->GetX() - width / 2, top = owner->GetY() - height;
    plat::Rect r{left, top, left + width, top + height};
    if (owner->angle != 0 && width >= 1) RotateRect(owner->angle, &r);
    const int32_t sx = DrawManager::GetScrollX(), sy = DrawManager::GetScrollY();
    SetRect({r.left + sx, r.top + sy, r.right + sx, r.bottom + sy});
}

void CMissileDrawItem::Draw(const plat::Rect& clip) {
    if (owner == nullptr) return;
    int32_t width = 0, height = 0;
    imageSize(*owner, &width, &height);
    if (width <= 0 || height <= 0) return;
    // From the rectangle filed, so that a scroll since then moves the picture with the world.
    int32_t left = GetRect().left - DrawManager::GetScrollX(),
            top = GetRect().top - DrawManager::GetScrollY();
    if (owner->lightning) return drawGumpArtInTarget(owner->currentGraphic, clip, left, top);
    if (owner->angle != 0) {
        // The stored rectangle is that of the turned image. Turning a box at the origin gives the
        // shift of its corner, and taking that off restores the unturned corner DrawEffectArtAt is
        // given.
        plat::Rect box{0, 0, width, height};
        RotateRect(owner->angle, &box);
        left -= box.left;
        top -= box.top;
    }
    DrawEffectArtAt(owner->currentGraphic, owner->angle, left, top, clip, owner->hue, owner->renderMode);
}

// Fills out from the head of the chain towards newer effects and returns the number written; when
// the span is too short, the newest are left out.
int32_t GetAttachedEffects(const CMobile& mobile, std::span<AttachedEffect> out) {
    int32_t count = 0;
    for (const CMissileGump* e = mobile.GetEffectChain();
         e != nullptr && count < static_cast<int32_t>(out.size()); e = e->nextAttached)
        out[static_cast<size_t>(count++)] = {e->currentGraphic, e->angle, e->hue, e->renderMode};
    return count;
}
