// What item, corpse and mobile drawing share that needs no object: the special hues, the fixed
// tables (worn layers in drawing order, the bodies without a shadow, the notoriety hues), the
// highlight rule, the span an item is drawn with, and where images and frames are placed.
#pragma once

#include "platform/window.h"
#include "render/render_anim.h"
#include "render/render_spans.h"

#include <cstdint>
#include <span>

// Hue numbers; a hue number h draws with hue row h - 1.
constexpr uint16_t kHueGrey = 995;
constexpr uint16_t kHueMarked = 8;
constexpr uint16_t kHueSelected = 53;
constexpr uint16_t kHueSelectedMarked = 368;
constexpr uint16_t kHueUnderPointer = 54;

constexpr int32_t kMountLayer = 25;
// Never drawn on a mobile or corpse.
constexpr int32_t kUndrawnLayer = 21;
constexpr int32_t kHoodLayer = 22;
constexpr uint16_t kHoodGraphic = 0x204E;
// Worn items draw bodies 400 ... 999; bodies from 1000 on have no animation.
constexpr int32_t kFirstWornAnimation = 400;
constexpr int32_t kFirstUnanimatedBody = 1000;

// On the female body the long robe's animation is drawn by its own.
constexpr uint16_t kFemaleBody = 401;
constexpr uint16_t kRobeAnimation = 538;
constexpr uint16_t kFemaleRobeAnimation = 986;

constexpr int32_t kEquipmentEntries = 25;
// The layers of the seated figure in drawing order; entry 0 (the mount) is not drawn seated.
std::span<const uint8_t> SitEquipmentDrawOrder(uint8_t direction);

bool BodyCastsShadow(int32_t body);

// The configured highlight hue of a notoriety code (1 innocent ... 6 murderer); 0 for others.
uint16_t NotorietyCodeHue(int32_t code);

// Which rules of a mobile's highlight apply, in the order they are tried.
struct HighlightFacts {
    // The attack target, the mobile of the status bar last under the pointer, or, while targeting
    // or at war, the mobile under the pointer in the game view.
    bool notable = false;
    uint16_t notorietyHue = 0;
    // Status flag 0x80.
    bool hidden = false;
    // Marked by the server.
    bool marked = false;
    // Picked in the game masters' help queue.
    bool helpQueueSelected = false;
};
// Each rule that applies replaces the hue the ones before chose; 0 when none applies.
uint16_t ChooseHighlightHue(const HighlightFacts& facts);

// The span an item's image is drawn with.
struct ItemSpanFacts {
    bool partialHue = false;
    bool foliage = false;
    bool translucent = false;
    bool hued = false;
    // No hue of its own, CensorBlood on and a blood graphic.
    bool censoredBlood = false;
};
SpanFunction ItemSpanFunction(const ItemSpanFacts& facts);
// The hue row an item's span reads: its hue number's, or hue 54's under the pointer. The mode bits
// of the hue word take no part: an item's tile data says how the row is used.
int32_t ItemHueRow(uint16_t hue, bool highlighted);
// The see-through look of foliage, which the circle of transparency leaves alone.
bool IsLightTranslucentSpan(SpanFunction span);

// An item's world rectangle at (column, row, z): the 44 x 44 box of its tile without an image;
// with one, standing on the tile's bottom corner (5 pixels larger for a pile).
plat::Rect ItemRect(int32_t column, int32_t row, int32_t z, bool hasImage, int32_t width, int32_t height,
                    bool pile);

// A frame placed at its anchor, as mobiles and corpses are: bottom at the anchor when the frame's
// centre lies at or above its bottom edge. fullHeight: the height from the top to the anchor line
// then, else the frame's height.
plat::Rect AnchoredFrameRect(const AnimFrame& frame, bool mirrored, int32_t anchorX, int32_t anchorY,
                             int32_t* fullHeight);
// The same without the bottom rule, as seated figures are placed.
plat::Rect PlacedFrameRect(const AnimFrame& frame, bool mirrored, int32_t anchorX, int32_t anchorY);
// The cells a sprite reaches to the right of its tile.
int32_t FigureCellShift(const plat::Rect& rect, int32_t anchorX);
