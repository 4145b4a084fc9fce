// Picking: which item lies under a pixel, walking the visible cells front to back and each cell
// from its tail; land by its diamond, items by their art pixels, mobiles and corpses by the run data
// of the frame they show.
#include "core/config_file.h"
#include "render/render_anim.h"
#include "render/render_art.h"
#include "render/render_draw_item.h"
#include "render/render_draw_map_change.h"
#include "render/render_sprites.h"
#include "scene/scene_circle_trans.h"
#include "scene/scene_draw_manager.h"
#include "scene/scene_mobile_frames.h"
#include "world/world_body_types.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_tile_data.h"

#include <array>
#include <cstdlib>

namespace {

// The flesh graphics show this art instead while CensorFlesh is on.
constexpr uint32_t kCensoredFleshArt = 24871;
// The second copy of a pile's picture lies this many pixels right and down of the first. Item
// drawing uses the same number, and the two must stay equal or clicks miss the copy.
constexpr int32_t kPileOffset = 5;
constexpr uint16_t kFirstNonAnimatedBody = 1000;
constexpr uint16_t kFirstPeopleBody = 400;
// The same number as kUndrawnLayer in scene_figure.h: a layer that is not drawn must not catch the
// pointer.
constexpr int32_t kUnpickedLayer = 21;
constexpr int32_t kNoDistance = 9999;

// The last pick and everything its answer depends on: asked again for the same world pixel with
// nothing changed on the map or the screen (the pointer resting, the view still), it is the answer.
struct PickMemo {
    // Pointer x and y, scroll x and y, skipLand, ring base x and y, z-clip on and level, roof cut,
    // see-through, whether there is a player.
    std::array<int32_t, 12> key{};
    // The answer is a bare pointer that nothing here keeps alive, so it may be handed out again
    // only while this count still equals the map's.
    uint64_t changeCount = 0;
    // Kept apart from the answer because null is a real answer too: nothing lies under that pixel.
    bool valid = false;
    CDrawItem* answer = nullptr;
};
PickMemo g_lastPick;

// Takes world pixels. Right and bottom are exclusive, so two boxes that share an edge do not both
// claim the pixels on it.
bool holds(const plat::Rect& r, int32_t wx, int32_t wy) {
    return r.left <= wx && wx < r.right && r.top <= wy && wy < r.bottom;
}

// The diamond inset by about a pixel from the 44 x 44 box.
bool diamondHit(const plat::Rect& r, int32_t wx, int32_t wy) {
    // The cast turns a pixel left of or above the box into a number near 65535, which fails the
    // limits below without a test of its own. Inside, (22, 22) gives down 44 and up 43, a hit; the
    // box corner (0, 0) gives down 0, a miss.
    const int32_t dx = static_cast<uint16_t>(wx - r.left);
    const int32_t dy = static_cast<uint16_t>(wy - r.top);
    const int32_t down = dx + dy, up = 43 - dx + dy;
    return down >= 21 && down < 66 && up >= 21 && up < 66;
}

// The same graphics that neverDrawn skips in item drawing; change both lists together.
bool neverPicked(uint16_t graphic) {
    return graphic == 1 || (graphic >= 8600 && graphic <= 8610);
}

// The bounds are tested before the pixel is read, so callers may pass offsets that are negative or
// past the edge. A pixel of value 0 is a hole.
bool artPixelHit(ArtRecord art, int32_t dx, int32_t dy) {
    int32_t width = 0, height = 0;
    GetStaticArtSize(art, &width, &height);
    return dx >= 0 && dx < width && dy >= 0 && dy < height && GetArtPixel(art, dx, dy) != 0;
}

bool itemHit(const CObj& item, int32_t wx, int32_t wy) {
    if (neverPicked(item.GetGraphic())) return false;
    // Makes the same swap as drawing does, so the shape tested is the one on the screen.
    const ArtRecord art =
        g_ConfigOptions.censorFlesh && item.IsFlesh() ? GetArtGraphic(kCensoredFleshArt) : item.GetArtImage();
    const plat::Rect& r = item.GetRect();
    // An item without art is drawn as a flat land tile in a 44 x 44 box, so it is picked by that
    // diamond.
    if (art.empty()) return diamondHit(r, wx, wy);
    const int32_t dx = wx - r.left, dy = wy - r.top;
    // A pile shows its picture twice. With art 50 pixels wide, the pixel (52, 10) misses the first
    // copy but is tested as (47, 5) in the second.
    return artPixelHit(art, dx, dy) ||
           (item.IsPile() && artPixelHit(art, dx - kPileOffset, dy - kPileOffset));
}

// The body is passed in because worn items borrow the mobile's current pose with their own
// animation. A missing frame is a miss.
bool frameHit(const CMobile& mobile, uint16_t animationBody, int32_t anchorX, int32_t anchorY, int32_t wx,
              int32_t wy) {
    bool mirror = false;
    const AnimFrame frame = CurrentMobileFrame(mobile, animationBody, &mirror);
    return frame && HitTestRuns(frame.runs, anchorX, anchorY, mirror, wx, wy);
}

bool wornLayersHit(const CMobile& mobile, int32_t anchorX, int32_t anchorY, int32_t wx, int32_t wy) {
    // Filled for all slots before the walk, since whether a layer is hidden is decided from the
    // whole set of worn graphics.
    std::array<uint16_t, CMobile::kLayerSlots> worn{};
    for (int32_t layer = 0; layer < CMobile::kLayerSlots; ++layer) {
        const CObj* item = mobile.GetLayer(layer);
        worn[static_cast<size_t>(layer)] = item != nullptr ? item->GetGraphic() : 0;
    }
    for (const uint8_t layer : EquipmentDrawOrder(mobile.GetDirection())) {
        const CObj* item = mobile.GetLayer(layer);
        if (layer == kUnpickedLayer || item == nullptr || IsEquipLayerHidden(layer, worn)) continue;
        const uint16_t body = layer == CMobile::kMountLayer ? MountAnimationBody(item->GetGraphic())
                                                            : GetItemTileData(item->GetGraphic()).animation;
        // Only bodies 400 to 999 are worn shapes. An item whose tile data gives animation 0, for
        // example, is passed over.
        if (body < kFirstPeopleBody || body >= kFirstNonAnimatedBody) continue;
        if (frameHit(mobile, body, anchorX, anchorY, wx, wy)) return true;
    }
    return false;
}

bool mobileHit(const CMobile& mobile, int32_t wx, int32_t wy) {
    uint16_t body = mobile.GetBody();
    if (body >= kFirstNonAnimatedBody) return false;
    // Seated figures have a test of their own, so this comes before the body swap and the anchor
    // used for standing ones.
    if (IsSittingOnChair(mobile)) return mobile.HitTestSitting(wx, wy) != 0;
    // The ghosts are picked by the shape of the living.
    if (body == 402) body = 400;
    if (body == 403) body = 401;
    int32_t anchorX = 0, anchorY = 0;
    GetMobileAnchor(mobile, &anchorX, &anchorY);
    if (frameHit(mobile, body, anchorX, anchorY, wx, wy)) return true;
    // The body is already the living one here, so for a ghost it is 400 or 401 that is asked
    // about, and its worn layers are looked up as for the living.
    return IsHumanBody(body) && wornLayersHit(mobile, anchorX, anchorY, wx, wy);
}

bool corpseHit(const CCorpse& corpse, int32_t wx, int32_t wy) {
    bool mirror = false;
    const AnimFrame frame = CurrentCorpseFrame(corpse, &mirror);
    // The anchor comes from the cell alone: 20 pixels below the top of the tile at the corpse's
    // height. Column 10, row 10 and z 5 give (221, 220).
    return frame && HitTestRuns(frame.runs, 22 * corpse.GetColumn() + 1,
                                22 * corpse.GetRow() + 4 * (5 - corpse.GetZ()), mirror, wx, wy);
}

bool objectHit(const CObj& obj, int32_t wx, int32_t wy) {
    // What the circle of transparency opens up lets the pointer through to the things behind it.
    if (g_ConfigOptions.useCircleTrans && CircleTrans::IsSeeThrough(obj)) return false;
    // The corpse and mobile tests must come before the fallback to art pixels, and the casts rely
    // on them.
    if (obj.IsCorpse()) return corpseHit(static_cast<const CCorpse&>(obj), wx, wy);
    if (obj.IsMobile()) return mobileHit(static_cast<const CMobile&>(obj), wx, wy);
    return itemHit(obj, wx, wy);
}

// The row offset is the entry divided by 64. The x passed on is not masked and still carries the
// row's multiple of 64: entry 130 asks for base x + 130 and base y + 2.
CDrawItem* cellOf(int32_t entry) {
    return DrawMapThingie::Head(DrawManager::GetRingBaseX() + entry,
                                DrawManager::GetRingBaseY() + (entry >> 6));
}

} // namespace

bool HitTestRuns(std::span<const uint8_t> runs, int32_t anchorX, int32_t anchorY, bool mirror, int32_t wx,
                 int32_t wy) {
    // A bare frame around the runs, just enough for the run walker; its size and centre stay unset
    // and are not used here.
    AnimFrame frame;
    frame.runs = runs;
    frame.present = true;
    bool done = false, hit = false;
    ForEachAnimRun(frame, [&](const AnimRun& run) {
        // The callback cannot stop the walk, so once the answer is known the remaining runs are
        // passed over.
        if (done) return;
        const int32_t ry = anchorY + run.y;
        // Relies on the runs coming from top to bottom: the first one below the pixel's line ends
        // the search.
        if (ry > wy) {
            done = true;
            return;
        }
        if (ry < wy) return;
        // A run at x 3 of length 4 with the anchor at 100 covers 103 to 106; mirrored it starts at
        // 93 and covers 93 to 96.
        const int32_t start = mirror ? anchorX - run.x - run.length : anchorX + run.x;
        if (start <= wx && wx < start + run.length) {
            hit = true;
            done = true;
        }
    });
    return hit;
}

namespace DrawManager {

namespace {

CDrawItem* pickAt(int32_t wx, int32_t wy, int skipLand) {
    const std::span<const int32_t, kVisibleCells> order = GetVisibleOrder();
    for (auto e = order.rbegin(); e != order.rend(); ++e) {
        // The list is entered at its head, so the tail is looked for first and the walk then goes
        // back. An empty cell gives null and both loops do nothing.
        CDrawItem* item = cellOf(*e);
        while (item != nullptr && item->GetNext() != nullptr) item = item->GetNext();
        for (; item != nullptr; item = item->GetPrev()) {
            // The cheap test comes first, and it also means that a thing whose rectangle is out of
            // date is missed, whatever its pixels show.
            if (!holds(item->GetRect(), wx, wy)) continue;
            if (item->IsHidden() || item->IsBigMobComponent() || item->IsEffect()) continue;
            if (item->IsLandTile()) {
                // Skipped land does not end the search; cells further back are still tried. A tile
                // exactly at the clip level can be picked.
                if (skipLand != 0 || (IsZClipOn() && item->GetZ() > GetZClipLevel())) continue;
                if (diamondHit(item->GetRect(), wx, wy)) return item;
                continue;
            }
            if (item->IsObj() && objectHit(static_cast<const CObj&>(*item), wx, wy)) return item;
        }
    }
    return nullptr;
}

} // namespace

CDrawItem* PickObject(int32_t screenX, int32_t screenY, int skipLand) {
    const int32_t scrollX = GetScrollX(), scrollY = GetScrollY();
    // Whatever pickAt comes to depend on must be in this key or raise the change count, or an old
    // answer would be returned.
    const std::array<int32_t, 12> key{screenX,
                                      screenY,
                                      scrollX,
                                      scrollY,
                                      skipLand,
                                      GetRingBaseX(),
                                      GetRingBaseY(),
                                      IsZClipOn() ? 1 : 0,
                                      GetZClipLevel(),
                                      GetRoofCut(),
                                      g_ConfigOptions.useCircleTrans ? 1 : 0,
                                      g_pPlayerObject != nullptr ? 1 : 0};
    const uint64_t changeCount = DrawMapThingie::ChangeCount();
    if (g_lastPick.valid && g_lastPick.key == key && g_lastPick.changeCount == changeCount)
        return g_lastPick.answer;
    // Stores the count read before the pick, so a change during it would make the next call search
    // afresh.
    g_lastPick = {key, changeCount, true, pickAt(screenX + scrollX, screenY + scrollY, skipLand)};
    return g_lastPick.answer;
}

// Finds the land under a pixel even where objects cover it. Unlike PickObject it keeps no memo and
// asks about neither hidden state nor z-clip. The result is null when no land rectangle holds the
// pixel.
CDrawItem* PickLandTile(int32_t screenX, int32_t screenY) {
    const int32_t wx = screenX + GetScrollX(), wy = screenY + GetScrollY();
    const std::span<const int32_t, kVisibleCells> order = GetVisibleOrder();
    CDrawItem* best = nullptr;
    int32_t bestDistance = kNoDistance;
    for (auto e = order.rbegin(); e != order.rend(); ++e) {
        for (CDrawItem* item = cellOf(*e); item != nullptr; item = item->GetNext()) {
            const plat::Rect& r = item->GetRect();
            if (!item->IsLandTile() || !holds(r, wx, wy)) continue;
            // Boxes of neighbouring tiles overlap, and this sum of distances tells whose diamond
            // the pixel is in. The pixel (5, 5) of a flat 44 x 44 box is 34 from its centre, but
            // 10 from that of the tile 22 pixels up and left, which wins.
            const int32_t distance =
                std::abs(wx - ((r.left + r.right) >> 1)) + std::abs(wy - ((r.top + r.bottom) >> 1));
            // On a tie the tile met first stays, which is the one nearer the front.
            if (distance < bestDistance) {
                best = item;
                bestDistance = distance;
            }
        }
    }
    return best;
}

} // namespace DrawManager
