// The seated pose: the animation files hold no seated frames, so a human on one of a few chairs is
// built from its standing frames. Body and worn layers are decoded into a private 128 x 64 pose,
// which goes to the target through a bend map that moves the upper body down, squeezes the thighs
// and shifts the lower legs sideways.
#pragma once

#include "platform/window.h"
#include "render/render_anim.h"

#include <array>
#include <cstdint>

constexpr int32_t kSitPoseRows = 128;
constexpr int32_t kSitPoseColumns = 64;
constexpr int32_t kSitPosePixels = kSitPoseRows * kSitPoseColumns;
// Where the frames' anchor lies in the pose.
constexpr int32_t kSitAnchorColumn = 32;
constexpr int32_t kSitAnchorRow = 80;

struct SitChair {
    uint16_t graphic;
    // Bit 1 << (d / 2) for each even direction d the chair seats its mobile facing.
    uint8_t directions;
    // Moves the pose down: for pose directions other than 0 and 6, and for 0 and 6.
    int8_t shiftSideways;
    int8_t shiftFrontBack;
};
constexpr int32_t kSitChairCount = 8;

const SitChair& GetSitChair(int32_t row);
// The row of the chair table for a graphic whose mask is not empty, or -1.
int32_t FindSitChair(uint16_t graphic);

// One map per direction pair (direction / 2): entry [row * 64 + column] is the pose pixel shown at
// that place of the seated figure.
using SitBendMap = std::array<uint32_t, kSitPosePixels>;
using SitBendMaps = std::array<SitBendMap, 4>;
SitBendMaps BuildSitBendMaps();
// Built once while the program's static data is set up.
const SitBendMaps& GetSitBendMaps();

struct SitPose {
    // Row of the chair table.
    int32_t chair = 0;
    // Back-buffer pixels, right and bottom exclusive.
    const plat::Rect* clip = nullptr;
    // 0 is transparent.
    std::array<uint16_t, kSitPosePixels> pixels{};
    // Back-buffer position of the pose's top-left pixel.
    int32_t x = 0;
    int32_t y = 0;
    int32_t mirror = 0;
    int32_t direction = 0;

    void Clear() { pixels.fill(0); }
};

// Built anew for every seated mobile that is drawn or tested.
extern SitPose g_SitPose;

// The nearest direction the pose's chair allows: direction, then one step either way (clockwise
// first), two, three; the reverse when none is allowed.
void AdjustSitDirection(const SitPose& pose, int32_t* direction);

// The animation record of a seated body: its standing frames, or, facing 0 or 6, its mounted ones.
int32_t SitAnimationRecord(int32_t animationBody, int32_t poseDirection);

// Frame runs into the pose around its anchor, each palette colour hued by the hue word (0x8000:
// only grey colours), overwriting what is there. Rows past the pose end the frame.
void DecodeFrameToSitPose(SitPose& pose, uint16_t hue, AnimPalette palette, const AnimFrame& frame);
// The pose through its direction's bend map into the draw target, inside the pose's clip, moved
// down by the chair's shift; transparent pixels leave the target.
void ComposeSitPose(const SitPose& pose);
// The seated figure's colour at a world point; 0 for a miss.
uint16_t SitPoseHitTest(const SitPose& pose, int32_t worldX, int32_t worldY);
