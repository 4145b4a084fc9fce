/*
 * Sorts body graphics into types and picks the action and frame a mobile shows while it stands,
 * walks, runs or rides. InitBodyTypes writes the range lists into one table, GetBodyType reads it
 * with a bounds check, and ChooseMovementAction branches on that type and then on the body groups.
 * Until InitBodyTypes has run, every body reads as kBodyOther and so takes the same branch as a
 * human.
 */
#include "world/world_body_types.h"

#include <array>
#include <span>

namespace {

using Range = BodySet::Range;

constexpr Range one(int32_t body) {
    return {body, body};
}

constexpr Range kMonsters[] = {
    {1, 4},     {7, 22},    one(24),    one(26),    one(28),    {30, 31},   one(33),    {35, 36},
    {38, 51},   {53, 62},   {66, 80},   {82, 87},   {89, 94},   one(96),    {101, 104}, {106, 113},
    {123, 126}, {128, 132}, {135, 143}, {146, 149}, {152, 155}, {157, 166}, one(168),   {172, 182},
    one(189),   one(206),   one(215),   one(574),   {752, 755}, one(758),
};
constexpr Range kSeaCreatures[] = {{144, 145}, {150, 151}};
constexpr Range kAnimals[] = {
    {5, 6},     one(23),    one(25),    one(27),    one(29),    one(34),    one(37),
    one(52),    {63, 65},   one(81),    one(88),    {97, 100},  {114, 122}, one(127),
    {133, 134}, one(167),   {170, 171}, {187, 188}, {200, 205}, {207, 214}, {216, 221},
    one(223),   {225, 226}, one(228),   {231, 234}, {237, 238}, {290, 292},
};
constexpr Range kHumans[] = {{183, 186}, {400, 403}, {750, 751}, {987, 988}, {990, 991}, one(994)};

constexpr Range kGroupA[] = {one(12), one(46), one(49), {59, 62}, {103, 104}, one(106)};
constexpr Range kGroupB[] = {one(5)};
constexpr Range kGroupC[] = {one(13), {15, 16}, {158, 160}, one(162), one(164)};
constexpr Range kRunAction19[] = {{4, 6},   {9, 10},  one(12),    one(30), {38, 40}, one(43),
                                  one(46),  one(49),  {59, 62},   one(67), one(73),  {102, 104},
                                  one(106), one(130), {753, 755}, one(758)};
constexpr Range kGroupD[] = {{5, 6},  one(23),  one(25), one(27), one(29),   one(34),  one(37),
                             one(52), {63, 65}, one(81), one(88), {97, 100}, one(127), {133, 134}};
constexpr Range kGroupE[] = {one(206), one(215)};
constexpr Range kGroupF[] = {one(8), one(66), one(129)};
constexpr Range kGroupG[] = {one(22), {68, 69}};
constexpr Range kGroupH[] = {one(574)};
constexpr Range kAction12[] = {{4, 4},  {8, 10},  one(12), {13, 16}, one(24),
                               one(29), {59, 61}, one(72), one(85),  one(574)};

constexpr int32_t kUnset = -1;

// Filled with -1 because a zeroed entry would read as kBodyMonster.
std::array<int32_t, kBodyTypeCount> makeUnset() {
    std::array<int32_t, kBodyTypeCount> table{};
    table.fill(kUnset);
    return table;
}

std::array<int32_t, kBodyTypeCount> g_BodyTypes = makeUnset();

// Both ends of a range belong to it, so {5, 6} holds 5 and 6.
bool inRanges(std::span<const Range> ranges, int32_t body) {
    for (const Range& r : ranges) {
        if (body >= r.first && body <= r.last) return true;
    }
    return false;
}

// Writes without a bounds check, so every listed range must stay below kBodyTypeCount; the highest
// body listed is 994. A body listed for two types would keep the type set last.
void setType(std::span<const Range> ranges, BodyType type) {
    for (const Range& r : ranges) {
        for (int32_t body = r.first; body <= r.last; ++body) g_BodyTypes[static_cast<size_t>(body)] = type;
    }
}

} // namespace

void InitBodyTypes() {
    // Starting from an unset table makes a repeated call give the same result.
    g_BodyTypes = makeUnset();
    setType(kMonsters, kBodyMonster);
    setType(kSeaCreatures, kBodySeaCreature);
    setType(kAnimals, kBodyAnimal);
    setType(kHumans, kBodyHuman);
}

int32_t GetBodyType(int32_t body) {
    if (body < 0 || body >= kBodyTypeCount) return kBodyOther;
    const int32_t type = g_BodyTypes[static_cast<size_t>(body)];
    return type == kUnset ? kBodyOther : type;
}

bool BodySet::operator()(int32_t body) const {
    return inRanges(ranges, body);
}

const BodySet IsBodyGroupA{kGroupA};
const BodySet IsBodyGroupB{kGroupB};
const BodySet IsBodyGroupC{kGroupC};
const BodySet HasRunAction19{kRunAction19};
const BodySet IsBodyGroupD{kGroupD};
const BodySet IsBodyGroupE{kGroupE};
const BodySet IsBodyGroupF{kGroupF};
const BodySet IsBodyGroupG{kGroupG};
const BodySet IsBodyGroupH{kGroupH};

bool IsHumanBody(int32_t body) {
    return GetBodyType(body) == kBodyHuman;
}

// A body of another type needs an entry in the list: 8 is a monster and passes through {8, 10},
// while 7 fails.
bool HasAction12(int32_t body) {
    const int32_t type = GetBodyType(body);
    return type == kBodyHuman || type == kBodyOther || inRanges(kAction12, body);
}

MovementAction ChooseMovementAction(int32_t body, int32_t, int32_t frameCounter, int32_t currentFrame,
                                    int32_t actionSum, bool running, bool mounted, bool standing,
                                    bool holdsLight) {
    if (currentFrame != -1) return {actionSum, currentFrame};

    MovementAction chosen;
    int32_t frames = 10;
    // The five-frame walk has its own run action, 1, whatever the body.
    const auto fiveFrameStep = [&] {
        chosen.action = running ? 1 : 0;
        frames = 5;
    };
    // A running body outside HasRunAction19 keeps action 0: body 9 runs with 19, body 1 with 0.
    const auto tenFrameStep = [&] { chosen.action = running && HasRunAction19(body) ? 19 : 0; };
    switch (GetBodyType(body)) {
    case kBodyMonster:
    case kBodySeaCreature:
        IsBodyGroupE(body) ? fiveFrameStep() : tenFrameStep();
        break;
    case kBodyAnimal:
        // The condition reads as (not D, or E). Animal 200 is outside group D and takes five
        // frames; animal 5 is in it, takes ten and runs with action 19.
        !IsBodyGroupD(body) || IsBodyGroupE(body) ? fiveFrameStep() : tenFrameStep();
        break;
    default:
        // A mounted mobile does not get the standing action: even when it stands it takes 23 or 24
        // below.
        if (standing && !mounted) {
            chosen.action = 7;
            frames = 1;
        } else if (mounted) {
            chosen.action = running ? 24 : 23;
            frames = 5;
        } else {
            chosen.action = running ? (holdsLight ? 6 : 4) : (holdsLight ? 2 : 0);
        }
        break;
    }
    // The one-frame case is split off because its modulo would divide by zero. With ten frames a
    // counter of 13 gives 13 % 9 = 4, with five frames 13 % 4 = 1, so the last frame is not
    // reached here. The counter must not be negative, since % would keep its sign.
    chosen.frame = frames == 1 ? 0 : frameCounter % (frames - 1);
    return chosen;
}
