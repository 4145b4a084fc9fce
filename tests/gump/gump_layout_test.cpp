// Where gumps stand and which is on top: the keep-on-surface rule of a move, minimising with the
// arrangement grid, bringing to the front with the overhead texts and a shop's bill, opening by
// type, and the commit of an edit when the focus moves.
#include "core/config_file.h"
#include "gump/gump.h"
#include "gump/gump_manager.h"
#include "gump_sandbox.h"
#include "windows/windows_bark_gump.h"
#include "windows/windows_shop_gump.h"
#include "world/world_object.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Puts gumps into the list that CGumpManager keeps and checks place, order and focus afterwards.
// The list, the focus, the factories and the commit hooks are reached through static calls, so a
// test works on shared state and the order of its steps matters: a gump added later lies above
// those added before it. Opening by type goes through factories that build the small test classes
// below from the request, and a focus change goes through hooks that write to g_Commits.
class GumpLayout : public vhtest::GumpSandbox {
protected:
    // Follows next down from the top gump, so element 0 is the topmost. The snapshot holds plain
    // pointers: compare it before anything in it is deleted.
    static std::vector<CGump*> list() {
        std::vector<CGump*> gumps;
        for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) gumps.push_back(g);
        return gumps;
    }
};

// A move is cut short so that 50 pixels of the gump stay reachable: 200 wide stops at 50 - 200 =
// -150 on the left, 100 high at 50 - 100 = -50 above. On the far sides 590 and 430 are 640 and 480
// less 50. A gump narrower than 50 cannot leave that much, so the 30-pixel one stops at 0.
TEST_F(GumpLayout, AMoveKeepsFiftyPixelsOnTheSurfaceAndTakesItsBarksAlong) {
    const struct {
        int32_t w, h, dx, dy;
        int32_t x, y;
    } rows[] = {
        {30, 20, -1000, 0, 0, 100},     {200, 100, -1000, 0, -150, 100}, {200, 100, 1000, 0, 590, 100},
        {200, 100, 0, -1000, 100, -50}, {200, 100, 0, 1000, 100, 430},   {200, 100, 10, 20, 110, 120},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.w << "x" << r.h << " by " << r.dx << "," << r.dy);
        auto* g = new vhtest::PlainGump(100, 100, r.w, r.h, 0x1111);
        CGumpManager::AddGump(g, nullptr, 0);
        auto* bark = new CBarkGump();
        // The anchor is what ties the bark to the gump. The first row asks for -1000 but the gump
        // goes from 100 to 0, so the bark must go by -100, not by the amount asked for.
        bark->anchorGump = g;
        bark->x = 5;
        bark->y = 6;
        CGumpManager::AddGump(bark, nullptr, 0);
        g->Move(r.dx, r.dy, 1, nullptr, 1);
        EXPECT_EQ(g->x, r.x);
        EXPECT_EQ(g->y, r.y);
        EXPECT_EQ(bark->x - 5, r.x - 100) << "the bark moves by the same final amount";
        EXPECT_EQ(bark->y - 6, r.y - 100);
        // The bark goes before the gump it is anchored to, and both go before the next row, which
        // starts from an unchanged list.
        delete bark;
        delete g;
    }
}

// Cells start at 16,16 and follow each other downwards in steps of 64: 16, 80, 144, 208. A cell
// belongs to a gump from its first minimising until it is deleted, whether or not it is minimised
// at the moment.
TEST_F(GumpLayout, MinimisedGumpsTakeGridCellsThatStayTheirsUntilTheyGo) {
    std::vector<vhtest::PlainGump*> g;
    for (int i = 0; i < 4; ++i) {
        g.push_back(new vhtest::PlainGump(300, 200, 50, 40, 0x2222));
        CGumpManager::AddGump(g.back(), nullptr, 0);
    }
    // The fourth gump stays open for now; it is needed below to ask for a cell while the first one
    // looks free.
    for (int i = 0; i < 3; ++i) g[i]->Minimize();
    EXPECT_EQ(std::make_pair(g[0]->x, g[0]->y), std::make_pair(16, 16));
    EXPECT_EQ(std::make_pair(g[1]->x, g[1]->y), std::make_pair(16, 80));
    EXPECT_EQ(std::make_pair(g[2]->x, g[2]->y), std::make_pair(16, 144));

    // Restored, the first keeps its cell: another gump does not take it.
    g[0]->Restore();
    EXPECT_EQ(std::make_pair(g[0]->x, g[0]->y), std::make_pair(300, 200));
    g[3]->Minimize();
    EXPECT_EQ(std::make_pair(g[3]->x, g[3]->y), std::make_pair(16, 208));
    // Moved while minimised, then restored and minimised again: back where it was last minimised.
    g[1]->Move(40, 0, 1, nullptr, 1);
    // The move took the minimised gump from x 16 to 56. Restoring must remember that place, for
    // the next minimising returns to 56 and not to the cell's own 16.
    g[1]->Restore();
    g[1]->Minimize();
    EXPECT_EQ(std::make_pair(g[1]->x, g[1]->y), std::make_pair(56, 80));

    // A gump that goes gives up its own cell only.
    EXPECT_EQ(MinimizeSlotCount(), 4);
    // This gump is restored, not minimised, yet it still counts among the four slots, so deleting
    // it is what brings the count to 3.
    delete g[0];
    EXPECT_EQ(MinimizeSlotCount(), 3);
    auto* late = new vhtest::PlainGump(300, 200, 50, 40, 0x2222);
    CGumpManager::AddGump(late, nullptr, 0);
    // The freed first cell is taken before a new one at the end: 16,16 and not 16,272.
    late->Minimize();
    EXPECT_EQ(std::make_pair(late->x, late->y), std::make_pair(16, 16));
    delete late;
    delete g[3];
    // With the late gump and the fourth gone, the cells of g[1] and g[2] remain.
    EXPECT_EQ(MinimizeSlotCount(), 2);

    // With the option off, minimising hands out no cell and the gump stays where it stood.
    g_ConfigOptions.autoArrangeMinimized = false;
    auto* unarranged = new vhtest::PlainGump(300, 200, 50, 40, 0x2222);
    CGumpManager::AddGump(unarranged, nullptr, 0);
    unarranged->Minimize();
    EXPECT_EQ(std::make_pair(unarranged->x, unarranged->y), std::make_pair(300, 200));
}

// Raising a gump also lifts the barks anchored to it, and a shop lifts its bill above those. Gumps
// that have nothing to do with it, such as other, keep their order below.
TEST_F(GumpLayout, BringingToTheFrontRaisesTheBarksOverTheWindowAndAShopsBill) {
    auto* shop = new CShopGump();
    CGumpManager::AddGump(shop, nullptr, 0);
    auto* other = new vhtest::PlainGump(0, 0, 10, 10, 0x1111);
    CGumpManager::AddGump(other, nullptr, 0);
    auto* bark = new CBarkGump();
    bark->anchorGump = shop;
    CGumpManager::AddGump(bark, nullptr, 0);
    auto* bill = new vhtest::PlainGump(0, 0, 10, 10, 0x2222);
    CGumpManager::AddGump(bill, nullptr, 0);
    // The bill is known to the shop through this pointer; without it the bill would be just
    // another gump in the list.
    shop->bill = bill;
    // Top to bottom: bill, bark, other, shop.
    shop->BringToFront(0);
    EXPECT_EQ(list(), (std::vector<CGump*>{bill, bark, shop, other}));

    // Already first: nothing relinks and its bark stays below, but the bill still comes up.
    auto* top = new vhtest::PlainGump(0, 0, 10, 10, 0x3333);
    CGumpManager::AddGump(top, nullptr, 0);
    // Adding a gump that is already in the list moves it to the top without a second entry. Unlike
    // BringToFront, it leaves the bark and the bill where they were, which sets up the case of a
    // shop that is first with its bill below.
    CGumpManager::AddGump(shop, nullptr, 0);
    EXPECT_EQ(list(), (std::vector<CGump*>{shop, top, bill, bark, other}));
    shop->BringToFront(0);
    EXPECT_EQ(list(), (std::vector<CGump*>{bill, shop, top, bark, other}));
}

// Takes its place from the request and sets owner itself, so the gump can be matched to its object
// when that object is opened again.
class Container : public vhtest::PlainGump {
public:
    Container(const CGumpManager::GumpOpenRequest& r) : PlainGump(r.x, r.y, 200, 150, 0x1111) {
        owner = r.object;
    }
    bool IsContainerGump() const override { return true; }
};
class Paperdoll : public vhtest::PlainGump {
public:
    Paperdoll(const CGumpManager::GumpOpenRequest& r) : PlainGump(r.x, r.y, 100, 100, 0x2222) {
        owner = r.object;
    }
    bool IsPaperdollGump() const override { return true; }
};
// Derives from the real shop gump, so IsShopGump and the shop's own handling apply; just the owner
// has to be filled in.
class Shop : public CShopGump {
public:
    explicit Shop(const CGumpManager::GumpOpenRequest& r) { owner = r.object; }
};
// Keeps the type it was asked for, which lets the test see that a second opening arrives with a
// different one.
class Radar : public vhtest::PlainGump {
public:
    explicit Radar(const CGumpManager::GumpOpenRequest& r)
        : PlainGump(r.x, r.y, 10, 10, 0x3333), type(r.type) {}
    bool IsRadarGump() const override { return true; }
    int type;
};

// One flag answers both questions, so a Thing is either a mobile or a container and never both.
class Thing : public CObj {
public:
    explicit Thing(bool mobile) : CObj(0x0E75), mobile_(mobile) {}
    bool IsMobile() const override { return mobile_; }
    bool IsContainer() const override { return !mobile_; }

private:
    bool mobile_;
};

// Covers two matters for several kinds of gump: where a new one is placed, and what a second
// request does, which may raise the open gump, close it or replace it. The numbers handed to
// OpenGump choose the kind.
TEST_F(GumpLayout, OpeningByTypeRaisesWhatIsOpenAndPlacesWhatIsNew) {
    using Kind = CGumpManager::GumpFactoryKind;
    CGumpManager::SetGumpFactory(Kind::Container, [](const auto& r) -> CGump* { return new Container(r); });
    CGumpManager::SetGumpFactory(Kind::Paperdoll, [](const auto& r) -> CGump* { return new Paperdoll(r); });
    CGumpManager::SetGumpFactory(Kind::Shop, [](const auto& r) -> CGump* { return new Shop(r); });
    CGumpManager::SetGumpFactory(Kind::Radar, [](const auto& r) -> CGump* { return new Radar(r); });
    // A 200 x 150 container art.
    fixtures::IndexDataDescription gumpArt;
    // The pixel vector has to hold exactly width times height entries for the size given beside
    // it.
    gumpArt.items = {fixtures::gumpArtItem(60, 200, 150, std::vector<uint16_t>(200 * 150, 0x0421)),
                     fixtures::gumpArtItem(10, 100, 100, std::vector<uint16_t>(100 * 100, 0x0421))};
    startData(gumpArt, {});

    // Held by pointer so that a chest keeps its address while the vector grows; the gumps refer to
    // their object by that address.
    std::vector<std::unique_ptr<Thing>> chests;
    std::vector<std::pair<int32_t, int32_t>> places;
    // Nineteen chests are just enough to see the row of places start over. The eighteenth stands
    // at 32 + 17 * 16 = 304 in both directions; for the nineteenth x goes on to 320 while y falls
    // back to 16.
    for (int i = 0; i < 19; ++i) {
        chests.push_back(std::make_unique<Thing>(false));
        CGump* g = CGumpManager::OpenGump(chests.back().get(), 60, nullptr, 1, 0);
        ASSERT_NE(g, nullptr);
        places.emplace_back(g->x, g->y);
    }
    EXPECT_EQ(places[0], std::make_pair(32, 32));
    EXPECT_EQ(places[17], std::make_pair(304, 304));
    EXPECT_EQ(places[18], std::make_pair(320, 16));
    // Open already: raised, not opened twice.
    CGump* first = CGumpManager::FindGumpForObject(chests[0].get(), 0, 0, CGumpManager::GetTopGump(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CGumpManager::OpenGump(chests[0].get(), 60, nullptr, 1, 0), first);
    EXPECT_EQ(CGumpManager::GetTopGump(), first);

    Thing mobile(true);
    CGump* doll = CGumpManager::OpenGump(&mobile, 10, nullptr, 0, 0);
    ASSERT_NE(doll, nullptr);
    // 540 is 640 less the 100 pixels of the paperdoll's width, which puts it against the right
    // edge.
    EXPECT_EQ(std::make_pair(doll->x, doll->y), std::make_pair(540, 0));
    // Minimised first, so that the second opening has to restore it as well as find it.
    doll->Minimize();
    EXPECT_EQ(CGumpManager::OpenGump(&mobile, 10, nullptr, 0, 0), doll);
    EXPECT_EQ(doll->minimized, 0) << "raised and restored";

    Thing vendor(true), otherVendor(true);
    CGump* shop = CGumpManager::OpenGump(&vendor, 48, nullptr, 0, 0);
    ASSERT_NE(shop, nullptr);
    // The first shop is closed by this call, so its pointer is not used from here on.
    CGump* second = CGumpManager::OpenGump(&otherVendor, 48, nullptr, 0, 0);
    int shops = 0;
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) shops += g->IsShopGump();
    EXPECT_EQ(shops, 1) << "a shop closes every other";
    EXPECT_EQ(CGumpManager::GetTopGump(), second);
    // A shop needs an object to belong to; without one nothing is opened.
    EXPECT_EQ(CGumpManager::OpenGump(nullptr, 48, nullptr, 0, 0), nullptr);

    // The cast relies on the Radar factory installed above. A null result stays null through it,
    // so the check on the next line still works.
    auto* radar = static_cast<Radar*>(CGumpManager::OpenGump(nullptr, 5010, nullptr, 0, 0));
    ASSERT_NE(radar, nullptr);
    EXPECT_EQ(radar->type, 5010);
    // The old pointer is overwritten at once because the first radar is replaced rather than
    // raised; the count below shows that one remains.
    radar = static_cast<Radar*>(CGumpManager::OpenGump(nullptr, 5010, nullptr, 0, 0));
    ASSERT_NE(radar, nullptr);
    EXPECT_EQ(radar->type, 5011) << "open again, it is reopened large";
    int radars = 0;
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) radars += g->IsRadarGump();
    EXPECT_EQ(radars, 1);

    CGump* journal = CGumpManager::OpenGump(nullptr, 7, nullptr, 0, 0);
    ASSERT_NE(journal, nullptr);
    EXPECT_TRUE(journal->IsTextGump());
    EXPECT_EQ(CGumpManager::OpenGump(nullptr, 7, nullptr, 0, 0), journal) << "an open journal is raised";
}

// Written by the hooks, which capture nothing and so need a place outside the test. It has to be
// cleared before a step whose commits are counted.
std::vector<std::string> g_Commits;

// Lets a test choose freely which kinds the gump answers to, including both at once, which is how
// the order of the checks becomes visible.
class Field : public vhtest::PlainGump {
public:
    Field(bool input, bool generic) : PlainGump(0, 0, 10, 10, 0x1111), input_(input), generic_(generic) {
        // The input hook is expected to see 2443: the art id has gone down by one by the time it
        // runs.
        artId = 2444;
    }
    bool IsInputControlGump() const override { return input_; }
    bool IsGenericGump() const override { return generic_; }

private:
    bool input_, generic_;
};

// A gump that answers as both generic and input control commits as generic alone, and one that
// answers as neither commits nothing.
TEST_F(GumpLayout, LosingTheFocusCommitsByTheFirstKindTheGumpAnswers) {
    using Commit = CGumpManager::FocusCommit;
    CGumpManager::SetFocusCommitHook(Commit::GenericGump, [](CGump*) { g_Commits.push_back("generic"); });
    CGumpManager::SetFocusCommitHook(Commit::InputControl, [](CGump* g) {
        g_Commits.push_back("input, art " + std::to_string(g->artId));
    });
    Field both(true, true), input(true, false), plain(false, false);
    const struct {
        Field* focus;
        const char* commit;
    } rows[] = {{&both, "generic"}, {&input, "input, art 2443"}, {&plain, ""}};
    for (const auto& row : rows) {
        g_Commits.clear();
        // The focus comes here from plain, or from nothing on the first row, and neither commits.
        // What is logged therefore stems from the next line, where row.focus loses it.
        CGumpManager::SetFocus(row.focus);
        CGumpManager::SetFocus(&plain);
        // An empty log is read as an empty string, so the row without a commit goes through the
        // same comparison.
        EXPECT_EQ(g_Commits.empty() ? "" : g_Commits[0], std::string(row.commit));
        EXPECT_LE(g_Commits.size(), 1u);
    }
    // A destructor deleting its children commits nothing.
    auto* parent = new vhtest::PlainGump(0, 0, 50, 50, 0x1111);
    CGumpManager::AddGump(parent, nullptr, 0);
    // An input control, which would log a commit if the focus moved away in the ordinary manner.
    // It holds the focus while its parent is deleted, so an empty log means the focus was dropped
    // without calling the hook.
    auto* child = new Field(true, false);
    CGumpManager::AddGump(child, parent, 0);
    CGumpManager::SetFocus(child);
    g_Commits.clear();
    delete parent;
    EXPECT_TRUE(g_Commits.empty());
    EXPECT_EQ(CGumpManager::GetFocusGump(), nullptr);
}

} // namespace
