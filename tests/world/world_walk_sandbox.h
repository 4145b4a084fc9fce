// Walking tests: a small world of land tiles and statics in the draw map with tile data of its own,
// the player standing in it, a clock the test moves by hand and a recorder in place of the main
// connection.
#pragma once

#include "core/time_source.h"
#include "fixtures/tiledata_writer.h"
#include "gump/gump_mouse_manager.h"
#include "net/outgoing.h"
#include "platform/time.h"
#include "render/render_graphic_manager.h"
#include "render/render_test_hooks.h"
#include "scene/scene_draw_manager.h"
#include "scene/scene_land_tile.h"
#include "support/app_sandbox.h"
#include "support/land_tiles.h"
#include "world/world_map_manager.h"
#include "world/world_path.h"
#include "world/world_pools.h"
#include "world/world_test_hooks.h"
#include "world/world_walk.h"
#include "world_sandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vhtest {

// Land ids and item graphics of the test world, and their tile data.
namespace walkworld {
constexpr uint16_t kGrass = 3;
constexpr uint16_t kRock = 4;          // impassable
constexpr uint16_t kWater = 11;        // impassable and wet
constexpr uint16_t kWall = 1040;       // impassable, 20 high
constexpr uint16_t kTable = 1062;      // a surface, 6 high
constexpr uint16_t kCrate = 1063;      // a surface, 3 high
constexpr uint16_t kStep = 1064;       // a surface, 2 high
constexpr uint16_t kStairs = 1065;     // a climbable surface, 10 high
constexpr uint16_t kLowBeam = 1066;    // impassable, 5 high
constexpr uint16_t kFloor = 1067;      // a surface without height
constexpr uint16_t kWetRaft = 1068;    // wet, for the sea mount
constexpr uint16_t kHedge = 1069;      // impassable, but ghosts pass
constexpr uint16_t kGhostDoor = 0x846; // impassable, a ghost's way through
constexpr uint16_t kSword = 1102;      // worn in layer 1
} // namespace walkworld

inline uint32_t& fakeNow() {
    static uint32_t now = 1000;
    return now;
}
inline uint32_t fakeTimeSource() {
    return fakeNow();
}

// The platform's clock, for the wall-clock seconds of the walk's facing rule.
class WalkClock : public plat::Clock {
public:
    uint32_t tickCount() override { return fakeNow(); }
    uint32_t processClockMs() override { return fakeNow(); }
    int64_t wallTime() override { return wall; }
    int64_t wall = 1000000;
};

class WalkWorld : public WorldSandbox {
protected:
    void SetUp() override {
        WorldSandbox::SetUp();
        FileManager::startup();
        using namespace walkworld;
        fixtures::TileDataDescription d;
        d.land[kGrass] = {0, 1, "grass"};
        d.land[kRock] = {0x40, 4, "rock"};
        d.land[kWater] = {0x40 | 0x80, 0, "water"};
        d.items[kWall] = {0x40, 0, 0, 0, 0, 0, 0, 20, "wall"};
        d.items[kTable] = {0x200, 0, 0, 0, 0, 0, 0, 6, "table"};
        d.items[kCrate] = {0x200, 0, 0, 0, 0, 0, 0, 3, "crate"};
        d.items[kStep] = {0x200, 0, 0, 0, 0, 0, 0, 2, "step"};
        d.items[kStairs] = {0x200 | 0x400, 0, 0, 0, 0, 0, 0, 10, "stairs"};
        d.items[kLowBeam] = {0x40, 0, 0, 0, 0, 0, 0, 5, "beam"};
        d.items[kFloor] = {0x200, 0, 0, 0, 0, 0, 0, 0, "floor"};
        d.items[kWetRaft] = {0x80, 0, 0, 0, 0, 0, 0, 0, "raft"};
        d.items[kHedge] = {0x40 | 0x20000000, 0, 0, 0, 0, 0, 0, 20, "hedge"};
        d.items[kGhostDoor] = {0x40, 0, 0, 0, 0, 0, 0, 20, "door"};
        d.items[kSword] = {0x400000, 0, 1, 0, 0, 0, 0, 0, "sword"};
        writeHd("tiledata.mul", fixtures::buildTileData(d));
        CObjectManager::startup();
        ResetDrawMapForTests();
        DrawManager::startup();
        // The draw map's window sits where the tests play before any land is laid: the first
        // placement of the player would purge the land laid before it.
        MapManager::SetPlayerPosition(10, 10, 0);
        DrawManager::Recentre();
        PathManager::startup();
        ResetWalk();
        ResetStepRules();
        fakeNow() = 1000;
        g_TimeSource = fakeTimeSource;
        clock_.wall = 1000000;
        plat::setClock(&clock_);
        SetOutgoing(&outgoing);
        // The pointer rests on the player, inside the walking ellipse: steps walk.
        MouseManager::SetMousePos(GraphicManager::GetScreenWidth() / 2,
                                  GraphicManager::GetScreenHeight() / 2);
    }

    void TearDown() override {
        SetOutgoing(nullptr);
        plat::setClock(nullptr);
        g_TimeSource = SystemTickCount;
        for (CObj* obj : statics_) {
            obj->RemoveFromWorld();
            obj->Release();
        }
        land_.Release();
        ResetWalk();
        PathManager::shutdown();
        ResetWorld();
        ResetDrawMapForTests();
        WorldSandbox::TearDown();
    }

public:
    // Flat land over the rectangle [x0, x1] x [y0, y1] at height z.
    void ground(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t id = walkworld::kGrass,
                int16_t z = 0) {
        ASSERT_TRUE(land_.Flat(x0, y0, x1, y1, id, z));
    }
    // A sloped tile with corner heights top, right, bottom, left.
    void slope(int32_t x, int32_t y, std::array<int8_t, 4> corners, uint16_t id = walkworld::kGrass) {
        ASSERT_TRUE(land_.Stretched(x, y, corners, id));
    }
    CObj* place(uint16_t graphic, int32_t x, int32_t y, int16_t z = 0) {
        CObj* obj = NewStaticObj(graphic);
        obj->PlaceInWorld(int16_t(x), int16_t(y), z);
        statics_.push_back(obj);
        return obj;
    }

    // The player of body 400 at (x, y, z) facing direction, where the map manager has it too.
    CPlayerMobile& player(int32_t x, int32_t y, int32_t z = 0, uint8_t direction = 2, uint16_t body = 400) {
        SetPlayerForTest(std::make_unique<CPlayerMobile>(0x100, body));
        g_pPlayerObject->SetDirection(direction);
        g_pPlayerObject->PlaceInWorld(int16_t(x), int16_t(y), int16_t(z));
        MapManager::SetPlayerPosition(x, y, z);
        return *g_pPlayerObject;
    }

    // The walk requests sent since the last look, as "direction sequence" pairs.
    std::vector<std::string> takeSent() {
        std::vector<std::string> out;
        out.swap(outgoing.sent);
        return out;
    }

    // Ticks the walk until no step animates any more; false when it never settles.
    static bool animateAll(int limit = 100) {
        for (int i = 0; i < limit; ++i) {
            const WalkState& w = GetWalkState();
            if (w.animatedIndex >= w.count && w.progress == 0) return true;
            UpdatePlayerWalk();
        }
        return false;
    }

    RecordingOutgoing outgoing;

protected:
    WalkClock clock_;
    LandTiles land_;
    std::vector<CObj*> statics_;
};

} // namespace vhtest
