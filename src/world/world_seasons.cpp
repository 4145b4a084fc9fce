/*
 * Replaces land ids and static graphics with those of the current season. Each season that changes
 * something has a constant table of swaps, and both getters pass the right one to a shared linear
 * search; an id without an entry comes back unchanged. Season 3 changes only land, seasons 0, 2
 * and 4 only statics. The season is read at each call, so a caller that stores a result must ask
 * again after g_Season changes.
 */
#include "world/world_seasons.h"

#include <span>

// 1 has no table, so nothing is replaced until another season is set.
int32_t g_Season = 1;

namespace {

constexpr uint16_t kLastLandId = 16383;

// first ... last become to; in order, first ... last become to ... to + (last - first).
struct Swap {
    uint16_t first;
    // Inclusive: a single id has first equal to last.
    uint16_t last;
    uint16_t to;
    // Without it the whole range collapses to one id, as 3211 ... 3214 all become 3270 in season
    // 2.
    bool inOrder = false;
};

constexpr Swap one(uint16_t from, uint16_t to) {
    return {from, from, to};
}

// Several ids may share a target: 196, 248, 1521 and 1529 all become 282, so a swap cannot be
// undone from its result.
constexpr Swap kSeason3Land[] = {
    one(196, 282),  one(197, 283),  one(198, 284),  one(199, 285),         one(206, 1472), one(248, 282),
    one(249, 283),  one(250, 284),  one(251, 285),  {804, 809, 913, true}, one(1521, 282), one(1522, 283),
    one(1523, 284), one(1524, 285), one(1529, 282), one(1530, 283),        one(1531, 284), one(1532, 285),
    one(1533, 283), one(1534, 284), one(1535, 285), one(1536, 283),        one(1537, 284), one(1538, 285),
    one(1539, 284), one(1540, 285),
};

constexpr Swap kSeason0Statics[] = {
    one(3239, 3204), one(3244, 3142), one(3245, 3144), one(3246, 3146), one(3253, 3146), one(3247, 3150),
    one(3248, 3149), one(3254, 3371), one(3341, 3371), one(3348, 3371), one(3340, 3369), one(3342, 3262),
    one(3343, 3263), one(3344, 3264), one(3345, 3207), one(3346, 3128), one(3347, 3375),
};

constexpr Swap kSeason2Statics[] = {
    one(3204, 6946), one(3248, 6946), {3211, 3214, 3270}, one(3230, 3391), one(3305, 3391), one(3239, 3144),
    one(3244, 6943), one(3245, 6944), one(3246, 6945),    one(3247, 3341), one(3253, 3344), one(3254, 3371),
    one(3271, 3150), one(3278, 3279), one(3281, 3282),    one(3284, 3285), one(3291, 3292), one(3294, 3295),
    one(3297, 3298), one(3300, 3301), one(3303, 3304),    one(3306, 3392), one(3477, 3479), one(3481, 3483),
};

// The range 3248 ... 3252 stops short of 3253 and 3254, which have their own entries further down;
// widened, it would hide them, since the first match wins.
constexpr Swap kSeason4Statics[] = {
    one(3127, 7086), one(3128, 7086),    one(3143, 7086),    one(3146, 7086), one(3147, 7086),
    one(3149, 7086), one(3212, 7086),    one(3213, 7086),    one(3219, 7086), one(3220, 7086),
    one(3224, 7086), {3231, 3236, 7086}, {3248, 3252, 7086}, one(3255, 7086), one(3269, 7086),
    one(3340, 7086), one(3341, 7086),    one(3342, 7086),    one(3344, 7086), one(3346, 7086),
    one(3347, 7086), one(3352, 7086),    one(3353, 7086),    one(3373, 7086), one(3375, 7086),
    one(3141, 7068), one(3144, 7068),    one(3150, 7068),    one(3205, 7068), one(3239, 7068),
    one(3246, 7068), one(3247, 7068),    one(3253, 7068),    one(3349, 7068), one(3369, 7068),
    one(3142, 7069), one(3145, 7069),    one(3254, 7069),    one(3148, 6934), one(3204, 7044),
    one(3211, 7044), one(3214, 7053),    one(3225, 7053),    one(3244, 7053), {3257, 3262, 7053},
    one(3350, 7053), one(3230, 4482),    one(3245, 6881),    one(3256, 7402), one(3271, 6925),
    one(3305, 3799), one(3306, 3391),    one(3343, 6940),    one(3345, 4651), one(3348, 4651),
    one(3351, 4651), one(3371, 6933),    one(7038, 7732),
};

// One pass only: a result is not looked up again, even if it is itself listed. The tables need no
// sorting, but overlapping entries would depend on their order.
uint16_t swapped(std::span<const Swap> swaps, uint16_t id) {
    for (const Swap& s : swaps) {
        if (id < s.first || id > s.last) continue;
        // For the range 804 ... 809 to 913, id 806 gives 913 + 2 = 915.
        return s.inOrder ? static_cast<uint16_t>(s.to + (id - s.first)) : s.to;
    }
    return id;
}

} // namespace

uint16_t GetSeasonLandTile(uint16_t landId) {
    if (landId > kLastLandId || g_Season != 3) return landId;
    return swapped(kSeason3Land, landId);
}

// Seasons 1 and 3, and any unknown value, leave statics as they are.
uint16_t GetSeasonStaticGraphic(uint16_t graphic) {
    switch (g_Season) {
    case 0:
        return swapped(kSeason0Statics, graphic);
    case 2:
        return swapped(kSeason2Statics, graphic);
    case 4:
        return swapped(kSeason4Statics, graphic);
    default:
        return graphic;
    }
}
