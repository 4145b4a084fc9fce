// The draw map's filing: sort keys by class, the order among equal keys, the walking rules, the
// cell shift and the sprite bands of tall creatures, the repair of a wrong cell head, and what is
// dirtied.
#include "core/memory_manager.h"
#include "core/report_log.h"
#include "render_draw_sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

using vhtest::Picture;
using vhtest::PictureItem;
using vhtest::PictureLand;
using vhtest::TestCorpse;
using vhtest::TestMobile;
using vhtest::TestObj;

// Lets a test set the top height directly instead of building the surrounding land that would give
// one.
class StretchedTest : public CStretchedLand {
public:
    int32_t GetTopZ() const override { return topZ; }
    int32_t topZ = 0;
};

// Adds a way to place a known tile on the screen, for the tests that compare dirty rectangles in
// screen coordinates.
class DrawItemTest : public vhtest::DrawMapSandbox {
protected:
    // Puts the tile (10, 10) at the middle of the 640 x 480 screen.
    static void centreOnTen() {
        // The scroll is the tile's world position less half the screen, so subtracting it again
        // puts the tile at (320, 240).
        DrawManager::SetScroll(vhtest::worldColumnX(10, 10) - 320, vhtest::worldRowY(10, 10, 0) - 240);
    }
};

TEST_F(DrawItemTest, EachClassFilesWithItsSortKey) {
    // An item's key starts from its z, here 5. Flat land goes one below, stretched land one below
    // its top, and corpses and mobiles one above. For statics the background flag takes one off
    // and a height adds one, so a background static with height is back at 5.
    struct Case {
        const char* what;
        // A factory is kept instead of an item, so that nothing exists or is filed until its own
        // case runs.
        std::function<std::unique_ptr<CDrawItem>()> make;
        int32_t key;
    };
    const Case cases[] = {
        {"base item at its z", [] { return std::make_unique<PictureItem>(); }, 5},
        {"flat land one below", [] { return std::make_unique<PictureLand>(); }, 4},
        {"stretched land one below its top",
         [] {
             auto s = std::make_unique<StretchedTest>();
             s->topZ = 12;
             return s;
         },
         11},
        {"stretched land's top as 16 bits",
         [] {
             auto s = std::make_unique<StretchedTest>();
             // Only the low 16 bits of the top count: 0x10003 is read as 3, and one below that is
             // key 2.
             s->topZ = 0x10003;
             return s;
         },
         2},
        {"flat static", [] { return std::make_unique<TestObj>(100, 0, 0); }, 5},
        {"background static", [] { return std::make_unique<TestObj>(100, kTileBackground, 0); }, 4},
        {"static with height", [] { return std::make_unique<TestObj>(100, 0, 3); }, 6},
        {"background static with height", [] { return std::make_unique<TestObj>(100, kTileBackground, 3); },
         5},
        {"corpse one above", [] { return std::make_unique<TestCorpse>(0x40000001u, 0x2006); }, 6},
        {"mobile one above", [] { return std::make_unique<TestMobile>(0x00000001u, 400); }, 6},
        {"player one above", [] { return std::make_unique<CPlayerMobile>(0x00000002u, 400); }, 6},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CDrawItem> item = c.make();
        item->SetPosition(10, 10, 5);
        item->AddToDrawList();
        EXPECT_TRUE(item->IsLinked()) << c.what;
        EXPECT_EQ(item->GetSortKey(), c.key) << c.what;
        // The column is x - y plus the map width and the row is x + y, so tile (10, 10) has the
        // map width itself as its column and 20 as its row.
        EXPECT_EQ(item->GetColumn(), 10 - 10 + MapManager::GetMapWidth()) << c.what;
        EXPECT_EQ(item->GetRow(), 20) << c.what;
        item->RemoveFromDrawList();
        EXPECT_EQ(DrawMapThingie::Head(10, 10), nullptr) << c.what;
    }
}

// With equal keys, arriving land goes behind land already there but in front of anything else,
// while other items go to the end of their key. Land therefore ends up under a static of the same
// key whichever came first.
TEST_F(DrawItemTest, EqualKeysPutArrivingLandFirstAndEverythingElseLast) {
    // Items by label: 'L' flat land, 'S' flat static, 'B' background static (key z - 1), 'C' corpse;
    // lower case is a second item of the kind.
    struct Case {
        const char* what;
        // Each arrival is a label and a z, not a key. {'L', 6} and {'S', 5} meet at key 5, because
        // flat land files one below its z.
        std::vector<std::pair<char, int16_t>> arrivals;
        std::string order;
    };
    const Case cases[] = {
        {"land after a static of its key", {{'S', 5}, {'L', 6}}, "LS"},
        {"land before a static of its key", {{'L', 6}, {'S', 5}}, "LS"},
        {"two statics keep their arrival order", {{'S', 5}, {'s', 5}}, "Ss"},
        {"background static and land at z 5 both have key 4", {{'B', 5}, {'L', 5}}, "LB"},
        {"the same the other way round", {{'L', 5}, {'B', 5}}, "LB"},
        {"a corpse after a flat item at its z", {{'C', 5}, {'S', 5}}, "SC"},
        {"land after land of its key, before the static", {{'L', 6}, {'S', 5}, {'l', 6}}, "LlS"},
        {"lower keys first whatever the order", {{'S', 9}, {'s', 1}, {'L', 4}}, "sLS"},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<CDrawItem>> items;
        // Finds the label again from the address met while walking the cell, since the items do
        // not know their labels.
        std::map<const CDrawItem*, char> label;
        for (const auto& [kind, itemZ] : c.arrivals) {
            std::unique_ptr<CDrawItem> item;
            switch (kind) {
            case 'L':
            case 'l':
                item = std::make_unique<PictureLand>();
                break;
            case 'B':
                item = std::make_unique<TestObj>(100, kTileBackground, 0);
                break;
            case 'C':
                item = std::make_unique<TestCorpse>(0x40000001u, 0x2006);
                break;
            default:
                item = std::make_unique<TestObj>(100, 0, 0);
                break;
            }
            item->SetPosition(10, 10, itemZ);
            item->AddToDrawList();
            label[item.get()] = kind;
            items.push_back(std::move(item));
        }
        std::string order;
        const CDrawItem* previous = nullptr;
        for (const CDrawItem* p : cell(10, 10)) {
            // The walk follows the forward links, so the backward links are checked separately.
            // Removal from the middle of a cell depends on both being right.
            EXPECT_EQ(p->GetPrev(), previous) << c.what;
            order += label[p];
            previous = p;
        }
        EXPECT_EQ(order, c.order) << c.what;
    }
}

TEST_F(DrawItemTest, ACrowdedCellKeepsTheOrderOfTheSortedWalk) {
    // Arrivals, moves to another height, removals and silent purges in one cell, against the order a
    // walk of the whole list from the head gives.
    std::vector<std::unique_ptr<CDrawItem>> items;
    std::vector<const CDrawItem*> expected;
    // The model's rule is the plain walk: pass lower keys, then on equal keys pass everything, or
    // for land pass land alone. Arriving land of key 3 stops between the land and the static of
    // key 3. It reads the item's key, so the item must be filed in the draw map first.
    const auto fileInModel = [&expected](const CDrawItem* item) {
        const bool land = item->IsLandTile();
        auto at = expected.begin();
        while (at != expected.end() &&
               ((*at)->GetSortKey() < item->GetSortKey() ||
                ((*at)->GetSortKey() == item->GetSortKey() && (!land || (*at)->IsLandTile()))))
            ++at;
        expected.insert(at, item);
    };
    const auto leaveModel = [&expected](const CDrawItem* item) {
        expected.erase(std::find(expected.begin(), expected.end(), item));
    };
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t range) {
        // A small generator of its own gives the same steps on any platform. The value is taken
        // from the high half because the low bits of this kind of generator repeat after a short
        // cycle.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int32_t step = 0; step < 3000; ++step) {
        const uint32_t what = next(10);
        const auto itemZ = static_cast<int16_t>(next(5));
        // Of ten values, 0 to 4 file a new item, 5 and 6 move one to another height, 7 and 8
        // remove one, and 9 detaches one silently. An empty cell can only be added to.
        if (what < 5 || expected.empty()) {
            std::unique_ptr<CDrawItem> item;
            if (next(4) == 0)
                item = std::make_unique<PictureLand>();
            else
                item = std::make_unique<PictureItem>();
            item->SetPosition(10, 10, itemZ);
            item->AddToDrawList();
            fileInModel(item.get());
            items.push_back(std::move(item));
            continue;
        }
        // The model holds const pointers, but the items were created non-const, so casting the
        // const away to move them is allowed.
        auto* item = const_cast<CDrawItem*>(expected[next(static_cast<uint32_t>(expected.size()))]);
        leaveModel(item);
        if (what < 7) {
            // The item is still linked while its height changes and it is filed again, so filing
            // has to take it out of its old place first. The tile stays the same, which keeps the
            // cell right.
            item->SetPosition(10, 10, itemZ);
            item->AddToDrawList();
            fileInModel(item);
        } else if (what < 9) {
            item->RemoveFromDrawList();
        } else {
            item->DetachSilently(DrawMapThingie::Head(10, 10));
        }
    }
    std::vector<const CDrawItem*> listed;
    const CDrawItem* previous = nullptr;
    // Items that left the cell stay alive in the vector, so a sound list can never be longer than
    // the vector. The bound ends the walk if the links ever form a circle.
    for (const CDrawItem* p = DrawMapThingie::Head(10, 10); p != nullptr && listed.size() <= items.size();
         p = p->GetNext()) {
        EXPECT_EQ(p->GetPrev(), previous);
        listed.push_back(p);
        previous = p;
    }
    // Half the steps add and three in ten take away, so about 600 items remain after 3000 steps.
    // The check makes sure the cell really was crowded.
    EXPECT_GT(expected.size(), 500u);
    EXPECT_EQ(listed, expected);
}

// The cell combines the larger x and the larger y of the two tiles of the step, the one drawn
// furthest to the front. In direction 1 a mobile arriving on (10, 10) left (9, 11), which gives
// (10, 11). The player leaving (10, 10) for (11, 9) gives (11, 10).
TEST(WalkingCells, TheFrontMostTileOfTheStep) {
    // (direction, mobile dx, dy, player dx, dy): a mobile stands on its destination, the player on
    // the tile it leaves.
    struct Case {
        uint8_t direction;
        int32_t mobileX, mobileY, playerX, playerY;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 0},
        {1, 0, 1, 1, 0},
        {2, 0, 0, 1, 0},
        {3, 0, 0, 1, 1},
        {4, 0, 0, 0, 1},
        {5, 1, 0, 0, 1},
        {6, 1, 0, 0, 0},
        {7, 1, 1, 0, 0},
        // A direction with the running bit is no step direction here.
        {0x80, 0, 0, 0, 0},
        {0x82, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t mx = 10, my = 10, px = 10, py = 10;
        MobileWalkingCell(c.direction, &mx, &my);
        PlayerWalkingCell(c.direction, &px, &py);
        EXPECT_EQ(mx - 10, c.mobileX) << int{c.direction};
        EXPECT_EQ(my - 10, c.mobileY) << int{c.direction};
        EXPECT_EQ(px - 10, c.playerX) << int{c.direction};
        EXPECT_EQ(py - 10, c.playerY) << int{c.direction};
    }
}

TEST_F(DrawItemTest, MobilesAreFiledUnderTheirStepAndShiftedCell) {
    TestMobile walker(1, 100);
    walker.SetPosition(10, 10, 0);
    walker.SetDirection(0);
    walker.SetStepMovesLeft(3);
    walker.AddToDrawList();
    EXPECT_EQ(cell(10, 11), std::vector<const CDrawItem*>{&walker}) << "walking north from (10, 11)";
    // The item is taken out before its step state changes, because that state decides which cell
    // it is looked for in.
    walker.RemoveFromDrawList();
    EXPECT_EQ(cell(10, 11), std::vector<const CDrawItem*>{});
    walker.SetStepMovesLeft(0);
    walker.AddToDrawList();
    EXPECT_EQ(cell(10, 10), std::vector<const CDrawItem*>{&walker}) << "standing";
    walker.RemoveFromDrawList();

    TestMobile wide(2, 100);
    // A shift of 2 moves the cell from (10, 10) to (12, 8). The sum x + y stays 20, so the item
    // keeps its row of cells while standing further along it.
    wide.shift = 2;
    wide.SetPosition(10, 10, 0);
    wide.AddToDrawList();
    EXPECT_EQ(cell(12, 8), std::vector<const CDrawItem*>{&wide});
    EXPECT_EQ(wide.GetColumn(), MapManager::GetMapWidth()) << "the column is the tile's own";
    wide.RemoveFromDrawList();
    EXPECT_EQ(cell(12, 8), std::vector<const CDrawItem*>{});
    // Removing a shifted mobile must look in the shifted cell. Looking in the tile's own cell
    // would miss it at the head and write a report.
    EXPECT_TRUE(VHReport::lastText().empty()) << VHReport::lastText();

    // Cells wrap at 64 in both directions.
    TestMobile edge(3, 100);
    edge.shift = 2;
    // The shift leads to (65, -1), which wraps to cell (1, 63).
    edge.SetPosition(63, 1, 0);
    edge.AddToDrawList();
    EXPECT_EQ(cell(1, 63), std::vector<const CDrawItem*>{&edge});
}

TEST_F(DrawItemTest, TallSpritesAreCutIntoBandsInFrontOfTheirTile) {
    TestMobile creature(1, 100);
    // The picture is 200 rows high and the anchor lies 80 rows below its top, which leaves 120
    // rows below the anchor to be cut. Bands are at most 44 rows high, so they come out as 44, 44
    // and 32.
    creature.picture = Picture::solid(-30, -100, 60, 200, 0x1234);
    creature.anchorBelowTop = 80;
    creature.shift = 1;
    creature.SetPosition(10, 10, 0);
    creature.AddToDrawList();
    const plat::Rect r = creature.GetRect();
    ASSERT_EQ(r.bottom - creature.GetScreenAnchor(), 120);

    // Newest first in the owner's list: parts 3, 2, 1.
    std::vector<const CBigMobComponent*> parts;
    for (const CBigMobComponent* p = creature.GetSpriteParts(); p != nullptr; p = p->GetNextPart())
        parts.push_back(p);
    ASSERT_EQ(parts.size(), 3u);
    const int32_t rows[] = {44, 44, 32};
    for (int k = 1; k <= 3; ++k) {
        // Newest first means that band k sits at index 3 - k: band 1, the one nearest the anchor,
        // is the last in the list.
        const CBigMobComponent* part = parts[static_cast<size_t>(3 - k)];
        EXPECT_EQ(part->GetX(), 10 + k) << "bands stand off the tile before the shift";
        EXPECT_EQ(part->GetY(), 10 + k);
        EXPECT_EQ(cell(10 + k, 10 + k), std::vector<const CDrawItem*>{part});
        EXPECT_EQ(part->GetBottom() - part->GetTop(), rows[k - 1]);
        EXPECT_EQ(part->GetTop(), creature.GetScreenAnchor() + 44 * (k - 1));
        EXPECT_EQ(part->GetRect(), (plat::Rect{r.left, part->GetTop(), r.right, part->GetBottom()}));
        // A band shares its creature's sort key and column but has the row of its own tile, so
        // band 1 on (11, 11) has row 22. That places it in front of things standing behind it.
        EXPECT_EQ(part->GetSortKey(), creature.GetSortKey());
        EXPECT_EQ(part->GetColumn(), creature.GetColumn());
        EXPECT_EQ(part->GetRow(), 2 * (10 + k));
        EXPECT_EQ(part->GetOwner(), &creature);
    }
    // The creature itself goes to its shifted cell (11, 9), while the bands count from the
    // unshifted tile.
    EXPECT_EQ(cell(11, 9), std::vector<const CDrawItem*>{&creature});

    // Filing again makes the bands anew; removal lets them all go.
    creature.AddToDrawList();
    int count = 0;
    for (const CBigMobComponent* p = creature.GetSpriteParts(); p != nullptr; p = p->GetNextPart()) ++count;
    EXPECT_EQ(count, 3);
    creature.RemoveFromDrawList();
    EXPECT_EQ(creature.GetSpriteParts(), nullptr);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(cell(10 + k, 10 + k), std::vector<const CDrawItem*>{});

    // People are drawn whole; corpses of any body are cut.
    TestMobile person(2, 400);
    person.picture = creature.picture;
    person.anchorBelowTop = 80;
    person.SetPosition(10, 10, 0);
    person.AddToDrawList();
    EXPECT_EQ(person.GetSpriteParts(), nullptr);

    auto corpse = std::make_unique<TestCorpse>(0x40000001u, 0x2006);
    corpse->picture = creature.picture;
    // With the anchor 160 rows below the top, 200 - 160 = 40 rows remain, which fit into one band
    // of 44.
    corpse->anchorBelowTop = 160;
    corpse->SetPosition(20, 20, 0);
    corpse->AddToDrawList();
    ASSERT_NE(corpse->GetSpriteParts(), nullptr);
    EXPECT_EQ(corpse->GetSpriteParts()->GetNextPart(), nullptr) << "40 rows: one band";
    // Destroying a filed corpse takes its bands with it.
    corpse.reset();
    EXPECT_EQ(cell(21, 21), std::vector<const CDrawItem*>{});
    EXPECT_EQ(cell(20, 20), std::vector<const CDrawItem*>{});
}

TEST_F(DrawItemTest, RemovingAnItemThatMovedWhileFiledRepairsTheHeadAndSaysSo) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CDrawItem>()> make;
        // The expected start of the report. The wording differs by class, down to the mobile's
        // line break in place of a full stop.
        const char* warning;
    };
    const Case cases[] = {
        {"static", [] { return std::make_unique<TestObj>(); },
         "CDrawItem::RemoveFromDrawList(): code would have asserted because "
         "'DrawMapThingie::table[locY][locX] == this' evaluates to 0."},
        {"corpse", [] { return std::make_unique<TestCorpse>(0x40000001u, 0x2006); },
         "CCorpse::RemoveFromDrawList: code would have asserted because "
         "'DrawMapThingie::table[locY][locX] == this' evaluates to 0."},
        {"mobile", [] { return std::make_unique<TestMobile>(1u, 100); },
         "CMobile::RemoveFromDrawList(): code would have asserted because "
         "'DrawMapThingie::table[locY][locX] == this' evaluates to 0\n"},
    };
    for (const Case& c : cases) {
        VHReport::resetForTests();
        std::unique_ptr<CDrawItem> item = c.make();
        TestObj behind;
        // The neighbour has the higher key, so the item under test is the head of the cell, the
        // one position that needs the table to be corrected.
        behind.SetPosition(10, 10, 9);
        item->SetPosition(10, 10, 0);
        item->AddToDrawList();
        behind.AddToDrawList();
        ASSERT_EQ(cell(10, 10), (std::vector<const CDrawItem*>{item.get(), &behind})) << c.what;
        // Moving a filed item makes its removal look in the cell of (30, 40), where it is not the
        // head. The cell it really heads, (10, 10), must still be found and handed to the
        // neighbour.
        item->SetPosition(30, 40, 0);
        item->RemoveFromDrawList();
        // Only the beginning is compared, over the length of the expected text, so whatever
        // follows it in the report is left open.
        EXPECT_EQ(VHReport::lastText().substr(0, std::string_view(c.warning).size()), c.warning) << c.what;
        EXPECT_FALSE(item->IsLinked());
        EXPECT_EQ(item->GetNext(), nullptr);
        EXPECT_EQ(cell(10, 10), std::vector<const CDrawItem*>{&behind}) << c.what;
        EXPECT_EQ(behind.GetPrev(), nullptr);
        behind.RemoveFromDrawList();
    }

    // Not at the head: its neighbour links suffice, nothing is said.
    VHReport::resetForTests();
    TestObj first, second;
    first.SetPosition(10, 10, 0);
    second.SetPosition(10, 10, 5);
    first.AddToDrawList();
    second.AddToDrawList();
    // This item has a neighbour before it, so it can be unlinked without the table and its wrong
    // position does no harm.
    second.SetPosition(11, 11, 5);
    second.RemoveFromDrawList();
    EXPECT_TRUE(VHReport::lastText().empty()) << VHReport::lastText();
    EXPECT_EQ(cell(10, 10), std::vector<const CDrawItem*>{&first});
}

TEST_F(DrawItemTest, ADamagedCorpsePartListIsReportedAndDropped) {
    TestCorpse corpse(0x40000001u, 0x2006);
    corpse.SetPosition(10, 10, 0);
    corpse.AddToDrawList();
    // The pointer holds a fill pattern, not a real band. Removal must compare it with the pattern
    // before following it, then set the list to null and still unlink the corpse itself.
    corpse.SetSpriteParts(reinterpret_cast<CBigMobComponent*>(MemoryManager::FREED_MEMORY_PATTERN));
    corpse.RemoveFromDrawList();
    EXPECT_EQ(
        VHReport::lastText(),
        "CCorpse::RemoveFromDrawList: bigMobComponents == reinterpret_cast<CBigMobComponent*>(0xdddddddd). "
        "code would have crashed. continuing...\n");
    EXPECT_EQ(corpse.GetSpriteParts(), nullptr);
    EXPECT_FALSE(corpse.IsLinked());
    EXPECT_EQ(cell(10, 10), std::vector<const CDrawItem*>{});
}

TEST_F(DrawItemTest, FilingAndRemovalDirtyTheRectangleOnScreenUnlessHidden) {
    centreOnTen();
    TestObj item(100, 0, 0, Picture::solid(-22, 0, 44, 44, 0x0123));
    item.SetPosition(10, 10, 0);
    item.AddToDrawList();
    const plat::Rect onScreen{320 - 22, 240, 320 + 22, 240 + 44};
    EXPECT_EQ(listed(), std::vector<plat::Rect>{onScreen});
    // The list is emptied between filing and removal, so that removal is shown to dirty the
    // rectangle by its own doing.
    ResetDirtyRectsForTests();
    item.RemoveFromDrawList();
    EXPECT_EQ(listed(), std::vector<plat::Rect>{onScreen});

    ResetDirtyRectsForTests();
    item.hidden = true;
    item.AddToDrawList();
    item.RemoveFromDrawList();
    EXPECT_EQ(listed(), std::vector<plat::Rect>{}) << "hidden";

    // Unlinked items, null and the freed fills are never dirtied.
    Invalidate(&item);
    Invalidate(nullptr);
    // These addresses point to no object, so they have to be recognised by value before anything
    // is read through them.
    Invalidate(reinterpret_cast<const CDrawItem*>(uintptr_t{0xFEEEFEEE}));
    Invalidate(reinterpret_cast<const CDrawItem*>(MemoryManager::FREED_MEMORY_PATTERN));
    EXPECT_EQ(listed(), std::vector<plat::Rect>{});
}

TEST(RectsIntersect, OverlapWithRightAndBottomExclusive) {
    const plat::Rect a{10, 10, 20, 20};
    struct Case {
        plat::Rect b;
        int expected;
    };
    const Case cases[] = {
        {{15, 15, 25, 25}, 1}, {{20, 10, 30, 20}, 0}, {{0, 10, 10, 20}, 0},  {{10, 20, 20, 30}, 0},
        {{10, 0, 20, 10}, 0},  {{19, 19, 20, 20}, 1}, {{12, 12, 14, 14}, 1}, {{0, 0, 100, 100}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RectsIntersect(a, c.b), c.expected) << c.b.left << "," << c.b.top;
        // The same pair is asked the other way round, because the answer must not depend on the
        // order.
        EXPECT_EQ(RectsIntersect(c.b, a), c.expected);
    }
}

} // namespace
