// World-object messages through the installed handlers, on a main connection to a plain loopback
// peer (no cipher, as with an edit server), after a log-in confirmation that placed the player at
// (1000, 1000). Messages are written here byte by byte, independently of the handlers' reading.
#pragma once

#include "core/data_cache.h"
#include "core/file_manager.h"
#include "fixtures/le_writer.h"
#include "fixtures/minimal_install.h"
#include "fixtures/tiledata_writer.h"
#include "fixtures/world_message_writer.h"
#include "net/net_test_hooks.h"
#include "support/login_sandbox.h"
#include "support/socket_test_peer.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace vhtest {

using Bytes = std::vector<uint8_t>;

// Builds world messages and feeds them to the installed handlers, so that derived tests can check
// both the objects that result and the bytes sent back. SetUp has to finish first: it writes the
// data files, connects a client socket to the loopback listener, makes its record the current one
// and logs the player in. A test then passes a builder's bytes to dispatch, looks up objects by
// serial and reads the replies from the peer's end.
constexpr uint32_t kPlayer = 0x00000100;
constexpr uint16_t kX = 1000;
constexpr uint16_t kY = 1000;
constexpr uint16_t kPlain = 1102;
constexpr uint16_t kPack = 3701;
constexpr uint16_t kLightSource = 1060;

// Bit 30 keeps item serials apart from the small ones used for mobiles: item(1) is 0x40000001, the
// player 0x100.
inline uint32_t item(uint32_t n) {
    return 0x40000000 | n;
}

using fixtures::mobileIncoming;
using fixtures::Wire;
using fixtures::worldItem;
using fixtures::Worn;

// The last byte is the notoriety, fixed at 3, so a test can tell a mobile updated by this message
// from one that still has the 1 of its arrival.
inline Bytes mobileMoving(uint32_t serial, uint16_t x, uint16_t y, uint8_t direction, uint8_t flags = 0) {
    return Wire(0x77).u32(serial).u16(400).u16(x).u16(y).u8(0).u8(direction).u16(0).u8(flags).u8(3).done();
}

inline Bytes equipItem(uint32_t serial, uint16_t graphic, uint8_t layer, uint32_t mobile, uint16_t hue = 0,
                       uint8_t increment = 0) {
    return Wire(0x2E).u32(serial).u16(graphic).u8(increment).u8(layer).u32(mobile).u16(hue).done();
}

inline Bytes addToContainer(uint32_t serial, uint16_t graphic, uint32_t container, uint16_t x = 10,
                            uint16_t y = 20) {
    return Wire(0x25).u32(serial).u16(graphic).u8(0).u16(1).u16(x).u16(y).u32(container).u16(0).done();
}

inline Bytes deleteObject(uint32_t serial) {
    return Wire(0x1D).u32(serial).done();
}

class WorldHandlerSandbox : public LoginSandbox {
protected:
    void SetUp() override {
        LoginSandbox::SetUp();
        ASSERT_TRUE(fixtures::writeMinimalInstall(hd()));
        fixtures::TileDataDescription tiles;
        tiles.items[kPack].flags = 0x200000;
        tiles.items[kPlain].flags = 0x400000;
        tiles.items[kLightSource].flags = 0x800000;
        ASSERT_TRUE(fixtures::writeBytes(hd() / "tiledata.mul", fixtures::buildTileData(tiles)));
        CObjectManager::startup();
        SetEditServerForTest(true);
        ASSERT_TRUE(listener_.Valid());
        auto connection = std::make_unique<CClientSock>();
        ASSERT_TRUE(connection->Connect(kLoopback, listener_.Port()));
        // Kept before the move below, which hands the socket over to the shard record; connection_
        // only borrows it.
        connection_ = connection.get();
        SetMainConnection(connection_);
        SetCurrentRecordForTest(AddShardRecord(std::move(connection), "Shard"));
        peer_ = listener_.AcceptWaiting();
        ASSERT_TRUE(peer_.Valid());
        dispatch(fixtures::loginConfirm(kPlayer, kX, kY));
        ASSERT_TRUE(g_pPlayerObject);
        // Throws away what the log-in itself made the client send, so a test's first call sees
        // only its own replies.
        sent();
    }

    void TearDown() override {
        // Cleared first, so that no record is current while the base class takes the rest down.
        SetCurrentRecordForTest(nullptr);
        LoginSandbox::TearDown();
    }

    // What the client sent since the last call.
    Bytes sent() {
        connection_->FlushAll();
        return peer_.ReadAvailable();
    }

    // The data files written by the test read afresh: the file manager again, then the data cache.
    static void restartDataFiles() {
        FileManager::shutdown();
        FileManager::startup();
        CDHDCache::startup();
        CDHDCache::Init();
    }

    static CDynamicItem* find(uint32_t serial) { return CObjectManager::FindObject(serial); }
    // Null for an unknown serial and also for an object that is not a mobile, so the cast is
    // reached only after IsMobile agrees.
    static CMobile* mobile(uint32_t serial) {
        CDynamicItem* found = find(serial);
        return found != nullptr && found->IsMobile() ? static_cast<CMobile*>(found) : nullptr;
    }
    // The player is not in this list, so a fresh world counts 0. The bound ends the walk should
    // the links ever form a ring; the test then fails on the count instead of hanging.
    static size_t objectCount() {
        size_t n = 0;
        for (const CDynamicItem* o = CObjectManager::ObjectListHead(); o != nullptr && n < 100000;
             o = o->objectLinks.next)
            ++n;
        return n;
    }

    TestListener listener_;
    TestPeer peer_;
    CClientSock* connection_ = nullptr;
};

} // namespace vhtest
