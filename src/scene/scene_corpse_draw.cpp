// Corpses: the death pose of the dead creature's body (the corpse's amount), with the equipment the
// corpse-equipment message names drawn over a human's.
#include "render/render_anim_frame.h"
#include "render/render_draw_item.h"
#include "scene/scene_draw_manager.h"
#include "scene/scene_figure.h"
#include "scene/scene_mobile_frames.h"
#include "world/world_body_types.h"
#include "world/world_defs.h"
#include "world/world_items.h"
#include "world/world_object_manager.h"
#include "world/world_tile_data.h"

#include <algorithm>

namespace {

constexpr uint8_t kGreyStatusFlag = 0x80;

// The screen line the figure stands on, in world pixels: row 10 at Z 0 gives 220 + 20 = 240, and
// each step of Z lifts it by 4. ComputeRect and Draw share it so that rectangle and picture agree.
int32_t corpseAnchor(const CCorpse& corpse) {
    return 22 * corpse.GetRow() + 4 * (5 - corpse.GetZ());
}

// The animation body an item on the corpse draws, or 0 when it draws none.
uint16_t wornAnimation(const CDynamicItem* item, bool display) {
    if (item == nullptr) return 0;
    const uint16_t animation =
        GetItemTileData(display ? item->GetDisplayGraphic() : item->GetGraphic()).animation;
    return animation >= kFirstWornAnimation && animation < kFirstUnanimatedBody ? animation : 0;
}

// The corpse's own hue wins; the remap table's value applies only to hue 0.
uint16_t corpseHue(const CCorpse& corpse) {
    const uint16_t body = corpse.GetAmount();
    const DefTable* remap = DefManager::Table(kDefCorpse);
    if (corpse.GetHue() == 0 && remap != nullptr && remap->Contains(body))
        return static_cast<uint16_t>(remap->GetValue(body));
    return corpse.GetHue();
}

} // namespace

void CCorpse::ComputeRect() {
    const int32_t x0 = 22 * column + 1;
    const int32_t anchor = corpseAnchor(*this);
    SetScreenAnchor(anchor);
    // Starts as an empty rectangle at the anchor, which is what every early return below leaves.
    SetRect({x0, anchor, x0, anchor});
    SetCellShift(0);
    const uint16_t body = GetAmount();
    if (body >= kFirstUnanimatedBody) return;
    const ShownFrame shown = SelectCorpseFrameOf(*this, body);
    if (!shown) return;
    SetRect(AnchoredFrameRect(shown.frame, shown.mirrored, x0, anchor, nullptr));
    // Taken from the body's rectangle before equipment widens it.
    SetCellShift(FigureCellShift(GetRect(), x0));
    if (!IsHumanBody(body)) return;
    for (int32_t layer = 0; layer < kEquipmentEntries; ++layer) {
        if (layer == kUndrawnLayer) continue;
        const uint16_t animation = wornAnimation(CorpseLayerItem(*this, layer), false);
        if (animation == 0) continue;
        const ShownFrame worn = SelectCorpseFrameOf(*this, animation);
        if (!worn) continue;
        plat::Rect merged = GetRect();
        plat::Enclose(&merged, PlacedFrameRect(worn.frame, worn.mirrored, x0, anchor));
        SetRect(merged);
    }
}

void CCorpse::Draw(const plat::Rect& clip) {
    uint16_t hue = corpseHue(*this);
    const uint16_t body = GetAmount();
    if (body >= kFirstUnanimatedBody || DeathAnimList::Contains(GetSerial(), 0)) return;
    // Comes after corpseHue so that the status flag overrides both the corpse's own hue and the
    // table's.
    if ((GetStatusFlags() & kGreyStatusFlag) != 0) hue = kHueGrey;
    plat::Rect cut = clip;
    const int32_t anchor = corpseAnchor(*this);
    // Outside part drawing, nothing below the anchor line is painted: anchor 240 with scroll 100
    // cuts the clip at screen row 140.
    if (g_DrawingSpritePart == 0) cut.bottom = std::min(cut.bottom, anchor - DrawManager::GetScrollY());
    const int32_t x0 = 22 * column + 1;
    // For a ghost player the body and all its equipment turn grey, whatever their hues.
    const bool ghost = PlayerIsGhost();

    const ShownFrame shown = SelectCorpseFrameOf(*this, body);
    if (shown)
        DrawAnimFrame(shown.mirrored, ghost ? kHueGrey : hue, x0, anchor, cut, shown.record.palette(),
                      shown.frame);
    if (!IsHumanBody(body)) return;
    // Later layers paint over earlier ones, so the order has to follow the way the corpse faces.
    for (const uint8_t layer : EquipmentDrawOrder(GetDirection())) {
        if (layer == kUndrawnLayer || layer == kMountLayer) continue;
        const CDynamicItem* item = CorpseLayerItem(*this, layer);
        const uint16_t animation = wornAnimation(item, true);
        if (animation == 0) continue;
        const ShownFrame worn = SelectCorpseFrameOf(*this, animation);
        if (!worn) continue;
        // The item cannot be null here, since wornAnimation gives 0 for null and the loop has
        // moved on.
        uint16_t wornHue = item->GetDrawHue();
        if (ghost) {
            wornHue = kHueGrey;
        } else if ((GetItemTileData(item->GetDisplayGraphic()).flags & kTilePartialHue) != 0) {
            // The partial bit joins the item's own hue; the ghost's grey goes out without it.
            wornHue |= kHuePartial;
        }
        DrawAnimFrame(worn.mirrored, wornHue, x0, anchor, cut, worn.record.palette(), worn.frame);
    }
}
