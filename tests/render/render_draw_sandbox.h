// Draw-map tests: an empty draw map with the draw manager and the dirty list at their start state,
// optionally over a real back buffer (the headless main window's), and synthetic draw items whose
// rectangles and pictures the test chooses.
#pragma once

#include "core/config_file.h"
#include "fixtures/art_writer.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_draw_item.h"
#include "render/render_graphic_manager.h"
#include "render/render_sprites.h"
#include "render/render_test_hooks.h"
#include "scene/scene_draw_manager.h"
#include "scene/scene_land_tile.h"
#include "scene/scene_redraw.h"
#include "support/report_sandbox.h"
#include "support/test_support.h"
#include "support/window_sandbox.h"
#include "world/world_map_manager.h"
#include "world/world_mobile.h"
#include "world/world_player_mobile.h"
#include "world/world_tile_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vhtest {

// The top corner of a tile's diamond in world pixels, as the draw map projects it.
inline int32_t worldColumnX(int32_t x, int32_t y) {
    return 22 * (x - y + MapManager::GetMapWidth());
}
inline int32_t worldRowY(int32_t x, int32_t y, int32_t z) {
    return 22 * (x + y) - 4 * z;
}

// A picture of its own: a rectangle placed relative to the tile's diamond top, drawn through the
// static-art blitter from an image of the rectangle's size.
struct Picture {
    int32_t dx = -22, dy = 0, width = 44, height = 44;
    std::vector<uint8_t> art;
    SpanFunction span = SpanCopyTrans;
    uint16_t solidColour = 0;

    uint16_t colour() const { return solidColour; }

    // A solid picture of one colour with a transparent hole in its middle third of rows, or none.
    static Picture solid(int32_t dx, int32_t dy, int32_t width, int32_t height, uint16_t colour,
                         bool holed = false) {
        Picture p{dx, dy, width, height, {}, SpanCopyTrans, colour};
        std::vector<uint16_t> pixels(static_cast<size_t>(width) * height, colour);
        if (holed) {
            for (int32_t y = height / 3; y < 2 * height / 3; ++y)
                for (int32_t x = width / 3; x < 2 * width / 3; ++x)
                    pixels[static_cast<size_t>(y) * width + x] = 0;
        }
        p.art = fixtures::encodeStaticArt(width, height, pixels);
        return p;
    }
    plat::Rect rectAt(int32_t column, int32_t row, int32_t z) const {
        const int32_t left = 22 * column + dx, top = 22 * row - 4 * z + dy;
        return {left, top, left + width, top + height};
    }
    void draw(const plat::Rect& itemRect, const plat::Rect& clip) const {
        DrawRleSprite(span, art, clip, itemRect.left - DrawManager::GetScrollX(),
                      itemRect.top - DrawManager::GetScrollY());
    }
};

// A draw item of the base class with a picture; it counts its draws and releases.
class PictureItem : public CDrawItem {
public:
    explicit PictureItem(Picture p = {}) : picture(std::move(p)) {}
    void ComputeRect() override { SetRect(picture.rectAt(column, row, z)); }
    void Draw(const plat::Rect& clip) override {
        ++draws;
        lastClip = clip;
        picture.draw(GetRect(), clip);
    }
    bool IsDynamic() const override { return dynamic; }
    void Release() override {
        ++*released;
        if (deleteOnRelease) delete this;
    }

    Picture picture;
    bool dynamic = true;
    bool deleteOnRelease = false;
    int draws = 0;
    plat::Rect lastClip{};
    int ownReleases = 0;
    int* released = &ownReleases;
};

// A land tile with the flat tile's rectangle and a picture.
class PictureLand : public CLandTile {
public:
    explicit PictureLand(Picture p = Picture::solid(-22, 0, 44, 44, 0x1111)) : picture(std::move(p)) {}
    void Draw(const plat::Rect& clip) override { picture.draw(GetRect(), clip); }
    Picture picture;
};

// A static with tile flags and a height of the test's choosing.
class TestObj : public CObj {
public:
    explicit TestObj(uint16_t g = 100, uint32_t flags = 0, int32_t height = 0, Picture p = {})
        : CObj(g), tileFlags(flags), tileHeight(height), picture(std::move(p)) {}
    uint32_t GetTileFlags() const override { return tileFlags; }
    int32_t GetHeight() const override { return tileHeight; }
    bool IsHidden() const override { return hidden || CDrawItem::IsHidden(); }
    void ComputeRect() override { SetRect(picture.rectAt(column, row, z)); }
    void Draw(const plat::Rect& clip) override {
        ++draws;
        drawnFlags = GetItemTileData(GetGraphic() + GetGraphicIncrement()).flags;
        picture.draw(GetRect(), clip);
    }
    ArtRecord GetArtImage() const override { return image; }

    uint32_t tileFlags;
    int32_t tileHeight;
    Picture picture;
    bool hidden = false;
    int draws = 0;
    uint32_t drawnFlags = 0;
    ArtRecord image;
};

// A mobile or corpse whose rectangle, cell shift and anchor the test sets. Its own draw stops at
// the anchor; its bands draw the rest. Like TestObj it is hidden only when the test says so or it
// is out of the draw map: the roof tests ask the hiding rules themselves.
template <class Base> class BandedTest : public Base {
public:
    using Base::Base;
    bool IsHidden() const override { return hidden || CDrawItem::IsHidden(); }
    void ComputeRect() override {
        this->SetRect(picture.rectAt(this->column, this->row, this->z));
        this->SetCellShift(shift);
        this->SetScreenAnchor(this->GetRect().top + anchorBelowTop);
    }
    void Draw(const plat::Rect& clip) override {
        plat::Rect c = clip;
        const int32_t anchor = this->GetScreenAnchor() - DrawManager::GetScrollY();
        if (g_DrawingSpritePart == 0 && c.bottom > anchor) c.bottom = anchor;
        picture.draw(this->GetRect(), c);
    }
    Picture picture;
    int32_t shift = 0;
    int32_t anchorBelowTop = 1000;
    bool hidden = false;
};
using TestMobile = BandedTest<CMobile>;
using TestCorpse = BandedTest<CCorpse>;

// An empty draw map over Base's sandbox.
template <class Base> class DrawMapOver : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        ResetDrawMapForTests();
        DrawManager::startup();
        VHReport::resetForTests();
    }
    void TearDown() override {
        ResetDrawMapForTests();
        Base::TearDown();
    }
    // The items of a cell from head to tail.
    static std::vector<const CDrawItem*> cell(int32_t x, int32_t y) {
        std::vector<const CDrawItem*> out;
        for (const CDrawItem* p = DrawMapThingie::Head(x, y); p != nullptr && out.size() < 100;
             p = p->GetNext())
            out.push_back(p);
        return out;
    }
    static std::vector<plat::Rect> listed() {
        const std::span<const plat::Rect> rects = DirtyRects();
        return {rects.begin(), rects.end()};
    }
};

using DrawMapSandbox = DrawMapOver<ReportSandbox>;

// The same over the headless main window's back buffer (640 x 480).
class BackBufferSandbox : public DrawMapOver<WindowSandbox> {
protected:
    void SetUp() override {
        DrawMapOver<WindowSandbox>::SetUp();
        ASSERT_NE(BackBufferPixels(), nullptr);
    }
    // What screen pixel (x, y) shows, read through the ring.
    static uint16_t screenPixel(int32_t x, int32_t y) {
        const plat::Surface16 s = BackBufferSurface();
        const int64_t size = int64_t{s.w} * s.h;
        return s.pixels[static_cast<size_t>(((g_RingOffset + int64_t{y} * s.w + x) % size + size) % size)];
    }
    static std::vector<uint16_t> screen() {
        std::vector<uint16_t> out;
        const int32_t w = GraphicManager::GetScreenWidth(), h = GraphicManager::GetScreenHeight();
        out.reserve(static_cast<size_t>(w) * h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) out.push_back(screenPixel(x, y));
        return out;
    }
    static void fillBuffer(uint16_t colour) {
        const plat::Surface16 s = BackBufferSurface();
        std::fill_n(s.pixels, size_t(s.w) * size_t(s.h), colour);
    }
};

} // namespace vhtest
