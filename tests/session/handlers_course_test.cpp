// The course map (0x90) and the map pins (0x56): which charts open a window and how many, the
// server's pin edits applied in window coordinates, and the edits the window sends: an add, an
// insert at the leg's midpoint numbered by its second pin, and a pin dragged off the chart removed.
#include "gump/gump_button.h"
#include "gump/gump_manager.h"
#include "gump/gump_test_hooks.h"
#include "session/handlers_world_sandbox.h"
#include "windows/windows_course_gump.h"
#include "world/world_items.h"
#include "world/world_tile_data.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using vhtest::Bytes;
using vhtest::Wire;

// kChart gets the map flag in SetUp and the apple's graphic does not, so a message naming kApple
// tests an object that exists but is no map.
constexpr uint32_t kChart = 0x40000D00;
constexpr uint32_t kApple = 0x40000D01;
constexpr uint16_t kChartGraphic = 5355, kAppleGraphic = 2512;

// Builds a whole 0x90 and then cuts drop bytes off its end; with the default 0 the erased range is
// empty and the message stays whole. The closing 200 and 150 give a window of 244 by 211.
Bytes courseMap(uint32_t serial, uint16_t art, size_t drop = 0) {
    Bytes bytes = Wire(0x90).u32(serial).u16(art).u16(0).u16(0).u16(5120).u16(4096).u16(200).u16(150).done();
    bytes.erase(bytes.end() - static_cast<std::ptrdiff_t>(drop), bytes.end());
    return bytes;
}

Bytes mapPin(uint32_t serial, uint8_t action, uint8_t pin, uint16_t x, uint16_t y) {
    return Wire(0x56).u32(serial).u8(action).u8(pin).u16(x).u16(y).done();
}

// The layout is the same both ways, so this builds the server's edits to dispatch and also the
// bytes expected back from the client.
Bytes pinEdit(uint8_t action, uint8_t pin, uint16_t x, uint16_t y) {
    return mapPin(kChart, action, pin, x, y);
}

// Pins come out in list order, so a pair's index is the pin number used on the wire. The values
// are window coordinates: 24 right of and 31 below the chart coordinates in the messages.
std::vector<std::pair<int, int>> pinsOf(const CCourseGump& course) {
    std::vector<std::pair<int, int>> pins;
    for (const CMapItem::Pin& p : course.map->Pins()) pins.emplace_back(p.x, p.y);
    return pins;
}

class Courses : public vhtest::WorldHandlerSandbox {
protected:
    // The order matters: the tile data is written first, the object manager is restarted, and then
    // the two items are dispatched, so both are made after the new file is in place.
    void SetUp() override {
        WorldHandlerSandbox::SetUp();
        fixtures::TileDataDescription tiles;
        tiles.items[kChartGraphic].flags = kTileMap;
        ASSERT_TRUE(fixtures::writeBytes(hd() / "tiledata.mul", fixtures::buildTileData(tiles)));
        CObjectManager::shutdown();
        CObjectManager::startup();
        vhtest::InstallWorldServices();
        dispatch(vhtest::worldItem(kChart, kChartGraphic, vhtest::kX + 1, vhtest::kY));
        dispatch(vhtest::worldItem(kApple, kAppleGraphic, vhtest::kX + 2, vhtest::kY));
        // Reading sent() also empties it. Dropping what the setup sent lets a test compare exact
        // bytes from its first edit on.
        sent();
    }
    void TearDown() override {
        ResetGump();
        WorldHandlerSandbox::TearDown();
    }

    static int courseCount() {
        int n = 0;
        for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) n += g->IsCourseGump() ? 1 : 0;
        return n;
    }
    // Returns the topmost course window, or null when none is open. The cast relies on the
    // IsCourseGump check just before it.
    static CCourseGump* course() {
        for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next)
            if (g->IsCourseGump()) return static_cast<CCourseGump*>(g);
        return nullptr;
    }
};

// The rows share one world and run in order, so windows is the total open after each row. A count
// that stays at 1 means the new chart took the old one's place in row three, and that the refused
// messages left the open window alone in the last two.
TEST_F(Courses, OnlyAChartOfAMapItemOpensAndOneWindowPerMap) {
    const struct {
        const char* name;
        Bytes message;
        int windows;
    } cases[] = {
        {"art 5020 opens nothing", courseMap(kChart, 5020), 0},
        {"a chart of the standard art", courseMap(kChart, 5021), 1},
        {"a second chart replaces the first", courseMap(kChart, 5021), 1},
        {"not a map", courseMap(kApple, 5021), 1},
        {"cut short", courseMap(kChart, 5021, 2), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dispatch(c.message);
        EXPECT_EQ(courseCount(), c.windows);
    }
    ASSERT_NE(course(), nullptr);
    EXPECT_EQ(course()->GetWidth(), 244);
    EXPECT_EQ(course()->GetHeight(), 211);
    // The link runs both ways: the map item must point at the window that is open now, not at the
    // one the second chart replaced.
    EXPECT_EQ(static_cast<CGump*>(course()),
              static_cast<CMapItem*>(CObjectManager::FindObject(kChart))->GetMapWindow());
}

// Each row edits the list the previous row left, so reordering them changes every later
// expectation. The shift is +24 and +31: the first add at (10, 20) becomes (34, 51), and moving
// pin 0 to (0, 0) puts it at (24, 31). The one window pointer serves throughout because pin edits
// change the window in place.
TEST_F(Courses, TheServersPinEditsLandInWindowCoordinates) {
    dispatch(courseMap(kChart, 5021));
    CCourseGump* window = course();
    ASSERT_NE(window, nullptr);
    using Pins = std::vector<std::pair<int, int>>;
    const struct {
        const char* name;
        Bytes message;
        Pins pins;
    } cases[] = {
        {"add", pinEdit(1, 0, 10, 20), {{34, 51}}},
        {"add another", pinEdit(1, 0, 100, 20), {{34, 51}, {124, 51}}},
        {"insert as pin 1", pinEdit(2, 1, 50, 50), {{34, 51}, {74, 81}, {124, 51}}},
        {"move pin 0", pinEdit(3, 0, 0, 0), {{24, 31}, {74, 81}, {124, 51}}},
        {"remove pin 2", pinEdit(4, 2, 0, 0), {{24, 31}, {74, 81}}},
        {"a pin past the list is not moved", pinEdit(3, 9, 1, 1), {{24, 31}, {74, 81}}},
        {"toggle is the client's own", pinEdit(6, 0, 0, 0), {{24, 31}, {74, 81}}},
        {"another map is not this one", mapPin(kApple, 5, 0, 0, 0), {{24, 31}, {74, 81}}},
        {"clear", pinEdit(5, 0, 0, 0), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dispatch(c.message);
        EXPECT_EQ(pinsOf(*window), c.pins);
    }
    EXPECT_FALSE(window->editMode);
    // For action 7 the pin byte is the switch, 1 to grant editing and 0 to withdraw it, and the
    // clear button's visibility follows it.
    dispatch(pinEdit(7, 1, 0, 0));
    EXPECT_TRUE(window->editMode);
    EXPECT_TRUE(window->clearButton->IsVisible());
    dispatch(pinEdit(7, 0, 0, 0));
    EXPECT_FALSE(window->editMode);
    EXPECT_FALSE(window->clearButton->IsVisible());
}

TEST_F(Courses, EditsAreSentAndAppliedAtOnce) {
    dispatch(courseMap(kChart, 5021));
    CCourseGump* window = course();
    ASSERT_NE(window, nullptr);
    // Without the grant the click adds no pin locally either: the list checked further down holds
    // just the three pins made after it.
    window->AddPinAt(100, 100);
    EXPECT_EQ(sent(), Bytes{}) << "nothing while editing is not granted";
    dispatch(pinEdit(7, 1, 0, 0));
    window->AddPinAt(100, 100);
    window->AddPinAt(200, 100);
    // Both adds are read in one go, so the expected bytes are two messages end to end. Window
    // (100, 100) goes out as (76, 69), the offset taken off again, and an appended pin is sent
    // with number 0 whatever its place in the list.
    Bytes want = pinEdit(1, 0, 76, 69);
    for (uint8_t b : pinEdit(1, 0, 176, 69)) want.push_back(b);
    EXPECT_EQ(sent(), want);
    // Next to the leg: an insert at its midpoint, numbered by the leg's second pin.
    window->AddPinAt(150, 105);
    // The click at y 105 is not used as the position. The leg from (100, 100) to (200, 100) has
    // its middle at (150, 100), which is (126, 69) on the wire.
    EXPECT_EQ(sent(), pinEdit(2, 1, 126, 69));
    using Pins = std::vector<std::pair<int, int>>;
    EXPECT_EQ(pinsOf(*window), (Pins{{100, 100}, {150, 100}, {200, 100}}));

    // Pin 3 dragged off the chart is removed as pin number 2.
    window->HandleLButtonDown(200, 100);
    // Starting the drag lifts the pin out of the list at once, so the two pins left are expected
    // before the button is released.
    window->StartPinDrag(200, 100);
    EXPECT_EQ(pinsOf(*window), (Pins{{100, 100}, {150, 100}}));
    // The release at x -5 and y 300 lies outside the 244 by 211 window. The removal carries zero
    // coordinates, and the list stays as the lift left it.
    window->HandleLButtonUp(-5, 300);
    EXPECT_EQ(sent(), pinEdit(4, 2, 0, 0));
    EXPECT_EQ(pinsOf(*window), (Pins{{100, 100}, {150, 100}}));

    // Dragged inside, the pin moves and keeps its number.
    window->HandleLButtonDown(100, 100);
    window->StartPinDrag(100, 100);
    // The lifted pin goes back at index 0, not at the end, and (60, 140) is sent as (36, 109).
    window->HandleLButtonUp(60, 140);
    EXPECT_EQ(sent(), pinEdit(3, 0, 36, 109));
    EXPECT_EQ(pinsOf(*window), (Pins{{60, 140}, {150, 100}}));
}

TEST_F(Courses, WhileAPinIsDraggedTheLegItLeavesShowsOnlyOffTheChart) {
    dispatch(courseMap(kChart, 5021));
    CCourseGump* window = course();
    ASSERT_NE(window, nullptr);
    dispatch(pinEdit(7, 1, 0, 0));
    for (const int x : {100, 150, 200}) window->AddPinAt(x, 100);
    window->HandleLButtonDown(150, 100);
    window->StartPinDrag(150, 100);
    // The frame is stored row by row, so this reads x 130, y 100, at index 100 * 244 + 130 =
    // 24530. That point lies between the pins at 100 and 150, and also on the straight line from
    // 100 to 200 that joins the neighbours once the middle pin is lifted.
    const auto legPixel = [window] {
        return window->frame[static_cast<size_t>(100 * window->GetWidth() + 130)];
    };
    window->HandleMouseDrag(150, 150);
    EXPECT_EQ(legPixel(), 0) << "over the chart the neighbours' leg is hidden";
    window->HandleMouseDrag(-5, 300);
    EXPECT_EQ(legPixel(), 0x7FFF);
    // Coming back over the chart must hide the leg again, so the choice is made anew on each mouse
    // move and not once per drag.
    window->HandleMouseDrag(150, 150);
    EXPECT_EQ(legPixel(), 0);
}

} // namespace
