// Tile data: the file through its writer, names, the art remap's partial-hue rule, and the server's
// group updates, kept in the user's folder and never in the install.
#include "fixtures/tiledata_writer.h"
#include "platform/system_test_hooks.h"
#include "world_sandbox.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using fixtures::ItemTileRow;
using fixtures::LandTileRow;

// Sets only the flags and the name; the other fields keep the defaults of ItemTileRow.
ItemTileRow item(uint32_t flags, std::string name = "") {
    ItemTileRow row;
    row.flags = flags;
    row.name = std::move(name);
    return row;
}

LandTileRow land(uint32_t flags) {
    LandTileRow row;
    row.flags = flags;
    return row;
}

class TileData : public vhtest::WorldSandbox {
protected:
    // Only the file layer is started here. The object manager reads its tables at its own startup,
    // so each test writes its files first and then starts it.
    void SetUp() override {
        WorldSandbox::SetUp();
        FileManager::startup();
    }

    // Takes effect at the next startup or restart, not on tables that are already loaded.
    void install(const fixtures::TileDataDescription& d) {
        writeHd("tiledata.mul", fixtures::buildTileData(d));
    }

    // The tables as a fresh start reads them.
    void restart() {
        // Shutting down first discards what a test changed in memory, so whatever is found
        // afterwards was read back from a file.
        CObjectManager::shutdown();
        CObjectManager::startup();
    }

    std::string installed() const { return vhtest::readFile(hd() / "tiledata.mul"); }
    static std::string updates() { return vhtest::readFile(user() / "tiledata.upd"); }
};

TEST_F(TileData, RecordsComeFromTheirGroupsInBothSections) {
    // A group holds 32 records. Indices 0 and 31 are the ends of the first group, 32 opens the
    // second and 16383 closes the last, so a wrong group header size or record size shifts at
    // least one of them.
    fixtures::TileDataDescription d;
    d.land[0] = {0x40, 1, "grass"};
    d.land[31] = {0x200, 2, "dirt"};
    // The name has 21 characters and the field holds 20. The last one is lost and the field has no
    // room for a terminator, so the reader has to end the string itself.
    d.land[32] = {0x1, 3, "twenty-character-nam!"};
    d.land[16383] = {0x7, 0xBEEF, "last"};
    // The values fill the row in the order flags, weight, quality, misc, animation, hue, light id,
    // height and name.
    d.items[0] = {0x1, 2, 3, 0x12345678, 400, 0x8123, 17, 9, "first"};
    d.items[31] = {0x200000, 5, 0, 0, 0, 0, 0, 2, "chest"};
    d.items[32] = {0x800000, 1, 0, 0, 0, 0, 29, 1, "lamp"};
    // Full-range values show that the fields are read as unsigned: a height of 255 must not turn
    // into -1.
    d.items[16383] = {0xFFFFFFFF, 255, 255, 0xFFFFFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 255, "at the very end"};
    install(d);
    CObjectManager::startup();

    EXPECT_EQ(GetLandTileData(0).flags, 0x40u);
    EXPECT_STREQ(GetLandTileData(0).name, "grass");
    EXPECT_EQ(GetLandTileData(31).textureId, 2);
    EXPECT_EQ(GetLandTileData(32).textureId, 3);
    EXPECT_STREQ(GetLandTileData(32).name, "twenty-character-nam");
    EXPECT_EQ(GetLandTileData(16383).textureId, 0xBEEF);

    const ItemTileData& first = GetItemTileData(0);
    EXPECT_EQ(first.flags, 0x1u);
    EXPECT_EQ(first.weight, 2);
    EXPECT_EQ(first.quality, 3);
    EXPECT_EQ(first.misc, 0x12345678u);
    EXPECT_EQ(first.animation, 400);
    EXPECT_EQ(first.hue, 0x8123);
    EXPECT_EQ(first.lightId, 17);
    EXPECT_EQ(first.height, 9);
    EXPECT_STREQ(first.name, "first");
    EXPECT_STREQ(GetItemTileData(31).name, "chest");
    EXPECT_EQ(GetItemTileData(32).lightId, 29);
    EXPECT_EQ(GetItemTileData(16383).height, 255);
    EXPECT_STREQ(GetItemTileData(16383).name, "at the very end");
}

TEST_F(TileData, IndicesOutsideTheTablesAnswerAllZeroRecords) {
    fixtures::TileDataDescription d;
    // Items 0 and 16383 are both filled, so an index that was masked into the table instead of
    // refused would show: -1 would land on 16383 and 16384 on 0.
    for (uint32_t g = 0; g < 16384; g += 97) d.items[g] = {0xFFFFFFFF, 1, 1, 1, 1, 1, 1, 1, "x"};
    d.items[16383] = {0xFFFFFFFF, 1, 1, 1, 1, 1, 1, 1, "x"};
    install(d);
    CObjectManager::startup();
    // A graphic plus the server's signed increment reaches -128 ... 16510.
    for (const int32_t index : {-128, -1, 16384, 16510, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(GetItemTileData(index).flags, 0u);
        EXPECT_STREQ(GetItemTileData(index).name, "");
        EXPECT_EQ(GetLandTileData(index).flags, 0u);
        // The lookup meant for changes answers null where the reading one answers a zero record,
        // so a caller has to test it before writing.
        EXPECT_EQ(GetItemTileDataForUpdate(index), nullptr);
    }
    // The increment is added to the graphic before the lookup. 16383 + 127 = 16510 and 0 - 1 = -1
    // fall outside and have no flags, while an increment of 0 still finds the last item.
    EXPECT_EQ(vhtest::PlacedObject(16383, 127).GetTileFlags(), 0u);
    EXPECT_EQ(vhtest::PlacedObject(16383, 0).GetTileFlags(), 0xFFFFFFFFu);
    EXPECT_EQ(vhtest::PlacedObject(0, -1).GetTileFlags(), 0u);
}

TEST_F(TileData, NamesTakeTheirArticleAndPluralGroups) {
    const struct {
        uint32_t flags;
        const char* name;
        const char* singular;
        const char* plural;
    } rows[] = {
        {0x4000, "loa%ves/f%", "a loaf", "loaves"},
        {0, "loa%ves/f%", "loaf", "loaves"},
        {0x8000, "apple%s%", "an apple", "apples"},
        {0xC000, "sword", "the sword", "sword"},
        {0x4000, "%pairs of /%boots", "a boots", "pairs of boots"},
        {0, "bad%unclosed", "bad", "badunclosed"},
        {0, "a%b/c%d%e/f%g", "acdfg", "abdeg"},
        {0x4000, "", "a ", ""},
    };
    fixtures::TileDataDescription d;
    for (uint32_t i = 0; i < std::size(rows); ++i)
        d.items[100 + i] = {rows[i].flags, 0, 0, 0, 0, 0, 0, 0, rows[i].name};
    install(d);
    CObjectManager::startup();
    for (uint32_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        // The second argument picks the form: 0 for the singular with its article, 1 for the
        // plural.
        EXPECT_STREQ(GetTileDataName(static_cast<int32_t>(100 + i), 0), rows[i].singular);
        EXPECT_STREQ(GetTileDataName(static_cast<int32_t>(100 + i), 1), rows[i].plural);
    }
}

TEST_F(TileData, PartialHueFollowsTheArtRemap) {
    constexpr uint32_t kPartial = 0x40000;
    fixtures::TileDataDescription d;
    // The small numbers beside the partial bit show that the rule clears that one bit and leaves
    // the others alone.
    d.items[100] = item(kPartial | 1);
    d.items[101] = item(0);
    d.items[102] = item(kPartial | 2);
    d.items[103] = item(kPartial);
    d.items[104] = item(kPartial | 4);
    d.items[105] = item(kPartial | 5);
    d.items[106] = item(0);
    d.items[107] = item(kPartial);
    install(d);
    // Item art starts at 0x4000 in these definitions, so 7 is below the items. The remap is loaded
    // before startup because the flags are expected to be adjusted as soon as the tables are
    // there.
    loadDefs({{{"art.def",
                {// 100 stands in by 101, which is not partially hued; 102 by 103, which is.
                 fixtures::defLine({0x4000 + 100, {0x4000 + 101}, 0}),
                 fixtures::defLine({0x4000 + 102, {0x4000 + 103}, 0}),
                 // A stand-in outside the items (here below them) has no flag.
                 fixtures::defLine({0x4000 + 105, {7}, 0}),
                 // The rule never sets the flag.
                 fixtures::defLine({0x4000 + 106, {0x4000 + 107}, 0})}}},
              {}});
    CObjectManager::startup();
    EXPECT_EQ(GetItemTileData(100).flags, 1u);
    EXPECT_EQ(GetItemTileData(102).flags, kPartial | 2);
    // Item 104 has no line in art.def and so keeps its bit, which shows that a remap is needed to
    // lose it.
    EXPECT_EQ(GetItemTileData(104).flags, kPartial | 4);
    EXPECT_EQ(GetItemTileData(105).flags, 5u);
    EXPECT_EQ(GetItemTileData(106).flags, 0u);
}

TEST_F(TileData, AMissingFileLeavesZeroTablesAndAShortOneZeroRecordsPastItsEnd) {
    // Nothing has been installed yet: startup reports the missing file and carries on with zero
    // tables.
    CObjectManager::startup();
    EXPECT_EQ(lastReport(), "CObjectManager::SetItemTileData: cannot open 'tiledata.mul'.\n");
    EXPECT_EQ(GetItemTileData(5).flags, 0u);

    fixtures::TileDataDescription d;
    d.land[3] = {9, 9, "kept"};
    d.items[0] = {7, 0, 0, 0, 0, 0, 0, 0, "kept"};
    d.items[40] = {8, 0, 0, 0, 0, 0, 0, 0, "cut"};
    // The land section takes 428032 bytes, followed by the 4-byte header of the first item group
    // and 20 records of 37 bytes. Item 0 is therefore whole, while item 40, in the second group,
    // lies past the end.
    d.length = 428032 + 4 + 37 * 20;
    install(d);
    restart();
    EXPECT_STREQ(GetLandTileData(3).name, "kept");
    EXPECT_EQ(GetItemTileData(0).flags, 7u);
    EXPECT_EQ(GetItemTileData(40).flags, 0u);
}

TEST_F(TileData, AServerGroupChangesTheTablesAndLastsWithoutTouchingTheInstall) {
    fixtures::TileDataDescription d;
    // Items 2815 and 2848 are the direct neighbours of group 600, and a write that starts early or
    // runs long would change one of them. Land 33 is record 1 of land group 1.
    d.items[2815] = {1, 0, 0, 0, 0, 0, 0, 0, "before"};
    d.items[2816] = {2, 0, 0, 0, 0, 0, 0, 0, "old"};
    d.items[2848] = {3, 0, 0, 0, 0, 0, 0, 0, "after"};
    d.land[33] = {4, 44, "old land"};
    install(d);
    const std::string installedBefore = installed();
    CObjectManager::startup();

    // Group 600 holds items 2816 ... 2847 (88 groups into the items, at 428032 + 88 * 1188 = 532576 of
    // the file).
    const std::vector<uint8_t> group600 = fixtures::buildItemTileGroup(
        {{0, {0x200, 3, 4, 5, 6, 7, 8, 9, "new first"}}, {31, {0x400, 0, 0, 0, 0, 0, 0, 0, "new last"}}},
        0xAB);
    CObjectManager::SetItemTileData(600, group600);
    EXPECT_STREQ(GetItemTileData(2816).name, "new first");
    EXPECT_EQ(GetItemTileData(2816).misc, 5u);
    EXPECT_EQ(GetItemTileData(2816).height, 9);
    EXPECT_STREQ(GetItemTileData(2847).name, "new last");
    const std::vector<uint8_t> land1 = fixtures::buildLandTileGroup({{1, {0x40, 77, "new land"}}});
    CObjectManager::SetLandTileData(1, land1);
    // This group names only record 0. A group replaces all 32 of its records, so item 2847, set by
    // the first update, has to go back to zero rather than keep "new last".
    const std::vector<uint8_t> group600Again =
        fixtures::buildItemTileGroup({{0, {0x200, 0, 0, 0, 0, 0, 0, 0, "newer"}}});
    CObjectManager::SetItemTileData(600, group600Again);

    EXPECT_STREQ(GetItemTileData(2816).name, "newer");
    EXPECT_EQ(GetItemTileData(2847).flags, 0u);
    EXPECT_STREQ(GetItemTileData(2815).name, "before");
    EXPECT_STREQ(GetItemTileData(2848).name, "after");
    EXPECT_EQ(GetLandTileData(33).textureId, 77);
    EXPECT_EQ(installed(), installedBefore);
    // Group 600 was sent, then land group 1, then 600 again. The kept file has 600 once, with its
    // latest bytes and still in first place, so a repeated update replaces its entry and the file
    // doesn't grow with each one.
    const fixtures::ChangedTileGroup kept[] = {{600, group600Again}, {1, land1}};
    const std::vector<uint8_t> keptBytes = fixtures::buildTileDataUpdates(kept);
    EXPECT_EQ(updates(), std::string(keptBytes.begin(), keptBytes.end()));

    // After the restart the changed groups come from the update file and the rest from the
    // untouched install, with the updates laid over it.
    restart();
    EXPECT_STREQ(GetItemTileData(2816).name, "newer");
    EXPECT_EQ(GetItemTileData(2847).flags, 0u);
    EXPECT_STREQ(GetItemTileData(2848).name, "after");
    EXPECT_EQ(GetLandTileData(33).textureId, 77);
    EXPECT_STREQ(GetLandTileData(33).name, "new land");
}

// CI runs as root, whom permissions stop from no write: the platform layer refuses them instead.
TEST_F(TileData, AReadOnlyInstallKeepsItsBytesAndTheChangeAcrossARestart) {
    fixtures::TileDataDescription d;
    d.items[34] = item(0x5, "installed");
    install(d);
    // Joins each path with the file's contents, so a file added, removed or altered in the install
    // makes the two lists differ.
    const auto snapshot = [&] {
        std::vector<std::string> files = vhtest::listTree(hd());
        for (std::string& file : files) file += " " + vhtest::readFile(hd() / file);
        return files;
    };
    const std::vector<std::string> before = snapshot();
    // Set before startup, so that loading, the update and the restart all run without write access
    // to the install.
    plat::test::refuseWritesUnder(hd().string());
    CObjectManager::startup();

    // Group 513 is the second item group, so its record 2 is item 32 + 2 = 34.
    CObjectManager::SetItemTileData(513, fixtures::buildItemTileGroup({{2, item(0x33, "changed")}}));
    restart();
    // Lifted only after the restart, once the update has been both written and read back under the
    // refusal.
    plat::test::clearRefusedWrites();
    EXPECT_EQ(GetItemTileData(34).flags, 0x33u);
    EXPECT_STREQ(GetItemTileData(34).name, "changed");
    EXPECT_EQ(snapshot(), before);
}

// A file an earlier client wrote beside the installed data still counts until the user's own one
// replaces it, carrying its groups over.
TEST_F(TileData, AnUpdateFileInTheInstallIsReadAndCarriedIntoTheUsersOwn) {
    // An empty description gives tables of zeros, so a flag found later can only come from an
    // update file.
    install({});
    const std::vector<uint8_t> landGroup = fixtures::buildLandTileGroup({{0, land(0x22)}});
    const fixtures::ChangedTileGroup legacy[] = {{5, landGroup}};
    writeHd("tiledata.upd", fixtures::buildTileDataUpdates(legacy));
    CObjectManager::startup();
    EXPECT_EQ(GetLandTileData(5 * 32).flags, 0x22u);

    const std::vector<uint8_t> itemGroup = fixtures::buildItemTileGroup({{0, item(0x11)}});
    // The first update creates the user's own file, which has to include the older land group:
    // once that file exists, the one in the install no longer counts. The carried group stays
    // ahead of the new one.
    CObjectManager::SetItemTileData(512, itemGroup);
    const fixtures::ChangedTileGroup kept[] = {{5, landGroup}, {512, itemGroup}};
    const std::vector<uint8_t> keptBytes = fixtures::buildTileDataUpdates(kept);
    EXPECT_EQ(updates(), std::string(keptBytes.begin(), keptBytes.end()));
    restart();
    EXPECT_EQ(GetLandTileData(5 * 32).flags, 0x22u);
    EXPECT_EQ(GetItemTileData(0).flags, 0x11u);
}

TEST_F(TileData, GroupsOutsideTheirRangeAndShortGroupsAreIgnored) {
    fixtures::TileDataDescription d;
    d.items[0] = item(5);
    d.land[0] = land(6);
    install(d);
    CObjectManager::startup();
    // These groups are complete and carry 0xFF, so the first three rows can fail only on their
    // number, and a group applied by mistake would show at once.
    const std::vector<uint8_t> itemBytes = fixtures::buildItemTileGroup({{0, item(0xFF)}});
    const std::vector<uint8_t> landBytes = fixtures::buildLandTileGroup({{0, land(0xFF)}});
    const struct {
        const char* what;
        // Plain function pointers are enough because the lambdas capture nothing; the bytes reach
        // them as arguments.
        void (*send)(const std::vector<uint8_t>&, const std::vector<uint8_t>&);
        const char* report;
    } rows[] = {
        {"item group 511", [](const auto& i, const auto&) { CObjectManager::SetItemTileData(511, i); },
         "not an item group"},
        {"item group 1024", [](const auto& i, const auto&) { CObjectManager::SetItemTileData(1024, i); },
         "not an item group"},
        {"land group 512", [](const auto&, const auto& l) { CObjectManager::SetLandTileData(512, l); },
         "not a land group"},
        {"a short item group",
         [](const auto& i, const auto&) { CObjectManager::SetItemTileData(512, std::span(i).first(1187)); },
         "fewer than its 1188"},
        {"a short land group",
         [](const auto&, const auto& l) { CObjectManager::SetLandTileData(0, std::span(l).first(835)); },
         "fewer than its 836"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.send(itemBytes, landBytes);
        EXPECT_NE(lastReport().find(row.report), std::string::npos) << lastReport();
        EXPECT_EQ(GetItemTileData(0).flags, 5u);
        EXPECT_EQ(GetLandTileData(0).flags, 6u);
        // These are the items of group 1023. A group 1024 pulled back into range would land here,
        // just as 511 pulled up to 512 would change item 0, checked above.
        for (int32_t g = 16352; g < 16384; ++g) ASSERT_EQ(GetItemTileData(g).flags, 0u);
    }
    // An ignored group isn't kept either, or it would come back at each start.
    EXPECT_FALSE(fs::exists(hd() / "tiledata.upd"));
    EXPECT_FALSE(fs::exists(user() / "tiledata.upd"));
}

TEST_F(TileData, ADamagedUpdateFileKeepsTheGroupsBeforeTheDamage) {
    install({});
    const std::vector<uint8_t> itemGroup = fixtures::buildItemTileGroup({{0, item(0x11)}});
    const std::vector<uint8_t> landGroup = fixtures::buildLandTileGroup({{0, land(0x22)}});
    const fixtures::ChangedTileGroup good[] = {{512, itemGroup}, {5, landGroup}};
    // The land group after the unknown number is whole, yet it is not expected to load: reading
    // stops at the damage and doesn't look for a later group.
    const fixtures::ChangedTileGroup unknown[] = {{512, itemGroup}, {1024, itemGroup}, {5, landGroup}};
    // Land group 6 lacks its last byte. None of it may be applied, not even record 0, which is
    // complete. There is no group 5 in this file, hence the false in its row.
    const fixtures::ChangedTileGroup cut[] = {{512, itemGroup},
                                              {6, {landGroup.begin(), landGroup.end() - 1}}};
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool landKept;
    } rows[] = {
        {"whole", fixtures::buildTileDataUpdates(good), true},
        {"a group number past the items", fixtures::buildTileDataUpdates(unknown), false},
        {"cut inside a group", fixtures::buildTileDataUpdates(cut), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Written to the install, where it is read because no group is sent in this test and so
        // the user's folder never gets a file of its own.
        writeHd("tiledata.upd", row.bytes);
        restart();
        EXPECT_EQ(GetItemTileData(0).flags, 0x11u);
        EXPECT_EQ(GetLandTileData(5 * 32).flags, row.landKept ? 0x22u : 0u);
        EXPECT_EQ(GetLandTileData(6 * 32).flags, 0u);
    }
}

TEST_F(TileData, AnUpdateThatCannotBeKeptStillHoldsForTheRun) {
    install({});
    CObjectManager::startup();
    // A folder with the file's name makes the write fail, and does so even for a user whom
    // permissions don't stop.
    fs::create_directories(user() / "tiledata.upd");
    CObjectManager::SetItemTileData(513, fixtures::buildItemTileGroup({{2, item(0x33)}}));
    // The failure is reported but doesn't undo the change, so the tables and the kept file may
    // differ until the next start.
    EXPECT_NE(lastReport().find("lasts for this run only"), std::string::npos) << lastReport();
    EXPECT_EQ(GetItemTileData(34).flags, 0x33u);
}

TEST_F(TileData, ALightOrAnimatedBitChangeRebuildsThoseLists) {
    constexpr uint32_t kLight = 0x800000;
    constexpr uint32_t kAnimated = 0x1000000;
    fixtures::TileDataDescription d;
    d.items[2816] = item(0);
    d.items[2817] = item(kLight);
    install(d);
    CObjectManager::startup();
    vhtest::PlacedObject lamp(2816);
    vhtest::PlacedObject torch(2817);
    // Graphic 15874 has no light bit in this tile data, yet the rebuilds below keep it, so the bit
    // is not the only thing that makes a light source.
    vhtest::PlacedObject shining(15874);
    CObjectManager::JoinLightList(&torch);
    CObjectManager::JoinLightList(&shining);
    // Not a light source by its tile data: only a rebuild takes it out.
    vhtest::PlacedObject stray(2818);
    CObjectManager::JoinLightList(&stray);

    // Only bit 0x1 changes and the light bit of 2817 stays as it was. The stray is still listed,
    // which proves that no rebuild took place. The order is newest first, as each join puts its
    // object at the head.
    CObjectManager::SetItemTileData(600,
                                    fixtures::buildItemTileGroup({{0, item(0x1)}, {1, item(kLight | 0x1)}}));
    EXPECT_EQ(vhtest::lightList(), (std::vector<const CObj*>{&stray, &shining, &torch}));

    // Item 2816 gains both bits and the lists are built anew: the stray drops out and the lamp
    // comes in. The light list then runs from the object created last to the one created first.
    CObjectManager::SetItemTileData(
        600, fixtures::buildItemTileGroup({{0, item(kLight | kAnimated)}, {1, item(kLight)}}));
    EXPECT_EQ(vhtest::lightList(), (std::vector<const CObj*>{&shining, &torch, &lamp}));
    EXPECT_EQ(vhtest::animatedList(), (std::vector<const CObj*>{&lamp}));

    // Record 0 is not named, so item 2816 becomes zero and loses both bits. Losing a bit has to
    // start a rebuild just as gaining one does, or the lamp would stay in both lists.
    CObjectManager::SetItemTileData(600, fixtures::buildItemTileGroup({{1, item(kLight)}}));
    EXPECT_EQ(vhtest::lightList(), (std::vector<const CObj*>{&shining, &torch}));
    EXPECT_TRUE(vhtest::animatedList().empty());
}

} // namespace
