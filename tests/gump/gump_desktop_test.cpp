// The desktop file read and written back, a hostile one, the reopening of containers, and the
// files of the macros and the desktop kept inside the user's folder.
#include "core/config_file.h"
#include "core/file_manager.h"
#include "gump/gump_app_services.h"
#include "gump/gump_character_files.h"
#include "gump/gump_desktop.h"
#include "gump/gump_macros.h"
#include "gump/gump_manager.h"
#include "gump_sandbox.h"
#include "platform/system_test_hooks.h"
#include "platform/window.h"
#include "support/file_manager_sandbox.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// These tests follow a desktop from its bytes to its effect. WriteDesktop and ParseDesktop are
// checked against each other and against fixed byte positions, then ApplyDesktop is given records
// built by hand, and its results are read from the pending table, the reopen list and the window
// position passed to a recording service. The last group works with real files: it sets the
// account, shard and character names in g_ConfigOptions, derives paths from them, and checks
// writing, refusal and the fallback to the newbie desktop.
DesktopRecord record(uint8_t tag, int32_t x, int32_t y) {
    DesktopRecord rec;
    rec.tag = tag;
    rec.x = x;
    rec.y = y;
    return rec;
}

// Builds a desktop with six different tags, since the layout depends on the tag. The fields a tag
// stores get values of their own, so a swapped or skipped field shows up after the round trip.
DesktopFile sampleDesktop() {
    DesktopFile file;
    file.serial = 0x00001234;
    file.records.push_back(record(DSK_PAPERDOLL, 10, -20));
    DesktopRecord text = record(DSK_TEXT, 1, 2);
    text.width = 300;
    text.height = 200;
    text.minimised = 1;
    file.records.push_back(text);
    DesktopRecord bag = record(DSK_CONTAINER, 50, 60);
    bag.serial = 0x40000001;
    file.records.push_back(bag);
    DesktopRecord book = record(DSK_SPELLBOOK, -5, 7);
    book.serial = 0x40000002;
    book.page = 3;
    file.records.push_back(book);
    DesktopRecord window;
    window.tag = DSK_WINDOWEX;
    // The six numbers run from 100 to 600. They take 24 bytes, and with the one byte of number
    // they make the 25 that follow the tag.
    for (int i = 0; i < 6; ++i) window.values[i] = 100 * (i + 1);
    window.number = 1;
    file.records.push_back(window);
    file.records.push_back(record(DSK_HELPTEXT, 3, 4));
    return file;
}

// Compares all the fields whatever the tag is, so a field that a tag does not store must come back
// with its default value.
bool sameRecords(const DesktopFile& a, const DesktopFile& b) {
    if (a.serial != b.serial || a.records.size() != b.records.size()) return false;
    for (size_t i = 0; i < a.records.size(); ++i) {
        const DesktopRecord &p = a.records[i], &q = b.records[i];
        if (p.tag != q.tag || p.x != q.x || p.y != q.y || p.minimised != q.minimised || p.width != q.width ||
            p.height != q.height || p.serial != q.serial || p.page != q.page || p.number != q.number ||
            !std::equal(p.values, p.values + 8, q.values))
            return false;
    }
    return true;
}

TEST(DesktopFile, RoundTripsAndHasTheLayoutOfItsTags) {
    const DesktopFile file = sampleDesktop();
    // The sizes add up to 92 bytes, each record being one tag byte plus the fields of its tag.
    const std::string bytes = WriteDesktop(file);
    // serial 4; paperdoll 1+9; text 1+13; container 1+13; spellbook 1+14; window 1+25; help 1+8.
    EXPECT_EQ(bytes.size(), 4u + 10 + 14 + 14 + 15 + 26 + 9);
    // The serial 0x1234 comes low byte first, and the fifth byte is the paperdoll's tag, which is
    // 0. The length is passed because the text contains zero bytes. The paperdoll's x then fills
    // bytes 5 to 8, which puts its y at 9.
    EXPECT_EQ(bytes.substr(0, 5), std::string("\x34\x12\0\0\0", 5));
    // The paperdoll's y of -20, little-endian.
    EXPECT_EQ(bytes.substr(9, 4), std::string("\xEC\xFF\xFF\xFF", 4));
    DesktopFile back;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ParseDesktop(bytes, &back, &warnings));
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(sameRecords(file, back));
}

// Cuts the same file at several lengths. Only a missing serial makes the parse fail; a cut inside
// a record keeps the whole records before it and adds one warning.
TEST(DesktopFile, ARecordCutShortIsDroppedAndEndsTheFile) {
    const std::string whole = WriteDesktop(sampleDesktop());
    struct Case {
        size_t length;
        bool ok;
        size_t records;
    } cases[] = {
        {3, false, 0},         // not even the serial
        {4, true, 0},          // the serial alone
        {4 + 5, true, 0},      // the paperdoll cut inside its y
        {4 + 10, true, 1},     // the paperdoll whole
        {4 + 10 + 1, true, 1}, // a tag byte and nothing of its fields
        {whole.size() - 1, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        DesktopFile back;
        std::vector<std::string> warnings;
        EXPECT_EQ(ParseDesktop(whole.substr(0, c.length), &back, &warnings), c.ok);
        EXPECT_EQ(back.records.size(), c.records);
        // Lengths 4 and 14 end exactly on a boundary, so nothing was lost and no warning is due.
        // The other lengths, the failing one among them, give exactly one.
        const bool cut = c.length != 4 && c.length != 4 + 10;
        EXPECT_EQ(warnings.size(), cut ? 1u : 0u);
    }
    // An unknown tag is a record of one byte.
    DesktopFile back;
    std::vector<std::string> warnings;
    // Four zero bytes make the serial, and the two bytes after it are unknown tags, each of which
    // counts as a record without fields. The explicit length keeps the leading zeros in the
    // string.
    ASSERT_TRUE(ParseDesktop(std::string("\0\0\0\0\x63\x63", 6), &back, &warnings));
    EXPECT_EQ(back.records.size(), 2u);
}

// The window service below records its calls here: how often it was called and the last x, y,
// width and height.
int g_moves = 0;
int g_moved[4] = {};

// Replaces the service that moves the main window, so a test can see the requested place without a
// real window moving.
class DesktopTable : public vhtest::GumpSandbox {
protected:
    void SetUp() override {
        GumpSandbox::SetUp();
        g_moves = 0;
        GumpAppServices services;
        services.setMainWindowPos = [](int x, int y, int w, int h) {
            ++g_moves;
            g_moved[0] = x, g_moved[1] = y, g_moved[2] = w, g_moved[3] = h;
        };
        SetGumpAppServices(services);
    }
    // The recording service is taken out again so that it does not outlive the test.
    void TearDown() override {
        SetGumpAppServices({});
        GumpSandbox::TearDown();
    }
};

TEST_F(DesktopTable, RowsPast50AreIgnoredAndContainersPlacedWhenTheyOpen) {
    DesktopFile file; // serial 0: the desktop of the player who is not there, as in a test
    for (uint32_t i = 0; i < 60; ++i) {
        // Row i is placed at (i, -i), so the position of an opened window tells which row it was
        // given.
        DesktopRecord bag = record(DSK_CONTAINER, static_cast<int32_t>(i), -static_cast<int32_t>(i));
        bag.serial = 0x40000000 + i;
        bag.minimised = i == 7 ? 1 : 0;
        file.records.push_back(bag);
    }
    ApplyDesktop(file);
    // The two tables have different limits: the pending rows stop at kMaxPendingRows, while the
    // list of containers to reopen keeps all 60.
    EXPECT_EQ(DesktopPendingCount(), kMaxPendingRows);
    EXPECT_TRUE(IsDesktopPending());
    EXPECT_EQ(DesktopReopenList().size(), 60u);
    EXPECT_TRUE(g_bContainerReopenPending);

    vhtest::PlainGump* bag = new vhtest::PlainGump(0, 0, 20, 20, 0x1234);
    CGumpManager::AddGump(bag, nullptr, 0);
    // Serial 0x40000007 belongs to row 7, the only minimised one. Opening it uses up its entry,
    // which brings the reopen list from 60 down to 59.
    EXPECT_TRUE(OnContainerGumpOpened(0x40000007, bag, nullptr));
    EXPECT_EQ(bag->GetX(), 7);
    EXPECT_EQ(bag->GetY(), -7);
    EXPECT_NE(bag->minimized, 0);
    EXPECT_EQ(DesktopReopenList().size(), 59u);
    // Once it is out of the list, the same window opening again changes nothing.
    bag->SetPosition(1, 1);
    EXPECT_FALSE(OnContainerGumpOpened(0x40000007, bag, nullptr));
    EXPECT_EQ(bag->GetX(), 1);
    // Clearing the list also drops the pending flag, although 59 containers were never opened.
    ClearReopenList();
    EXPECT_FALSE(g_bContainerReopenPending);
    EXPECT_TRUE(DesktopReopenList().empty());
}

TEST_F(DesktopTable, ASavedWindowSizeIsCheckedAndItsPlaceKeptOnTheDesktop) {
    // The expected places are derived from the work area reported by the platform, so the cases
    // hold for a desktop of whatever size. For the window far off to the right, the x becomes the
    // right edge less the 640 of its width, and its y the top edge.
    const plat::Rect work = plat::workArea();
    struct Case {
        const char* what;
        int32_t x, y, w, h;
        int moves;
        int32_t placedX, placedY;
    } cases[] = {
        {"a size that fits", work.left + 10, work.top + 20, 640, 480, 1, work.left + 10, work.top + 20},
        {"far off the desktop", 1 << 30, -(1 << 30), 640, 480, 1, work.right - 640, work.top},
        {"too small", 0, 0, 100, 480, 0, 0, 0},
        {"negative", 0, 0, -640, -480, 0, 0, 0},
        {"larger than the desktop", 0, 0, 1 << 20, 1 << 20, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter starts again for each case, so a refused size must leave it at exactly zero.
        g_moves = 0;
        DesktopFile file;
        DesktopRecord window;
        window.tag = DSK_WINDOWEX;
        window.values[0] = 1 << 30; // the game-area offset too is kept inside the client area
        window.values[1] = -5;
        window.values[2] = c.x;
        window.values[3] = c.y;
        window.values[4] = c.w;
        window.values[5] = c.h;
        file.records.push_back(window);
        ApplyDesktop(file);
        ASSERT_EQ(g_moves, c.moves);
        // A refused size moves nothing, so there is no place or offset to compare.
        if (c.moves == 0) continue;
        EXPECT_EQ(g_moved[0], c.placedX);
        EXPECT_EQ(g_moved[1], c.placedY);
        // The offset may be at most the client width less 640. For a window 640 wide that is 0, so
        // the huge x offset ends at 0, as does the y offset of -5.
        EXPECT_EQ(g_GameAreaOffsetX, c.w - 640);
        EXPECT_EQ(g_GameAreaOffsetY, 0);
    }
}

// Works on the user's folder of the sandbox, through the file manager started here.
class CharacterFiles : public vhtest::FileManagerSandbox {
protected:
    void SetUp() override {
        FileManagerSandbox::SetUp();
        FileManager::startup();
    }
    // Refused writes are a setting of the test platform and not of this fixture, so they are
    // lifted even if a test ends early.
    void TearDown() override {
        plat::test::clearRefusedWrites();
        FileManagerSandbox::TearDown();
    }
};

// Names that contain folder separators or steps upward may still give a path, as long as it ends
// up below the Desktop folder. Three names that are nothing but ".." give no path at all.
TEST_F(CharacterFiles, NamesFromOutsideStayInsideTheUsersFolder) {
    struct Case {
        const char* account;
        const char* shard;
        const char* character;
        bool placed;
    } cases[] = {
        {"acct", "Demo Shard", "Tamsin", true},
        {"acct", "../../etc", "Tamsin", true},
        {"..", "..", "..", false},
        {"a/b", "shard", "x\\..\\y", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        g_ConfigOptions.acctId = c.account;
        g_ConfigOptions.shardName = c.shard;
        g_ConfigOptions.playerName = c.character;
        const std::optional<std::string> path = CharacterFilePath("macros.txt");
        ASSERT_EQ(path.has_value(), c.placed);
        if (!path) continue;
        ASSERT_TRUE(WriteUserFile(*path, "F1 0 0 0\n", "test"));
        const std::string host = FileManager::writePath(path->c_str());
        // Steps upward and links are resolved on both sides before the comparison, so the test
        // judges where the file really lands and not how its path is spelled.
        const std::filesystem::path canonical = std::filesystem::weakly_canonical(host);
        const std::string inside = std::filesystem::weakly_canonical(user() / "Desktop").string();
        // A result of 0 from rfind with start 0 means that the path begins with the folder.
        EXPECT_EQ(canonical.string().rfind(inside, 0), 0u) << canonical;
    }
}

// A failed write must return false and leave the earlier contents whole, so the old file may not
// be emptied before the new one can be written.
TEST_F(CharacterFiles, AnUnwritableFolderIsReportedAndTheOldFileKept) {
    g_ConfigOptions.acctId = "acct";
    g_ConfigOptions.shardName = "shard";
    g_ConfigOptions.playerName = "Tamsin";
    const std::string path = *CharacterFilePath("desktop.vhs");
    ASSERT_TRUE(WriteUserFile(path, "old", "test"));
    plat::test::refuseWritesUnder(user().string());
    EXPECT_FALSE(WriteUserFile(path, "new", "test"));
    plat::test::clearRefusedWrites();
    std::string bytes;
    ASSERT_TRUE(ReadGameFile(path, &bytes));
    EXPECT_EQ(bytes, "old");
}

// A character without a desktop of its own gets the newbie desktop, which asks once that the
// player's next paperdoll stand beside the game area and that the main window fill the desktop; a
// desktop of its own asks neither.
TEST_F(CharacterFiles, TheNewbieDesktopPlacesThePaperdollOnceAndFitsTheMainWindow) {
    g_ConfigOptions.acctId = "acct";
    g_ConfigOptions.shardName = "shard";
    g_ConfigOptions.playerName = "Tamsin";
    DesktopFile newbie;
    newbie.serial = 0x7777; // any character's
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the desktop is loaded.
    std::ofstream(hd() / "desktop.nwb", std::ios::binary) << WriteDesktop(newbie);
    CGumpManager::LoadDesktopFiles();
    EXPECT_TRUE(CGumpManager::GetDesktopRequests().maximised);
    // Taking the request also clears it, which is why the second call returns false.
    EXPECT_TRUE(TakeDesktopPaperdollPlacement());
    EXPECT_FALSE(TakeDesktopPaperdollPlacement()) << "asked once";

    // An empty desktop is enough: that the character has a file of its own decides the matter, not
    // what the file holds.
    ASSERT_TRUE(WriteUserFile(*CharacterFilePath("desktop.vhs"), WriteDesktop(DesktopFile{}), "test"));
    CGumpManager::LoadDesktopFiles();
    EXPECT_FALSE(CGumpManager::GetDesktopRequests().maximised);
    EXPECT_FALSE(TakeDesktopPaperdollPlacement());
    // The desktop state is global and would otherwise reach the next test.
    ResetDesktop();
}

} // namespace
