// The light passes: each dirty rectangle, in blocks of 64 x 48 pixels, is darkened by the hour less
// where the masks of the light sources on screen shine.
#include "core/config_file.h"
#include "render/render_dirty_rect.h"
#include "render/render_dirty_rect_state.h"
#include "render/render_draw_item.h"
#include "render/render_lighting.h"
#include "scene/scene_circle_trans.h"
#include "scene/scene_draw_manager.h"
#include "scene/scene_mobile_frames.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_tile_data.h"

#include <algorithm>
#include <vector>

namespace {

// A light shines through items of this flag.
constexpr uint32_t kTileThin = 0x4;
constexpr int32_t kBlockWidth = 64;
constexpr int32_t kBlockHeight = 48;
// The layer slots whose lights shine.
constexpr int32_t kLightLayers = 26;

struct ShiningLight {
    LightMask mask;
    plat::Rect rect;
    int32_t colour = 666;
};

bool inRange(uint16_t g, uint16_t first, uint16_t last) {
    return g >= first && g <= last;
}

// The graphics whose light in colour is the blue-white mask 2.
bool usesColouredMaskTwo(uint16_t graphic) {
    return inRange(graphic, 0x3E02, 0x3E0B) || inRange(graphic, 0x3914, 0x3929);
}

// An item in front of the light, higher than it and solid, puts it in shadow.
bool isShaded(const CDrawItem& at) {
    for (const CDrawItem* item = DrawMapThingie::Head(at.GetX() + 1, at.GetY() + 1); item != nullptr;
         item = item->GetNext()) {
        if (item->GetZ() <= at.GetZ() + 4 || item->IsMobile() || item->IsBigMobComponent() ||
            item->IsHidden())
            continue;
        if (item->IsLandTile() || (item->GetTileFlags() & kTileThin) == 0) return true;
    }
    return false;
}

// The back-buffer rectangle of a mask with its centre at a source.
plat::Rect maskRect(const CObj& at, const LightMask& mask) {
    int32_t cx = 0, cy = 0;
    if (at.IsMobile()) {
        GetMobileAnchor(static_cast<const CMobile&>(at), &cx, &cy);
        cx -= DrawManager::GetScrollX();
        cy -= DrawManager::GetScrollY();
    } else {
        cx = 22 * at.GetColumn() - DrawManager::GetScrollX();
        cy = 22 * at.GetRow() - 4 * at.GetZ() - DrawManager::GetScrollY() + 43;
    }
    const int32_t left = cx - (mask.width >> 1);
    const int32_t top = cy - (mask.height >> 1) - 22;
    return {left, top, left + mask.width, top + mask.height};
}

// A worn or carried light shines from its owner.
const CObj& positionOf(const CObj& source) {
    if (source.IsDynamic()) {
        const CContainerObj* owner = static_cast<const CDynamicItem&>(source).GetOwner();
        if (owner != nullptr) return *owner;
    }
    return source;
}

// A light on the ground keeps its light id in its direction byte; a carried one has its tile data's.
uint32_t lightIdOf(const CObj& source, bool coloured) {
    if (coloured && usesColouredMaskTwo(source.GetGraphic())) return 2;
    if (&positionOf(source) != &source) return static_cast<uint32_t>(source.GetLightId());
    return source.GetDirection();
}

std::vector<ShiningLight> shiningLights(bool coloured) {
    std::vector<ShiningLight> lights;
    for (const CObj* source = CObjectManager::LightListHead(); source != nullptr;
         source = source->light.next) {
        const CObj& at = positionOf(*source);
        if (!at.IsLinked() || at.IsHidden() || isShaded(at)) continue;
        const LightMask mask = GetLightMask(lightIdOf(*source, coloured));
        if (mask.empty()) continue;
        lights.push_back({mask, maskRect(at, mask), coloured ? LightColour(source->GetGraphic()) : 666});
    }
    return lights;
}

plat::Rect intersect(const plat::Rect& a, const plat::Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

template <bool kColoured>
void lightBlock(const RingView& view, ptrdiff_t offset, const plat::Rect& block, int32_t darkness,
                const std::vector<ShiningLight>& lights, bool is565) {
    constexpr int32_t kChannels = kColoured ? 3 : 1;
    uint8_t buffer[kBlockHeight][kBlockWidth][kChannels];
    const int32_t w = block.width(), h = block.height();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            for (int32_t c = 0; c < kChannels; ++c) buffer[y][x][c] = static_cast<uint8_t>(darkness);
    for (const ShiningLight& light : lights) {
        const plat::Rect part = intersect(light.rect, block);
        if (part.right <= part.left || part.bottom <= part.top) continue;
        for (int32_t y = part.top; y < part.bottom; ++y) {
            const int8_t* row = light.mask.intensities.data() + size_t(y - light.rect.top) * light.mask.width;
            for (int32_t x = part.left; x < part.right; ++x) {
                const int32_t m = std::clamp<int32_t>(row[x - light.rect.left], 0, 31);
                uint8_t* cell = buffer[y - block.top][x - block.left];
                if constexpr (kColoured) {
                    ApplyLightKernel(light.colour, m, cell);
                } else {
                    cell[0] = static_cast<uint8_t>(std::clamp<int32_t>(cell[0] - m, 0, 31));
                }
            }
        }
    }
    for (int32_t y = 0; y < h; ++y) {
        uint16_t* line = view.pixels + (offset + ptrdiff_t{block.top + y} * view.pitch + block.left);
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t* cell = buffer[y][x];
            line[x] = ShadePixel(line[x], cell[0], cell[kChannels > 1 ? 1 : 0], cell[kChannels - 1], is565);
        }
    }
}

template <bool kColoured> void lightPass(const plat::Rect& rect) {
    const RingView view = CurrentRingView();
    if (view.pixels == nullptr) return;
    const plat::Rect r = intersect(rect, plat::Rect{0, 0, view.width, view.viewHeight});
    if (r.right <= r.left || r.bottom <= r.top) return;
    // In daylight the lights have nothing to take away.
    const int32_t darkness = CurrentDarkness();
    if (darkness == 0) return;
    const std::vector<ShiningLight> lights = shiningLights(kColoured);
    const bool is565 = g_ConfigOptions.use565;
    SplitAtRingWrap(view, r, [&](const plat::Rect& piece) {
        if (piece.right <= piece.left || piece.bottom <= piece.top) return;
        const ptrdiff_t offset = RingIndexOffset(view, piece);
        for (int32_t top = piece.top; top < piece.bottom; top += kBlockHeight) {
            for (int32_t left = piece.left; left < piece.right; left += kBlockWidth) {
                const plat::Rect block{left, top, std::min(left + kBlockWidth, piece.right),
                                       std::min(top + kBlockHeight, piece.bottom)};
                lightBlock<kColoured>(view, offset, block, darkness, lights, is565);
            }
        }
    });
}

} // namespace

void LightPass(const plat::Rect& rect) {
    lightPass<false>(rect);
}

void ColoredLightPass(const plat::Rect& rect) {
    lightPass<true>(rect);
}

// The area is dirtied also for a light that has just left the draw map, so that its glow goes.
void DirtyLightArea(const CObj* source) {
    if (source == nullptr) return;
    const LightMask mask = GetLightMask(lightIdOf(*source, g_ConfigOptions.coloredLighting));
    if (mask.empty()) return;
    const plat::Rect r = maskRect(positionOf(*source), mask);
    DirtyRect(&r);
}

void CMobile::RefreshLights() {
    if (!IsLinked()) return;
    for (int32_t layer = 0; layer < kLightLayers; ++layer) {
        const CObj* item = GetLayer(layer);
        if (item != nullptr && item->inLightList) DirtyLightArea(item);
    }
    if (IsPlayer() && g_ConfigOptions.useCircleTrans) CircleTrans::DirtyBox();
}
