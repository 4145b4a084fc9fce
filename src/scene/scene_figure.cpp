/*
 * Holds the drawing rules that need only numbers and flags: which worn layer covers which, what
 * hue and span a thing gets, and where its picture lands in world pixels. Apart from the
 * configured notoriety hues, the results depend on the arguments alone. Item drawing takes its
 * rectangle from ItemRect, then its hue row from ItemHueRow and its span from ItemSpanFunction,
 * and those two must be given matching facts. The picking of worn layers walks EquipmentDrawOrder,
 * so it follows the same table that gives the drawing order.
 */
#include "scene/scene_figure.h"

#include "core/config_file.h"
#include "scene/scene_mobile_frames.h"

#include <algorithm>
#include <array>

namespace {

using Order = std::array<uint8_t, kEquipmentEntries>;

// Each order lists the layers 1 to 25 once, the first drawn lying undermost. The standing tables
// differ only in where 2, 20 and 21 go: facing south, layer 20 comes right after the mount instead
// of near the end.
constexpr Order kStandNorth = {25, 5,  4,  3,  24, 13, 8,  9, 14, 15, 19, 7, 23,
                               17, 22, 12, 10, 11, 16, 18, 6, 1,  2,  21, 20};
constexpr Order kStandSide = {25, 5,  4,  3,  24, 13, 8,  9, 14, 15, 19, 7, 23,
                              17, 22, 12, 10, 11, 16, 18, 6, 1,  21, 20, 2};
constexpr Order kStandSouth = {25, 20, 5,  4,  3,  24, 13, 8,  9, 14, 15, 19, 7,
                               23, 17, 22, 12, 10, 11, 16, 18, 6, 1,  2,  21};
// Indexed by direction 0 to 7: 3 takes the south table, 1, 2, 4 and 5 the side one, and 0, 6 and 7
// the north one.
constexpr std::array<const Order*, 8> kStanding = {&kStandNorth, &kStandSide, &kStandSide,  &kStandSouth,
                                                   &kStandSide,  &kStandSide, &kStandNorth, &kStandNorth};

// Seated, layer 19 moves before 13, and layer 6 goes to or next to the end except in the south
// table.
constexpr Order kSitNorth = {25, 5,  4,  3,  24, 19, 13, 8, 9, 14, 15, 7, 23,
                             17, 22, 12, 10, 11, 16, 18, 1, 2, 21, 20, 6};
constexpr Order kSitEast = {25, 5,  4,  3,  24, 19, 13, 8, 9,  14, 15, 7, 23,
                            17, 22, 12, 10, 11, 16, 18, 1, 21, 20, 2,  6};
constexpr Order kSitSouth = {25, 20, 5,  4,  3,  24, 19, 13, 8, 9, 14, 15, 7,
                             23, 17, 22, 12, 10, 11, 16, 18, 6, 1, 2,  21};
constexpr Order kSitWest = {25, 5,  4,  3,  24, 19, 13, 8, 9,  14, 15, 7, 23,
                            17, 22, 12, 10, 11, 16, 18, 1, 21, 20, 6,  2};
// Here the two sides need separate tables, which differ only in whether layer 2 or 6 comes last.
constexpr std::array<const Order*, 8> kSitting = {&kSitNorth, &kSitEast, &kSitEast,  &kSitSouth,
                                                  &kSitWest,  &kSitWest, &kSitNorth, &kSitNorth};

constexpr int32_t kShadowless[] = {21, 52, 95, 150, 151, 221};

constexpr int32_t kPileGrowth = 5;

} // namespace

// Only the low three bits of the direction count, so 0x83 reads entry 3. The span views a constant
// table and stays valid.
std::span<const uint8_t> EquipmentDrawOrder(uint8_t direction) {
    return *kStanding[direction & 7];
}

std::span<const uint8_t> SitEquipmentDrawOrder(uint8_t direction) {
    return *kSitting[direction & 7];
}

bool BodyCastsShadow(int32_t body) {
    return std::find(std::begin(kShadowless), std::end(kShadowless), body) == std::end(kShadowless);
}

uint16_t NotorietyCodeHue(int32_t code) {
    const auto& hues = g_ConfigOptions.highlightHues;
    // Tested before the subtraction, because code 0 would otherwise become a huge index.
    if (code < 1 || code > static_cast<int32_t>(hues.size())) return 0;
    return static_cast<uint16_t>(hues[static_cast<size_t>(code - 1)]);
}

uint16_t ChooseHighlightHue(const HighlightFacts& facts) {
    uint16_t hue = 0;
    if (facts.notable) hue = facts.notorietyHue;
    if (facts.hidden) hue = kHueGrey;
    if (facts.marked) hue = kHueMarked;
    // Looks at the hue chosen so far, so it has to come after the other rules: marked and selected
    // gives 368, selected alone 53.
    if (facts.helpQueueSelected) hue = hue == kHueMarked ? kHueSelectedMarked : kHueSelected;
    return hue;
}

SpanFunction ItemSpanFunction(const ItemSpanFacts& facts) {
    if (facts.censoredBlood) return SpanTintRed;
    // By partial hue, foliage, translucent and hued, in that order of bits.
    static constexpr std::array<SpanFunction, 16> kSpans = {
        SpanCopy, SpanHue,        SpanTranslucentTrans, SpanHueTranslucent,
        SpanCopy, SpanHue,        SpanTranslucent,      SpanCopy,
        SpanCopy, SpanPartialHue, SpanTranslucentTrans, SpanPartialHueTranslucent,
        SpanCopy, SpanPartialHue, SpanTranslucent,      SpanCopy,
    };
    // Partial hue and hued give 8 + 1 = 9, SpanPartialHue. Partial hue alone gives 8, a plain
    // copy, since there is no hue to apply.
    const size_t index = (facts.partialHue ? 8u : 0u) | (facts.foliage ? 4u : 0u) |
                         (facts.translucent ? 2u : 0u) | (facts.hued ? 1u : 0u);
    return kSpans[index];
}

int32_t ItemHueRow(uint16_t hue, bool highlighted) {
    // The top two bits are dropped: 0x8021 becomes 33 and reads row 32. Hue 0 gives -1, which is
    // no row, so the caller must leave the hued fact off then.
    return highlighted ? kHueUnderPointer - 1 : (hue & 0x3FFF) - 1;
}

bool IsLightTranslucentSpan(SpanFunction span) {
    return span == SpanTranslucent;
}

plat::Rect ItemRect(int32_t column, int32_t row, int32_t z, bool hasImage, int32_t width, int32_t height,
                    bool pile) {
    // Column 10, row 10 and z 5 give x 220 and top 200. A 30 x 50 image then gets the rectangle
    // 205, 193 to 235, 243.
    const int32_t x = 22 * column;
    const int32_t top = 22 * row - 4 * z;
    if (!hasImage) return {x, top, x + 44, top + 44};
    // Grown before it is placed, so the box widens to both sides and upwards while its bottom
    // stays put.
    if (pile) {
        width += kPileGrowth;
        height += kPileGrowth;
    }
    const int32_t bottom = top + 43;
    const int32_t left = x - (width >> 1);
    return {left, bottom - height, left + width, bottom};
}

plat::Rect PlacedFrameRect(const AnimFrame& frame, bool mirrored, int32_t anchorX, int32_t anchorY) {
    // Mirroring counts the centre from the other edge: width 40 and centre 15 put the left edge 15
    // pixels left of the anchor, or 25 when mirrored.
    const int32_t centreX = mirrored ? frame.width - frame.centreX : frame.centreX;
    const int32_t left = anchorX - centreX;
    const int32_t bottom = anchorY - frame.centreY;
    return {left, bottom - frame.height, left + frame.width, bottom};
}

plat::Rect AnchoredFrameRect(const AnimFrame& frame, bool mirrored, int32_t anchorX, int32_t anchorY,
                             int32_t* fullHeight) {
    plat::Rect r = PlacedFrameRect(frame, mirrored, anchorX, anchorY);
    int32_t height = frame.height;
    // Height 60, centre 4 and anchor 200 place the frame at 136 to 196; the bottom then moves to
    // 200 and the full height is 64. A negative centre means the frame reaches below the anchor
    // and is left as it is.
    if (frame.centreY >= 0) {
        r.bottom = anchorY;
        height += frame.centreY;
    }
    if (fullHeight != nullptr) *fullHeight = height;
    return r;
}

int32_t FigureCellShift(const plat::Rect& rect, int32_t anchorX) {
    // A right edge 22 pixels past the anchor still gives 0, 23 gives 1, and 100 gives 122 / 44 =
    // 2.
    const int32_t d = rect.right - anchorX + 22;
    return d > 44 ? d / 44 : 0;
}
