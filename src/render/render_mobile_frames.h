// What picking asks of the drawing of mobiles and corpses: the frame each shows now, chosen as its
// drawing chooses it, where frames are placed, and the order of worn layers. The mobile drawing
// fills these in.
#pragma once

#include "render/render_anim.h"

#include <cstdint>
#include <span>

class CCorpse;
class CMobile;

// The frame a mobile shows now of an animation body (its own, a worn layer's or its mount's), with
// the player's own walk state for the player; empty when missing. mirror: drawn mirrored.
AnimFrame CurrentMobileFrame(const CMobile& mobile, uint16_t animationBody, bool* mirror);
// The world pixel a mobile's frames are placed at.
void GetMobileAnchor(const CMobile& mobile, int32_t* anchorX, int32_t* anchorY);
// A corpse's frame; empty for bodies of 1000 and above.
AnimFrame CurrentCorpseFrame(const CCorpse& corpse, bool* mirror);
// The worn layers in the order they are drawn for a direction.
std::span<const uint8_t> EquipmentDrawOrder(uint8_t direction);
// The animation body that draws a mount item.
uint16_t MountAnimationBody(uint16_t mountGraphic);
// Seated on a chair: the pose is then tested instead of the frames.
bool IsSittingOnChair(const CMobile& mobile);
