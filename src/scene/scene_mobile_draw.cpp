// Mobiles and the player standing, walking or riding: the body's frame with its shadow, the mount
// under it, the worn layers in their order for the direction, hues and highlights, and the effects
// that cling to them. A mobile seated on a chair is handed to the seated pose instead.
#include "net/shard_record.h"
#include "render/render_anim_frame.h"
#include "render/render_art.h"
#include "render/render_draw_item.h"
#include "render/render_effects.h"
#include "render/render_sprites.h"
#include "scene/scene_draw_manager.h"
#include "scene/scene_figure.h"
#include "scene/scene_mobile_frames.h"
#include "scene/scene_services.h"
#include "world/world_body_types.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_tile_data.h"

#include <algorithm>
#include <array>

namespace {

// Computes the rectangle of a mobile's figure and paints it, with CMobile's methods handing seated
// mobiles to the sitting code and the rest to a FigureDrawing built for that one call. Both passes
// select the body's frame first and give up without one, then add mount, worn layers and effects.
// Painting runs back to front, so the order of the draw calls decides what covers what. Selecting
// frames goes through a shared cache, so a frame may not survive a later selection.
constexpr uint8_t kHiddenFlag = CMobile::kHiddenFlag;

bool wornAnimationDrawn(int32_t animation) {
    return animation >= kFirstWornAnimation && animation < kFirstUnanimatedBody;
}

// The mount's creature may be any animated body: its frame must lie inside the rectangle it is
// drawn in.
bool mountAnimationDrawn(int32_t animation) {
    return animation > 0 && animation < kFirstUnanimatedBody;
}

// Ghost bodies borrow the frames of the body numbered two lower, so 402 is shown as 400.
uint16_t ghostShape(uint16_t body, bool ghost) {
    return ghost ? static_cast<uint16_t>(body - 2) : body;
}

// The animation a worn item draws on this body; 0 when it draws none.
uint16_t layerAnimation(const CDynamicItem& item, uint16_t body) {
    uint16_t animation = GetItemTileData(item.GetDisplayGraphic()).animation;
    // The robe is swapped before the range test, so the replacement animation is the one checked.
    if (body == kFemaleBody && animation == kRobeAnimation) animation = kFemaleRobeAnimation;
    return wornAnimationDrawn(animation) ? animation : 0;
}

uint16_t layerHue(const CDynamicItem& item, uint16_t override, bool grey) {
    // Grey wins over everything and is returned bare. Otherwise the override comes before the
    // item's own hue, and the partial flag is added to either when the tile data asks for it.
    if (grey) return kHueGrey;
    uint16_t hue = override != 0 ? override : item.GetDrawHue();
    if (hue != kHueGrey && (GetItemTileData(item.GetDisplayGraphic()).flags & kTilePartialHue) != 0)
        hue |= kHuePartial;
    return hue;
}

void draw(const ShownFrame& shown, uint16_t hue, int32_t x, int32_t y, const plat::Rect& clip) {
    DrawAnimFrame(shown.mirrored, hue, x, y, clip, shown.record.palette(), shown.frame);
}

// The hue a mobile other than the player is drawn in instead of its own, or 0.
uint16_t highlightHue(const CMobile& mobile) {
    const CPlayerMobile* player = g_pPlayerObject.get();
    const uint32_t serial = mobile.GetSerial();
    HighlightFacts facts;
    // Being under the pointer counts only while targeting or while the player is in war mode.
    const bool pointed = (SceneIsTargeting() || (player != nullptr && player->IsWarMode())) &&
                         SceneHighlightedMobile() == &mobile;
    // The serial test keeps a mobile with serial 0 from matching a player whose attack target or
    // status bar mobile is also 0.
    facts.notable = (player != nullptr && serial != 0 &&
                     (player->GetAttackTarget() == serial || player->GetStatusBarMobile() == serial)) ||
                    pointed;
    facts.notorietyHue = GetNotorietyHue(&mobile);
    facts.hidden = (mobile.GetStatusFlags() & kHiddenFlag) != 0;
    facts.marked = IsMarkedMobile(serial);
    facts.helpQueueSelected = SceneIsHelpQueueSelected(serial);
    return ChooseHighlightHue(facts);
}

void setAnchorRect(const CMobile& mobile, plat::Rect* rect) {
    int32_t x = 0, y = 0;
    GetMobileAnchor(mobile, &x, &y);
    *rect = {x, y, x, y};
}

} // namespace

// The standing figure of a mobile or the player, shared by both classes' rectangles and pictures.
class FigureDrawing {
public:
    explicit FigureDrawing(CMobile& mobile) : mobile_(mobile), player_(mobile.IsPlayer()) {}

    // Sets the screen anchor and the cell shift; false (with the point rectangle) when there is no
    // frame to show.
    bool ComputeRect(bool shadowRoom, plat::Rect* out) {
        mobile_.SetScreenAnchor(MobileScreenAnchor(mobile_));
        int32_t x = 0, y = 0;
        GetMobileAnchor(mobile_, &x, &y);
        *out = {x, y, x, y};
        // Reset before the early returns, so a mobile without a frame does not keep the shift of
        // an earlier picture.
        mobile_.SetCellShift(0);
        const uint16_t body = mobile_.GetBody();
        if (body >= kFirstUnanimatedBody) return false;
        const ShownFrame shown = bodyFrame(ghostShape(body, mobile_.IsGhostBody()));
        if (!shown) return false;
        int32_t height = 0;
        *out = AnchoredFrameRect(shown.frame, shown.mirrored, x, y, &height);
        // Taken from the body's frame alone, before the shadow, layers and effects widen the
        // rectangle.
        mobile_.SetCellShift(FigureCellShift(*out, x));
        // The shadow needs room on the right of half the frame's height: a frame 60 high adds 30
        // pixels.
        if (shadowRoom && BodyCastsShadow(body)) out->right += height >> 1;
        if (IsHumanBody(body)) mergeWornLayers(x, y, out);
        GrowRectForEffects(mobile_, out);
        return true;
    }

    // False when there is no frame to show: the rectangle is then the anchor point.
    bool Draw(const plat::Rect& clip) {
        const uint16_t body = mobile_.GetBody();
        const uint16_t bodyHue = BodyHue(body, mobile_.GetHue());
        const bool hidden = (mobile_.GetStatusFlags() & kHiddenFlag) != 0;
        // The player is never highlighted: its override is grey while hidden and 0 otherwise.
        const uint16_t override = player_ ? (hidden ? kHueGrey : 0) : highlightHue(mobile_);
        const bool greyWorld = !player_ && PlayerIsGhost();

        plat::Rect cut = clip;
        const int32_t anchor = MobileScreenAnchor(mobile_);
        // The anchor includes the scroll, which is taken off to reach clip coordinates: anchor 900
        // with scroll 600 cuts at 300. Only the figure is cut; the effects at the end get the full
        // clip.
        if (g_DrawingSpritePart == 0 && body < kFirstWornAnimation)
            cut.bottom = std::min(cut.bottom, anchor - DrawManager::GetScrollY());
        int32_t x = 0, y = 0;
        GetMobileAnchor(mobile_, &x, &y);

        ShownFrame shown = bodyFrame(ghostShape(body, mobile_.IsGhostBody()));
        if (!shown) return false;
        // A ghost player sees others in grey first of all, then a highlight applies, then the
        // body's own hue.
        const uint16_t hue = greyWorld ? kHueGrey : (override != 0 ? override : bodyHue);
        // Only the player loses the body shadow when hidden or a ghost; other mobiles keep theirs.
        const bool shadow = BodyCastsShadow(body) && !(player_ && (hidden || mobile_.IsGhostBody()));
        if (shadow) DrawFrameShadow(shown.mirrored, x, y, cut, shown.frame);

        // The mount is painted after the rider's shadow and before the rider, so that the rider
        // covers it.
        if (const CDynamicItem* mount = layerItem(kMountLayer)) {
            const ShownFrame ridden = SelectMobileFrame(mobile_, MountAnimationBody(mount->GetGraphic()));
            if (ridden) {
                DrawFrameShadow(ridden.mirrored, x, y, cut, ridden.frame);
                const bool greyMount = greyWorld || (player_ && hidden);
                draw(ridden, greyMount ? kHueGrey : MountHue(*mount), x, y, cut);
            }
            // The mount's record may have taken the rider's place in the cache.
            shown = SelectMobileFrame(mobile_, body);
        }
        // Tested again because the frame may have been selected anew after the mount, and that
        // selection can come back empty.
        if (shown) draw(shown, hue, x, y, cut);
        if (IsHumanBody(body)) drawWornLayers(x, y, cut, override, greyWorld);
        DrawMobileEffects(mobile_, clip);
        return true;
    }

private:
    ShownFrame bodyFrame(uint16_t shape) {
        ShownFrame shown = SelectMobileFrame(mobile_, shape);
        // Both the rectangle and the drawing pass refresh the action's frame count here. Mount and
        // worn layers call SelectMobileFrame directly, so their counts never replace the body's.
        if (shown.record) mobile_.Action().frameCount = static_cast<uint16_t>(shown.record.frameCount());
        return shown;
    }

    const CDynamicItem* layerItem(int32_t layer) const {
        // The corpse is passed only for mobiles other than the player, whose layers are looked up
        // without it.
        return ShownLayerItem(mobile_, layer, player_ ? nullptr : dyingCorpse_);
    }

    void mergeWornLayers(int32_t x, int32_t y, plat::Rect* out) {
        for (int32_t layer = 1; layer <= kMountLayer; ++layer) {
            if (layer == kUndrawnLayer) continue;
            const CDynamicItem* item = layerItem(layer);
            if (item == nullptr) continue;
            const bool mount = layer == kMountLayer;
            const uint16_t animation = mount ? MountAnimationBody(item->GetGraphic())
                                             : GetItemTileData(item->GetDisplayGraphic()).animation;
            // The mount is held to the wider range of animated bodies, since a worn-item test
            // would refuse low creature numbers.
            if (!(mount ? mountAnimationDrawn(animation) : wornAnimationDrawn(animation))) continue;
            const ShownFrame worn = SelectMobileFrame(mobile_, animation);
            if (!worn) continue;
            plat::Rect r = AnchoredFrameRect(worn.frame, worn.mirrored, x, y, nullptr);
            // The mount also gets half its frame's width on the right, whatever shadowRoom says: a
            // frame 80 wide adds 40.
            if (mount) r.right += worn.frame.width >> 1;
            plat::Enclose(out, r);
        }
    }

    void drawWornLayers(int32_t x, int32_t y, const plat::Rect& cut, uint16_t override, bool greyWorld) {
        std::array<uint16_t, CMobile::kLayerSlots> worn{};
        // Gathered before the loop, because whether one layer is hidden is judged against the
        // whole set of worn graphics.
        WornGraphics(mobile_, worn);
        const CDynamicItem* hood = layerItem(kHoodLayer);
        // An item in the hood layer hides the hair only when it has this one graphic.
        const bool hooded = hood != nullptr && hood->GetGraphic() == kHoodGraphic;
        // With a dying corpse the hiding rule is skipped, as the worn graphics are read from the
        // mobile and not from the corpse.
        const bool own = player_ || dyingCorpse_ == nullptr;
        // The player's override is either grey or 0, so turning it into this flag lets layerHue be
        // given 0 for the player without losing anything.
        const bool grey = greyWorld || (player_ && override == kHueGrey);
        const std::span<const uint8_t> order = EquipmentDrawOrder(mobile_.GetDirection());
        // Starts at the second entry; later entries are painted over earlier ones.
        for (size_t entry = 1; entry < order.size(); ++entry) {
            const int32_t layer = order[entry];
            if (layer == kUndrawnLayer) continue;
            const CDynamicItem* item = layerItem(layer);
            if (item == nullptr || (hooded && IsHairLayerItem(*item))) continue;
            if (own && IsEquipLayerHidden(layer, worn)) continue;
            const uint16_t animation = layerAnimation(*item, mobile_.GetBody());
            if (animation == 0) continue;
            const ShownFrame frame = SelectMobileFrame(mobile_, animation);
            if (frame) draw(frame, layerHue(*item, player_ ? 0 : override, grey), x, y, cut);
        }
    }

    CMobile& mobile_;
    const bool player_;
    // Looked up once per object. It reads mobile_, which therefore has to stay declared above it.
    const CCorpse* dyingCorpse_ = DyingCorpse(mobile_);
};

void CMobile::ComputeRect() {
    if (IsSittingOnChair(*this)) return ComputeSitRect();
    plat::Rect r;
    // The result can be ignored, since without a frame r holds the anchor point and is still valid
    // to store.
    FigureDrawing(*this).ComputeRect(true, &r);
    SetRect(r);
}

void CMobile::ComputeFullRect(plat::Rect* out) {
    if (out == nullptr) return;
    // Leaves the mobile's stored rectangle alone, but still sets its screen anchor, cell shift and
    // frame count. No shadow room is added for the body.
    FigureDrawing(*this).ComputeRect(false, out);
}

void CMobile::Draw(const plat::Rect& clip) {
    // The player is drawn whatever its drawable flag says.
    if (GetBody() >= kFirstUnanimatedBody || (!IsPlayer() && !IsDrawable())) return;
    if (IsSittingOnChair(*this)) return DrawSitting(clip);
    if (FigureDrawing(*this).Draw(clip)) return;
    plat::Rect anchor;
    setAnchorRect(*this, &anchor);
    // Nothing was painted, so the rectangle shrinks to the anchor point instead of keeping the
    // extent of an earlier picture.
    SetRect(anchor);
}

void CMobile::GetScreenPos(int32_t* screenX, int32_t* screenY) const {
    // This is the same anchor point the figure's frames are placed on.
    GetMobileAnchor(*this, screenX, screenY);
}
