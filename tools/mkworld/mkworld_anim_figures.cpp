// The person, what it wears and the skeleton as parts of the puppet, posed per frame.
#include "mkworld_anim_figures.h"

#include <cmath>

namespace mkworld {
namespace {

// Every frame is drawn on one canvas with the feet at one point, then cut to its pixels.
constexpr int kCanvasWidth = 160;
// The 20 rows below the anchor leave room for a foot that steps towards the viewer.
constexpr int kCanvasHeight = 120;
constexpr Point kAnchor{80, 100};
// Bodies below 400 are cut at the anchor when drawn, so none of theirs may lie below it: the
// skeleton stands a little higher, so that its feet stepping towards the viewer stay whole.
constexpr int kMonsterClipRow = 100;
constexpr Point kSkeletonFeet{80, 97};

// A material is a dark colour, a light colour and the number of shades between them, both ends
// included; the channels are 5-bit, 0 to 31.
const Material kSkin{{14, 9, 6}, {29, 22, 17}, 6};
const Material kLeather{{6, 3, 1}, {17, 11, 5}, 4};
const Material kHair{{4, 2, 1}, {14, 8, 4}, 4};
// Greys, so that a partial hue colours the tunic and leaves the skin.
const Material kCloth{{8, 8, 8}, {26, 26, 26}, 6};
const Material kSteel{{13, 13, 15}, {30, 30, 31}, 4};
const Material kGold{{18, 13, 2}, {31, 26, 8}, 3};
const Material kGrip{{6, 3, 1}, {12, 7, 3}, 2};
const Material kBone{{12, 12, 11}, {29, 29, 27}, 5};

constexpr float kFarDarken = 0.8f;

// A zero vector has no direction, so it yields straight down instead of dividing by zero; a limb
// whose joints coincide then counts as hanging.
Vec3 normalised(Vec3 v) {
    const float n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return n > 0 ? v * (1 / n) : Vec3{0, -1, 0};
}

// The limbs of the side turned away from the viewer are darker.
float sideDarken(const FacingView& view, const Pose& p, size_t side) {
    // A smaller depth is farther away. The margin of 0.5 keeps both sides at full brightness when
    // the shoulders are about equally deep, as seen from the front or back, and the shoulders
    // decide for the leg too.
    return view.depth(p.shoulder[side]) < view.depth(p.shoulder[1 - side]) - 0.5f ? kFarDarken : 1;
}

// The half sizes run along the pose's own axes (x sideways, y up, z forward), so the ellipsoid
// turns with a body that leans or falls.
void ellipsoidOf(Figure& f, Layer layer, const Pose& p, Vec3 centre, Vec3 half, const Material& m) {
    f.ellipsoid(layer, centre, p.side * half.x, p.up * half.y, p.forward * half.z, m);
}

// The sword in the right hand, along the forearm and tipped forward.
void sword(Figure& f, const Pose& p, float darken) {
    // With the forearm hanging straight down the sum is (0, -1, 0.5), so the blade points about 27
    // degrees ahead of the arm. It is normalised again so that the offsets below are true lengths.
    const Vec3 along = normalised(normalised(p.wrist[1] - p.elbow[1]) + p.forward * 0.5f);
    const Vec3 hand = p.wrist[1] + along * 1.5f;
    f.over();
    f.capsule(kPersonSword, hand - along * 2.5f, hand + along * 2, 1.2f, kGrip, darken);
    // The guard lies across the blade, 3 units to either side; the blade then runs from 3 to 24
    // units beyond the hand.
    f.capsule(kPersonSword, hand + along * 2.5f - p.side * 3, hand + along * 2.5f + p.side * 3, 1.1f, kGold,
              darken);
    f.clearOver();
    f.capsule(kPersonSword, hand + along * 3, hand + along * 24, 1.3f, kSteel, darken);
}

// Builds every layer of the person, whichever one is painted later. The body is complete under the
// tunic, and each tunic part is a little larger than the body part it covers.
void person(Figure& f, const Pose& p) {
    for (size_t s = 0; s < 2; ++s) {
        const float d = sideDarken(f.view(), p, s);
        f.capsule(kBodyLayer, p.hip[s], p.knee[s], 3.5f, kSkin, d);
        f.capsule(kBodyLayer, p.knee[s], p.ankle[s], 3, kSkin, d);
        // The boot starts 45% of the way down the shin and is 0.2 wider than the leg, so it
        // encloses the skin.
        f.capsule(kBodyLayer, lerp(p.knee[s], p.ankle[s], 0.45f), p.ankle[s], 3.2f, kLeather, d);
        f.capsule(kBodyLayer, p.ankle[s], p.toe[s], 2.3f, kLeather, d);
        f.capsule(kBodyLayer, p.shoulder[s], p.elbow[s], 2.6f, kSkin, d);
        f.over();
        // The sleeve ends at 65% of the upper arm, about 7 of its 11 units.
        f.capsule(kPersonTunic, p.shoulder[s], lerp(p.shoulder[s], p.elbow[s], 0.65f), 3.5f, kCloth, d);
        f.clearOver();
        f.capsule(kBodyLayer, p.elbow[s], p.wrist[s], 2.3f, kSkin, d);
        f.capsule(kBodyLayer, p.wrist[s], p.wrist[s] + normalised(p.wrist[s] - p.elbow[s]) * 2, 2, kSkin, d);
        // Side 1 is the right; the sword takes the darkening of the arm that holds it.
        if (s == 1) sword(f, p, d);
    }
    ellipsoidOf(f, kBodyLayer, p, p.pelvis + p.up * 0.5f, {6.8f, 4, 4.8f}, kLeather);
    f.over();
    // Centred lower than the leather, the tunic hangs 6.5 units below the pelvis while the leather
    // ends at 3.5.
    ellipsoidOf(f, kPersonTunic, p, p.pelvis - p.up * 1.0f, {7.8f, 5.5f, 5.8f}, kCloth);
    f.clearOver();
    ellipsoidOf(f, kBodyLayer, p, lerp(p.pelvis, p.chest, 0.4f), {6.5f, 6.5f, 4}, kSkin);
    f.over();
    ellipsoidOf(f, kPersonTunic, p, lerp(p.pelvis, p.chest, 0.4f), {7.6f, 7.2f, 5}, kCloth);
    f.clearOver();
    ellipsoidOf(f, kBodyLayer, p, p.chest, {8.5f, 7.5f, 4.6f}, kSkin);
    f.over();
    ellipsoidOf(f, kPersonTunic, p, p.chest, {9.5f, 8.3f, 5.6f}, kCloth);
    f.clearOver();
    f.capsule(kBodyLayer, p.neck, p.head, 2.1f, kSkin);
    // The hair goes to a layer of its own, so it can be painted without the head.
    f.head(p.head, 5, p.headTurn, kSkin, rgb5(3, 2, 2), 1, kPersonHair, kHair);
}

// Everything goes to the body layer, since the skeleton wears nothing.
void skeleton(Figure& f, const Pose& p) {
    for (size_t s = 0; s < 2; ++s) {
        const float d = sideDarken(f.view(), p, s);
        f.capsule(kBodyLayer, p.hip[s], p.knee[s], 1.5f, kBone, d);
        // A capsule with both ends at one point is a ball; here it makes a knee thicker than the
        // bones it joins.
        f.capsule(kBodyLayer, p.knee[s], p.knee[s], 2, kBone, d);
        f.capsule(kBodyLayer, p.knee[s], p.ankle[s], 1.5f, kBone, d);
        f.capsule(kBodyLayer, p.ankle[s], p.toe[s], 1.3f, kBone, d);
        f.capsule(kBodyLayer, p.shoulder[s], p.elbow[s], 1.4f, kBone, d);
        f.capsule(kBodyLayer, p.elbow[s], p.elbow[s], 1.8f, kBone, d);
        f.capsule(kBodyLayer, p.elbow[s], p.wrist[s], 1.3f, kBone, d);
        f.capsule(kBodyLayer, p.wrist[s], p.wrist[s] + normalised(p.wrist[s] - p.elbow[s]) * 2.5f, 1.4f,
                  kBone, d);
    }
    f.capsule(kBodyLayer, p.pelvis, p.neck, 1.3f, kBone);
    ellipsoidOf(f, kBodyLayer, p, p.pelvis + p.up * 1, {5, 2.6f, 3}, kBone);
    f.capsule(kBodyLayer, p.shoulder[0], p.shoulder[1], 1.2f, kBone);
    // Four ribs, each a ring of short bones round the spine.
    constexpr int kSegments = 10;
    for (int k = 0; k < 4; ++k) {
        // The ribs sit from 4.5 units above the chest to 3.3 below it, narrowing from 6.6 to 5.1
        // on each side.
        const Vec3 centre = p.chest + p.up * (4.5f - 2.6f * static_cast<float>(k)) + p.forward * 0.8f;
        const float across = 6.6f - 0.5f * static_cast<float>(k), ahead = 3.8f;
        const auto ring = [&](int i) {
            const float a = 2 * kPi * static_cast<float>(i) / kSegments;
            return centre + p.side * (across * std::cos(a)) + p.forward * (ahead * std::sin(a));
        };
        // The last bone ends at ring(10), a full turn from ring(0), which closes the ring.
        for (int i = 0; i < kSegments; ++i) f.capsule(kBodyLayer, ring(i), ring(i + 1), 0.8f, kBone);
    }
    f.capsule(kBodyLayer, p.neck, p.head, 1.2f, kBone);
    // The jaw: a short bone across the front, below the centre of the skull.
    f.capsule(kBodyLayer, p.head - p.up * 3.6f + p.forward * 1.5f - p.side * 1.8f,
              p.head - p.up * 3.6f + p.forward * 1.5f + p.side * 1.8f, 1.5f, kBone);
    f.head(p.head, 4.6f, p.headTurn, kBone, rgb5(2, 2, 2), 2);
}

} // namespace

// Each frame builds the whole person afresh and paints one layer of it. Calls that differ only in
// the layer use the same poses, canvas and anchor, so their pictures line up when laid over each
// other.
std::vector<AnimPicture> personFrames(Motion motion, int facing, Layer layer) {
    std::vector<AnimPicture> frames;
    for (int i = 0; i < kActionFrames; ++i) {
        Figure f(FacingView(facing, kAnchor));
        person(f, personPose(motion, i));
        frames.push_back({f.paint(layer, kCanvasWidth, kCanvasHeight), static_cast<int>(kAnchor.x),
                          static_cast<int>(kAnchor.y)});
    }
    return frames;
}

// The figure is projected with its feet at row 97 but registered at row 100, so it appears three
// rows above its anchor. Keep that difference: registering it at its own feet would undo the
// raise.
std::vector<AnimPicture> skeletonFrames(Motion motion, int facing) {
    std::vector<AnimPicture> frames;
    for (int i = 0; i < kActionFrames; ++i) {
        Figure f(FacingView(facing, kSkeletonFeet));
        skeleton(f, skeletonPose(motion, i));
        frames.push_back({f.paint(kBodyLayer, kCanvasWidth, kCanvasHeight, kMonsterClipRow),
                          static_cast<int>(kAnchor.x), static_cast<int>(kAnchor.y)});
    }
    return frames;
}

} // namespace mkworld
