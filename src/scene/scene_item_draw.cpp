// Items, statics, containers and map items: their rectangle and picture from static art, with the
// hue, translucency and highlight their tile data and state ask for.
#include "core/config_file.h"
#include "core/version_text.h"
#include "render/render_land.h"
#include "render/render_sprites.h"
#include "scene/scene_circle_trans.h"
#include "scene/scene_draw_manager.h"
#include "scene/scene_figure.h"
#include "scene/scene_mobile_frames.h"
#include "scene/scene_services.h"
#include "world/world_items.h"
#include "world/world_tile_data.h"
#include "world/world_update_range.h"

namespace {

constexpr uint32_t kCensoredFleshArt = 24871;
constexpr uint8_t kGreyStatusFlag = 0x80;
constexpr int32_t kPileOffset = 5;
// Normalized hues never reach it; anything above is not drawn.
constexpr uint16_t kHighestDrawnHue = 60000;

bool neverDrawn(uint16_t graphic) {
    return graphic == 1 || (graphic >= 8600 && graphic <= 8610);
}

// Used for both the rectangle and the picture, so that the two agree when the art is swapped.
ArtRecord drawnArt(const CObj& obj) {
    return g_ConfigOptions.censorFlesh && obj.IsFlesh() ? GetArtGraphic(kCensoredFleshArt)
                                                        : obj.GetArtImage();
}

// The type is asked first because the cast is valid only for dynamic items; others are not grey by
// status.
bool greyByStatus(const CObj& obj) {
    return obj.IsDynamic() && (static_cast<const CDynamicItem&>(obj).GetStatusFlags() & kGreyStatusFlag) != 0;
}

// Touching the clip's edge still counts as inside, since right and bottom are exclusive.
bool inside(const plat::Rect& r, const plat::Rect& clip) {
    return r.left >= clip.left && r.top >= clip.top && r.right <= clip.right && r.bottom <= clip.bottom;
}

// The circle wins over plain clipping and still gets the clip. The last form takes no clip at all,
// so it may be used only when the whole picture fits.
void drawImage(SpanFunction span, ArtRecord art, const plat::Rect& clip, int32_t x, int32_t y, bool clipped,
               bool circle) {
    if (circle) return DrawRleSpriteCircle(span, art, clip, x, y);
    if (clipped) return DrawRleSprite(span, art, clip, x, y);
    DrawRleSpriteNoClip(span, art, x, y);
}

} // namespace

void CObj::ComputeRect() {
    int32_t width = 0, height = 0;
    GetStaticArtSize(drawnArt(*this), &width, &height);
    // Without an image the size is the tile's box, and pile growth is left out.
    const bool hasImage = width > 0 && height > 0;
    SetRect(ItemRect(column, row, z, hasImage, width, height, hasImage && IsPile()));
}

void CObj::Draw(const plat::Rect& clip) {
    if (neverDrawn(GetDisplayGraphic())) return;
    bool grey = greyByStatus(*this);
    const ArtRecord art = drawnArt(*this);
    const bool pile = IsPile();
    // To a ghost all items look grey, whatever their own status.
    if (!grey) grey = PlayerIsGhost();
    const uint32_t flags = GetItemTileData(GetGraphic() + GetGraphicIncrement()).flags;
    if ((flags & kTileNoDraw) != 0 && !IsPrivilegedClient()) return;

    // The position comes from the stored rectangle, so ComputeRect must have run since the item
    // last moved or changed its picture.
    const int32_t x = GetRect().left - DrawManager::GetScrollX();
    const int32_t y = GetRect().top - DrawManager::GetScrollY();
    int32_t width = 0, height = 0;
    GetStaticArtSize(art, &width, &height);
    // Stands in for a missing picture with flat land art 0, in the box ComputeRect gave.
    if (width <= 0 || height <= 0)
        return grey ? DrawFlatLandGrey(0, x, y, clip) : DrawFlatLand(0, x, y, clip);

    uint16_t hue = NormalizeHue(GetDrawHue());
    if (hue > kHighestDrawnHue) return;
    const plat::Rect onScreen = {x, y, x + (GetRect().right - GetRect().left),
                                 y + (GetRect().bottom - GetRect().top)};
    const bool clipped = !inside(onScreen, clip) || pile;
    // Out of range and grey give the same hue but not the same look: only grey also drops the tile
    // flags below, which leaves a plain hued span.
    if (UpdateRange::GetRangeColor() && !InUpdateRange()) {
        hue = kHueGrey;
    } else if (grey) {
        hue = kHueGrey;
    }
    const bool highlighted = SceneHighlightedObject() == this;
    // A global that the span reads while drawing, so it must be set before drawImage. The
    // highlight overrides grey here.
    g_CurrentHueRow = ItemHueRow(hue, highlighted);

    ItemSpanFacts facts;
    facts.partialHue = !grey && (flags & kTilePartialHue) != 0;
    facts.foliage = !grey && (flags & kTileFoliage) != 0;
    facts.translucent = !grey && (flags & kTileTranslucent) != 0;
    facts.hued = hue != 0 || highlighted;
    // Tests the hue after greying, so greyed blood keeps its grey. Under the pointer, censored
    // blood stays red, as this fact outranks hued.
    facts.censoredBlood = hue == 0 && g_ConfigOptions.censorBlood && IsBlood();
    const SpanFunction span = ItemSpanFunction(facts);

    const bool circle =
        g_ConfigOptions.useCircleTrans && !IsLightTranslucentSpan(span) && CircleTrans::IsSeeThrough(*this);
    drawImage(span, art, clip, x, y, clipped, circle);
    if (pile) drawImage(span, art, clip, x + kPileOffset, y + kPileOffset, clipped, circle);
}

void CPreviewObj::Draw(const plat::Rect& clip) {
    ItemTileData* row = GetItemTileDataForUpdate(GetGraphic() + GetGraphicIncrement());
    if (row == nullptr) return CObj::Draw(clip);
    // The flags belong to a row shared by all items of this graphic. CObj::Draw reads them from
    // the tile data, so the bit is set just for that call and must be put back, or the others
    // would turn translucent too.
    const uint32_t saved = row->flags;
    row->flags |= kTileTranslucent;
    CObj::Draw(clip);
    row->flags = saved;
}
