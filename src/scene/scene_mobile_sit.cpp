// Mobiles and the player seated on a chair: the test, the pose built from the standing frames of the
// body and its worn layers, and the rectangle, picture and hit test of that pose.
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
#include "scene/scene_sit_pose.h"
#include "world/world_body_types.h"
#include "world/world_defs.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_tile_data.h"
#include "world/world_walk.h"

#include <array>
#include <cstdlib>

namespace {

constexpr uint16_t kSeeHiddenBody = 987;
constexpr uint16_t kTunicAnimation = 528;
constexpr int32_t kRectMargin = 16;
constexpr int32_t kRectMarginBelow = 32;

// A body the table does not hold, or any body while there is no table, comes back unmapped, so the
// result can be used without a further check. The range is tested before the lookup because the
// table is keyed by 16 bits.
uint16_t remappedBody(int32_t body) {
    const DefTable* remap = DefManager::Table(kDefBody);
    if (remap == nullptr || body < 0 || body > 0xFFFF || !remap->Contains(static_cast<uint16_t>(body)))
        return static_cast<uint16_t>(body);
    return remap->Lookup(static_cast<uint16_t>(body), 0);
}

// False while there is no player, so hidden mobiles then stay undrawn.
bool playerSeesHidden() {
    return g_pPlayerObject != nullptr && g_pPlayerObject->GetBody() == kSeeHiddenBody;
}

bool hidden(const CMobile& mobile) {
    return (mobile.GetStatusFlags() & CMobile::kHiddenFlag) != 0;
}

// The tile-data animation of a worn item, when it draws one.
uint16_t wornAnimation(const CDynamicItem* item) {
    if (item == nullptr) return 0;
    const uint16_t animation = GetItemTileData(item->GetGraphic()).animation;
    // An animation outside the worn range becomes 0, which leaves callers one value to test for an
    // item that draws nothing.
    return animation >= kFirstWornAnimation && animation < kFirstUnanimatedBody ? animation : 0;
}

// Frame 0 of a seated record.
struct SitFrame {
    // Kept beside the frame because decoding needs its palette, and because its frame count is
    // wanted even when frame 0 is empty.
    AnimRecord record;
    AnimFrame frame;
};
// The record can be present while the frame is empty; BuildPose reports the two cases apart, as
// kNoRecord and kNoFrame.
SitFrame sitFrame(uint16_t animationBody, int32_t direction) {
    SitFrame f;
    f.record = AnimationById(SitAnimationRecord(remappedBody(animationBody), direction));
    if (f.record) f.frame = f.record.frame(0);
    return f;
}

// What the seated drawing, rectangle and hit test share of one mobile.
class SitFigure {
public:
    // Only kDraw is ever tested, for the robe a female body is drawn in; the other two name the
    // caller's purpose.
    enum class Use { kDraw, kHitTest, kRect };

    // The direction is fitted to g_SitPose, whose chair IsSittingOnChair sets. That test must have
    // succeeded for this same mobile last, or the figure is turned for another one's chair.
    SitFigure(const CMobile& mobile, Use use) : mobile_(mobile), player_(mobile.IsPlayer()), use_(use) {
        direction_ = mobile.GetDirection();
        AdjustSitDirection(g_SitPose, &direction_);
        body_ = remappedBody(mobile.GetBody());
        GetMobileAnchor(mobile, &anchorX_, &anchorY_);
    }

    // A rectangle of no width or height, for a figure that has no picture to enclose.
    plat::Rect AnchorPoint() const { return {anchorX_, anchorY_, anchorX_, anchorY_}; }

    // False when the figure is not shown at all.
    bool ChooseFixedHue() {
        // The player is never refused: hiding only turns it grey. Returning here also keeps the
        // highlight, mark and queue hues off the player.
        if (player_) {
            fixedHue_ = hidden(mobile_) ? kHueGrey : 0;
            return true;
        }
        if (hidden(mobile_)) {
            if (!playerSeesHidden()) return false;
            fixedHue_ = kHueGrey;
        }
        // Later tests override earlier ones: the highlight replaces the grey of a hidden mobile,
        // and a mark replaces the highlight.
        if (SceneHighlightedMobile() == &mobile_) fixedHue_ = GetNotorietyHue(&mobile_);
        if (IsMarkedMobile(mobile_.GetSerial())) fixedHue_ = kHueMarked;
        // Has to come last, since it reads whether the mark set the hue. A marked and selected
        // mobile gets kHueSelectedMarked, one that is merely selected kHueSelected.
        if (SceneIsHelpQueueSelected(mobile_.GetSerial()))
            fixedHue_ = fixedHue_ == kHueMarked ? kHueSelectedMarked : kHueSelected;
        return true;
    }

    enum class Built { kPose, kNoRecord, kNoFrame };

    // Into g_SitPose: the body, then its worn layers. frameCount: where the body record's count goes.
    Built BuildPose(const plat::Rect* clip, uint16_t* frameCount) {
        SitPose& pose = g_SitPose;
        // World anchor less scroll gives the screen place; taking off the pose's anchor column and
        // row then gives its top left corner, so that the anchor falls on that cell of the pose.
        pose.x = anchorX_ - DrawManager::GetScrollX() - kSitAnchorColumn;
        pose.y = anchorY_ - DrawManager::GetScrollY() - kSitAnchorRow;
        pose.clip = clip;
        pose.mirror = GetAnimDirection(direction_).mirrored ? 1 : 0;
        pose.direction = direction_;
        // g_SitPose is shared by every seated mobile, so what the last build left must go before
        // the body is decoded.
        pose.Clear();

        const SitFrame body = sitFrame(body_, direction_);
        if (!body.record || body.record.frameCount() == 0) return Built::kNoRecord;
        if (frameCount != nullptr) *frameCount = static_cast<uint16_t>(body.record.frameCount());
        if (!body.frame) return Built::kNoFrame;
        // The hue lookup takes the mobile's own body and not body_, since the remap table is keyed
        // by bodies before remapping.
        uint16_t hue = fixedHue_ != 0 ? fixedHue_ : BodyHue(mobile_.GetBody(), mobile_.GetHue());
        // Overrides even a fixed hue. IsSittingOnChair refuses ghost bodies, so for a mobile it
        // accepted the states differ only when the player is the ghost.
        if (ghostStatesDiffer()) hue = kHueGrey;
        DecodeFrameToSitPose(pose, hue, body.record.palette(), body.frame);
        if (player_ || IsHumanBody(body_)) decodeLayers();
        return Built::kPose;
    }

    // The union of the body's and the worn layers' frame 0, with room around it.
    bool Rect(plat::Rect* out, uint16_t* frameCount) {
        // Works from the frames alone and leaves g_SitPose's picture untouched. The frame count is
        // stored even if frame 0 is empty and the result is false.
        const SitFrame body = sitFrame(body_, direction_);
        if (body.record && frameCount != nullptr)
            *frameCount = static_cast<uint16_t>(body.record.frameCount());
        if (!body.frame) return false;
        const bool mirrored = GetAnimDirection(direction_).mirrored;
        *out = PlacedFrameRect(body.frame, mirrored, anchorX_, anchorY_);
        std::array<uint16_t, CMobile::kLayerSlots> worn{};
        WornGraphics(mobile_, worn);
        // Plain layer order will do, because a union does not depend on the order it is built in.
        for (int32_t layer = 1; layer <= kMountLayer; ++layer) {
            if (layer == kUndrawnLayer) continue;
            // Covered layers are left out here for the player alone, while decodeLayers leaves
            // them out for everyone. The rectangle of another mobile may therefore take in clothes
            // that are not drawn.
            if (player_ && IsEquipLayerHidden(layer, worn)) continue;
            const uint16_t animation = wornAnimation(mobile_.GetLayer(layer));
            if (animation == 0) continue;
            const SitFrame f = sitFrame(animation, direction_);
            if (f.frame) plat::Enclose(out, PlacedFrameRect(f.frame, mirrored, anchorX_, anchorY_));
        }
        // A union 50 wide and 60 high becomes 82 wide (16 + 50 + 16) and 108 high (16 + 60 + 32).
        out->left -= kRectMargin;
        out->top -= kRectMargin;
        out->right += kRectMargin;
        out->bottom += kRectMarginBelow;
        return true;
    }

private:
    bool ghostStatesDiffer() const {
        return g_pPlayerObject != nullptr && g_pPlayerObject->IsGhostBody() != mobile_.IsGhostBody();
    }

    std::span<const uint8_t> layerOrder() const {
        if (player_) return EquipmentDrawOrder(static_cast<uint8_t>(direction_));
        // Either of these two garments, each on its own layer, puts a mobile back on the ordinary
        // drawing order; otherwise it gets the order made for sitting.
        const bool longRobe = wornAnimation(mobile_.GetLayer(13)) == kRobeAnimation ||
                              wornAnimation(mobile_.GetLayer(19)) == kTunicAnimation;
        return longRobe ? EquipmentDrawOrder(static_cast<uint8_t>(direction_))
                        : SitEquipmentDrawOrder(static_cast<uint8_t>(direction_));
    }

    void decodeLayers() {
        std::array<uint16_t, CMobile::kLayerSlots> worn{};
        WornGraphics(mobile_, worn);
        const CDynamicItem* hood = mobile_.GetLayer(kHoodLayer);
        // Only this one graphic hides hair and beard; any other item on the hood layer leaves them
        // showing.
        const bool hooded = hood != nullptr && hood->GetGraphic() == kHoodGraphic;
        const std::span<const uint8_t> order = layerOrder();
        for (size_t entry = 1; entry < order.size(); ++entry) {
            const int32_t layer = order[entry];
            const CDynamicItem* item = mobile_.GetLayer(layer);
            if (layer == kUndrawnLayer || item == nullptr || IsEquipLayerHidden(layer, worn)) continue;
            if (hooded && IsHairLayerItem(*item)) continue;
            uint16_t animation = wornAnimation(item);
            if (animation == 0) continue;
            if (use_ == Use::kDraw && mobile_.GetBody() == kFemaleBody && animation == kRobeAnimation)
                animation = kFemaleRobeAnimation;
            const SitFrame f = sitFrame(animation, direction_);
            if (!f.frame) continue;
            // The partial-hue bit is added to the item's own hue alone. A fixed hue replaces both
            // hue and bit.
            uint16_t hue = fixedHue_;
            if (hue == 0) {
                hue = item->GetDrawHue();
                if ((GetItemTileData(item->GetGraphic()).flags & kTilePartialHue) != 0) hue |= kHuePartial;
            }
            if (ghostStatesDiffer()) hue = kHueGrey;
            DecodeFrameToSitPose(g_SitPose, hue, f.record.palette(), f.frame);
        }
    }

    const CMobile& mobile_;
    const bool player_;
    const Use use_;
    int32_t direction_ = 0;
    // The remapped body, used for the frame and the human test; the hue and female tests read the
    // mobile's own body.
    uint16_t body_ = 0;
    int32_t anchorX_ = 0;
    int32_t anchorY_ = 0;
    // 0 means body and items keep their own hues. ChooseFixedHue sets it, so it must run before
    // BuildPose.
    uint16_t fixedHue_ = 0;
};

// Must accept whatever IsSittingOnChair would take as a chair: a seat missed here leaves the
// cell's count at 0, and the search then gives up before looking.
bool isSeat(const CDrawItem& item) {
    return item.IsObj() && !item.IsMobile() && FindSitChair(item.GetGraphic()) >= 0;
}

// In place before main, so the cells count every seat from the first filing on.
[[maybe_unused]] const bool g_seatTestInstalled = (DrawMapThingie::SetSeatTest(isSeat), true);

} // namespace

// g_SitPose is written only on success; after false it still names the chair of an earlier mobile.
bool IsSittingOnChair(const CMobile& mobile) {
    const uint16_t body = mobile.GetBody();
    if (!mobile.IsLinked() || body < kFirstWornAnimation || body >= kFirstUnanimatedBody ||
        mobile.IsGhostBody())
        return false;
    const bool walking = mobile.IsPlayer() ? IsWalkInProgress() : mobile.GetStepMovesLeft() != 0;
    if (walking || mobile.GetLayer(kMountLayer) != nullptr) return false;
    // A chair is an object filed with a key within one of its height, so only the keys within two of
    // the mobile's height can hold one, and a cell without a seat holds none.
    const int32_t z = mobile.GetZ();
    if (DrawMapThingie::SeatCount(mobile.GetX(), mobile.GetY()) == 0) return false;
    // For a mobile at height 10 the walk covers keys 8 to 12, and the chair itself must stand at
    // 9, 10 or 11. The first match in key order wins.
    for (const CDrawItem* item = DrawMapThingie::FirstFrom(mobile.GetX(), mobile.GetY(), z - 2);
         item != nullptr && item->GetSortKey() <= z + 2; item = item->GetNext()) {
        if (item->GetX() != mobile.GetX() || item->GetY() != mobile.GetY()) continue;
        if (std::abs(item->GetZ() - mobile.GetZ()) >= 2 || !item->IsObj() || item->IsMobile()) continue;
        const int32_t chair = FindSitChair(item->GetGraphic());
        if (chair < 0) continue;
        g_SitPose.chair = chair;
        return true;
    }
    return false;
}

void CMobile::ComputeSitRect() {
    SitFigure figure(*this, SitFigure::Use::kRect);
    SetScreenAnchor(MobileScreenAnchor(*this));
    SetCellShift(0);
    // The point is stored first, so a mobile that is hidden or has no frame does not keep its
    // previous rectangle after the early returns.
    SetRect(figure.AnchorPoint());
    if (!IsPlayer() && hidden(*this) && !playerSeesHidden()) return;
    plat::Rect r;
    if (!figure.Rect(&r, &Action().frameCount)) return;
    // Runs after the margins are added and before the rectangle is stored: effects are measured
    // against the padded size, and DrawMobileEffects later centres them on the stored one.
    GrowRectForEffects(*this, &r);
    SetRect(r);
}

void CMobile::DrawSitting(const plat::Rect& clip) {
    SitFigure figure(*this, SitFigure::Use::kDraw);
    if (!figure.ChooseFixedHue()) return;
    const SitFigure::Built built = figure.BuildPose(&clip, &Action().frameCount);
    // An empty frame shrinks the rectangle to the anchor, while a missing record leaves it as it
    // was. Neither draws anything, effects included.
    if (built == SitFigure::Built::kNoFrame) SetRect(figure.AnchorPoint());
    if (built != SitFigure::Built::kPose) return;
    ComposeSitPose(g_SitPose);
    DrawMobileEffects(*this, clip);
}

int CMobile::HitTestSitting(int32_t worldX, int32_t worldY) const {
    SitFigure figure(*this, SitFigure::Use::kHitTest);
    // The pose is built again because g_SitPose may hold another mobile by now. This overwrites
    // it, so a pose must be composed before any hit test runs. A mobile not shown to the player
    // cannot be hit.
    if (!figure.ChooseFixedHue() || figure.BuildPose(nullptr, nullptr) != SitFigure::Built::kPose) return 0;
    return SitPoseHitTest(g_SitPose, worldX, worldY);
}
