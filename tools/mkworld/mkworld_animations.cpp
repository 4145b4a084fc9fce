// The animation file pair: the person with its tunic, hair and sword, the skeleton and the slime.
// Each drawn action has a record of ten frames per stored facing; every other action a body has
// shares the record of the drawn action closest to it, so that whatever action the client picks
// for a demo body, it finds frames.
#include "mkworld.h"
#include "mkworld_anim_figures.h"
#include "mkworld_ids.h"

#include "fixtures/anim_writer.h"

#include <functional>
#include <span>

namespace mkworld {
namespace {

// Up to the sword's last record, 45674.
constexpr uint32_t kAnimEntries = 45675;
constexpr uint32_t kLeadingBytes = 4;

struct DrawnAction {
    uint8_t action;
    Motion motion;
};

// The person's 35 actions (walk, armed walk, run, armed run, stand, two fidgets, war stances, the
// attacks, war walk, casts, bows, get hit, two deaths, the mounted ones, block and bow).
constexpr DrawnAction kPersonDrawn[] = {
    {0, Motion::kWalk},    {2, Motion::kRun},   {4, Motion::kStand},     {5, Motion::kLookAround},
    {6, Motion::kStretch}, {9, Motion::kSwing}, {21, Motion::kFallBack}, {22, Motion::kFallForward},
};
constexpr uint8_t kPersonSharesWith[35] = {0, 0, 2, 2,  4,  5, 6, 4, 4, 9, 9, 9, 9, 9, 9, 0, 9, 9,
                                           9, 9, 4, 21, 22, 0, 2, 4, 9, 9, 9, 9, 4, 4, 4, 4, 4};

// The monsters' 22 actions (walk, stand, two deaths, three attacks, ..., get hit, ..., idles).
constexpr DrawnAction kSkeletonDrawn[] = {
    {0, Motion::kWalk},  {1, Motion::kStand},   {2, Motion::kCollapse},    {3, Motion::kCollapseForward},
    {4, Motion::kSwing}, {10, Motion::kFlinch}, {17, Motion::kLookAround}, {18, Motion::kStretch},
};
constexpr DrawnAction kSlimeDrawn[] = {
    {0, Motion::kWalk},  {1, Motion::kStand},   {2, Motion::kCollapse},
    {4, Motion::kSwing}, {10, Motion::kFlinch},
};
constexpr uint8_t kMonsterActions = 22;
constexpr uint8_t kMonsterRest = 1;

using FramesOf = std::function<std::vector<AnimPicture>(Motion, int)>;

struct AnimatedBody {
    // Its first animation id.
    uint32_t first;
    uint8_t actions;
    std::span<const DrawnAction> drawn;
    // Per action, the drawn action whose records it shares; empty: the resting action.
    std::span<const uint8_t> sharesWith;
    FramesOf frames;
};

uint32_t personFirst(uint16_t animationBody) {
    return 35000 + (uint32_t{animationBody} - ids::kBodyPerson) * 175;
}

void addBody(const AnimatedBody& body, fixtures::IndexDataDescription& out) {
    for (const DrawnAction& drawn : body.drawn) {
        for (int facing = 0; facing < kStoredFacings; ++facing) {
            const std::vector<AnimPicture> frames = body.frames(drawn.motion, facing);
            out.items.push_back({body.first + drawn.action * 5u + static_cast<uint32_t>(facing),
                                 fixtures::encodeAnimation(animRecord(frames)), 0});
        }
    }
    for (uint8_t action = 0; action < body.actions; ++action) {
        const uint8_t shared = body.sharesWith.empty() ? kMonsterRest : body.sharesWith[action];
        bool isDrawn = false;
        for (const DrawnAction& drawn : body.drawn) isDrawn = isDrawn || drawn.action == action;
        if (isDrawn) continue;
        for (uint32_t facing = 0; facing < kStoredFacings; ++facing)
            out.aliases.push_back({body.first + action * 5u + facing, body.first + shared * 5u + facing});
    }
}

} // namespace

void writeAnimations(WorldWriter& out) {
    fixtures::IndexDataDescription anim;
    anim.entryCount = kAnimEntries;
    anim.leadingBytes = kLeadingBytes;
    for (const Layer layer : {kPersonBody, kPersonTunic, kPersonHair, kPersonSword}) {
        const uint16_t animationBody = layer == kPersonBody ? ids::kBodyPerson : static_cast<uint16_t>(layer);
        addBody({personFirst(animationBody), 35, kPersonDrawn, kPersonSharesWith,
                 [layer](Motion m, int facing) { return personFrames(m, facing, layer); }},
                anim);
    }
    constexpr uint8_t kSlimeSharesWith[kMonsterActions] = {0, 1, 2, 2, 4, 1, 1, 1, 1, 1, 10,
                                                           1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    addBody({ids::kBodySkeleton * 110u, kMonsterActions, kSkeletonDrawn, {}, skeletonFrames}, anim);
    addBody({ids::kBodySlime * 110u, kMonsterActions, kSlimeDrawn, kSlimeSharesWith, slimeFrames}, anim);
    out.check(fixtures::writeAnimFiles(out.folder(), anim), "anim.idx");
}

} // namespace mkworld
