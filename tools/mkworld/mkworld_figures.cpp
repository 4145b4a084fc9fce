#include "mkworld_figures.h"

#include "mkworld_anim_frames.h"
#include "mkworld_ids.h"
#include "mkworld_pixels.h"

#include "fixtures/anim_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace mkworld {
namespace {

constexpr int kFrames = 10;
constexpr int kFacings = 5;
constexpr int kWidth = 150;
constexpr int kHeight = 150;
constexpr int kAnchorX = 75;
constexpr int kAnchorY = 88;

constexpr float degrees(float d) {
    return d * kPi / 180;
}

// A point of the figure: x to its right, y up from its feet, z ahead of it; in pixels.
struct V3 {
    float x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// A limb of this length hanging from its joint, swung forward by angle.
V3 hanging(float length, float angle) {
    return {0, -length * std::cos(angle), length * std::sin(angle)};
}

// Turned about the point pivot in the figure's own upright plane, the top going forward.
V3 pitched(V3 p, V3 pivot, float angle) {
    const float y = p.y - pivot.y, z = p.z - pivot.z;
    return {p.x, pivot.y + y * std::cos(angle) - z * std::sin(angle),
            pivot.z + y * std::sin(angle) + z * std::cos(angle)};
}

// A stored facing: yaw 0 looks at the viewer (screen down), then down-left, left, up-left and up.
// The figure's right and its forward on the screen keep ground motion on the 2:1 plane.
struct View {
    float yaw = 0;
    Point right, forward;

    explicit View(int stored) : yaw(degrees(45.0f * static_cast<float>(stored))) {
        right = {std::cos(yaw), 0.5f * std::sin(yaw)};
        forward = {-std::sin(yaw), 0.5f * std::cos(yaw)};
    }
    Point project(V3 p) const {
        return {kAnchorX + p.x * right.x + p.z * forward.x, kAnchorY - p.y + p.x * right.y + p.z * forward.y};
    }
    // Towards the viewer: the figure's right side from the left facings on, its front at first.
    float depth(V3 p) const { return p.x * std::sin(yaw) + p.z * std::cos(yaw); }
};

struct Side {
    V3 shoulder, elbow, wrist, hip, knee, ankle, toe;
};

struct Pose {
    V3 pelvis, chest, neck, head;
    // 0 the figure's left, 1 its right.
    std::array<Side, 2> side;
};

enum class Motion { Stand, Walk, Run, Fall, FallForward };

// Thigh and arm swings, knee and elbow bends, the lean of the upper body and its bob.
struct Swing {
    float thigh = 0, thighMax = 0, arm = 0, knee = 0, elbow = degrees(10), lean = 0, bob = 0;
};

Swing swingOf(Motion motion, int frame) {
    const float phase = 2 * kPi * static_cast<float>(frame) / 9;
    Swing s;
    switch (motion) {
    case Motion::Walk:
        s.thighMax = degrees(25);
        s.thigh = s.thighMax * std::sin(phase);
        s.arm = degrees(20) * std::sin(phase);
        s.knee = degrees(30);
        s.bob = std::fabs(std::cos(phase));
        break;
    case Motion::Run:
        s.thighMax = degrees(45);
        s.thigh = s.thighMax * std::sin(phase);
        s.arm = degrees(35) * std::sin(phase);
        s.knee = degrees(50);
        s.elbow = degrees(70);
        s.lean = degrees(10);
        s.bob = 2 * std::fabs(std::cos(phase));
        break;
    case Motion::Stand:
    case Motion::Fall:
    case Motion::FallForward:
        // Breathing.
        s.bob = frame >= 3 && frame <= 6 ? 1.0f : 0.0f;
        break;
    }
    return s;
}

Pose poseOf(Motion motion, int frame) {
    const Swing s = swingOf(motion, frame);
    Pose p;
    const V3 pelvis{0, 32 + s.bob, 0};
    p.pelvis = pelvis;
    p.chest = pitched({0, 44 + s.bob, 0}, pelvis, s.lean);
    p.neck = pitched({0, 52 + s.bob, 0}, pelvis, s.lean);
    p.head = pitched({0, 57 + s.bob, 0}, pelvis, s.lean);
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -1.0f : 1.0f;
        // The legs swing against each other, each arm against its leg.
        const float thigh = i == 0 ? s.thigh : -s.thigh;
        const float arm = i == 0 ? -s.arm : s.arm;
        Side& side = p.side[static_cast<size_t>(i)];
        side.hip = {4 * x, 31 + s.bob, 0};
        side.knee = side.hip + hanging(14, thigh);
        // The knee bends most on the leg that swings back.
        const float back = std::max(0.0f, -thigh) / std::max(s.thighMax, 1e-3f);
        side.ankle = side.knee + hanging(13, thigh - s.knee * (0.3f + 0.7f * back));
        side.toe = side.ankle + V3{0, -1, 4};
        side.shoulder = pitched({8.5f * x, 49 + s.bob, 0}, pelvis, s.lean);
        side.elbow = side.shoulder + hanging(11, arm + s.lean);
        side.wrist = side.elbow + hanging(10, arm + s.lean + s.elbow);
    }
    if (motion == Motion::Fall || motion == Motion::FallForward) {
        // About the feet, backwards or forwards, lying from frame 5 on.
        const float lying = degrees(85) * static_cast<float>(std::min(frame, 5)) / 5;
        const float angle = motion == Motion::Fall ? -lying : lying;
        const V3 feet{0, 0, 0};
        for (V3* point : {&p.pelvis, &p.chest, &p.neck, &p.head}) *point = pitched(*point, feet, angle);
        for (Side& side : p.side) {
            for (V3* point :
                 {&side.shoulder, &side.elbow, &side.wrist, &side.hip, &side.knee, &side.ankle, &side.toe})
                *point = pitched(*point, feet, angle);
        }
    }
    return p;
}

// The side of the figure away from the viewer.
int farSide(const View& view) {
    return view.depth({1, 0, 0}) > 0 ? 0 : 1;
}

class Canvas {
public:
    explicit Canvas(const View& view) : view_(view), image_(kWidth, kHeight) {}

    void limb(V3 a, V3 b, float radius, Colour colour) {
        Mask mask(kWidth, kHeight);
        fillCapsule(mask, view_.project(a), view_.project(b), radius);
        paintFlat(image_, mask, flat(colour));
    }
    void blob(V3 centre, float rx, float ry, Colour dark, Colour light) {
        const Point c = view_.project(centre);
        shadedEllipse(image_, c, rx, ry, dark, light);
    }
    void dot(V3 at, uint16_t colour) {
        const Point p = view_.project(at);
        image_.set(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), colour);
    }
    const View& view() const { return view_; }
    Image16& image() { return image_; }

    // Outlined, and for a monster cut at the anchor, where the client clips it.
    AnimPicture finish(bool monster) {
        outline(image_);
        if (monster) {
            for (int y = kAnchorY; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) image_.set(x, y, 0);
            }
        }
        return {image_, kAnchorX, kAnchorY};
    }

private:
    View view_;
    Image16 image_;
};

const Colour kSkin{27, 20, 15};
const Colour kLeather{12, 7, 3};
const Colour kLoincloth{16, 10, 5};
const Colour kCloth{22, 22, 22};
const Colour kHair{9, 5, 2};
const Colour kBone{28, 28, 26};

Colour shadeFor(Colour c, bool far) {
    return far ? times(c, 0.8f) : c;
}

void humanBody(Canvas& canvas, const Pose& p) {
    const int far = farSide(canvas.view());
    const auto leg = [&](const Side& s, bool isFar) {
        canvas.limb(s.hip, s.knee, 3.5f, shadeFor(kSkin, isFar));
        canvas.limb(s.knee, s.ankle, 3, shadeFor(kSkin, isFar));
        // Boots from mid-shin down.
        const V3 midShin{(s.knee.x + s.ankle.x) / 2, (s.knee.y + s.ankle.y) / 2, (s.knee.z + s.ankle.z) / 2};
        canvas.limb(midShin, s.ankle, 3.2f, shadeFor(kLeather, isFar));
        canvas.limb(s.ankle, s.toe, 2.5f, shadeFor(kLeather, isFar));
    };
    const auto arm = [&](const Side& s, bool isFar) {
        canvas.limb(s.shoulder, s.elbow, 2.5f, shadeFor(kSkin, isFar));
        canvas.limb(s.elbow, s.wrist, 2.2f, shadeFor(kSkin, isFar));
    };
    const Side& farS = p.side[static_cast<size_t>(far)];
    const Side& nearS = p.side[static_cast<size_t>(1 - far)];
    arm(farS, true);
    leg(farS, true);
    canvas.limb(p.pelvis, p.chest, 6.5f, kSkin);
    canvas.limb(farS.shoulder, nearS.shoulder, 2.5f, kSkin);
    canvas.blob(p.pelvis, 6, 3.5f, times(kLoincloth, 0.6f), kLoincloth);
    leg(nearS, false);
    canvas.limb(p.neck, p.head, 2, kSkin);
    canvas.blob(p.head, 5, 5.5f, times(kSkin, 0.6f), kSkin);
    arm(nearS, false);
    // Eyes on the side the figure looks to, while it looks towards the viewer at all.
    for (float x : {-2.0f, 2.0f}) {
        const V3 eye = p.head + V3{x, 0.5f, 4.5f};
        if (canvas.view().depth(eye) > canvas.view().depth(p.head) + 2) canvas.dot(eye, rgb5(3, 2, 2));
    }
}

// Greys, so that a partial hue colours it: the torso and the upper arms, a little wider.
void tunic(Canvas& canvas, const Pose& p) {
    const int far = farSide(canvas.view());
    const Side& farS = p.side[static_cast<size_t>(far)];
    const Side& nearS = p.side[static_cast<size_t>(1 - far)];
    const auto sleeve = [&](const Side& s, bool isFar) {
        const V3 half{(s.shoulder.x + s.elbow.x) / 2, (s.shoulder.y + s.elbow.y) / 2,
                      (s.shoulder.z + s.elbow.z) / 2};
        canvas.limb(s.shoulder, half, 3.2f, shadeFor(kCloth, isFar));
    };
    sleeve(farS, true);
    canvas.limb(p.pelvis + V3{0, 1, 0}, p.chest, 7.5f, kCloth);
    canvas.limb(farS.shoulder, nearS.shoulder, 3.2f, kCloth);
    sleeve(nearS, false);
}

void hair(Canvas& canvas, const Pose& p) {
    // A cap over the crown and the back of the head; the face stays bare.
    canvas.blob(p.head + V3{0, 2.4f, -1.2f}, 5.3f, 3.6f, times(kHair, 0.6f), kHair);
}

// In the right hand, along the forearm and on past the fist.
void sword(Canvas& canvas, const Pose& p) {
    const Side& s = p.side[1];
    const V3 along{s.wrist.x - s.elbow.x, s.wrist.y - s.elbow.y, s.wrist.z - s.elbow.z};
    const float length = std::max(std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z), 1.0f);
    const auto at = [&](float t) {
        return V3{s.wrist.x + along.x * t / length, s.wrist.y + along.y * t / length,
                  s.wrist.z + along.z * t / length};
    };
    canvas.limb(at(3), at(24), 1.3f, Colour{24, 24, 26});
    canvas.limb(at(2) + V3{-2.5f, 0, 0}, at(2) + V3{2.5f, 0, 0}, 1.2f, Colour{28, 22, 6});
    canvas.limb(at(-1), at(2), 1.2f, Colour{12, 7, 3});
}

void skeleton(Canvas& canvas, const Pose& p) {
    const int far = farSide(canvas.view());
    for (int pass = 0; pass < 2; ++pass) {
        const Side& s = p.side[static_cast<size_t>(pass == 0 ? far : 1 - far)];
        const Colour bone = shadeFor(kBone, pass == 0);
        canvas.limb(s.hip, s.knee, 1.5f, bone);
        canvas.limb(s.knee, s.ankle, 1.5f, bone);
        canvas.limb(s.ankle, s.toe, 1.5f, bone);
        canvas.limb(s.shoulder, s.elbow, 1.5f, bone);
        canvas.limb(s.elbow, s.wrist, 1.5f, bone);
        if (pass == 0) {
            canvas.limb(p.pelvis, p.neck, 1.5f, kBone);
            canvas.limb(p.side[0].hip, p.side[1].hip, 1.5f, kBone);
            canvas.limb(p.side[0].shoulder, p.side[1].shoulder, 1.5f, kBone);
            for (float y : {36.0f, 40.0f, 44.0f}) {
                const float t = (y - p.pelvis.y) / std::max(p.neck.y - p.pelvis.y, 1.0f);
                const V3 mid{0, p.pelvis.y + (p.neck.y - p.pelvis.y) * t,
                             p.pelvis.z + (p.neck.z - p.pelvis.z) * t};
                canvas.limb(mid + V3{-5, 0, 0}, mid + V3{5, 0, 0}, 1, kBone);
            }
        }
    }
    canvas.blob(p.head, 4.5f, 5, times(kBone, 0.6f), kBone);
    for (float x : {-1.8f, 1.8f}) {
        const V3 socket = p.head + V3{x, 0.5f, 4};
        if (canvas.view().depth(socket) > canvas.view().depth(p.head) + 2) canvas.dot(socket, rgb5(2, 2, 2));
    }
}

// A superellipse blob that squashes and hops as it goes, and flattens into a puddle as it dies.
void slime(Canvas& canvas, Motion motion, int frame) {
    const float phase = 2 * kPi * static_cast<float>(frame) / 9;
    float rx = 14, ry = 10, hop = 0;
    if (motion == Motion::Walk) {
        const float stretch = 1 + 0.3f * std::sin(phase);
        ry *= stretch;
        rx /= stretch;
        hop = 4 * std::max(0.0f, std::sin(phase));
    } else if (motion == Motion::Fall || motion == Motion::FallForward) {
        const float t = static_cast<float>(std::min(frame, 5)) / 5;
        ry = 10 - 7 * t;
        rx = 14 + 5 * t;
    } else if (frame >= 3 && frame <= 6) {
        ry += 0.5f;
    }
    Image16& image = canvas.image();
    const Point centre{kAnchorX, kAnchorY - ry - hop};
    const Colour dark{4, 20, 6}, light{14, 30, 14};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - centre.x) / rx;
            const float dy = (static_cast<float>(y) + 0.5f - centre.y) / ry;
            if (std::pow(std::fabs(dx), 2.5f) + std::pow(std::fabs(dy), 2.5f) > 1) continue;
            image.set(x, y, dithered(mix(dark, light, sphereShade(dx, dy)), x, y));
        }
    }
    image.set(static_cast<int>(centre.x - rx * 0.45f), static_cast<int>(centre.y - ry * 0.5f),
              rgb5(31, 31, 31));
    // Eyes turn with the facing: both from the front, then one, none from the back.
    const float yaw = canvas.view().yaw;
    if (yaw < degrees(150)) {
        for (float side : {-1.0f, 1.0f}) {
            const float angle = yaw + side * degrees(25);
            if (std::cos(angle) < 0.05f && side > 0) continue;
            const int ex = static_cast<int>(centre.x - std::sin(angle) * rx * 0.7f);
            const int ey = static_cast<int>(centre.y - ry * 0.15f);
            image.set(ex, ey, rgb5(2, 3, 2));
            image.set(ex, ey + 1, rgb5(2, 3, 2));
        }
    }
}

using Painter = std::function<void(Canvas&, Motion, int)>;

fixtures::AnimRecordDescription record(const Painter& paint, Motion motion, int stored, bool monster) {
    // A monster is cut at its anchor: it falls away from the viewer, whichever way it faces.
    if (monster && (motion == Motion::Fall || motion == Motion::FallForward))
        motion = View(stored).forward.y >= 0 ? Motion::Fall : Motion::FallForward;
    std::vector<AnimPicture> frames;
    for (int frame = 0; frame < kFrames; ++frame) {
        Canvas canvas{View(stored)};
        paint(canvas, motion, frame);
        frames.push_back(canvas.finish(monster));
    }
    return animRecord(frames);
}

struct Figure {
    // The first animation id, the actions of its layout, and the drawn actions with their motions;
    // every other action shows the standing record.
    uint32_t firstId;
    int actions;
    std::map<int, Motion> drawn;
    int standing;
    bool monster;
    Painter paint;
};

constexpr uint32_t kHumanFirst = 35000;
constexpr int kHumanActions = 35;
constexpr int kMonsterActions = 22;

uint32_t humanLayoutId(uint16_t body) {
    return kHumanFirst + (static_cast<uint32_t>(body) - 400) * kHumanActions * kFacings;
}

std::vector<Figure> figures() {
    const std::map<int, Motion> human = {{0, Motion::Walk},  {1, Motion::Walk},        {2, Motion::Run},
                                         {3, Motion::Run},   {4, Motion::Stand},       {15, Motion::Walk},
                                         {21, Motion::Fall}, {22, Motion::FallForward}};
    const std::map<int, Motion> monster = {
        {0, Motion::Walk}, {1, Motion::Stand}, {2, Motion::Fall}, {3, Motion::FallForward}};
    const auto posed = [](void (*part)(Canvas&, const Pose&)) {
        return [part](Canvas& c, Motion m, int f) { part(c, poseOf(m, f)); };
    };
    return {
        {humanLayoutId(400), kHumanActions, human, 4, false, posed(humanBody)},
        {humanLayoutId(ids::kAnimTunic), kHumanActions, human, 4, false, posed(tunic)},
        {humanLayoutId(ids::kAnimHair), kHumanActions, human, 4, false, posed(hair)},
        {humanLayoutId(ids::kAnimSword), kHumanActions, human, 4, false, posed(sword)},
        {50u * kMonsterActions * kFacings, kMonsterActions, monster, 1, true, posed(skeleton)},
        {51u * kMonsterActions * kFacings, kMonsterActions, monster, 1, true, slime},
    };
}

} // namespace

fixtures::IndexDataDescription figureAnimations(uint32_t entries, uint32_t leadingBytes) {
    fixtures::IndexDataDescription d;
    d.entryCount = entries;
    d.leadingBytes = leadingBytes;
    uint32_t offset = leadingBytes;
    for (const Figure& figure : figures()) {
        // Records that look alike (walk and its armed walk) share their bytes.
        std::map<std::pair<int, int>, std::pair<uint32_t, uint32_t>> placed;
        const auto placeRecord = [&](Motion motion, int stored, uint32_t number) {
            const auto key = std::pair{static_cast<int>(motion), stored};
            if (const auto found = placed.find(key); found != placed.end()) {
                d.rawEntries.push_back(
                    {number, static_cast<int32_t>(found->second.first), found->second.second, 0});
                return;
            }
            std::vector<uint8_t> bytes =
                fixtures::encodeAnimation(record(figure.paint, motion, stored, figure.monster));
            const auto length = static_cast<uint32_t>(bytes.size());
            placed[key] = {offset, length};
            d.items.push_back({number, std::move(bytes), 0});
            offset += length;
        };
        for (int action = 0; action < figure.actions; ++action) {
            const auto drawn = figure.drawn.find(action);
            const Motion motion = drawn != figure.drawn.end() ? drawn->second : Motion::Stand;
            for (int stored = 0; stored < kFacings; ++stored)
                placeRecord(motion, stored,
                            figure.firstId + static_cast<uint32_t>(action * kFacings + stored));
        }
    }
    return d;
}

} // namespace mkworld
