// The answers to the server's target requests, as bytes on the main connection: the game view's
// pick (here handed straight to the answer, as the installed cursor would) after 0x6C, 0x99 and
// 0xB4, the server's cancel and the player's, and a pick with no request open.
#include "gump/gump_targeting.h"
#include "handlers_world_sandbox.h"
#include "session/handlers_catalogue.h"
#include "world/world_placement_preview.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using vhtest::Bytes;
using vhtest::Wire;

constexpr uint32_t kCursor = 0x00C0FFEE;
// A second id, so that the answer to a cancel shows which of two requests it belongs to.
constexpr uint32_t kOldCursor = 0x00000A11;
constexpr uint32_t kVillager = 0x00000200;

// The cursor the application would install: it remembers where the pick goes.
WorldPicked g_Picked = nullptr;
// Holds what the latest beginWorld call was told. A request that raises no cursor leaves it as it
// was.
bool g_TakesLocation = false;
int g_Ends = 0;

// The 12 zero bytes fill the request up to 19 bytes, the same length as the answer.
Bytes targetRequest(uint8_t type, uint32_t cursor, uint8_t flags) {
    Wire w(0x6C);
    w.u8(type).u32(cursor).u8(flags);
    for (int i = 0; i < 12; ++i) w.u8(0);
    return w.done();
}

// The multi id is the fifth word after the 32-bit zero, at bytes 18 and 19 of 26.
Bytes multiPlacement(uint32_t cursor, uint16_t multi) {
    Wire w(0x99);
    w.u8(1).u32(cursor).u32(0).u16(0).u16(0).u16(0).u16(0).u16(multi).u16(0).u16(0).u16(0);
    return w.done();
}

// One object-list record, so that a preview exists without multi data.
Bytes objectList(uint32_t cursor) {
    return Wire(0xB4, true)
        .u8(1)
        .u32(cursor)
        .u16(0)
        .u16(0)
        .u16(0)
        .u16(1)
        .u16(1100)
        .u16(0)
        .u16(0)
        .u16(0)
        .u16(0)
        .done();
}

// The expected bytes in full, so a field in the wrong place or width fails the comparison.
// Coordinates are 16 bits wide: a height of -5 is written as 0xFFFB.
Bytes answer(uint8_t type, uint32_t cursor, uint8_t flags, uint32_t serial, uint16_t x, uint16_t y,
             uint16_t z, uint16_t graphic) {
    return Wire(0x6C).u8(type).u32(cursor).u8(flags).u32(serial).u16(x).u16(y).u16(z).u16(graphic).done();
}

WorldTarget target(WorldTarget::Kind kind, uint32_t serial, int32_t x, int32_t y, int32_t z,
                   uint16_t graphic) {
    WorldTarget t;
    t.kind = kind;
    t.serial = serial;
    t.x = x;
    t.y = y;
    t.z = z;
    t.graphic = graphic;
    return t;
}

class TargetAnswers : public vhtest::WorldHandlerSandbox {
protected:
    void SetUp() override {
        WorldHandlerSandbox::SetUp();
        g_Picked = nullptr;
        g_Ends = 0;
        // Stands in for the application's cursor: beginWorld only keeps the callback and the flag,
        // and pick() later calls that callback as a click would.
        TargetCursor cursor;
        cursor.beginWorld = [](WorldPicked picked, bool takesLocation) {
            g_Picked = picked;
            g_TakesLocation = takesLocation;
        };
        cursor.end = [] { ++g_Ends; };
        SetTargetCursor(cursor);
        PacketManager::ResetTargeting();
        // A new preview for each test, so no list or last position carries over from the one
        // before.
        g_pPlacementPreview = std::make_unique<PlacementPreview>();
    }
    void TearDown() override {
        g_pPlacementPreview.reset();
        PacketManager::ResetTargeting();
        // The empty cursor drops the callbacks above, so later requests no longer reach this
        // fixture's variables.
        SetTargetCursor({});
        WorldHandlerSandbox::TearDown();
    }
    // Static, so that the captureless lambdas in the case table can call it. The target is passed
    // by pointer and lives only for the length of the call.
    static void pick(const WorldTarget& t) {
        ASSERT_NE(g_Picked, nullptr) << "no request raised the cursor";
        g_Picked(&t);
    }
};

struct AnswerCase {
    const char* name;
    std::function<void()> act;
    Bytes expected;
    bool takesLocation;
};

TEST_F(TargetAnswers, EachPickAndCancelAnswersWithTheRequestsCursorIdAndFlags) {
    using K = WorldTarget::Kind;
    const AnswerCase cases[] = {
        {"an object: its serial, place and graphic",
         [] {
             dispatch(targetRequest(0, kCursor, 0));
             pick(target(K::Mobile, kVillager, 1001, 1002, 5, 400));
         },
         answer(0, kCursor, 0, kVillager, 1001, 1002, 5, 400), false},
        {"a land tile: a location without a graphic, the flags echoed",
         [] {
             dispatch(targetRequest(1, kCursor, 2));
             pick(target(K::Location, 0, 1003, 1004, 0xFFFB, 0));
         },
         answer(1, kCursor, 2, 0, 1003, 1004, 0xFFFB, 0), true},
        {"a map item: a location with its graphic",
         [] {
             dispatch(targetRequest(1, kCursor, 0));
             pick(target(K::Location, 0, 1005, 1006, 7, 3240));
         },
         answer(1, kCursor, 0, 0, 1005, 1006, 7, 3240), true},
        {"the server's cancel: the earlier request's id and flags",
         [] {
             // The second request has flags 3, which cancels instead of opening. The answer
             // carries kOldCursor and flags 1 from the first request, with 0xFFFF for x and y;
             // kCursor appears nowhere in it.
             dispatch(targetRequest(0, kOldCursor, 1));
             dispatch(targetRequest(0, kCursor, 3));
         },
         answer(0, kOldCursor, 1, 0, 0xFFFF, 0xFFFF, 0, 0), false},
        {"the player's cancel",
         [] {
             // The request was opened with type 1, yet the cancel is answered with type 0.
             dispatch(targetRequest(1, kCursor, 0));
             PacketManager::SendTargetCancel();
         },
         answer(0, kCursor, 0, 0, 0xFFFF, 0xFFFF, 0, 0), true},
        {"a placement: the picked tile and the multi id",
         [] {
             // The picked graphic is 0; the 0x12 in the answer comes from the placement request.
             dispatch(multiPlacement(kCursor, 0x12));
             pick(target(K::Location, 0, 1007, 1008, 0, 0));
         },
         answer(1, kCursor, 0, 0, 1007, 1008, 0, 0x12), true},
        {"a placement: where the preview last stood, not the tile under the click",
         [] {
             dispatch(objectList(kCursor));
             ASSERT_TRUE(g_pPlacementPreview->HasList());
             // The preview's last position has to outlive both DeleteObjects and Cancel. The pick
             // names the player at 1000, 1000, but the answer must say 1009, 1010.
             g_pPlacementPreview->BuildAt(1009, 1010);
             g_pPlacementPreview->DeleteObjects();
             // The click frees the list before the pick.
             g_pPlacementPreview->Cancel();
             pick(target(K::Object, vhtest::kPlayer, 1000, 1000, 0, 400));
         },
         answer(1, kCursor, 0, 0, 1009, 1010, 0, 0), true},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted per case, since an end from an earlier case would satisfy the check below.
        g_Ends = 0;
        c.act();
        // Each case expects its own answer alone, which relies on sent() giving only the bytes
        // since it was last asked.
        EXPECT_EQ(sent(), c.expected);
        EXPECT_EQ(g_TakesLocation, c.takesLocation);
        EXPECT_FALSE(PacketManager::TargetPending());
        // At least one, because a case may end the cursor more than once.
        EXPECT_GE(g_Ends, 1) << "the cursor stays up";
    }
}

TEST_F(TargetAnswers, NothingIsSentWithoutAnOpenRequestAndAClickOnNothingKeepsItOpen) {
    const WorldTarget tile = target(WorldTarget::Kind::Location, 0, 1001, 1001, 0, 0);
    // Called directly and not through pick(), because no request has handed out a callback yet.
    PacketManager::SendTargetPick(&tile);
    PacketManager::SendTargetCancel();
    EXPECT_EQ(sent(), Bytes{});

    dispatch(targetRequest(1, kCursor, 0));
    // A null target is a click that hit nothing: no bytes go out and the request keeps waiting for
    // a real pick.
    PacketManager::SendTargetPick(nullptr);
    EXPECT_EQ(sent(), Bytes{});
    EXPECT_TRUE(PacketManager::TargetPending());
    // Answered once: a second pick of the same request says nothing more.
    PacketManager::SendTargetPick(&tile);
    PacketManager::SendTargetPick(&tile);
    EXPECT_EQ(sent(), answer(1, kCursor, 0, 0, 1001, 1001, 0, 0));
}

TEST_F(TargetAnswers, TheLastTargetIsTheObjectPickedButNeverThePlayer) {
    dispatch(targetRequest(0, kCursor, 0));
    pick(target(WorldTarget::Kind::Mobile, kVillager, 1001, 1002, 0, 400));
    dispatch(targetRequest(0, kCursor, 0));
    // Picking the player is answered like any other pick, hence two answers of 19 bytes, but the
    // remembered target stays the villager from the first request.
    pick(target(WorldTarget::Kind::Mobile, vhtest::kPlayer, 1000, 1000, 0, 400));
    EXPECT_EQ(sent().size(), 2u * 19u);
    EXPECT_EQ(PacketManager::LastTarget().kind, 1u);
    EXPECT_EQ(PacketManager::LastTarget().serial, kVillager);
}

} // namespace
