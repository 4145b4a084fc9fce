// The motions as joint angles per frame, and the joints they put the figure's body in. The figure
// is 62 pixels from its soles to its crown.
#include "mkworld_anim_figures.h"

#include <algorithm>
#include <cmath>

namespace mkworld {
namespace {

constexpr float kDegree = kPi / 180;
constexpr float kThigh = 14, kShin = 14, kUpperArm = 11, kForearm = 11;
constexpr float kHipY = 31, kShoulderY = 50, kHipX = 4, kShoulderX = 8.5f;
// The ankle stands this high over the sole.
constexpr float kAnkleY = 3;

// Angles swing a limb forward (positive) from hanging straight down; a knee bends the shin back,
// an elbow bends the forearm forward; spread lifts an arm sideways.
struct Angles {
    std::array<float, 2> thigh{}, knee{}, arm{}, elbow{}, spread{};
    // The upper body leans forward about the pelvis.
    float lean = 0;
    // The upper body rises (breath).
    float lift = 0;
    float headTurn = 0;
};

float sideSign(size_t side) {
    return side == 0 ? -1.0f : 1.0f;
}

Vec3 swung(float length, float angle, float out) {
    return {out * length, -std::cos(angle) * length, std::sin(angle) * length};
}

// About the lateral axis through centre: positive angles tip the top forward.
Vec3 tipped(Vec3 p, Vec3 centre, float angle) {
    const Vec3 r = p - centre;
    const float c = std::cos(angle), s = std::sin(angle);
    return centre + Vec3{r.x, r.y * c - r.z * s, r.z * c + r.y * s};
}

template <class Each> void eachJoint(Pose& p, Each each) {
    for (Vec3* j : {&p.pelvis, &p.chest, &p.neck, &p.head}) each(*j);
    for (auto* joints : {&p.shoulder, &p.elbow, &p.wrist, &p.hip, &p.knee, &p.ankle, &p.toe}) {
        for (Vec3& j : *joints) each(j);
    }
}

Pose fromAngles(const Angles& a) {
    Pose p;
    p.pelvis = {0, 32, 0};
    p.chest = {0, 44 + a.lift, 0};
    p.neck = {0, 52 + a.lift, 0};
    p.head = {0, 57.5f + a.lift, 0};
    for (size_t s = 0; s < 2; ++s) {
        const float x = sideSign(s);
        p.hip[s] = {x * kHipX, kHipY, 0};
        p.knee[s] = p.hip[s] + swung(kThigh, a.thigh[s], x * 0.02f);
        p.ankle[s] = p.knee[s] + swung(kShin, a.thigh[s] - a.knee[s], x * 0.02f);
        p.toe[s] = p.ankle[s] + Vec3{0, -1.5f, 4.5f};
        p.shoulder[s] = {x * kShoulderX, kShoulderY + a.lift, 0};
        const float out = x * std::sin(a.spread[s]);
        p.elbow[s] = p.shoulder[s] + swung(kUpperArm, a.arm[s], out + x * 0.12f);
        p.wrist[s] = p.elbow[s] + swung(kForearm, a.arm[s] + a.elbow[s], out * 0.6f + x * 0.05f);
    }
    // The upper body leans about the pelvis.
    const Vec3 pelvis = p.pelvis;
    for (Vec3* j : {&p.chest, &p.neck, &p.head}) *j = tipped(*j, pelvis, a.lean);
    for (size_t s = 0; s < 2; ++s) {
        for (Vec3* j : {&p.shoulder[s], &p.elbow[s], &p.wrist[s]}) *j = tipped(*j, pelvis, a.lean);
    }
    // The lower sole stands on the ground.
    const float lowest = std::min({p.ankle[0].y, p.ankle[1].y, p.toe[0].y + 1.5f, p.toe[1].y + 1.5f});
    eachJoint(p, [lowest](Vec3& j) { j.y += kAnkleY - lowest; });
    p.headTurn = a.headTurn;
    return p;
}

// Frame i of a cycle of nine (the tenth repeats the first), starting where the left foot has just
// come down.
float cyclePhase(int frame) {
    return 2 * kPi * static_cast<float>(frame % 9) / 9 + kPi / 2 - 2 * kPi / 9;
}

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Angles standing() {
    Angles a;
    a.knee = {3 * kDegree, 3 * kDegree};
    a.arm = {4 * kDegree, 4 * kDegree};
    a.elbow = {10 * kDegree, 10 * kDegree};
    a.spread = {6 * kDegree, 6 * kDegree};
    return a;
}

Angles stepping(int frame, float thigh, float knee, float arm, float elbow, float lean) {
    const float phi = cyclePhase(frame);
    Angles a;
    a.thigh = {thigh * std::sin(phi), -thigh * std::sin(phi)};
    a.knee = {5 * kDegree + knee * std::max(0.0f, std::cos(phi)),
              5 * kDegree + knee * std::max(0.0f, -std::cos(phi))};
    a.arm = {-arm * std::sin(phi), arm * std::sin(phi)};
    a.elbow = {elbow, elbow};
    a.spread = {5 * kDegree, 5 * kDegree};
    a.lean = lean;
    return a;
}

// The arm raised over four frames, struck over three, and lowered.
void swingArm(Angles& a, size_t side, int frame) {
    const float f = static_cast<float>(frame);
    float arm, elbow;
    if (frame <= 3) {
        arm = 10 + 150 * smooth(f / 3), elbow = 10 + 30 * smooth(f / 3);
    } else if (frame <= 6) {
        arm = 160 - 110 * smooth((f - 3) / 3), elbow = 40 - 40 * smooth((f - 3) / 3);
    } else {
        arm = 50 - 40 * smooth((f - 6) / 3), elbow = 10 * smooth((f - 6) / 3);
    }
    a.arm[side] = arm * kDegree;
    a.elbow[side] = elbow * kDegree;
    a.lean = (frame >= 4 && frame <= 7 ? 8.0f : 0.0f) * kDegree;
}

// Falling about the feet, backwards or forwards, lying from frame 5.
Pose fallen(Pose p, int frame, bool forward) {
    const float t = smooth(static_cast<float>(frame) / 5);
    const float angle = (forward ? 1 : -1) * 88 * kDegree * t;
    eachJoint(p, [angle](Vec3& j) { j = tipped(j, {}, angle); });
    p.up = tipped(p.up, {}, angle);
    p.forward = tipped(p.forward, {}, angle);
    // Lying, the body's thickness keeps it on the ground.
    eachJoint(p, [t](Vec3& j) { j.y += 5 * t; });
    return p;
}

Angles personAngles(Motion motion, int frame) {
    const float wave = std::sin(kPi * static_cast<float>(frame) / 9);
    switch (motion) {
    case Motion::kWalk:
        return stepping(frame, 25 * kDegree, 30 * kDegree, 28 * kDegree, 22 * kDegree, 0);
    case Motion::kRun:
        return stepping(frame, 45 * kDegree, 70 * kDegree, 35 * kDegree, 80 * kDegree, 10 * kDegree);
    case Motion::kLookAround: {
        Angles a = standing();
        a.headTurn = 55 * kDegree * wave;
        return a;
    }
    case Motion::kStretch: {
        Angles a = standing();
        a.arm = {165 * kDegree * wave, 165 * kDegree * wave};
        a.spread = {20 * kDegree * wave, 20 * kDegree * wave};
        a.lift = wave;
        return a;
    }
    case Motion::kSwing: {
        Angles a = standing();
        a.thigh = {14 * kDegree, -10 * kDegree};
        a.knee = {12 * kDegree, 4 * kDegree};
        swingArm(a, 1, frame);
        return a;
    }
    case Motion::kFallBack:
    case Motion::kFallForward: {
        // Falling back, the arms fly out to the sides; falling forward, they reach ahead.
        Angles a = standing();
        const float t = smooth(static_cast<float>(frame) / 5);
        const bool forward = motion == Motion::kFallForward;
        a.knee = {20 * kDegree * t, 10 * kDegree * t};
        a.arm = {(forward ? 150 : -25) * kDegree * t, (forward ? 120 : -15) * kDegree * t};
        a.spread = {(forward ? 15 : 45) * kDegree * t, (forward ? 15 : 40) * kDegree * t};
        return a;
    }
    case Motion::kCollapse:
    case Motion::kCollapseForward:
        return standing();
    case Motion::kFlinch: {
        Angles a = standing();
        a.lean = -15 * kDegree * std::sin(kPi * std::min(static_cast<float>(frame), 6.0f) / 6);
        a.arm = {30 * kDegree * wave, 30 * kDegree * wave};
        return a;
    }
    case Motion::kStand:
        break;
    }
    Angles a = standing();
    // Breath: the chest rises on frames 3 to 6.
    if (frame >= 3 && frame <= 6) a.lift = 1;
    return a;
}

} // namespace

Pose personPose(Motion motion, int frame) {
    const Pose p = fromAngles(personAngles(motion, frame));
    if (motion == Motion::kFallBack || motion == Motion::kFallForward)
        return fallen(p, frame, motion == Motion::kFallForward);
    return p;
}

Pose skeletonPose(Motion motion, int frame) {
    if (motion == Motion::kWalk) {
        // A stiff shamble, the arms reaching forward.
        Angles a = stepping(frame, 20 * kDegree, 20 * kDegree, 8 * kDegree, 25 * kDegree, 5 * kDegree);
        a.arm = {a.arm[0] + 45 * kDegree, a.arm[1] + 45 * kDegree};
        return fromAngles(a);
    }
    if (motion != Motion::kCollapse && motion != Motion::kCollapseForward) return personPose(motion, frame);
    // The bones fall into a heap over three frames and lie there.
    Pose p = fromAngles(personAngles(motion, 0));
    const float t = smooth(static_cast<float>(frame) / 3);
    const float ahead = motion == Motion::kCollapseForward ? 6.0f : -4.0f;
    int n = 0;
    eachJoint(p, [&](Vec3& j) {
        const float scatterX = (hashUnit(n, 1, 0xB0E5u) - 0.5f) * 16;
        const float scatterZ = (hashUnit(n, 2, 0xB0E5u) - 0.5f) * 10 + ahead;
        const float height = 2 + hashUnit(n, 3, 0xB0E5u) * 4;
        j = lerp(j, {j.x * 0.6f + scatterX, height, scatterZ}, t);
        ++n;
    });
    // The skull comes to rest on top of the heap, the ribs on their side.
    p.head = lerp(p.head, {2, 7, ahead + 2}, t);
    p.neck = lerp(p.neck, {1, 5, ahead}, t);
    p.chest = lerp(p.chest, {-1, 5, ahead - 1}, t);
    p.up = tipped(p.up, {}, 80 * kDegree * t);
    p.forward = tipped(p.forward, {}, 80 * kDegree * t);
    return p;
}

} // namespace mkworld
