// The scene the view benchmarks draw: the client's window at 800 x 600 with its back buffer, land
// diamonds under every tile around the centre, two statics on most tiles and a few tall creatures
// with bands, each a picture of its own blitted through the static-art blitter.
#pragma once

#include "bench_window.h"
#include "fixtures/art_writer.h"
#include "gump/gump_manager.h"
#include "platform/app.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_draw_item.h"
#include "render/render_graphic_manager.h"
#include "render/render_sprites.h"
#include "render/render_test_hooks.h"
#include "scene/scene_draw_manager.h"
#include "scene/scene_land_tile.h"
#include "scene/scene_redraw.h"
#include "world/world_map_manager.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace benchscene {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int16_t kCentre = 1000;
constexpr int32_t kRadius = 20;

// An image drawn at an offset from the tile's diamond top.
struct Sprite {
    int32_t dx, dy, width, height;
    std::vector<uint8_t> art;
};

inline Sprite makeSprite(std::mt19937& random, int32_t width, int32_t height, bool diamond) {
    std::vector<uint16_t> pixels(static_cast<size_t>(width) * height);
    const auto colour = static_cast<uint16_t>(std::uniform_int_distribution<int>(1, 0x7FFF)(random));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const int32_t half = y < 22 ? y + 1 : 44 - y;
            const bool inside = !diamond || (x >= 22 - half && x < 22 + half);
            // Statics have a few gaps, as art does.
            const bool gap = !diamond && ((x * 7 + y * 13) % 23) == 0;
            pixels[size_t(y) * width + x] = inside && !gap ? colour : 0;
        }
    }
    return {-width / 2, 44 - height, width, height, fixtures::encodeStaticArt(width, height, pixels)};
}

inline plat::Rect spriteRect(const Sprite& s, int32_t column, int32_t row, int32_t z) {
    const int32_t left = 22 * column + s.dx, top = 22 * row - 4 * z + s.dy;
    return {left, top, left + s.width, top + s.height};
}

inline void drawSprite(const Sprite& s, const plat::Rect& rect, const plat::Rect& clip) {
    DrawRleSprite(SpanCopyTrans, s.art, clip, rect.left - DrawManager::GetScrollX(),
                  rect.top - DrawManager::GetScrollY());
}

class SpriteLand : public CLandTile {
public:
    explicit SpriteLand(const Sprite& s) : sprite_(s) {}
    void Draw(const plat::Rect& clip) override { drawSprite(sprite_, GetRect(), clip); }

private:
    const Sprite& sprite_;
};

class SpriteStatic : public CObj {
public:
    explicit SpriteStatic(const Sprite& s, uint16_t graphic = 100) : CObj(graphic), sprite_(s) {}
    uint32_t GetTileFlags() const override { return 0; }
    int32_t GetHeight() const override { return sprite_.height / 4; }
    void ComputeRect() override { SetRect(spriteRect(sprite_, column, row, z)); }
    void Draw(const plat::Rect& clip) override { drawSprite(sprite_, GetRect(), clip); }

private:
    const Sprite& sprite_;
};

// Its own draw stops at the anchor; the bands below draw the rest.
class SpriteCreature : public CMobile {
public:
    explicit SpriteCreature(const Sprite& s) : CMobile(1, 100), sprite_(s) {}
    void ComputeRect() override {
        SetRect(spriteRect(sprite_, column, row, z));
        SetScreenAnchor(22 * row + 22);
    }
    void Draw(const plat::Rect& clip) override {
        plat::Rect c = clip;
        const int32_t anchor = GetScreenAnchor() - DrawManager::GetScrollY();
        if (g_DrawingSpritePart == 0 && c.bottom > anchor) c.bottom = anchor;
        drawSprite(sprite_, GetRect(), c);
    }

private:
    const Sprite& sprite_;
};

// The client's window at 800 x 600 with its back buffer and the scene, for one benchmark. Creatures
// stand only within creatureRadius tiles of the centre.
class Scene {
public:
    explicit Scene(int32_t creatureRadius = kRadius) {
        setenv("VH_NS", ("bench.redraw." + std::to_string(getpid())).c_str(), 1);
        ok_ = bench::openHeadlessWindow(kWidth, kHeight);
        if (!ok_) return;
        // The world's objects are drawn only while there is a player; it stands off the draw map.
        g_pPlayerObject = std::make_unique<CPlayerMobile>(1, 400);
        MapManager::SetPlayerPosition(kCentre, kCentre, 0);
        DrawManager::Recentre();
        DrawManager::SetScroll(22 * (kCentre - kCentre + MapManager::GetMapWidth()) - kWidth / 2,
                               22 * (2 * kCentre) - kHeight / 2);

        std::mt19937 random(7);
        land_ = makeSprite(random, 44, 44, true);
        for (int i = 0; i < 8; ++i) statics_.push_back(makeSprite(random, 20 + 8 * i, 30 + 12 * i, false));
        creature_ = makeSprite(random, 60, 150, false);
        for (int16_t y = kCentre - kRadius; y <= kCentre + kRadius; ++y) {
            for (int16_t x = kCentre - kRadius; x <= kCentre + kRadius; ++x) {
                add(std::make_unique<SpriteLand>(land_), x, y, 0);
                for (int k = 0; k < 2; ++k) {
                    if (random() % 4 == 0) continue;
                    add(std::make_unique<SpriteStatic>(statics_[random() % statics_.size()]), x, y,
                        static_cast<int16_t>(random() % 20));
                }
                const bool near =
                    std::abs(x - kCentre) <= creatureRadius && std::abs(y - kCentre) <= creatureRadius;
                if (random() % 40 == 0 && near) {
                    auto creature = std::make_unique<SpriteCreature>(creature_);
                    creatures_.push_back(creature.get());
                    add(std::move(creature), x, y, 0);
                }
            }
        }
        // The reference's list: what the draw pass would visit, in its order.
        for (const int32_t e : DrawManager::GetVisibleOrder()) {
            for (CDrawItem* item = DrawMapThingie::Head(DrawManager::GetRingBaseX() + e,
                                                        DrawManager::GetRingBaseY() + (e >> 6));
                 item != nullptr; item = item->GetNext())
                painted_.push_back(item);
        }
        DrawManager::InvalidateAll();
        DrawManager::RedrawDirty();
    }
    ~Scene() {
        items_.clear();
        g_pPlayerObject.reset();
        bench::closeHeadlessWindow();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    bool ok() const { return ok_; }
    size_t itemCount() const { return items_.size(); }
    const std::vector<CMobile*>& creatures() const { return creatures_; }
    const Sprite& smallStatic() const { return statics_.front(); }
    // Into the draw map; the scene keeps it.
    CDrawItem* add(std::unique_ptr<CDrawItem> item, int16_t x, int16_t y, int16_t z) {
        item->SetPosition(x, y, z);
        item->AddToDrawList();
        items_.push_back(std::move(item));
        return items_.back().get();
    }

    // The reference: every item of the painting order that touches r, blitted into the back buffer
    // with the ring at 0.
    void paintStraight(const plat::Rect& r) const {
        SetDrawTarget(BackBufferPixels(), BackBufferWidth());
        const int32_t sx = DrawManager::GetScrollX(), sy = DrawManager::GetScrollY();
        const plat::Rect world{r.left + sx, r.top + sy, r.right + sx, r.bottom + sy};
        for (CDrawItem* item : painted_) {
            const plat::Rect& ir = item->GetRect();
            if (ir.top <= world.bottom && ir.bottom >= world.top && ir.left <= world.right &&
                ir.right >= world.left)
                item->Draw(r);
        }
    }

private:
    bool ok_ = false;
    Sprite land_;
    std::vector<Sprite> statics_;
    Sprite creature_;
    std::vector<std::unique_ptr<CDrawItem>> items_;
    std::vector<CDrawItem*> painted_;
    std::vector<CMobile*> creatures_;
};

} // namespace benchscene
