// The demo's animated figures: the person (body 400) with what it can wear, the skeleton (body
// 50) and the slime (body 51). Each motion has ten frames; each frame is one picture per layer,
// all registered at one anchor where the figure's feet stand.
#pragma once

#include "mkworld_anim_frames.h"
#include "mkworld_puppet.h"

#include <array>
#include <vector>

namespace mkworld {

constexpr int kActionFrames = 10;

enum class Motion : uint8_t {
    kWalk,
    kRun,
    kStand,
    kLookAround,
    kStretch,
    kSwing,
    kFallBack,
    kFallForward,
    // The skeleton's and the slime's.
    kCollapse,
    kCollapseForward,
    kFlinch,
};

// A figure's joints in its own space; index 0 is its left side, 1 its right.
struct Pose {
    Vec3 pelvis, chest, neck, head;
    std::array<Vec3, 2> shoulder, elbow, wrist, hip, knee, ankle, toe;
    // The figure's own axes, turned as the body leans or falls.
    Vec3 side{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    // Radians, from the facing towards the figure's left.
    float headTurn = 0;
};

Pose personPose(Motion motion, int frame);
// Stiffer, and falling into a heap of bones.
Pose skeletonPose(Motion motion, int frame);

// The worn layers of the person, by their animation numbers.
enum PersonLayer : Layer {
    kPersonBody = kBodyLayer,
    kPersonTunic = 430,
    kPersonHair = 450,
    kPersonSword = 460,
};

// The ten frames of a motion seen from a stored facing, as pictures of one layer.
std::vector<AnimPicture> personFrames(Motion motion, int facing, Layer layer);
std::vector<AnimPicture> skeletonFrames(Motion motion, int facing);
std::vector<AnimPicture> slimeFrames(Motion motion, int facing);

} // namespace mkworld
