// The frames mobiles and corpses show: chosen once, by one function, for drawing, rectangles and
// picking alike; where frames are placed; the order of worn layers; what a mobile wears as it is
// drawn; and the hues its drawing shares.
#pragma once

#include "platform/window.h"
#include "render/render_anim.h"
#include "scene/scene_anim_select.h"

#include <cstdint>
#include <span>

class CCorpse;
class CDynamicItem;
class CMobile;
class CObj;

// A chosen frame with its record, whose palette colours it.
struct ShownFrame {
    AnimRecord record;
    AnimFrame frame;
    bool mirrored = false;
    explicit operator bool() const { return static_cast<bool>(frame); }
};

// What the choice reads of the mobile: its direction, action and weapons, and for the player the
// player's own walk state.
AnimSelectState MobileAnimState(const CMobile& mobile);
// The frame a mobile shows now of an animation body (its own, a worn layer's or its mount's).
ShownFrame SelectMobileFrame(const CMobile& mobile, uint16_t animationBody);
// The death pose of an animation body (the corpse's own, or a body one of its items draws).
ShownFrame SelectCorpseFrameOf(const CCorpse& corpse, uint16_t animationBody);
// The record of an animation id; empty below 0 and past the index.
AnimRecord AnimationById(int32_t animationId);

// The same as frames alone, as picking tests them: empty when missing. mirror: drawn mirrored.
AnimFrame CurrentMobileFrame(const CMobile& mobile, uint16_t animationBody, bool* mirror);
// A corpse's frame; empty for bodies of 1000 and above.
AnimFrame CurrentCorpseFrame(const CCorpse& corpse, bool* mirror);

// The world pixel a mobile's frames are placed at, and the row below which its bands begin.
void GetMobileAnchor(const CMobile& mobile, int32_t* anchorX, int32_t* anchorY);
int32_t MobileScreenAnchor(const CMobile& mobile);

// The worn layers in the order they are drawn for a direction; entry 0 is the mount.
std::span<const uint8_t> EquipmentDrawOrder(uint8_t direction);
// The animation body that draws a mount item.
uint16_t MountAnimationBody(uint16_t mountGraphic);
// A mount's hue: its own, or the body remap's value for its creature when it has none.
uint16_t MountHue(const CObj& mount);
// A body's hue: the mobile's own, or the body remap's value when it has none.
uint16_t BodyHue(uint16_t body, uint16_t ownHue);

// A dying mobile shows its corpse's items: the corpse of its death record, or null.
const CCorpse* DyingCorpse(const CMobile& mobile);
// The item a mobile shows on a layer: the one it wears, or, dying, the child of its corpse the
// corpse names for the layer.
const CDynamicItem* ShownLayerItem(const CMobile& mobile, int32_t layer, const CCorpse* dyingCorpse);
// The corpse's child its equipment table names for a layer; null when none.
const CDynamicItem* CorpseLayerItem(const CCorpse& corpse, int32_t layer);
// The graphics worn by layer, as the clothing rule reads them.
void WornGraphics(const CMobile& mobile, std::span<uint16_t> out);

// The tile data's layer byte names a hair or beard layer.
bool IsHairLayerItem(const CObj& item);
// The hue a highlighted mobile is drawn in for its notoriety; 0 for none.
uint16_t GetNotorietyHue(const CMobile* mobile);
// The player wears one of the ghost bodies: everything else is drawn grey.
bool PlayerIsGhost();

// Effects clinging to the mobile that are wider or taller than its rectangle widen it evenly on
// both sides; they are drawn centred on it. The widening of each side is the mobile's effect margin.
void GrowRectForEffects(CMobile& mobile, plat::Rect* rect);
void DrawMobileEffects(const CMobile& mobile, const plat::Rect& clip);

// Seated on a chair: sets g_SitPose's chair.
bool IsSittingOnChair(const CMobile& mobile);
