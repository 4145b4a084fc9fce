/*
 * Draws a seated figure by looking pixels up: layers are decoded upright into the pose, and each
 * place of the figure then fetches its pixel through a precomputed map chosen by direction.
 * Drawing and hit testing use the same map and chair shift, so a click lands on what is seen. The
 * pose must be cleared and given its chair, direction and mirror before the layers are decoded,
 * bottom layer first, because later ones overwrite earlier ones.
 */
#include "scene/scene_sit_pose.h"

#include "render/render_hues.h"
#include "render/render_spans.h"
#include "render/render_sprites.h"
#include "scene/scene_anim_select.h"
#include "scene/scene_draw_manager.h"

#include <algorithm>

namespace {

// Mask 4 is bit 2 and seats a mobile facing 4; mask 2 is bit 1 and seats one facing 2.
constexpr SitChair kChairs[kSitChairCount] = {
    {2862, 4, 6, 6}, {2863, 2, 6, 6}, {2894, 2, 0, 0}, {2895, 4, 0, 0},
    {2898, 2, 0, 0}, {2899, 4, 0, 0}, {2902, 2, 4, 4}, {2903, 4, 4, 4},
};

// Past either side the edge column repeats; unclamped, at() would run into the neighbouring row.
int32_t clampColumn(int32_t c) {
    return std::clamp(c, 0, kSitPoseColumns - 1);
}
int32_t clampRow(int32_t r) {
    return std::clamp(r, 0, kSitPoseRows - 1);
}
uint32_t at(int32_t row, int32_t column) {
    return static_cast<uint32_t>(row * kSitPoseColumns + column);
}

// The upper body bent forward: everything moves up by drop rows and sideways by lean.
uint32_t leaning(int32_t r, int32_t c, int32_t drop, int32_t lean) {
    // Place r shows pose row r - drop, so with drop 26 row 30 shows row 4 and the figure sits
    // lower. The 0 is an index, not a colour: the rows above show the pose's top-left pixel, which
    // is transparent as long as no layer reaches that corner.
    return r < drop ? 0 : at(r - drop, clampColumn(c + lean));
}

// Seen from the side: the body moves down, the thighs are squeezed into a short band and the lower
// legs stick out towards side.
uint32_t sideways(int32_t r, int32_t c, int32_t side) {
    if (r < 12) return 0;
    if (r < 56) return at(r - 12, c);
    if (r < 72) {
        const int32_t k = r - 56;
        // Sixteen places cover pose rows 44 to 62, one row being left out after every four: k = 3
        // gives 47, k = 4 gives 49. The sideways offset grows to 7 at k = 15, which meets the
        // fixed 8 of the lower legs.
        return at(clampRow(k + k / 4 + 44), clampColumn(c + side * (k / 2)));
    }
    return at(r - 8, clampColumn(c + side * 8));
}

bool facesFrontOrBack(int32_t direction) {
    return direction == 0 || direction == 6;
}

int32_t chairShift(const SitPose& pose) {
    const SitChair& chair = GetSitChair(pose.chair);
    return facesFrontOrBack(pose.direction) ? chair.shiftFrontBack : chair.shiftSideways;
}

const SitBendMap& mapOf(const SitPose& pose) {
    return GetSitBendMaps()[static_cast<size_t>((pose.direction & 7) / 2)];
}

const SitBendMaps g_BendMaps = BuildSitBendMaps();

} // namespace

SitPose g_SitPose;

// The clamp turns the -1 of FindSitChair into row 0, so a caller must test for -1 first.
const SitChair& GetSitChair(int32_t row) {
    return kChairs[std::clamp(row, 0, kSitChairCount - 1)];
}

int32_t FindSitChair(uint16_t graphic) {
    for (int32_t row = 0; row < kSitChairCount; ++row) {
        if (kChairs[row].graphic == graphic && kChairs[row].directions != 0) return row;
    }
    return -1;
}

SitBendMaps BuildSitBendMaps() {
    SitBendMaps maps{};
    for (int32_t r = 0; r < kSitPoseRows; ++r) {
        for (int32_t c = 0; c < kSitPoseColumns; ++c) {
            const size_t i = at(r, c);
            maps[0][i] = leaning(r, c, 26, -3);
            maps[1][i] = sideways(r, c, -1);
            maps[2][i] = sideways(r, c, 1);
            maps[3][i] = leaning(r, c, 26, 3);
        }
    }
    return maps;
}

const SitBendMaps& GetSitBendMaps() {
    return g_BendMaps;
}

void AdjustSitDirection(const SitPose& pose, int32_t* direction) {
    const uint8_t allowed = GetSitChair(pose.chair).directions;
    const int32_t d = *direction & 7;
    const auto fits = [allowed](int32_t candidate) {
        // The mask also wraps negative candidates: -1 becomes 7.
        const int32_t c = candidate & 7;
        return (c & 1) == 0 && (allowed & (1 << (c / 2))) != 0;
    };
    // Facing 5 with only 2 allowed, the tries 5, 6, 4, 7, 3 and 0 fail and the step -3 gives 2.
    // From an even direction the tries miss only the opposite one, so if a non-empty mask fits
    // none of them, the reverse is the allowed direction.
    constexpr int32_t kTries[] = {0, 1, -1, 2, -2, 3, -3};
    for (const int32_t step : kTries) {
        if (fits(d + step)) {
            *direction = (d + step) & 7;
            return;
        }
    }
    *direction = (d + 4) & 7;
}

// Bodies lie 175 records apart, and facing 0 or 6 reads 105 records further on: body 400 starts at
// 35020, or at 35125 for those two.
int32_t SitAnimationRecord(int32_t animationBody, int32_t poseDirection) {
    const int32_t group = GetAnimDirection(poseDirection).stored;
    return group + animationBody * 175 - (facesFrontOrBack(poseDirection & 7) ? 34875 : 34980);
}

void DecodeFrameToSitPose(SitPose& pose, uint16_t hue, AnimPalette palette, const AnimFrame& frame) {
    if (!frame) return;
    const int32_t number = hue & 0x3FFF;
    const uint16_t* plain = HueManager::HueRow(hue - 1);
    const uint16_t* partial = HueManager::HueRow(number - 1);
    const auto colour = [&](uint16_t p) -> uint16_t {
        if (number == 0) return p;
        if ((hue & 0x8000) == 0) return span_op::Hue{plain}(0, p);
        return span_op::PartialHue{partial}(0, p);
    };
    const bool mirrored = pose.mirror != 0;
    ForEachAnimRun(frame, [&](const AnimRun& run) {
        const int32_t row = run.y + kSitAnchorRow;
        // Stopping here relies on runs coming from top to bottom. A row above the pose is merely
        // skipped, as later ones may still fall inside.
        if (row >= kSitPoseRows) return false;
        if (row < 0) return true;
        uint16_t* line = pose.pixels.data() + row * kSitPoseColumns;
        // A run at x 3 of length 5 fills columns 35 to 39, or mirrored 24 to 28 with its indices
        // read backwards.
        const int32_t start = mirrored ? kSitAnchorColumn - run.x - run.length : kSitAnchorColumn + run.x;
        for (int32_t i = std::max(0, -start); i < run.length && start + i < kSitPoseColumns; ++i) {
            const uint8_t index = run.indices[mirrored ? run.length - 1 - i : i];
            line[start + i] = colour(palette[index]);
        }
        return true;
    });
}

void ComposeSitPose(const SitPose& pose) {
    uint16_t* pixels = g_DrawTarget.pixels;
    if (pixels == nullptr || pose.clip == nullptr) return;
    const plat::Rect& clip = *pose.clip;
    const SitBendMap& map = mapOf(pose);
    const int32_t top = pose.y + chairShift(pose);
    // The loops cover only the part inside both pose and clip: with top at -4 and clip.top 0 they
    // start at row 4. Without overlap they do not run.
    const int32_t r0 = std::max(0, clip.top - top), r1 = std::min(kSitPoseRows, clip.bottom - top);
    const int32_t c0 = std::max(0, clip.left - pose.x), c1 = std::min(kSitPoseColumns, clip.right - pose.x);
    for (int32_t r = r0; r < r1; ++r) {
        // The world view's ring: only indices of written pixels are formed.
        const ptrdiff_t line = g_DrawTarget.offset + static_cast<ptrdiff_t>(top + r) * g_DrawTarget.pitch;
        for (int32_t c = c0; c < c1; ++c) {
            const uint16_t p = pose.pixels[map[at(r, c)]];
            if (p != 0) pixels[line + pose.x + c] = p;
        }
    }
}

uint16_t SitPoseHitTest(const SitPose& pose, int32_t worldX, int32_t worldY) {
    const int32_t px = worldX - DrawManager::GetScrollX() - pose.x;
    // Takes off the scroll to reach back-buffer coordinates, then the same shift that
    // ComposeSitPose adds. The pose's clip plays no part here.
    const int32_t py = worldY - DrawManager::GetScrollY() - (pose.y + chairShift(pose));
    if (px < 0 || px >= kSitPoseColumns || py < 0 || py >= kSitPoseRows) return 0;
    return pose.pixels[mapOf(pose)[at(py, px)]];
}
