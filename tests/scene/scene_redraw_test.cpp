// The redraw pass over the ring: what one rectangle draws, and the strongest check of the renderer,
// a random script of adds, moves, removes, scrolls and redraws that must leave exactly the picture
// of a fresh full redraw.
#include "render/render_draw_sandbox.h"
#include "render/render_test_hooks.h"
#include "world/world_object_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <random>
#include <vector>

namespace {

using vhtest::Picture;
using vhtest::PictureItem;
using vhtest::PictureLand;
using vhtest::TestCorpse;
using vhtest::TestMobile;
using vhtest::TestObj;

constexpr int32_t kW = 640;
constexpr int32_t kH = 480;
constexpr int16_t kCentre = 1000;

// Behind everything and covering the whole view, as the land does: a pattern fixed to the world,
// so that a picture put in the wrong place of the ring shows.
class Backdrop : public CDrawItem {
public:
    explicit Backdrop(plat::Rect world) : world_(world) {}
    void ComputeRect() override { SetRect(world_); }
    void Draw(const plat::Rect& clip) override {
        std::vector<uint16_t> row(static_cast<size_t>(clip.width()));
        for (int32_t y = clip.top; y < clip.bottom; ++y) {
            for (int32_t x = clip.left; x < clip.right; ++x) {
                const int32_t wx = x + DrawManager::GetScrollX(), wy = y + DrawManager::GetScrollY();
                row[size_t(x - clip.left)] = static_cast<uint16_t>(((wx * 3 + wy * 5) & 0x7FFF) | 1);
            }
            SpanCopy(g_DrawTarget.pixels +
                         (g_DrawTarget.offset + ptrdiff_t{y} * g_DrawTarget.pitch + clip.left),
                     row.data(), clip.width());
        }
    }

private:
    plat::Rect world_;
};

class RedrawTest : public vhtest::BackBufferSandbox {
protected:
    void SetUp() override {
        BackBufferSandbox::SetUp();
        CObjectManager::AllocateTileData();
        MapManager::SetPlayerPosition(kCentre, kCentre, 0);
        DrawManager::Recentre();
        DrawManager::SetScroll(vhtest::worldColumnX(kCentre, kCentre) - kW / 2,
                               vhtest::worldRowY(kCentre, kCentre, 0) - kH / 2);
    }
    void TearDown() override {
        items_.clear();
        CObjectManager::FreeTileData();
        BackBufferSandbox::TearDown();
    }
    static void toScreen(const plat::Rect& world, plat::Rect* onScreen) {
        *onScreen = {world.left - DrawManager::GetScrollX(), world.top - DrawManager::GetScrollY(),
                     world.right - DrawManager::GetScrollX(), world.bottom - DrawManager::GetScrollY()};
    }

    std::vector<std::unique_ptr<CDrawItem>> items_;
};

TEST_F(RedrawTest, ARectangleDrawsWhatTouchesItAndIsBlackUnderTheZClip) {
    auto item = std::make_unique<PictureItem>(Picture::solid(-22, 0, 44, 44, 0x0421));
    item->SetPosition(kCentre, kCentre, 0);
    item->AddToDrawList();
    plat::Rect r{};
    toScreen(item->GetRect(), &r);
    DrawManager::RedrawDirty();
    EXPECT_EQ(screenPixel(r.left, r.top), 0x0421);

    // A rectangle that only touches the item's edge still draws it (with nothing to show).
    item->draws = 0;
    DrawManager::DrawRect({r.right, r.top, r.right + 10, r.bottom});
    EXPECT_EQ(item->draws, 1);
    DrawManager::DrawRect({r.right + 1, r.top, r.right + 10, r.bottom});
    EXPECT_EQ(item->draws, 1);

    fillBuffer(0x7FFF);
    DrawManager::SetZClip(true, 0);
    DrawManager::DrawRect({r.left - 5, r.top - 5, r.left + 5, r.top + 5});
    EXPECT_EQ(screenPixel(r.left - 5, r.top - 5), 0) << "black first";
    EXPECT_EQ(screenPixel(r.left, r.top), 0x0421);
    EXPECT_EQ(screenPixel(r.left - 6, r.top - 5), 0x7FFF) << "only inside the rectangle";
    EXPECT_EQ(screenPixel(r.left + 5, r.top), 0x7FFF);
    DrawManager::SetZClip(false, 0);
    items_.push_back(std::move(item));
}

// A picture that leaves the draw map on its first draw: the walk of its cell ends there.
class LeavesOnDraw : public PictureItem {
public:
    using PictureItem::PictureItem;
    void Draw(const plat::Rect& clip) override {
        PictureItem::Draw(clip);
        if (draws == 1) RemoveFromDrawList();
    }
};

// Each cell's box must hold every rectangle in it whatever happened since it was last walked: a
// rectangle computed again without re-filing, a walk cut short by a draw that unlinks, and the box a
// redraw pass of many small rectangles bins the cell by.
TEST_F(RedrawTest, ACellsBoxFollowsEveryRectangleItsItemsGet) {
    auto item = std::make_unique<PictureItem>(Picture::solid(-22, 0, 44, 44, 0x0421));
    item->SetPosition(kCentre, kCentre, 0);
    item->AddToDrawList();
    DrawManager::InvalidateAll();
    DrawManager::RedrawDirty();
    ASSERT_EQ(item->draws, 1);

    // Moved 200 pixels up by its picture alone, as an animation or a new frame moves a rectangle.
    item->picture = Picture::solid(-22, -200, 44, 44, 0x0842);
    item->ComputeRect();
    plat::Rect moved{};
    toScreen(item->GetRect(), &moved);
    DrawManager::DrawRect({moved.left, moved.top, moved.right, moved.top + 10});
    EXPECT_EQ(item->draws, 2);
    EXPECT_EQ(screenPixel(moved.left, moved.top), 0x0842);

    // Sixteen and more dirty rectangles make a culled pass, which bins the cell by its box.
    fillBuffer(0);
    for (int32_t i = 0; i < 20; ++i) {
        const plat::Rect r{i, moved.top, i + 1, moved.top + 1};
        DirtyRect(&r);
    }
    const plat::Rect target{moved.left, moved.top, moved.left + 1, moved.top + 1};
    DirtyRect(&target);
    DrawManager::RedrawDirty();
    EXPECT_EQ(item->draws, 3);
    EXPECT_EQ(screenPixel(moved.left, moved.top), 0x0842);

    // The leaving picture comes first in the cell, the far one after it: the full redraw never
    // reaches the far one, and the box must still hold it.
    auto leaving = std::make_unique<LeavesOnDraw>(Picture::solid(-22, 0, 44, 44, 0x1111));
    leaving->SetPosition(kCentre + 1, kCentre + 1, -10);
    leaving->AddToDrawList();
    auto far = std::make_unique<PictureItem>(Picture::solid(-22, 150, 44, 44, 0x2222));
    far->SetPosition(kCentre + 1, kCentre + 1, 10);
    far->AddToDrawList();
    ASSERT_EQ(leaving->GetNext(), far.get());
    DrawManager::DrawRect({0, 0, kW, kH});
    EXPECT_EQ(leaving->draws, 1);
    EXPECT_FALSE(leaving->IsLinked());
    const int32_t drawnBefore = far->draws;
    plat::Rect farOnScreen{};
    toScreen(far->GetRect(), &farOnScreen);
    DrawManager::DrawRect({farOnScreen.left, farOnScreen.bottom - 5, farOnScreen.right, farOnScreen.bottom});
    EXPECT_EQ(far->draws, drawnBefore + 1);
    EXPECT_EQ(screenPixel(farOnScreen.left, farOnScreen.bottom - 1), 0x2222);

    items_.push_back(std::move(item));
    items_.push_back(std::move(leaving));
    items_.push_back(std::move(far));
}

// Clearing the background blackens the whole game view wherever the ring stands.
TEST_F(RedrawTest, ClearingTheBackgroundBlackensTheGameView) {
    for (const int32_t offset : {0, 3 * kW + 7}) {
        g_RingOffset = offset;
        fillBuffer(0x7FFF);
        DrawManager::ClearBackground();
        const std::vector<uint16_t> shown = screen();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), uint16_t{0}), static_cast<ptrdiff_t>(shown.size()))
            << offset;
    }
    g_RingOffset = 0;
}

TEST_F(RedrawTest, ARingOffsetLeftFromALargerBufferIsTakenIntoThisOne) {
    // As after a new, smaller back buffer made while the death fade kept the old offset.
    auto item = std::make_unique<PictureItem>(Picture::solid(-22, 0, 44, 44, 0x0421));
    item->SetPosition(kCentre, kCentre, 0);
    item->AddToDrawList();
    plat::Rect r{};
    toScreen(item->GetRect(), &r);
    for (const int32_t offset : {kW * kH + 3 * kW + 7, 5 * kW * kH - 1, -kW - 1}) {
        SetRingOffsetForTest(offset);
        fillBuffer(0);
        const plat::Rect all{0, 0, kW, kH};
        DirtyRect(&all);
        DrawManager::RedrawDirty();
        EXPECT_EQ(screenPixel(r.left, r.top), 0x0421) << offset;
        EXPECT_EQ(screenPixel(r.right - 1, r.bottom - 1), 0x0421) << offset;
        EXPECT_EQ(screenPixel(r.right, r.bottom), 0) << offset;
    }
    items_.push_back(std::move(item));
}

TEST_F(RedrawTest, HiddenFoliageIsDrawnSeeThroughAndItsTileDataRestored) {
    auto tree = std::make_unique<TestObj>(3000, kTileFoliage, 20, Picture::solid(-22, -60, 44, 104, 0x0400));
    tree->hidden = true;
    tree->SetPosition(kCentre, kCentre, 0);
    tree->AddToDrawList();
    auto rock = std::make_unique<TestObj>(3001, 0, 5);
    rock->hidden = true;
    rock->SetPosition(kCentre + 1, kCentre, 0);
    rock->AddToDrawList();
    DrawManager::InvalidateAll();
    DrawManager::RedrawDirty();
    EXPECT_EQ(tree->draws, 1);
    EXPECT_EQ(tree->drawnFlags, kTileTranslucent) << "translucent while it draws";
    EXPECT_EQ(GetItemTileData(3000).flags, 0u) << "and back afterwards";
    EXPECT_EQ(rock->draws, 0) << "other hidden items are not drawn";
    items_.push_back(std::move(tree));
    items_.push_back(std::move(rock));
}

// One seed's world: synthetic items of every filing rule with solid, holed or translucent pictures.
class Script {
public:
    explicit Script(uint32_t seed) : random_(seed) {}

    std::unique_ptr<CDrawItem> makeItem() {
        std::unique_ptr<CDrawItem> item;
        const Picture picture = makePicture();
        switch (pick(6)) {
        case 0:
            item = std::make_unique<PictureItem>(picture);
            break;
        case 1:
            // Land keeps the diamond's box.
            item =
                std::make_unique<PictureLand>(Picture::solid(-22, 0, 44, 44, picture.colour(), pick(2) == 0));
            break;
        case 2:
        case 3: {
            const uint32_t flags = pick(2) != 0 ? uint32_t{kTileBackground} : 0u;
            item =
                std::make_unique<TestObj>(static_cast<uint16_t>(100 + pick(50)), flags, pick(3) * 5, picture);
            break;
        }
        case 4: {
            auto mobile = std::make_unique<TestMobile>(1u, static_cast<uint16_t>(pick(2) != 0 ? 100 : 400));
            mobile->picture = picture;
            item = std::move(mobile);
            break;
        }
        default: {
            auto corpse = std::make_unique<TestCorpse>(0x40000001u, 0x2006);
            corpse->picture = picture;
            item = std::move(corpse);
            break;
        }
        }
        place(item.get());
        return item;
    }

    // A new place (and for mobiles a new step and shape); the item is not filed while this runs.
    void place(CDrawItem* item) {
        item->SetPosition(static_cast<int16_t>(kCentre - 12 + pick(25)),
                          static_cast<int16_t>(kCentre - 12 + pick(25)),
                          static_cast<int16_t>(static_cast<int32_t>(pick(40)) - 10));
        if (auto* mobile = dynamic_cast<TestMobile*>(item)) {
            mobile->SetDirection(static_cast<uint8_t>(pick(8)));
            mobile->SetStepMovesLeft(pick(2) != 0 ? 2 : 0);
            mobile->shift = pick(3);
            mobile->anchorBelowTop = 10 + pick(60);
        } else if (auto* corpse = dynamic_cast<TestCorpse*>(item)) {
            corpse->shift = pick(2);
            corpse->anchorBelowTop = 10 + pick(60);
        }
    }

    int32_t pick(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(random_); }
    int32_t between(int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(random_);
    }

private:
    Picture makePicture() {
        const int32_t width = between(6, 120), height = between(6, 170);
        Picture p = Picture::solid(-width / 2 + between(-10, 10), 44 - height + between(-10, 10), width,
                                   height, static_cast<uint16_t>(between(1, 0x7FFF)), pick(3) == 0);
        if (pick(4) == 0) p.span = SpanTranslucentTrans;
        return p;
    }

    std::mt19937 random_;
};

TEST_F(RedrawTest, ARandomScriptLeavesExactlyThePictureOfAFullRedraw) {
    for (uint32_t seed = 1; seed <= 48; ++seed) {
        items_.clear();
        ResetDirtyRectsForTests();
        DrawManager::SetScroll(vhtest::worldColumnX(kCentre, kCentre) - kW / 2,
                               vhtest::worldRowY(kCentre, kCentre, 0) - kH / 2);
        // Half the seeds cover the view with a backdrop, the others draw on black under the z-clip.
        const bool zClip = seed % 2 == 1;
        DrawManager::SetZClip(zClip, 0);
        if (!zClip) {
            const int32_t sx = DrawManager::GetScrollX(), sy = DrawManager::GetScrollY();
            auto backdrop =
                std::make_unique<Backdrop>(plat::Rect{sx - 4000, sy - 4000, sx + 4000, sy + 4000});
            backdrop->SetPosition(kCentre - 31, kCentre - 2, -1000);
            backdrop->AddToDrawList();
            items_.push_back(std::move(backdrop));
        }
        DrawManager::InvalidateAll();
        DrawManager::RedrawDirty();

        Script script(seed);
        const size_t fixed = items_.size();
        for (int step = 0; step < 150; ++step) {
            const int32_t op = script.pick(100);
            const bool any = items_.size() > fixed;
            const size_t which =
                any ? fixed + static_cast<size_t>(script.pick(int32_t(items_.size() - fixed))) : 0;
            if (op < 30 || !any) {
                items_.push_back(script.makeItem());
                items_.back()->AddToDrawList();
            } else if (op < 55) {
                CDrawItem* item = items_[which].get();
                item->RemoveFromDrawList();
                script.place(item);
                item->AddToDrawList();
            } else if (op < 65) {
                // Unfiled first: a destructor asks the hiding rules of the world's classes, which
                // hide everything while there is no player.
                items_[which]->RemoveFromDrawList();
                items_.erase(items_.begin() + static_cast<ptrdiff_t>(which));
            } else if (op < 70) {
                items_[which]->AddToDrawList();
            } else if (op < 85) {
                const int32_t dx = script.pick(3) == 0 ? 0 : script.between(-60, 60);
                const int32_t dy = script.pick(3) == 0 ? 0 : script.between(-45, 45);
                DrawManager::SetScroll(DrawManager::GetScrollX() - dx, DrawManager::GetScrollY() - dy);
                DrawManager::ScrollView(dx, dy);
            } else if (op < 97) {
                DrawManager::RedrawDirty();
            } else if (op < 98) {
                DrawManager::InvalidateAll();
            } else {
                const plat::Rect r{script.between(-20, kW), script.between(-20, kH),
                                   script.between(0, kW + 20), script.between(0, kH + 20)};
                DirtyRect(&r);
            }
        }
        DrawManager::RedrawDirty();
        const std::vector<uint16_t> kept = screen();
        DrawManager::InvalidateAll();
        DrawManager::RedrawDirty();
        const std::vector<uint16_t> full = screen();
        size_t differing = 0, firstDiff = 0;
        for (size_t i = 0; i < kept.size(); ++i) {
            if (kept[i] != full[i] && differing++ == 0) firstDiff = i;
        }
        ASSERT_EQ(differing, 0u) << "seed " << seed << ", first at " << firstDiff % kW << ","
                                 << firstDiff / kW << ", ring offset " << g_RingOffset;
        EXPECT_GT(std::count_if(full.begin(), full.end(), [](uint16_t p) { return p != 0; }), 1000) << seed;
    }
}

} // namespace
