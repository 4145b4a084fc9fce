/*
 * Turns the state of a mobile or corpse into the animation frame it shows, and works out the
 * place, hue and worn items that go with it. MobileAnimState gathers the inputs, the selection
 * names an animation id and frame number, and frameOf turns those into a record, a frame and a
 * mirror flag. Picking asks through the same path as drawing, so both get the same frame. A corpse
 * skips the state and is chosen by its direction alone. GrowRectForEffects has to widen the
 * rectangle, and its caller store it, before DrawMobileEffects reads it back from the mobile.
 */
#include "scene/scene_mobile_frames.h"

#include "render/render_art.h"
#include "render/render_effects.h"
#include "scene/scene_draw_manager.h"
#include "scene/scene_figure.h"
#include "world/world_body_types.h"
#include "world/world_defs.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_tile_data.h"
#include "world/world_walk.h"

#include <array>

namespace {

constexpr uint32_t kDyingBit = 0x80000000;
constexpr uint8_t kHairLayer = 11;
constexpr uint8_t kBeardLayer = 16;
// Capacity of the arrays GetAttachedEffects fills. Growing the rectangle and drawing share it, so
// both work from the same number of effects.
constexpr int32_t kMaxEffects = 16;

ShownFrame frameOf(const AnimSelection& chosen) {
    ShownFrame shown;
    shown.record = AnimationById(chosen.animationId);
    // The sign is tested before the cast below, which would turn -1 into 4294967295. A missing
    // record or a negative frame gives a wholly empty result, mirror flag included.
    if (!shown.record || chosen.frame < 0) return {};
    shown.frame = shown.record.frame(static_cast<uint32_t>(chosen.frame));
    shown.mirrored = chosen.mirrored;
    return shown;
}

// 0 stands both for no item and for an item whose tile data names animation 0, so MobileAnimState
// passes hasLayer1 and hasLayer2 separately.
uint16_t animationOf(const CObj* item) {
    return item != nullptr ? GetItemTileData(item->GetGraphic()).animation : 0;
}

} // namespace

AnimRecord AnimationById(int32_t animationId) {
    if (animationId < 0) return {};
    return GetAnimation(static_cast<uint32_t>(animationId));
}

AnimSelectState MobileAnimState(const CMobile& mobile) {
    const bool player = mobile.IsPlayer();
    const CMobile::ActionState& action = mobile.GetActionState();
    AnimSelectState s;
    s.direction = mobile.GetDirection();
    s.frameCounter = player ? PlayerFrameCounter() : mobile.GetFrameCounter();
    s.currentFrame = mobile.GetCurrentFrame();
    s.action = action.action + action.repeatsLeft;
    s.running = player ? IsPlayerRunning() : mobile.IsRunning();
    s.standing = mobile.IsStanding();
    // A ghost body is selected as at peace even while its war flag is set.
    s.warMode = mobile.IsWar() && !mobile.IsGhostBody();
    // Only a human body counts as mounted; another body with an item on the mount layer is
    // selected as if on foot.
    s.mounted = IsHumanBody(mobile.GetBody()) && mobile.GetLayer(kMountLayer) != nullptr;
    const CDynamicItem* first = mobile.GetLayer(1);
    const CDynamicItem* second = mobile.GetLayer(2);
    s.hasLayer1 = first != nullptr;
    s.layer1Animation = animationOf(first);
    s.hasLayer2 = second != nullptr;
    s.layer2Animation = animationOf(second);
    s.layer2Light =
        second != nullptr && (GetItemTileData(second->GetGraphic()).flags & kTileLightSource) != 0;
    // Fixed while one action plays, so that every draw and pick of it agrees.
    s.variant = ((mobile.GetSerial() ^ mobile.GetLastActionTime()) & 1) != 0;
    return s;
}

// The state is gathered afresh on each call, so a body and its worn layers stay in step only if
// the mobile does not change between their calls.
ShownFrame SelectMobileFrame(const CMobile& mobile, uint16_t animationBody) {
    return frameOf(SelectAnimFrame(animationBody, MobileAnimState(mobile)));
}

ShownFrame SelectCorpseFrameOf(const CCorpse& corpse, uint16_t animationBody) {
    return frameOf(SelectCorpseFrame(animationBody, corpse.GetDirection()));
}

// mirror may be null. It is written even when no frame is found, and is then false if the lookup
// came back empty.
AnimFrame CurrentMobileFrame(const CMobile& mobile, uint16_t animationBody, bool* mirror) {
    const ShownFrame shown = SelectMobileFrame(mobile, animationBody);
    if (mirror != nullptr) *mirror = shown.mirrored;
    return shown.frame;
}

AnimFrame CurrentCorpseFrame(const CCorpse& corpse, bool* mirror) {
    if (mirror != nullptr) *mirror = false;
    // A corpse's amount holds its body number, so the same value is range-tested here and passed
    // on as the animation body. The mirror flag is already cleared by then, so this early return
    // leaves it defined.
    if (corpse.GetAmount() >= kFirstUnanimatedBody) return {};
    const ShownFrame shown = SelectCorpseFrameOf(corpse, corpse.GetAmount());
    if (mirror != nullptr) *mirror = shown.mirrored;
    return shown.frame;
}

// A row is 22 pixels and a height unit lifts by 4: row 10 at draw height 5 gives 220, and at draw
// height 10 gives 220 - 20 = 200.
int32_t MobileScreenAnchor(const CMobile& mobile) {
    return 22 * mobile.GetRow() + 4 * (5 - mobile.GetDrawZ());
}

// Either pointer may be null. The offset within a step is added here and is not part of
// MobileScreenAnchor, so a caller that places pictures needs this function.
void GetMobileAnchor(const CMobile& mobile, int32_t* anchorX, int32_t* anchorY) {
    int32_t offsetX = -mobile.GetScreenOffsetX(), offsetY = -mobile.GetScreenOffsetY();
    if (mobile.IsPlayer()) GetPlayerWalkOffset(&offsetX, &offsetY);
    if (anchorX != nullptr) *anchorX = 22 * mobile.GetColumn() + offsetX + 1;
    if (anchorY != nullptr) *anchorY = MobileScreenAnchor(mobile) + offsetY;
}

// The mount's graphic is first mapped to another item, and the tile data of that item names the
// animation. MountHue maps the same graphic to a creature body instead.
uint16_t MountAnimationBody(uint16_t mountGraphic) {
    return GetItemTileData(MountAnimationItem(mountGraphic)).animation;
}

// An own hue of 0 means none. Own hue 33 returns 33 whatever the body; own hue 0 returns the remap
// value, or 0 if the table is missing or lacks the body.
uint16_t BodyHue(uint16_t body, uint16_t ownHue) {
    if (ownHue != 0) return ownHue;
    const DefTable* remap = DefManager::Table(kDefBody);
    return remap != nullptr && remap->Contains(body) ? static_cast<uint16_t>(remap->GetValue(body)) : 0;
}

uint16_t MountHue(const CObj& mount) {
    return BodyHue(MountItemToBody(mount.GetGraphic()), mount.GetHue());
}

const CCorpse* DyingCorpse(const CMobile& mobile) {
    if ((mobile.GetSerial() & kDyingBit) == 0) return nullptr;
    const CDynamicItem* corpse = DeathAnimList::FindCorpse(mobile.GetSerial());
    // The item is checked to be a corpse before the downcast. A null result makes ShownLayerItem
    // fall back to the mobile's own layers.
    return corpse != nullptr && corpse->IsCorpse() ? static_cast<const CCorpse*>(corpse) : nullptr;
}

// The equipment table holds serials, not pointers, so the children are searched. A serial whose
// item is no longer among them gives null, as an empty slot does.
const CDynamicItem* CorpseLayerItem(const CCorpse& corpse, int32_t layer) {
    const uint32_t serial = corpse.GetEquipment(layer);
    if (serial == 0) return nullptr;
    for (const CDynamicItem* child = corpse.GetFirstChild(); child != nullptr; child = child->sibling.next) {
        if (child->GetSerial() == serial) return child;
    }
    return nullptr;
}

const CDynamicItem* ShownLayerItem(const CMobile& mobile, int32_t layer, const CCorpse* dyingCorpse) {
    return dyingCorpse != nullptr ? CorpseLayerItem(*dyingCorpse, layer) : mobile.GetLayer(layer);
}

// The index is the layer and each entry is written, 0 for an empty layer. The span's length
// decides how many layers are asked for, so callers size it by CMobile::kLayerSlots.
void WornGraphics(const CMobile& mobile, std::span<uint16_t> out) {
    for (size_t layer = 0; layer < out.size(); ++layer) {
        const CDynamicItem* item = mobile.GetLayer(static_cast<int32_t>(layer));
        out[layer] = item != nullptr ? item->GetGraphic() : 0;
    }
}

// The layer comes from the tile data of the graphic, not from the slot the item is worn in.
bool IsHairLayerItem(const CObj& item) {
    const uint8_t layer = GetItemTileData(item.GetGraphic()).quality;
    return layer == kHairLayer || layer == kBeardLayer;
}

uint16_t GetNotorietyHue(const CMobile* mobile) {
    return mobile != nullptr ? NotorietyCodeHue(mobile->GetNotoriety()) : 0;
}

bool PlayerIsGhost() {
    return g_pPlayerObject != nullptr && g_pPlayerObject->IsGhostBody();
}

void GrowRectForEffects(CMobile& mobile, plat::Rect* rect) {
    std::array<AttachedEffect, kMaxEffects> effects;
    const int32_t count = GetAttachedEffects(mobile, effects);
    int32_t marginX = 0, marginY = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t width = 0, height = 0;
        GetStaticArtSize(GetArtGraphic(kStaticArtBase + effects[static_cast<size_t>(i)].graphic), &width,
                         &height);
        // Each effect is measured against the rectangle as already grown, so the margins add up: a
        // width of 40 with effects 60 and 80 wide grows by 10, then by 10 again, to 80 with a
        // margin of 20. Halving rounds down, so an effect one pixel wider changes nothing.
        const int32_t wider = (width - (rect->right - rect->left)) >> 1;
        const int32_t taller = (height - (rect->bottom - rect->top)) >> 1;
        if (wider > 0) {
            rect->left -= wider;
            rect->right += wider;
            marginX += wider;
        }
        if (taller > 0) {
            rect->top -= taller;
            rect->bottom += taller;
            marginY += taller;
        }
    }
    // Stored even when both are 0, which replaces the margins of effects that have ended.
    mobile.SetEffectMargins(marginX, marginY);
}

void DrawMobileEffects(const CMobile& mobile, const plat::Rect& clip) {
    std::array<AttachedEffect, kMaxEffects> effects;
    const int32_t count = GetAttachedEffects(mobile, effects);
    const plat::Rect& r = mobile.GetRect();
    const int32_t sx = DrawManager::GetScrollX(), sy = DrawManager::GetScrollY();
    // The stored rectangle is in world pixels, so the scroll is taken off first. clip is passed on
    // unchanged and must already be in screen pixels.
    const plat::Rect onScreen = {r.left - sx, r.top - sy, r.right - sx, r.bottom - sy};
    for (int32_t i = 0; i < count; ++i) {
        const AttachedEffect& e = effects[static_cast<size_t>(i)];
        DrawEffectGraphic(e.graphic, e.angle, onScreen, clip, e.hue, e.renderMode);
    }
}
