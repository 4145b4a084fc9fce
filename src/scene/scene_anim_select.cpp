/*
 * Turns a body number and a mobile's state into an animation id, a frame and a mirror flag.
 * SelectAnimFrame remaps the body, finds its type, and lets chooseIdle pick the layout with a
 * walking or standing action; when an action plays, playingAction supplies the number but the
 * layout from chooseIdle stays. SelectCorpseFrame takes a similar path with its own remap table
 * and fixed death poses. The mount functions translate between mount items and creature bodies.
 * Nothing is stored between calls, so equal input and equal tables give equal results.
 */
#include "scene/scene_anim_select.h"

#include "world/world_body_types.h"
#include "world/world_defs.h"

#include <array>
#include <span>

namespace {

// Indexed by direction. Directions 3 to 7 are stored as 0 to 4; 0 to 2 borrow a stored one and
// flip it, so direction 1 is direction 5 mirrored, both from stored 2.
constexpr std::array<AnimDirection, 8> kDirections = {{
    {3, true},
    {2, true},
    {1, true},
    {0, false},
    {1, false},
    {2, false},
    {3, false},
    {4, false},
}};

// Actions of one layout turned into another's: entry a is the new action, -1 where the table has
// none and the fallback applies, as it does past the end.
struct ActionMap {
    std::array<int8_t, 22> to;
    int8_t otherwise;

    int32_t operator()(int32_t action) const {
        if (action < 0 || action >= static_cast<int32_t>(to.size())) return otherwise;
        const int8_t mapped = to[static_cast<size_t>(action)];
        return mapped < 0 ? otherwise : mapped;
    }
};

// Actions 8 and 12, the deaths of the 65 layout in SelectCorpseFrame, become 2 and 3, the deaths
// of the 110 layout. Action 2 has no entry and gives the fallback 1.
constexpr ActionMap kAnimalToMonster = {
    {0, 19, -1, 11, -1, 4, 5, 10, 2, 17, 18, 10, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 1};
constexpr ActionMap kMonsterToHuman = {
    {0, -1, 21, 22, 9, 11, 13, 18, 19, 9, 20, 3, 16, 17, 16, 30, 30, 5, 6, 1, -1, 20}, 4};
constexpr ActionMap kMonsterToAnimal = {
    {0, -1, 8, 12, 5, 6, 5, 5, 5, 5, 7, 3, 5, 5, 5, -1, -1, 9, 10, 1, -1, 7}, 2};
constexpr ActionMap kMonsterToSea = {{0, -1, 8, 8, 5, 6, 5, 5, 5, 5, 7, -1, 5, 5, 5, -1, -1, 3, 4, 1, -1, 7},
                                     2};

constexpr uint16_t kTwoHanded[] = {611, 612, 613, 614, 615, 616, 617, 621, 624, 626,
                                   628, 634, 636, 639, 641, 646, 648, 649, 651};
constexpr uint16_t kStaves[] = {576, 577, 578, 579, 580, 581, 582, 992, 993};

bool listed(std::span<const uint16_t> list, uint16_t value) {
    for (const uint16_t v : list) {
        if (v == value) return true;
    }
    return false;
}

bool isTwoHanded(uint16_t animation) {
    return listed(kTwoHanded, animation);
}
bool isStaff(uint16_t animation) {
    return listed(kStaves, animation);
}

// This body is numbered in the 175 layout although its type need not be human, so idle, playing
// and corpse choices each test for it.
constexpr uint16_t kHumanLayoutMonster = 574;
bool isAnimalLayoutMonster(int32_t body) {
    return IsBodyGroupE(body);
}

struct MountRow {
    uint16_t item;
    uint16_t body;
};
constexpr MountRow kMounts[] = {
    {16032, 226}, {16033, 228}, {16034, 204}, {16035, 210}, {16036, 218}, {16037, 219}, {16038, 220},
    {16039, 116}, {16040, 117}, {16041, 114}, {16042, 115}, {16043, 170}, {16044, 171}, {16045, 132},
    {16047, 120}, {16048, 121}, {16049, 119}, {16050, 118}, {16051, 144}, {16052, 122}, {16053, 177},
    {16054, 178}, {16055, 179}, {16056, 188}, {16058, 187},
};
constexpr uint16_t kUnknownMountBody = 200;

// The mount items that draw a creature the body remap stands in for.
constexpr MountRow kRemappedMounts[] = {
    {16034, 204}, {16035, 210}, {16036, 218}, {16037, 219}, {16038, 220}, {16032, 226}, {16033, 228},
};
constexpr uint16_t kRemappedMountFallback = 16031;

// A table's stand-in for id, or id itself (no table, or no record).
int32_t remapped(DefIndex index, int32_t id) {
    // The range test must precede the narrowing to 16 bits; without it 65536 would look up record
    // 0.
    const DefTable* table = DefManager::Table(index);
    if (table == nullptr || id < 0 || id > 0xFFFF || !table->Contains(static_cast<uint16_t>(id))) return id;
    return table->Lookup(static_cast<uint16_t>(id), 0);
}

bool hasRemap(DefIndex index, int32_t id) {
    const DefTable* table = DefManager::Table(index);
    return table != nullptr && id >= 0 && id <= 0xFFFF && table->Contains(static_cast<uint16_t>(id));
}

// The standing or moving choice. A cycle of 1 is a still pose, and the layout also serves while an
// action plays.
struct IdleChoice {
    AnimLayout layout = AnimLayout::k110;
    int32_t action = 0;
    int32_t cycle = 1;
};

// Four cases in turn: moving on foot, moving mounted, standing on foot, standing mounted. On foot,
// running is tested before war mode, so a runner in war mode keeps the running action.
IdleChoice chooseHumanIdle(int32_t body, const AnimSelectState& s) {
    // Anything on layer 2 except a staff counts as armed here, a light or a shield-like item
    // included.
    const bool armedWalk = s.hasLayer2 && !isStaff(s.layer2Animation);
    // True only while the layer-2 light itself is the body being chosen for, so the light cycles
    // through frames while its standing carrier holds still.
    const bool torch = s.hasLayer2 && s.layer2Light && s.layer2Animation == body;
    if (!s.standing && !s.mounted) {
        if (s.running) return {AnimLayout::k175, armedWalk ? 3 : 2, 10};
        return {AnimLayout::k175, s.warMode ? 15 : (armedWalk ? 1 : 0), 10};
    }
    if (!s.standing) return {AnimLayout::k175, s.running ? 24 : 23, 5};
    if (!s.mounted) {
        if (s.warMode) {
            if (torch) return {AnimLayout::k175, 2, 10};
            const bool twoHanded = (s.hasLayer1 && isTwoHanded(s.layer1Animation)) ||
                                   (s.hasLayer2 && isTwoHanded(s.layer2Animation));
            return {AnimLayout::k175, twoHanded ? 8 : 7, 1};
        }
        return torch ? IdleChoice{AnimLayout::k175, 0, 10} : IdleChoice{AnimLayout::k175, 4, 1};
    }
    return torch ? IdleChoice{AnimLayout::k175, 28, 7} : IdleChoice{AnimLayout::k175, 25, 1};
}

// The order of tests matters: type decides first, then single bodies and groups. The human case
// gets the body before remapping, because the torch test compares it with the item's tile-data
// number.
IdleChoice chooseIdle(int32_t originalBody, int32_t body, int32_t type, const AnimSelectState& s) {
    const bool animalLike = IsBodyGroupD(body);
    const auto walkOrStand = [&](AnimLayout layout, int32_t walkCycle) {
        return s.standing ? IdleChoice{layout, 2, 1} : IdleChoice{layout, s.running ? 1 : 0, walkCycle};
    };
    if (type == kBodySeaCreature) return walkOrStand(AnimLayout::k110, 10);
    // Group D bodies of animal type are numbered in the 110 layout, so they go on to the tests
    // below.
    if (type == kBodyAnimal && !animalLike) return walkOrStand(AnimLayout::k65, 5);
    if (type == kBodyHuman || type == kBodyOther) return chooseHumanIdle(originalBody, s);
    if (body == kHumanLayoutMonster) return {AnimLayout::k175, 0, 10};
    if (isAnimalLayoutMonster(body)) return walkOrStand(AnimLayout::k65, 5);
    // Running has its own action 19 only for bodies that own one; the others run with the walk,
    // action 0.
    if (!s.standing) return {AnimLayout::k110, s.running && HasRunAction19(body) ? 19 : 0, 10};
    return IsBodyGroupC(body) ? IdleChoice{AnimLayout::k110, 8, 6} : IdleChoice{AnimLayout::k110, 1, 1};
}

DefIndex actionTableOf(int32_t type) {
    switch (type) {
    case kBodyAnimal:
        return kDefAnim1;
    case kBodyMonster:
        return kDefAnim3;
    case kBodySeaCreature:
        return kDefAnim4;
    default:
        return kDefAnim2;
    }
}

// Numbers past the layout's end become the standing action that chooseIdle uses for the type: 2
// for animals and sea creatures, 1 for monsters. Human numbers pass through and are bounded in
// SelectAnimFrame.
int32_t boundAction(int32_t type, int32_t a) {
    if (type == kBodySeaCreature && a >= 9) return 2;
    if (type == kBodyAnimal && a >= 13) return 2;
    if (type == kBodyMonster && a > 21) return 1;
    return a;
}

// Needed when remapping changed the body's type, since the same number means another action there.
// A monster's 2 shown by an animal becomes 8, death in both. Pairs without a map keep the number.
int32_t convertLayouts(int32_t oldType, int32_t newType, int32_t a) {
    if (oldType == kBodyAnimal && newType == kBodyMonster) return kAnimalToMonster(a);
    if (oldType != kBodyMonster) return a;
    if (newType == kBodyHuman) return kMonsterToHuman(a);
    if (newType == kBodyAnimal) return kMonsterToAnimal(a);
    if (newType == kBodySeaCreature) return kMonsterToSea(a);
    return a;
}

// Exceptions for groups that lack some actions of their layout or number them otherwise. The first
// matching group decides, and later tests are not reached.
int32_t fixForBody(int32_t body, int32_t a) {
    if (IsBodyGroupG(body)) {
        if (a >= 7 && a <= 16) return 4;
        if (a == 19) return 0;
        return a > 19 ? 1 : a;
    }
    if (IsBodyGroupF(body)) {
        if (a == 10 || a == 15 || a == 16) return 1;
        return a == 11 ? 17 : a;
    }
    if (IsBodyGroupA(body)) return a == 21 ? 10 : a;
    if (body == kHumanLayoutMonster) return kMonsterToHuman(a);
    return a;
}

// Translates 65-layout numbers for group D bodies, which are drawn in the 110 layout: the deaths 8
// and 12 become 2 and 3, and standing, 2, falls to the default 1.
int32_t animalLikeAction(int32_t body, int32_t a, bool variant) {
    constexpr int32_t kBodyFive = 5;
    switch (a) {
    case 0:
        return 0;
    case 1:
        return 19;
    case 5:
    case 6:
        return body == kBodyFive ? 4 : (variant ? 6 : 5);
    case 8:
        return 2;
    case 9:
        return 17;
    case 10:
        return body == kBodyFive ? 17 : 18;
    case 12:
        return 3;
    default:
        return 1;
    }
}

// Each step works on the number the one before it left: replace a missing action 12, apply the
// type's table, bound, convert between types, then fix for the body. The layout translation comes
// last because the earlier steps expect the type's own numbering.
int32_t playingAction(int32_t body, int32_t type, int32_t oldType, const AnimSelectState& s) {
    int32_t a = s.action;
    if (a == 12 && !HasAction12(body)) {
        a = type == kBodyMonster ? 4 : (type == kBodySeaCreature || type == kBodyAnimal) ? 5 : 16;
    }
    a = remapped(actionTableOf(type), a);
    a = boundAction(type, a);
    if (oldType >= 0) a = convertLayouts(oldType, type, a);
    a = fixForBody(body, a);
    if (IsBodyGroupD(body)) {
        a = animalLikeAction(body, a, s.variant);
    } else if (isAnimalLayoutMonster(body)) {
        a = kMonsterToAnimal(a);
    }
    return a;
}

// Cycles over cycle - 1 frames: with cycle 10, counter 8 gives frame 8 and 9 gives 0. Adding m
// keeps negative counters in range, so -1 gives 8. The early return also avoids a modulus of zero.
int32_t idleFrame(int32_t counter, int32_t cycle) {
    if (cycle <= 1) return 0;
    const int32_t m = cycle - 1;
    return ((counter % m) + m) % m;
}

} // namespace

AnimDirection GetAnimDirection(int32_t direction) {
    return kDirections[static_cast<size_t>(direction & 7)];
}

// Each action takes five ids, one per stored direction, so the strides are 13 * 5, 35 * 5 and 22 *
// 5. The ranges adjoin: bodies 200 to 399 fill 22000 to 34999. Body 201, action 2, direction 3 in
// the 65 layout is 22000 + 10 + 3 + 65 = 22078.
int32_t AnimationId(AnimLayout layout, int32_t action, int32_t storedDirection, int32_t body) {
    switch (layout) {
    case AnimLayout::k65:
        return 22000 + action * 5 + storedDirection + (body - 200) * 65;
    case AnimLayout::k175:
        return 35000 + action * 5 + storedDirection + (body - 400) * 175;
    case AnimLayout::k110:
        break;
    }
    return action * 5 + storedDirection + body * 110;
}

AnimSelection SelectAnimFrame(int32_t body, const AnimSelectState& state) {
    if (body == 0) return {};
    const AnimDirection direction = GetAnimDirection(state.direction);
    const int32_t originalType = GetBodyType(body);
    const int32_t shown = remapped(kDefBody, body);
    const int32_t type = GetBodyType(shown);
    const int32_t oldType = hasRemap(kDefBody, body) && type != originalType ? originalType : -1;
    const IdleChoice idle = chooseIdle(body, shown, type, state);

    AnimSelection chosen;
    chosen.mirrored = direction.mirrored;
    if (state.currentFrame == -1) {
        chosen.frame = idleFrame(state.frameCounter, idle.cycle);
        chosen.animationId = AnimationId(idle.layout, idle.action, direction.stored, shown);
        return chosen;
    }
    // The mask brings the number into 0 to 127, negative ones included, so 130 becomes 2. What
    // still exceeds 34, the last action of the largest layout, shows action 0 at frame 0.
    int32_t a = playingAction(shown, type, oldType, state) & 127;
    chosen.frame = state.currentFrame;
    if (a > 34) {
        a = 0;
        chosen.frame = 0;
    }
    chosen.animationId = AnimationId(idle.layout, a, direction.stored, shown);
    return chosen;
}

AnimSelection SelectCorpseFrame(int32_t body, uint8_t directionByte) {
    const int32_t shown = remapped(kDefCorpse, body);
    const AnimDirection direction = GetAnimDirection(directionByte & 7);
    const bool second = (directionByte & 0x80) != 0;
    const int32_t type = GetBodyType(shown);

    AnimLayout layout = AnimLayout::k110;
    int32_t action = 0;
    int32_t frame = 5;
    // Sea creatures have one death action here, so the 0x80 bit changes nothing for them.
    if (type == kBodySeaCreature) {
        action = 8;
    } else if (type == kBodyHuman || type == kBodyOther || shown == kHumanLayoutMonster) {
        layout = AnimLayout::k175;
        action = second ? 22 : 21;
    } else if ((type == kBodyAnimal && !IsBodyGroupD(shown)) || isAnimalLayoutMonster(shown)) {
        layout = AnimLayout::k65;
        action = second ? 12 : 8;
    } else {
        action = second ? 3 : 2;
        frame = 3;
    }
    return {AnimationId(layout, action, direction.stored, shown), frame, direction.mirrored};
}

uint16_t MountItemToBody(uint16_t graphic) {
    for (const MountRow& row : kMounts) {
        if (row.item == graphic) return row.body;
    }
    return kUnknownMountBody;
}

uint16_t MountAnimationItem(uint16_t mountGraphic) {
    const int32_t creature = MountItemToBody(mountGraphic);
    if (!hasRemap(kDefBody, creature)) return mountGraphic;
    const int32_t shown = remapped(kDefBody, creature);
    for (const MountRow& row : kRemappedMounts) {
        if (row.body == shown) return row.item;
    }
    return kRemappedMountFallback;
}
