// Containers and moving items through the installed handlers: a backpack beside the player, the
// backpack's window art (60) and the item pictures in the install, and the container messages
// written here byte by byte, independently of the handlers' reading.
#pragma once

#include "core/config_file.h"
#include "core/data_cache.h"
#include "core/file_manager.h"
#include "core/report_log.h"
#include "fixtures/art_writer.h"
#include "fixtures/gump_art_writer.h"
#include "gump/gump_manager.h"
#include "gump/gump_test_hooks.h"
#include "platform/time.h"
#include "session/handlers_world_sandbox.h"
#include "support/test_support.h"
#include "windows/windows_container_gump.h"
#include "world/world_items.h"
#include "world/world_tile_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vhtest {

inline uint32_t g_ItemsTestNow = 100000;

// The tick count the test moves by hand.
class ItemsClock : public plat::Clock {
public:
    uint32_t tickCount() override { return g_ItemsTestNow; }
    uint32_t processClockMs() override { return g_ItemsTestNow; }
    int64_t wallTime() override { return 0; }
};

constexpr uint16_t kPackArt = 60;
constexpr int32_t kPackWidth = 230, kPackHeight = 200;
constexpr uint16_t kPouch = 3705;  // a bag that opens as art 60 too
constexpr uint16_t kCrate = 3702;  // opens as art 61
constexpr uint16_t kApple = 2512;  // 10 x 10, its top-left pixel clear
constexpr uint16_t kGold = 3821;   // coins: stackable, 8 x 8, never drawn as a pile
constexpr uint16_t kLogs = 7133;   // stackable, 8 x 8, a pile from 2 on
constexpr uint16_t kWide = 2513;   // 120 x 4
constexpr uint16_t kBasket = 7774; // opens as art 82, whose item area is 110 wide
constexpr uint16_t kAppleColour = 0x0A0A, kGoldColour = 0x0B0B, kLogsColour = 0x0E0E, kFillColour = 0x0F0F,
                   kPackColour = 0x1111;

struct Contained {
    uint32_t serial;
    uint16_t graphic;
    uint16_t x, y;
    uint16_t amount = 1;
    uint16_t hue = 0;
};

// 0x3C with count records (the count given apart, so that it can claim more than there are).
inline Bytes containerContents(uint32_t container, std::initializer_list<Contained> items, int count = -1) {
    Wire w(0x3C, true);
    w.u16(count >= 0 ? static_cast<uint32_t>(count) : static_cast<uint32_t>(items.size()));
    for (const Contained& i : items)
        w.u32(i.serial).u16(i.graphic).u8(0).u16(i.amount).u16(i.x).u16(i.y).u32(container).u16(i.hue);
    return w.done();
}

inline Bytes openContainer(uint32_t serial, uint16_t art) {
    return Wire(0x24).u32(serial).u16(art).done();
}

inline Bytes putIn(const Contained& i, uint32_t container) {
    return Wire(0x25)
        .u32(i.serial)
        .u16(i.graphic)
        .u8(0)
        .u16(i.amount)
        .u16(i.x)
        .u16(i.y)
        .u32(container)
        .u16(i.hue)
        .done();
}

// A fixed message cut short by drop bytes, or grown by extra zero bytes.
inline Bytes resized(Bytes bytes, int change) {
    bytes.resize(static_cast<size_t>(static_cast<int>(bytes.size()) + change), 0);
    return bytes;
}

inline Bytes dropItem(uint32_t serial, uint16_t x, uint16_t y, uint8_t z, uint32_t container) {
    return Wire(0x08).u32(serial).u16(x).u16(y).u8(z).u32(container).done();
}

inline Bytes pickUp(uint32_t serial, uint16_t amount) {
    return Wire(0x07).u32(serial).u16(amount).done();
}

class ItemsSandbox : public WorldHandlerSandbox {
protected:
    static constexpr uint32_t kBackpack = 0x40000001;

    void SetUp() override {
        WorldHandlerSandbox::SetUp();
        g_ItemsTestNow = 100000;
        plat::setClock(&clock_);
        fixtures::TileDataDescription tiles;
        for (uint16_t bag : {kPack, kPouch, kCrate, kBasket}) tiles.items[bag].flags = kTileContainer;
        tiles.items[kGold].flags = tiles.items[kLogs].flags = kTileStackable;
        ASSERT_TRUE(fixtures::writeBytes(hd() / "tiledata.mul", fixtures::buildTileData(tiles)));
        CObjectManager::shutdown();
        CObjectManager::startup();
        InstallWorldServices();

        std::vector<uint16_t> pack(kPackWidth * kPackHeight, kPackColour);
        fixtures::IndexDataDescription gumps;
        std::vector<uint16_t> crate(150 * 140, kPackColour);
        gumps.items = {fixtures::gumpArtItem(kPackArt, kPackWidth, kPackHeight, pack),
                       fixtures::gumpArtItem(61, 150, 140, crate),
                       fixtures::gumpArtItem(80, 44, 30, std::vector<uint16_t>(44 * 30, kGoldColour)),
                       fixtures::gumpArtItem(2140, 150, 60, std::vector<uint16_t>(150 * 60, kPackColour)),
                       fixtures::gumpArtItem(4201, 34, 4, std::vector<uint16_t>(34 * 4, kFillColour))};
        // The target bar's frame: its top and bottom rows, clear between them where the fill goes.
        std::vector<uint16_t> bar(40 * 8, 0);
        std::fill_n(bar.begin(), 40, kPackColour);
        std::fill_n(bar.end() - 40, 40, kPackColour);
        gumps.items.push_back(fixtures::gumpArtItem(4200, 40, 8, bar));
        for (uint32_t k = 0; k < 8; ++k)
            gumps.items.push_back(
                fixtures::gumpArtItem(4500 + k, 12, 12, std::vector<uint16_t>(144, kPackColour)));
        gumps.leadingBytes = 4;
        ASSERT_TRUE(fixtures::writeGumpArtFiles(hd(), gumps));
        std::vector<uint16_t> apple(100, kAppleColour);
        apple[0] = 0;
        fixtures::IndexDataDescription art;
        art.items = {fixtures::staticArtItem(kApple, 10, 10, apple),
                     fixtures::staticArtItem(kGold, 8, 8, std::vector<uint16_t>(64, kGoldColour)),
                     // The coins' pictures of a few and of many.
                     fixtures::staticArtItem(kGold + 1, 8, 8, std::vector<uint16_t>(64, kGoldColour)),
                     fixtures::staticArtItem(kGold + 2, 8, 8, std::vector<uint16_t>(64, kGoldColour)),
                     fixtures::staticArtItem(kLogs, 8, 8, std::vector<uint16_t>(64, kLogsColour)),
                     fixtures::staticArtItem(kWide, 120, 4, std::vector<uint16_t>(480, kAppleColour)),
                     fixtures::staticArtItem(kBasket, 12, 12, std::vector<uint16_t>(144, 0x0D0D)),
                     fixtures::staticArtItem(kPouch, 12, 12, std::vector<uint16_t>(144, 0x0C0C))};
        art.leadingBytes = 2;
        ASSERT_TRUE(fixtures::writeArtFiles(hd(), art));
        restartDataFiles();
        dispatch(worldItem(kBackpack, kPack, kX + 1, kY));
        ASSERT_NE(find(kBackpack), nullptr);
        VHReport::resetForTests();
    }
    void TearDown() override {
        ResetGump();
        UninstallWorldServices();
        g_ConfigOptions = {};
        plat::setClock(nullptr);
        WorldHandlerSandbox::TearDown();
        CDHDCache::shutdown();
    }

    // The world afresh with one more container graphic and only these gump arts in the install.
    void reinstallWith(uint16_t container, fixtures::IndexDataDescription gumps) {
        fixtures::TileDataDescription tiles;
        tiles.items[kPack].flags = tiles.items[container].flags = kTileContainer;
        ASSERT_TRUE(fixtures::writeBytes(hd() / "tiledata.mul", fixtures::buildTileData(tiles)));
        gumps.leadingBytes = 4;
        ASSERT_TRUE(fixtures::writeGumpArtFiles(hd(), gumps));
        CObjectManager::shutdown();
        CObjectManager::startup();
        InstallWorldServices();
        restartDataFiles();
    }
    // Every window gone; the reset forgets the window factory, which is installed again.
    static void closeWindows() {
        ResetGump();
        InstallWorldServices();
    }
    // The backpack's window after 0x24 opened it.
    CContainerGump* openPack() {
        dispatch(openContainer(kBackpack, kPackArt));
        return window(kBackpack);
    }
    static CContainerGump* window(uint32_t serial) {
        CDynamicItem* const object = find(serial);
        if (object == nullptr || !object->IsContainer()) return nullptr;
        CGump* const gump = static_cast<CContainerObj*>(object)->GetOpenGump();
        return gump != nullptr && gump->IsContainerGump() ? static_cast<CContainerGump*>(gump) : nullptr;
    }
    static size_t containerWindowCount() {
        size_t n = 0;
        for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) n += g->IsContainerGump();
        return n;
    }
    static std::string lastReport() { return std::string(VHReport::lastText()); }
    // The window's own pixel at a window point.
    static uint16_t pixel(CContainerGump& w, int32_t x, int32_t y) {
        return FramePixels(w.frames[0])[static_cast<size_t>(y) * static_cast<size_t>(w.pitch) + x];
    }

private:
    ItemsClock clock_;
};

} // namespace vhtest
