// The data-file updates: an edit server's tile data reaches the tables in use and "tiledata.upd"; a
// message that cannot hold what it claims is refused with a report; an ordinary server changes
// nothing.
#include "fixtures/tiledata_writer.h"
#include "net/client_sock.h"
#include "net/net_test_hooks.h"
#include "session/handlers_catalogue.h"
#include "world/world_sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The wire's form of a group: the file's little-endian numbers big-endian, the rest as it is.
std::vector<uint8_t> wireGroup(uint32_t group, std::vector<uint8_t> file, bool items) {
    const auto swap = [&file](size_t at, size_t n) {
        std::reverse(file.begin() + at, file.begin() + at + n);
    };
    swap(0, 4);
    const size_t size = items ? kItemRecordSize : kLandRecordSize;
    for (size_t r = 0; r < kTileDataGroupRecords; ++r) {
        const size_t at = 4 + r * size;
        swap(at, 4);
        if (items) {
            swap(at + 6, 4);
            swap(at + 10, 2), swap(at + 12, 2), swap(at + 14, 2);
        } else {
            swap(at + 4, 2);
        }
    }
    std::vector<uint8_t> m(7 + file.size());
    m[0] = 0x41;
    for (int i = 0; i < 4; ++i) m[3 + i] = uint8_t(group >> (24 - 8 * i));
    for (size_t i = 0; i < file.size(); ++i) m[7 + i] = file[i];
    m[1] = uint8_t(m.size() >> 8), m[2] = uint8_t(m.size());
    return m;
}

class HandlersUpdates : public vhtest::WorldSandbox {
protected:
    void SetUp() override {
        WorldSandbox::SetUp();
        FileManager::startup();
        writeHd("tiledata.mul", fixtures::buildTileData({}));
        CObjectManager::startup();
        SetEditServerForTest(true);
    }
    void TearDown() override {
        SetEditServerForTest(false);
        WorldSandbox::TearDown();
    }
    static std::string updates() { return vhtest::readFile(user() / "tiledata.upd"); }
};

TEST_F(HandlersUpdates, AnEditServersTileDataReachesTheTablesAndTheUpdateFile) {
    const std::vector<uint8_t> items =
        fixtures::buildItemTileGroup({{3, {0x200, 4, 5, 0x01020304, 6, 7, 8, 9, "oak"}}});
    PacketManager::HandleUpdateTileData(wireGroup(600, items, true));
    const ItemTileData& oak = GetItemTileData((600 - 512) * 32 + 3);
    EXPECT_STREQ(oak.name, "oak");
    EXPECT_EQ(oak.flags, 0x200u);
    EXPECT_EQ(oak.misc, 0x01020304u);
    EXPECT_EQ(oak.hue, 7);
    EXPECT_EQ(oak.height, 9);
    // 511 is the last land group.
    const std::vector<uint8_t> land = fixtures::buildLandTileGroup({{1, {0x40, 0x0ABC, "moss"}}});
    PacketManager::HandleUpdateTileData(wireGroup(511, land, false));
    EXPECT_EQ(GetLandTileData(511 * 32 + 1).textureId, 0x0ABC);
    const fixtures::ChangedTileGroup kept[] = {{600, items}, {511, land}};
    const std::vector<uint8_t> keptBytes = fixtures::buildTileDataUpdates(kept);
    EXPECT_EQ(updates(), std::string(keptBytes.begin(), keptBytes.end()));
}

TEST_F(HandlersUpdates, ShortGroupsAndCountsPastTheMessageAreRefusedAndAnOrdinaryServerChangesNothing) {
    const std::vector<uint8_t> items =
        fixtures::buildItemTileGroup({{0, {0x200, 0, 0, 0, 0, 0, 0, 0, "cut"}}});
    std::vector<uint8_t> cut = wireGroup(512, items, true);
    cut.resize(cut.size() - 1);
    cut[1] = uint8_t(cut.size() >> 8), cut[2] = uint8_t(cut.size());
    PacketManager::HandleUpdateTileData(cut);
    EXPECT_NE(lastReport().find("HandleUpdateTileData"), std::string::npos) << lastReport();
    EXPECT_EQ(GetItemTileData(0).flags, 0u);

    // 0x3F: two records of 7 bytes claimed, one present.
    std::vector<uint8_t> statics(15 + 7);
    statics[0] = 0x3F, statics[2] = uint8_t(statics.size()), statics[10] = 2;
    PacketManager::HandleUpdateStatics(statics);
    EXPECT_NE(lastReport().find("2 records do not fit"), std::string::npos) << lastReport();

    // 0x42: an image of 100 bytes claimed, 4 present.
    std::vector<uint8_t> art(15 + 4);
    art[0] = 0x42, art[2] = uint8_t(art.size()), art[14] = 100;
    PacketManager::HandleUpdateArt(art);
    EXPECT_NE(lastReport().find("HandleUpdateArt"), std::string::npos) << lastReport();

    SetEditServerForTest(false);
    PacketManager::HandleUpdateTileData(wireGroup(512, items, true));
    EXPECT_EQ(GetItemTileData(0).flags, 0u);
    EXPECT_EQ(updates(), "");
}

} // namespace
