// An object-model test: an install whose tile data knows a few graphics of each kind, the object
// manager started over it, and the player standing at (1000, 1000). Everything goes at the end.
#pragma once

#include "core/data_cache.h"
#include "fixtures/minimal_install.h"
#include "fixtures/multi_writer.h"
#include "fixtures/tiledata_writer.h"
#include "world/world_mobile.h"
#include "world/world_multi.h"
#include "world/world_object_manager.h"
#include "world/world_pools.h"
#include "world/world_sandbox.h"
#include "world/world_test_hooks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vhtest {

// Builds a world with known tile data and a player standing in it, then hands tests short ways to
// fill and inspect it. SetUp writes the install and its tile table before it starts the file
// manager and the object manager, and makes the player last. itemAt and mobileAt go through
// CObjectManager::HandleMove and look the result up by serial, so objects arrive as they would
// from a message. A test that needs multis calls installMultis itself, because the data cache is
// not started in SetUp.
constexpr uint16_t kPlainGraphic = 1102;
constexpr uint16_t kBackpack = 3701;
constexpr uint16_t kSpellbook = 3834;
constexpr uint16_t kShopList = 11000;
constexpr uint16_t kStackedBox = 4006;
constexpr uint16_t kMapGraphic = 5355;
constexpr uint16_t kApples = 1100;
constexpr uint16_t kLamp = 1060;
constexpr uint16_t kHeavy = 1062;
constexpr uint16_t kCorpseGraphic = 0x2006;
constexpr uint32_t kPlayerSerial = 0x00000100;
constexpr int16_t kPlayerX = 1000;
constexpr int16_t kPlayerY = 1000;

// Sets the bit that marks item serials in these tests: itemSerial(1) is 0x40000001, while mobiles
// use plain numbers such as 0x1234. Because n is or-ed in, it must leave that bit clear, or two
// values of n could give one serial.
inline uint32_t itemSerial(uint32_t n) {
    return 0x40000000 | n;
}

class ObjectSandbox : public WorldSandbox {
protected:
    void SetUp() override {
        WorldSandbox::SetUp();
        ASSERT_TRUE(fixtures::writeMinimalInstall(hd()));
        fixtures::TileDataDescription tiles;
        tiles.items[kPlainGraphic] = row(0x400000, 5);
        for (const uint16_t container : {kBackpack, kSpellbook, kShopList, kStackedBox})
            tiles.items[container] = row(0x200000, 3);
        tiles.items[kMapGraphic] = row(0x100000, 1);
        tiles.items[kApples] = row(0x800, 1);
        tiles.items[kLamp] = row(0x800000, 200);
        // No flags at all, so only the weight of 91 can refuse a lift.
        tiles.items[kHeavy] = row(0, 91);
        writeHd("tiledata.mul", fixtures::buildTileData(tiles));
        FileManager::startup();
        CObjectManager::startup();
        SetPlayerForTest(std::make_unique<CPlayerMobile>(kPlayerSerial, 400));
        g_pPlayerObject->PlaceInWorld(kPlayerX, kPlayerY, 0);
    }

    void TearDown() override {
        // The world is emptied while the object manager still runs; the base TearDown shuts the
        // manager down.
        ResetWorld();
        CDHDCache::shutdown();
        WorldSandbox::TearDown();
    }

    static fixtures::ItemTileRow row(uint32_t flags, uint8_t weight) {
        fixtures::ItemTileRow r;
        r.flags = flags;
        r.weight = weight;
        return r;
    }

    // The multi files, read through the data cache from now on.
    void installMultis(const fixtures::MultiDescription& multis) {
        // A failed assertion returns from this helper only: the cache stays unstarted and the
        // calling test goes on.
        ASSERT_TRUE(fixtures::writeMultis(hd(), multis));
        CDHDCache::startup();
        CDHDCache::Init();
    }

    // A world item near the player, as the server's 0x1A would make it.
    static CDynamicItem* itemAt(uint32_t serial, uint16_t graphic, int16_t dx = 1, int16_t dy = 1) {
        // The default offsets give (1001, 1001). The sum is cast to unsigned, so an offset below
        // -1000 would wrap to a far coordinate.
        CObjectManager::HandleMove(serial, graphic, 0, 1, static_cast<uint16_t>(kPlayerX + dx),
                                   static_cast<uint16_t>(kPlayerY + dy), 0, 0, 0, 0);
        return CObjectManager::FindObject(serial);
    }

    static CMobile* mobileAt(uint32_t serial, int16_t dx, int16_t dy, uint8_t direction = 0) {
        CObjectManager::HandleMove(serial, 400, 0, 0, static_cast<uint16_t>(kPlayerX + dx),
                                   static_cast<uint16_t>(kPlayerY + dy), 0, direction, 0, 0);
        CDynamicItem* found = CObjectManager::FindObject(serial);
        // The downcast waits for IsMobile; an unknown serial or a plain item gives null, which
        // callers must check.
        return found != nullptr && found->IsMobile() ? static_cast<CMobile*>(found) : nullptr;
    }

    static std::vector<uint32_t> childSerials(const CContainerObj& container) {
        std::vector<uint32_t> out;
        // The bound ends the walk if a broken link makes the list circular; a longer list comes
        // back cut to 100.
        for (const CDynamicItem* c = container.GetFirstChild(); c != nullptr && out.size() < 100;
             c = c->sibling.next)
            out.push_back(c->GetSerial());
        return out;
    }

    static size_t objectCount() {
        size_t n = 0;
        // Bounded like childSerials, so a circular list fails a count instead of hanging the test.
        for (const CDynamicItem* o = CObjectManager::ObjectListHead(); o != nullptr && n < 100000;
             o = o->objectLinks.next)
            ++n;
        return n;
    }
};

} // namespace vhtest
