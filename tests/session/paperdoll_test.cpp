// The paperdoll as the player meets it: what it draws over what, where a click lands, the drag that
// lifts a worn item and the drop that wears one, and the 0x88 message that opens it.
#include "gump/gump_desktop.h"
#include "gump/gump_game_view_state.h"
#include "gump/gump_manager.h"
#include "handlers_items_sandbox.h"
#include "render/render_gump_art.h"
#include "windows/windows_drag_gump.h"
#include "windows/windows_paperdoll_gump.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_test_hooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vhtest::Bytes;
using vhtest::item;
using vhtest::Wire;

// The figure lies inside the larger sheet with its corner at (8, 19). Tests give points in figure
// coordinates and add that offset when they need window coordinates.
constexpr int32_t kSheetW = 260, kSheetH = 290, kFigureW = 150, kFigureH = 236;
// Every picture has its own colour, so one pixel tells which of them ended up on top.
constexpr uint16_t kSheetColour = 0x0101, kBodyColour = 0x0202;

// One worn kind: its graphic, layer, gump id and the rectangle of the figure it covers.
struct Garment {
    // The right and bottom edges are exclusive. The graphic finds the tile data, and the gump id,
    // stored there as the animation, finds the worn picture at 50000 + gumpId.
    uint16_t graphic;
    uint8_t layer;
    uint16_t gumpId;
    int32_t left, top, right, bottom;
    uint16_t colour;
};
// clang-format off
constexpr Garment kTunic  {1103, 5, 430,  30,  60, 120, 120, 0x0A0A};
// The shirt reaches further left than the robe, which starts at 20. Point (5, 70) therefore
// belongs to the shirt alone, and shows whether a robe hides the shirt outright or merely covers
// it.
constexpr Garment kShirt  {1106, 13, 432,  0,  60, 150, 110, 0x0C0C};
constexpr Garment kRobe   {1107, 22, 431, 20,  60, 130, 200, 0x0B0B};
// Same layer and rectangle as the ordinary robe. The two cases with hair can differ only through
// the item itself, not through its place or size.
constexpr Garment kHood   {8270, 22, 433, 20,  60, 130, 200, 0x1B1B};
constexpr Garment kHair   {1104, 11, 450, 40,   0, 110,  30, 0x0D0D};
// The helm ends at row 20 and the hair at row 30, so rows 20 to 29 are hair that a helm does not
// cover.
constexpr Garment kHelm   {1108, 6, 451,  40,   0, 110,  20, 0x0E0E};
constexpr Garment kMount  {1109, 25, 452,  0, 200, 150, 236, 0x0F0F};
constexpr Garment kPack   {3701, 21, 422, 130, 100, 150, 140, 0x1010};
constexpr Garment kSword  {1102, 1, 460,   0,  80,  20, 160, 0x1111};
// clang-format on
constexpr Garment kGarments[] = {kTunic, kShirt, kRobe, kHood, kHair, kHelm, kMount, kPack, kSword};

// Builds the 66 bytes of 0x88: id, serial, a title field of 60 and the flags. Short titles are
// padded with zeros; a title of 60 characters or more leaves no terminating zero in the field.
Bytes paperdollMessage(uint32_t serial, const std::string& title, uint8_t flags = 0) {
    Wire w(0x88);
    w.u32(serial);
    for (size_t i = 0; i < 60; ++i) w.u8(i < title.size() ? static_cast<uint8_t>(title[i]) : 0);
    return w.u8(flags).done();
}

class Paperdoll : public vhtest::ItemsSandbox {
protected:
    // Writes tile data and gump art of its own, then restarts the object manager and the data
    // files so that both are read from the new files. The pictures must be on disk before that
    // restart.
    void SetUp() override {
        ItemsSandbox::SetUp();
        fixtures::TileDataDescription tiles;
        tiles.items[vhtest::kPack].flags = kTileContainer;
        for (const Garment& g : kGarments) {
            // Tile data is what makes a graphic wearable: the quality holds its layer and the
            // animation its gump id.
            tiles.items[g.graphic].flags |= kTileWearable;
            tiles.items[g.graphic].quality = g.layer;
            tiles.items[g.graphic].animation = g.gumpId;
        }
        // The pack needs both flags, so the container flag is added to the wearable one set in the
        // loop.
        tiles.items[kPack.graphic].flags |= kTileContainer;
        ASSERT_TRUE(fixtures::writeBytes(hd() / "tiledata.mul", fixtures::buildTileData(tiles)));
        fixtures::IndexDataDescription gumps;
        // Gump 2000 is the sheet and gump 12 the body, each filled with a single colour.
        gumps.items = {fixtures::gumpArtItem(2000, kSheetW, kSheetH,
                                             std::vector<uint16_t>(kSheetW * kSheetH, kSheetColour)),
                       fixtures::gumpArtItem(12, kFigureW, kFigureH,
                                             std::vector<uint16_t>(kFigureW * kFigureH, kBodyColour)),
                       fixtures::gumpArtItem(vhtest::kPackArt, vhtest::kPackWidth, vhtest::kPackHeight,
                                             std::vector<uint16_t>(vhtest::kPackWidth * vhtest::kPackHeight,
                                                                   vhtest::kPackColour))};
        for (const Garment& g : kGarments) {
            // A worn picture is as large as the whole figure and zero outside its rectangle. Zero
            // pixels let the lower layers show, which is how hair appears below a helm.
            std::vector<uint16_t> pixels(kFigureW * kFigureH, 0);
            for (int32_t y = g.top; y < g.bottom; ++y)
                for (int32_t x = g.left; x < g.right; ++x)
                    pixels[static_cast<size_t>(y * kFigureW + x)] = g.colour;
            gumps.items.push_back(fixtures::gumpArtItem(50000u + g.gumpId, kFigureW, kFigureH, pixels));
        }
        gumps.leadingBytes = 4;
        ASSERT_TRUE(fixtures::writeGumpArtFiles(hd(), gumps));
        CObjectManager::shutdown();
        CObjectManager::startup();
        vhtest::InstallWorldServices();
        restartDataFiles();
        // The backpack lies on the ground beside the player and is not worn, so layer 21 stays
        // empty unless a test wears kPack.
        dispatch(vhtest::worldItem(kBackpack, vhtest::kPack, vhtest::kX + 1, vhtest::kY));
        // Fails here, not in some later pixel check, if the art written above is not what the
        // client reads.
        ASSERT_EQ(GumpArt::Width(12), kFigureW);
    }

    // Opens a paperdoll as the server does and moves it to a fixed place. Gives null when the
    // message opened nothing, so callers check before use.
    CPaperdollGump* open(uint32_t serial = vhtest::kPlayer) {
        dispatch(paperdollMessage(serial, "Wanderer"));
        CPaperdollGump* const doll = FindPaperdoll(find(serial));
        if (doll != nullptr) doll->SetPosition(300, 0);
        return doll;
    }
    // Wears through the server's equip message, the same path as in play; the mobile must already
    // exist.
    void wear(uint32_t serial, const Garment& g, uint32_t on = vhtest::kPlayer) {
        dispatch(vhtest::equipItem(serial, g.graphic, g.layer, on));
    }
    // The frame's pixel at a point of the figure, after the next draw's rebuild.
    static uint16_t figurePixel(CPaperdollGump& doll, int32_t x, int32_t y) {
        // Rebuilds the frame only when something marked it stale, so a change that forgets to set
        // needsRedraw shows up as an old pixel. Figure point (75, 90) is read from row 109, column
        // 83 of the frame.
        if (doll.needsRedraw) doll.Redraw();
        doll.needsRedraw = false;
        return FramePixels(
            doll.frames[0])[static_cast<size_t>(y + 19) * static_cast<size_t>(doll.pitch) + x + 8];
    }
};

TEST_F(Paperdoll, LayersDrawInTheirOrderAndHiddenOnesAreLeftOutAndClicksFindWhatIsDrawn) {
    // Drawing and hit testing are separate answers, and some rows rely on that. At (5, 70) a robe
    // removes the shirt's pixel, yet the hit test still answers 13; hair is visible, yet the hit
    // test answers -1.
    const struct {
        const char* name;
        std::vector<Garment> worn;
        int32_t x, y; // figure point
        uint16_t colour;
        int32_t layer; // GetLayerAt with the backpack included
    } cases[] = {
        {"the bare body", {}, 75, 90, kBodyColour, -1},
        {"the tunic", {kTunic}, 75, 90, kTunic.colour, 5},
        {"a robe over the tunic", {kTunic, kRobe}, 75, 90, kRobe.colour, 22},
        {"a robe hides the shirt even where it does not cover it", {kShirt, kRobe}, 5, 70, kBodyColour, 13},
        {"the shirt alone", {kShirt}, 5, 70, kShirt.colour, 13},
        {"hair is drawn but never hit", {kHair}, 75, 25, kHair.colour, -1},
        {"a helm over the hair", {kHair, kHelm}, 75, 10, kHelm.colour, 6},
        {"hair below the helm's rim", {kHair, kHelm}, 75, 25, kHair.colour, -1},
        {"a hooded robe hides the hair", {kHair, kHood}, 75, 25, kBodyColour, -1},
        {"an ordinary robe leaves the hair", {kHair, kRobe}, 75, 25, kHair.colour, -1},
        {"the mount is drawn last", {kRobe, kMount}, 75, 220, kMount.colour, 25},
        {"the backpack", {kPack}, 140, 120, kPack.colour, 21},
        {"the sword over the shirt", {kShirt, kSword}, 10, 90, kSword.colour, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Serials count up from 20 in the order worn, which lets the end of the case delete the
        // same ones.
        uint32_t n = 20;
        for (const Garment& g : c.worn) wear(item(n++), g);
        CPaperdollGump* const doll = open();
        ASSERT_NE(doll, nullptr);
        ASSERT_NE(doll->Mobile(), nullptr);
        // The pixel is read before the hits because figurePixel redraws, and hit tests use what
        // the last draw built.
        EXPECT_EQ(figurePixel(*doll, c.x, c.y), c.colour);
        EXPECT_EQ(doll->GetLayerAt(c.x + 8, c.y + 19, true), c.layer);
        // With the backpack left out, a point on it answers -1; the answer for every other case
        // stays the same.
        EXPECT_EQ(doll->GetLayerAt(c.x + 8, c.y + 19, false), c.layer == 21 ? -1 : c.layer);
        // Undressing the player and deleting the window gives the next case a bare body and a
        // window built from scratch.
        for (uint32_t k = 20; k < n; ++k) dispatch(vhtest::deleteObject(item(k)));
        delete doll;
    }
}

TEST_F(Paperdoll, TheMessageOpensOneWindowPerMobileAndIsReadWithinItsBytes) {
    // A short message opens nothing.
    Bytes shortMessage = paperdollMessage(vhtest::kPlayer, "Wanderer");
    // Leaves 65 of the 66 bytes: the title is complete and only the flags byte is missing, which
    // is enough to refuse the message.
    shortMessage.pop_back();
    dispatch(shortMessage);
    EXPECT_EQ(FindPaperdoll(g_pPlayerObject.get()), nullptr);
    // An object that is not a mobile opens nothing.
    dispatch(paperdollMessage(kBackpack, "A bag"));
    EXPECT_EQ(FindPaperdoll(find(kBackpack)), nullptr);
    // A title that fills its whole field is cut to 59 characters.
    dispatch(paperdollMessage(vhtest::kPlayer, std::string(60, 'x')));
    CPaperdollGump* const doll = FindPaperdoll(g_pPlayerObject.get());
    ASSERT_NE(doll, nullptr);
    // Sixty characters arrive without a terminating zero, so the reader has to end the text
    // itself.
    EXPECT_EQ(std::string(doll->title), std::string(59, 'x'));
    EXPECT_TRUE(doll->isPlayer);
    EXPECT_NE(doll->warButton, nullptr);
    // Again: the open one is raised, not doubled.
    dispatch(paperdollMessage(vhtest::kPlayer, "Wanderer"));
    size_t count = 0;
    // Walks the window list from the top and adds one for each paperdoll.
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) count += g->IsPaperdollGump();
    EXPECT_EQ(count, 1u);
    // Another mobile's has no war button and its own window.
    dispatch(vhtest::mobileIncoming(vhtest::kPlayer + 1, 400, vhtest::kX + 1, vhtest::kY, {}));
    CPaperdollGump* const other = open(vhtest::kPlayer + 1);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->isPlayer);
    EXPECT_EQ(other->warButton, nullptr);
}

// The desktop saved the player's paperdoll: the first one the server opens stands there (minimised
// when it was) and the place is used up; another mobile's paperdoll never takes it.
TEST_F(Paperdoll, ThePlayersPaperdollOpensWhereTheDesktopSavedIt) {
    // Once for an open window and once for a minimised one; the saved flag has to come back with
    // the position.
    for (const uint8_t minimised : {0, 1}) {
        SCOPED_TRACE(minimised);
        DesktopFile file;
        file.serial = vhtest::kPlayer;
        DesktopRecord place;
        place.tag = DSK_PAPERDOLL;
        place.x = 40;
        // A negative position is valid and must come through the saved file with its sign.
        place.y = -10;
        place.minimised = minimised;
        file.records.push_back(place);
        // The desktop is written and read back as a file would be, which leaves one place waiting
        // for its window.
        CGumpManager::LoadDesktop(WriteDesktop(file), "desktop.vhs");
        ASSERT_EQ(DesktopPendingCount(), 1);

        dispatch(vhtest::mobileIncoming(vhtest::kPlayer + 1, 400, vhtest::kX + 1, vhtest::kY, {}));
        // The other mobile's paperdoll opens first, while the place is still waiting. It must
        // neither stand at x 40 nor lower the pending count.
        dispatch(paperdollMessage(vhtest::kPlayer + 1, "Villager"));
        CPaperdollGump* const other = FindPaperdoll(find(vhtest::kPlayer + 1));
        ASSERT_NE(other, nullptr);
        EXPECT_NE(other->GetX(), 40);
        EXPECT_EQ(DesktopPendingCount(), 1);

        dispatch(paperdollMessage(vhtest::kPlayer, "Wanderer"));
        CPaperdollGump* const doll = FindPaperdoll(g_pPlayerObject.get());
        ASSERT_NE(doll, nullptr);
        EXPECT_EQ(doll->GetX(), 40);
        EXPECT_EQ(doll->GetY(), -10);
        EXPECT_EQ(doll->minimized, minimised);
        // The place is consumed by the window that took it, so no later window can be put there.
        EXPECT_EQ(DesktopPendingCount(), 0);
        EXPECT_FALSE(IsDesktopPending());
        // Both windows go before the second round; an open paperdoll would only be raised and
        // would not take the new place.
        delete doll;
        delete other;
    }
}

// The mailbag's greeting card is a picture: released away from any mobile, the drag ends and the
// item the drag record still names from an earlier lift is not dropped.
TEST_F(Paperdoll, TheGreetingCardEndsItsDragAndIsNeverDroppedAsAnItem) {
    g_ConfigOptions.enableMessenger = true;
    // A stale serial in the drag record. If the release were handled as an item drop, a message
    // naming the backpack would go out.
    CObjectManager::Drag().serial = kBackpack;
    auto* const card = new CDragGump(4001);
    card->greetingCard = 1;
    CGumpManager::AddGump(card, nullptr, 0);
    (void)sent();
    // The release may destroy the card, so the test does not touch it afterwards and searches the
    // window list instead.
    card->HandleLButtonUp(5, 5);
    EXPECT_TRUE(sent().empty());
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) EXPECT_FALSE(g->IsDragGump());
}

// Released over a mobile in the game view, the card is given to it: the server hears 0xBB with the
// mobile's serial twice and the messenger keeps its name.
TEST_F(Paperdoll, TheGreetingCardDroppedOnAMobileIsGivenToIt) {
    g_ConfigOptions.enableMessenger = true;
    constexpr uint32_t kVillager = vhtest::kPlayer + 1;
    dispatch(vhtest::mobileIncoming(kVillager, 400, vhtest::kX + 1, vhtest::kY, {}));
    // The card is released over the game view, so the view has to be in the window list under it.
    auto* const view = new CMapGump();
    CGumpManager::AddGump(view, nullptr, 0);
    // Replaces the screen pick so that every point of the view finds the villager, with no need to
    // draw the world.
    CObjectManager::SetScreenPickForTests([](int32_t, int32_t) -> CObj* { return find(kVillager); });
    auto* const card = new CDragGump(4001);
    card->greetingCard = 1;
    CGumpManager::AddGump(card, nullptr, 0);
    (void)sent();
    card->HandleLButtonUp(5, 5);
    // The replacement is global and is removed at once, before it can answer for anyone else.
    CObjectManager::SetScreenPickForTests(nullptr);
    // The villager's serial, 0x00000101, twice after the id, high byte first: nine bytes in all.
    EXPECT_EQ(sent(), (Bytes{0xBB, 0, 0, 1, 1, 0, 0, 1, 1}));
    EXPECT_EQ(g_MessengerTargetName, find(kVillager)->GetName());
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) EXPECT_FALSE(g->IsDragGump());
    delete view;
}

TEST_F(Paperdoll, AWornItemThatGoesIsNoLongerDrawnAndAMobileThatGoesTakesItsPaperdoll) {
    wear(item(20), kTunic);
    CPaperdollGump* const doll = open();
    ASSERT_NE(doll, nullptr);
    EXPECT_EQ(figurePixel(*doll, 75, 90), kTunic.colour);
    dispatch(vhtest::deleteObject(item(20)));
    // Deleting the worn item must mark the window by itself; the next pixel read redraws only
    // because of that mark.
    EXPECT_TRUE(doll->needsRedraw);
    EXPECT_EQ(figurePixel(*doll, 75, 90), kBodyColour);

    dispatch(vhtest::mobileIncoming(vhtest::kPlayer + 1, 400, vhtest::kX + 1, vhtest::kY, {}));
    wear(item(21), kRobe, vhtest::kPlayer + 1);
    ASSERT_NE(open(vhtest::kPlayer + 1), nullptr);
    dispatch(vhtest::deleteObject(vhtest::kPlayer + 1));
    // The villager's window may already be freed, so its pointer was not kept. The walk checks
    // that the player's is the only paperdoll left.
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next)
        EXPECT_FALSE(g->IsPaperdollGump() && g != doll);
}

TEST_F(Paperdoll, ADropOnAnEmptyLayerWearsTheItemAndADropOnAFullOneIsRefused) {
    wear(item(20), kTunic);
    CPaperdollGump* const doll = open();
    ASSERT_NE(doll, nullptr);
    // Hit tests read what the last draw built.
    doll->Redraw();
    // The drop point is (72, 81) on the figure, which is on the tunic. The helm is released there
    // too and still goes to layer 6, so the item's own layer decides the place, not the point
    // under the pointer.
    const int32_t sx = doll->GetX() + 80, sy = doll->GetY() + 100;
    const struct {
        const char* name;
        Garment carried;
        Bytes sent; // empty: refused, the item stays on the pointer
    } cases[] = {
        {"a helm on the empty head", kHelm, Wire(0x13).u32(item(5)).u8(6).u32(vhtest::kPlayer).done()},
        {"a second tunic", kTunic, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dispatch(vhtest::putIn({item(5), c.carried.graphic, 100, 100}, kBackpack));
        // Lifts the item out of the backpack, which puts its picture on the pointer. The lift
        // message is then thrown away so that only the drop is compared.
        CObjectManager::GetObject(find(item(5)), 1);
        sent();
        auto* const picture = static_cast<CDragGump*>(CObjectManager::Drag().dragGump);
        ASSERT_NE(picture, nullptr);
        // Window handlers take local coordinates, so the screen point is turned into the picture's
        // own. The release works them out again because the drag may have moved the picture.
        picture->HandleMouseDrag(sx - picture->GetX(), sy - picture->GetY());
        // The highlight already tells the outcome: a paperdoll that would refuse the item is not
        // marked.
        EXPECT_EQ(picture->highlightedPaperdoll, c.sent.empty() ? nullptr : doll);
        picture->HandleLButtonUp(sx - picture->GetX(), sy - picture->GetY());
        // Wearing sends 0x13 with the item, its layer and the mobile. A refused drop sends nothing
        // at all, not even a return to the backpack.
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(CObjectManager::Drag().dragGump != nullptr, c.sent.empty());
        // Ends a drag that is still open after a refusal, and the deletion frees the serial, so
        // the next case can use item 5 again.
        dispatch(Wire(0x27).u8(0).done());
        dispatch(vhtest::deleteObject(item(5)));
    }
}

TEST_F(Paperdoll, APressLiftsAWornItemOnlyPastFourPixelsAndItDropsIntoTheBackpack) {
    wear(item(20), kTunic);
    CPaperdollGump* const doll = open();
    ASSERT_NE(doll, nullptr);
    CContainerGump* const pack = openPack();
    ASSERT_NE(pack, nullptr);
    pack->SetPosition(0, 0);
    // Figure point (75, 90) in window coordinates, inside the tunic's rectangle.
    const int32_t px = 8 + 75, py = 19 + 90;
    doll->HandleLButtonDown(px, py);
    EXPECT_EQ(doll->highlightedLayer, 5);
    // Exactly four pixels is still a click: nothing is sent and no picture appears. The fifth
    // pixel below starts the lift.
    doll->HandleMouseDrag(px + 4, py);
    EXPECT_EQ(sent(), Bytes{});
    EXPECT_EQ(CObjectManager::Drag().dragGump, nullptr);
    doll->HandleMouseDrag(px + 5, py);
    const Bytes lift = sent();
    ASSERT_GE(lift.size(), 5u);
    // Just the id and the serial are compared; the amount that follows is left open.
    EXPECT_EQ(Bytes(lift.begin(), lift.begin() + 5), Bytes(Wire(0x07).u32(item(20)).done()));
    auto* const picture = static_cast<CDragGump*>(CObjectManager::Drag().dragGump);
    ASSERT_NE(picture, nullptr);
    // Dropped back on its own empty place it would be worn again.
    EXPECT_EQ(picture->highlightedPaperdoll, doll);
    // A point inside the pack's window. Moving there must clear the paperdoll's highlight, or the
    // release would wear the tunic again.
    const int32_t bx = pack->GetX() + 100, by = pack->GetY() + 100;
    picture->HandleMouseDrag(bx - picture->GetX(), by - picture->GetY());
    EXPECT_EQ(picture->highlightedPaperdoll, nullptr);
    picture->HandleLButtonUp(bx - picture->GetX(), by - picture->GetY());
    const Bytes drop = sent();
    ASSERT_EQ(drop.size(), 14u);
    // The drop is 14 bytes: id, serial, x, y, z and the container. The test fixes the item at the
    // front and the container at the end, and leaves the position between them free.
    EXPECT_EQ(Bytes(drop.begin(), drop.begin() + 5), Bytes(Wire(0x08).u32(item(20)).done()));
    // Built as a message only to get the serial's four bytes in wire order; the comparison skips
    // the id.
    const Bytes into = Wire(0x08).u32(kBackpack).done();
    EXPECT_EQ(Bytes(drop.end() - 4, drop.end()), Bytes(into.begin() + 1, into.end()));
}

} // namespace
