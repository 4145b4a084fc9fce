// The data-file updates: an edit server's tile data reaches the tables in use and "tiledata.upd"; a
// message that cannot hold what it claims is refused with a report; an ordinary server changes
// nothing.
#include "core/data_cache_sandbox.h"
#include "fixtures/tiledata_writer.h"
#include "net/client_sock.h"
#include "net/net_test_hooks.h"
#include "session/handlers_catalogue.h"
#include "world/world_sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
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

// The messages that change nothing are read whole: each is taken at its full length without a word,
// refused with a report one byte short, and neither leaves a file behind.
TEST_F(HandlersUpdates, TheMessagesThatChangeNothingAreReadWholeAndRefusedShort) {
    using Handler = void (*)(std::span<const uint8_t>);
    const struct {
        uint8_t id;
        size_t length;
        Handler handle;
        const char* name;
    } rows[] = {
        {0x3E, 37, PacketManager::HandleVersionInfo, "HandleVersionInfo"},
        {0x40, 201, PacketManager::HandleUpdateMap, "HandleUpdateMap"},
        // Of its 553 bytes only the first two numbers are read.
        {0x43, 9, PacketManager::HandleUpdateAnimData, "HandleUpdateAnimData"},
        {0x44, 713, PacketManager::HandleUpdateHues, "HandleUpdateHues"},
        {0x45, 5, PacketManager::HandleVersionOk, "HandleVersionOk"},
        {0x57, 110, PacketManager::HandleUpdateRegions, "HandleUpdateRegions"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<uint8_t> whole(row.length, 0x7F);
        whole[0] = row.id;
        VHReport::message("a whole message comes\n");
        row.handle(whole);
        EXPECT_EQ(lastReport().find(row.name), std::string::npos) << lastReport();
        const std::vector<uint8_t> cut(whole.begin(), whole.end() - 1);
        row.handle(cut);
        EXPECT_NE(lastReport().find(row.name), std::string::npos) << lastReport();
    }
    EXPECT_EQ(updates(), "");
    EXPECT_TRUE(std::filesystem::is_empty(user())) << "a data file was written";
}

// Multis and the other versioned records of an edit server land in the user's copies of their
// files, multis turned into the file's byte order; an ordinary server's change nothing.
class HandlersVersionedUpdates : public vhtest::DataCacheSandbox {
protected:
    void SetUp() override {
        DataCacheSandbox::SetUp();
        installRequired(Where::HD);
        start();
    }
    void TearDown() override {
        SetEditServerForTest(false);
        DataCacheSandbox::TearDown();
    }
    static std::vector<uint8_t> message(uint8_t id, std::vector<uint8_t> fields) {
        std::vector<uint8_t> m = {id, 0, 0};
        m.insert(m.end(), fields.begin(), fields.end());
        m[1] = uint8_t(m.size() >> 8), m[2] = uint8_t(m.size());
        return m;
    }
};

TEST_F(HandlersVersionedUpdates, MultisAndVersionedItemsReachTheirFilesOnlyFromAnEditServer) {
    // Multi 5, extra 77: one record {0x1234, -2, 3, 5, 0x01020304}.
    const std::vector<uint8_t> multi =
        message(0x92, {0, 0, 0, 5, 0, 0, 0, 77, 0x12, 0x34, 0xFF, 0xFE, 0, 3, 0, 5, 1, 2, 3, 4});
    // Skills record 7, extra 9.
    const std::vector<uint8_t> skill = message(0x94, {7, 0, 0, 0, 9, 's', 'w', 'o', 'r', 'd'});

    PacketManager::HandleUpdateMulti(multi);
    PacketManager::HandleUpdateVersionedItem(skill);
    EXPECT_EQ(item(13, 14, 5), "(none)");
    EXPECT_EQ(item(15, 16, 7), "(none)");

    SetEditServerForTest(true);
    PacketManager::HandleUpdateMulti(multi);
    PacketManager::HandleUpdateVersionedItem(skill);
    uint32_t extra = 0;
    EXPECT_EQ(item(13, 14, 5, &extra), text({0x34, 0x12, 0xFE, 0xFF, 3, 0, 5, 0, 4, 3, 2, 1}));
    EXPECT_EQ(extra, 77u);
    EXPECT_EQ(item(15, 16, 7, &extra), "sword");
    EXPECT_EQ(extra, 9u);

    // Too short for their numbers: refused, and the stored records stay.
    PacketManager::HandleUpdateMulti(message(0x92, {0, 0, 0, 5, 0, 0}));
    EXPECT_NE(std::string(VHReport::lastText()).find("HandleUpdateMulti"), std::string::npos);
    PacketManager::HandleUpdateVersionedItem(message(0x94, {7, 0, 0}));
    EXPECT_NE(std::string(VHReport::lastText()).find("HandleUpdateVersionedItem"), std::string::npos);
    EXPECT_EQ(item(15, 16, 7), "sword");
    EXPECT_EQ(item(13, 14, 5).size(), 12u);
}

} // namespace
