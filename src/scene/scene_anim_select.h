// Which animation and frame a body shows: each animation id names one action of one body seen from
// one of five stored directions; the other three directions are the stored ones mirrored. The same
// choice serves drawing, rectangles and picking, so that all three agree.
//
// Ids are worked in 32 bits: a body that falls below the first body of its layout (a body without a
// body-type entry below 400, say) gives a negative id, which callers treat as missing, as they do an
// id past the animation index.
#pragma once

#include <cstdint>

struct AnimDirection {
    int32_t stored = 0;
    bool mirrored = false;
};

// Directions 0 (north) ... 7, counted clockwise; only the low three bits are read.
AnimDirection GetAnimDirection(int32_t direction);

// The three ways the animation file numbers its bodies: actions per body and the first body.
enum class AnimLayout : uint8_t {
    // 22 actions per body from body 0.
    k110,
    // 13 actions per body from body 200, at id 22000.
    k65,
    // 35 actions per body from body 400, at id 35000.
    k175,
};

int32_t AnimationId(AnimLayout layout, int32_t action, int32_t storedDirection, int32_t body);

// What the choice reads of the mobile that shows the body (its own, a worn item's or its mount's).
struct AnimSelectState {
    int32_t direction = 0;
    int32_t frameCounter = 0;
    // -1 while no action plays.
    int32_t currentFrame = -1;
    // The action the server asked to play, with its repeat index added.
    int32_t action = 0;
    bool running = false;
    bool standing = false;
    // The war flag of a mobile whose own body is not a ghost's.
    bool warMode = false;
    // The mobile's own body is human and something is on its mount layer.
    bool mounted = false;
    // Tile-data animation numbers of the items on layers 1 and 2.
    bool hasLayer1 = false;
    uint16_t layer1Animation = 0;
    bool hasLayer2 = false;
    uint16_t layer2Animation = 0;
    // The layer-2 item is a light source.
    bool layer2Light = false;
    // The one random bit some monsters' actions take; fixed for the mobile's current action, so
    // that drawing and picking agree.
    bool variant = false;
};

struct AnimSelection {
    // Negative when the body's layout starts above it: no animation.
    int32_t animationId = 0;
    int32_t frame = 0;
    bool mirrored = false;
};

// Body 0 gives id 0, frame 0.
AnimSelection SelectAnimFrame(int32_t body, const AnimSelectState& state);
// The death pose of a corpse; bit 0x80 of the direction byte picks the second death action.
AnimSelection SelectCorpseFrame(int32_t body, uint8_t directionByte);
// The body of the creature a mount item on layer 25 stands for; 200 for any other graphic.
uint16_t MountItemToBody(uint16_t graphic);
// The item whose tile-data animation draws a mount: the mount itself, unless the body remap table
// stands in for its creature.
uint16_t MountAnimationItem(uint16_t mountGraphic);
