/*
 * Checks how FileManager turns the install's values into folder paths, finds files along them and
 * keeps a user's writes out of the install. The tests lay small files in temporary folders, let
 * startup build the search list from the values given to install, then open, load or write by
 * name. Those values must be set before startup reads them, so a test that changes them runs
 * startup again. Reads search the user folder first and writes land there, while open streams are
 * counted in a table that openFiles exposes.
 */
#include "core/file_manager.h"

#include "platform/app.h"
#include "support/file_manager_sandbox.h"
#include "support/test_support.h"

#include <array>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using FileManagerTest = vhtest::FileManagerSandbox;

// Creates the parent folders first, so a test can name a nested path without preparing it.
void put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    vhtest::writeFile(path, bytes);
}

// The whole content of a file the manager finds, or "(none)".
std::string contentOf(const char* name) {
    std::FILE* f = FileManager::open(name, "rb");
    if (f == nullptr) return "(none)";
    // Reads at most 64 bytes, so test contents must stay shorter than that. The second resize cuts
    // the buffer to what fread returned: a file holding "hd" gives a 2-character string, not 64
    // characters padded with zeros.
    std::string text(64, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), f));
    FileManager::close(f);
    return text;
}

TEST_F(FileManagerTest, DefaultSearchPathsComeFromTheInstallRegistration) {
    // The separators differ on purpose: the HD path keeps the slash that stood before the
    // program's name, the CD path ends in a backslash. Both forms must work when a file name is
    // appended.
    const std::string hdPath = hd().string() + "/";
    const std::string cdPath = cd().string() + "/client\\";
    FileManager::startup();
    EXPECT_EQ(FileManager::getHDPath(), hdPath);
    EXPECT_EQ(FileManager::getCDPath(), cdPath);
    EXPECT_THAT(FileManager::searchPaths(),
                ::testing::ElementsAre(hdPath, cdPath, hdPath + "tutorial\\", cdPath + "tutorial\\"));
    FileManager::shutdown();

    // Without a CD folder the last path is the tutorial folder alone.
    install((hd() / "varenholt").string(), std::nullopt);
    FileManager::startup();
    // The empty CD path is left out of the list, but its tutorial entry is still formed from it.
    // Three paths remain instead of four, the last one relative.
    EXPECT_EQ(FileManager::getCDPath(), std::string());
    EXPECT_THAT(FileManager::searchPaths(),
                ::testing::ElementsAre(hdPath, hdPath + "tutorial\\", "tutorial\\"));
}

// The path is cut after its last separator, whichever kind that is. "/opt/vh/" already ends in one
// and stays whole, and a bare "varenholt" has none, which leaves an empty path.
TEST_F(FileManagerTest, HDPathIsTheProgramsFolderWithOneTrailingSeparator) {
    const struct {
        std::string exePath;
        std::string hdPath;
    } rows[] = {
        {"/opt/vh/varenholt", "/opt/vh/"},
        {"/opt/vh/", "/opt/vh/"},
        {"C:\\Games\\VH\\client.exe", "C:\\Games\\VH\\"},
        {"varenholt", ""},
    };
    for (const auto& row : rows) {
        install(row.exePath, std::nullopt);
        FileManager::startup();
        EXPECT_EQ(FileManager::getHDPath(), row.hdPath) << row.exePath;
        FileManager::shutdown();
    }
}

// The search makes an exact pass over the whole list before it ignores case. For "mixed.txt" the
// HD folder offers just "MIXED.txt", so the exact pass goes on to the CD folder and returns "cd
// exact"; "onlycase.txt" has no exact match and falls to the second pass. This needs a file system
// that tells case apart.
TEST_F(FileManagerTest, FindsFilesInSearchOrderBeforeIgnoringCase) {
    put(hd() / "both.txt", "hd");
    put(cd() / "client" / "both.txt", "cd");
    put(cd() / "client" / "cdonly.txt", "cd");
    put(cd() / "client" / "tutorial" / "lesson.txt", "cd tutorial");
    put(hd() / "sub" / "inner.txt", "hd sub");
    // An exact name on a later path wins over a case-only match on an earlier one.
    put(hd() / "MIXED.txt", "hd case");
    put(cd() / "client" / "mixed.txt", "cd exact");
    put(hd() / "OnlyCase.TXT", "hd case");
    put(dir() / "extra" / "added.txt", "extra");

    FileManager::startup();
    // Added after startup, which builds the default list. No default folder holds added.txt, so
    // finding it proves that the new path is searched.
    FileManager::addSearchPath((dir().path().string() + "/extra\\").c_str());
    const struct {
        const char* name;
        const char* content;
    } rows[] = {
        {"both.txt", "hd"},           {"cdonly.txt", "cd"},      {"lesson.txt", "cd tutorial"},
        {"sub\\inner.txt", "hd sub"}, {"mixed.txt", "cd exact"}, {"onlycase.txt", "hd case"},
        {"added.txt", "extra"},       {"missing.txt", "(none)"},
    };
    for (const auto& row : rows) EXPECT_EQ(contentOf(row.name), row.content) << row.name;
}

TEST_F(FileManagerTest, ReopeningANameKeepsTheFirstStreamValid) {
    put(hd() / "map0.mul", "0123456789");
    std::FILE* first = FileManager::open("map0.mul", "rb");
    ASSERT_NE(first, nullptr);
    char head[4] = {};
    // Leaves the first stream at offset 4, a position that the second open must not disturb.
    ASSERT_EQ(FileManager::read(head, 1, 4, first), 4u);

    std::FILE* second = FileManager::open("Map0.MUL", "rb");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    char rest[6] = {};
    EXPECT_EQ(FileManager::read(rest, 1, 6, first), 6u);
    EXPECT_EQ(std::string(rest, 6), "456789");
    // Moves the second stream to offset 2 while the first stands at the end. The later read of
    // "234" shows that the two positions are separate and that closing the first leaves the second
    // usable.
    EXPECT_EQ(FileManager::seek(second, 2, SEEK_SET), 0);

    std::vector<FileManager::OpenFileInfo> table = FileManager::openFiles();
    // Both spellings share one entry, which keeps the name as first given and adds up the use of
    // its streams: two opens, and two read calls made so far through the first stream.
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].givenName, "map0.mul");
    EXPECT_EQ(table[0].timesOpened, 2);
    EXPECT_EQ(table[0].openStreams, 2);
    EXPECT_EQ(table[0].reads, 2);
    EXPECT_EQ(table[0].size, 10);

    FileManager::close(first);
    char again[3] = {};
    EXPECT_EQ(FileManager::read(again, 1, 3, second), 3u);
    EXPECT_EQ(std::string(again, 3), "234");
    FileManager::close(second);
    // Closing the last stream keeps the entry and brings its count down to zero.
    EXPECT_EQ(FileManager::openFiles()[0].openStreams, 0);
    // A stream the table no longer holds is only warned about.
    FileManager::close(second);
    EXPECT_EQ(VHReport::lastText(), "FileManager::close: trying to close unopened or unknown file!");
}

TEST_F(FileManagerTest, LoadReadsWholeFilesIntoOwnedOrBoundedBuffers) {
    put(hd() / "lang.iff", "FORM0123");
    put(hd() / "empty.bin", "");

    std::vector<uint8_t> owned;
    EXPECT_EQ(FileManager::load("lang.iff", &owned), 8);
    EXPECT_EQ(std::string(owned.begin(), owned.end()), "FORM0123");

    // A buffer of exactly the file's 8 bytes is enough; the 7-byte one further down is one short
    // and gets nothing.
    std::array<uint8_t, 8> exact{};
    EXPECT_EQ(FileManager::load("lang.iff", exact), 8);
    EXPECT_EQ(std::string(exact.begin(), exact.end()), "FORM0123");

    // Too small, empty or missing: nothing read and the caller's bytes untouched.
    std::array<uint8_t, 7> small;
    // A fill value that the files do not contain makes a partial write visible.
    small.fill(0xAA);
    EXPECT_EQ(FileManager::load("lang.iff", small), 0);
    EXPECT_EQ(FileManager::load("empty.bin", small), 0);
    EXPECT_EQ(FileManager::load("none.bin", small), 0);
    EXPECT_THAT(small, ::testing::Each(0xAA));
    owned.assign(3, 0x55);
    EXPECT_EQ(FileManager::load("empty.bin", &owned), 0);
    EXPECT_THAT(owned, ::testing::ElementsAre(0x55, 0x55, 0x55));
    // The loads that returned 0 must have closed their streams too.
    for (const FileManager::OpenFileInfo& entry : FileManager::openFiles()) EXPECT_EQ(entry.openStreams, 0);
}

// The two cases differ in the end of the message: without the key the line ends right after
// "CD-ROM", without ExePath a full stop comes first. EXPECT_EXIT runs startup in a child process,
// so its exit does not end the test run.
TEST_F(FileManagerTest, MissingInstallRegistrationIsFatal) {
    const struct {
        const char* what;
        bool keyExists;
        const char* stderrPattern;
    } rows[] = {
        {"no key", false, "\n"},
        {"no ExePath", true, "\\.\n"},
    };
    for (const auto& row : rows) {
        install(std::nullopt, cd().string(), row.keyExists);
        EXPECT_EXIT(
            FileManager::startup(), ::testing::ExitedWithCode(1),
            std::string(
                "Varenholt does not appear to be installed correctly on your system. Please re-install "
                "VH by running the setup.exe program located on your VH CD-ROM") +
                row.stderrPattern)
            << row.what;
    }
}

} // namespace

// The folder is built from a data root, the name of the install's folder and a hash of its path.
// The rows cover a space that becomes an underscore, a missing or relative XDG_DATA_HOME that
// falls back to HOME, a program path without a folder, which is named "install", and no root at
// all.
TEST_F(FileManagerTest, TheUserFolderIsPerUserAndPerInstall) {
    const std::string data = (dir() / "data").string();
    const struct {
        const char* xdgDataHome;
        const char* home;
        std::string exePath;
        std::string prefix;
    } rows[] = {
        {data.c_str(), "/home/someone", "/opt/Vh Game/varenholt", data + "/varenholt/Vh_Game-"},
        {nullptr, "/home/someone", "/opt/vh/varenholt", "/home/someone/.local/share/varenholt/vh-"},
        {"relative/ignored", "/home/someone", "/opt/vh/varenholt",
         "/home/someone/.local/share/varenholt/vh-"},
        {data.c_str(), "/home/someone", "varenholt", data + "/varenholt/install-"},
        {nullptr, nullptr, "/opt/vh/varenholt", ""},
    };
    // The rows overwrite HOME for the whole process, so its value is kept and put back after the
    // loop.
    const std::string home = plat::envOr("HOME", "");
    std::vector<std::string> folders;
    for (const auto& row : rows) {
        auto set = [](const char* name, const char* value) {
            if (value != nullptr) {
                setenv(name, value, 1);
            } else {
                // A null row value means that the variable does not exist, which differs from an
                // empty one.
                unsetenv(name);
            }
        };
        set("XDG_DATA_HOME", row.xdgDataHome);
        set("HOME", row.home);
        install(row.exePath, std::nullopt);
        FileManager::startup();
        const std::string folder = FileManager::getUserPath();
        FileManager::shutdown();
        EXPECT_EQ(folder.rfind(row.prefix, 0), 0u) << folder;
        // The dash is already part of the prefix, so eight digits and the separator make nine more
        // characters.
        if (!row.prefix.empty()) {
            // The name, a dash, eight hex digits of the install's path, a separator.
            EXPECT_EQ(folder.size(), row.prefix.size() + 9) << folder;
            EXPECT_EQ(folder.back(), '/');
        }
        folders.push_back(folder);
    }
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    // Two installs of one user do not share a folder.
    EXPECT_NE(folders[1].substr(folders[1].size() - 9), folders[0].substr(folders[0].size() - 9));
    // The relative XDG_DATA_HOME was ignored, so the same program path gives the same folder
    // again.
    EXPECT_EQ(folders[1], folders[2]);
}

TEST_F(FileManagerTest, WritesGoToTheUserFolderWhichReadsSearchFirst) {
    put(hd() / "both.txt", "install");
    put(hd() / "kept.txt", "install");
    put(hd() / "Desktop" / "acct" / "old.txt", "install");
    FileManager::startup();
    ASSERT_FALSE(user().empty());
    // The first parent_path drops the trailing separator, the second the folder of this install.
    EXPECT_EQ(user().parent_path().parent_path(), dir() / "data" / "varenholt");

    // A write makes the user's own copy; reads find it before the install's from then on.
    EXPECT_EQ(contentOf("both.txt"), "install");
    std::FILE* f = FileManager::open("both.txt", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("mine", f);
    FileManager::close(f);
    EXPECT_EQ(contentOf("both.txt"), "mine");
    // No folder holds this spelling exactly, so the pass that ignores case must also start with
    // the user folder.
    EXPECT_EQ(contentOf("BOTH.TXT"), "mine");
    EXPECT_EQ(vhtest::readFile(hd() / "both.txt"), "install");

    // Appending starts from the install's file.
    f = FileManager::open("kept.txt", "ab");
    ASSERT_NE(f, nullptr);
    std::fputs("+more", f);
    FileManager::close(f);
    // The install's 7 bytes were copied before the 5 new ones were added; a fresh file would hold
    // just "+more".
    EXPECT_EQ(vhtest::readFile(user() / "kept.txt"), "install+more");
    EXPECT_EQ(vhtest::readFile(hd() / "kept.txt"), "install");

    // The user folder has the install's folders, no others: a write into a folder that neither has
    // fails, as it would on the install.
    f = FileManager::open("Desktop\\acct\\new.txt", "wb");
    ASSERT_NE(f, nullptr);
    FileManager::close(f);
    EXPECT_TRUE(fs::exists(user() / "Desktop" / "acct" / "new.txt"));
    EXPECT_EQ(FileManager::open("Nowhere\\new.txt", "wb"), nullptr);
    EXPECT_FALSE(fs::exists(user() / "Nowhere"));
    EXPECT_EQ(FileManager::writePath("Desktop\\acct\\x.cfg"),
              (user() / "Desktop" / "acct" / "x.cfg").string());

    // A relative journal path is the user's file too; an absolute one stays where it names.
    f = FileManager::openAbsolute("journal.txt", "a+");
    ASSERT_NE(f, nullptr);
    FileManager::close(f);
    EXPECT_TRUE(fs::exists(user() / "journal.txt"));
    const std::string absolute = (dir() / "elsewhere.txt").string();
    f = FileManager::openAbsolute(absolute.c_str(), "a+");
    ASSERT_NE(f, nullptr);
    FileManager::close(f);
    EXPECT_TRUE(fs::exists(absolute));
    // Listing the whole tree shows that none of the writes above, not even new.txt or the journal,
    // reached the install.
    EXPECT_EQ(vhtest::listTree(hd()),
              (std::vector<std::string>{"Desktop/", "Desktop/acct/", "Desktop/acct/old.txt", "both.txt",
                                        "kept.txt"}));
}

TEST_F(FileManagerTest, AStartRemovesWhatInterruptedRewritesLeft) {
    // The leftover's name ends in a process id. Taking one from a process that has ended means
    // that no running program can still be writing the file.
    const int dead = vhtest::endedProcessId();
    const std::string left = ".vh.cfg.rewrite." + std::to_string(dead);
    // The first start is needed to learn the user folder; the second one does the removal. One
    // leftover lies four folders deep, so the clean-up must descend, and the finished vh.cfg
    // beside the other must survive.
    FileManager::startup();
    const fs::path folder = user();
    FileManager::shutdown();
    put(folder / left, "part");
    put(folder / "Desktop" / "a" / "s" / "c" / left, "part");
    put(folder / "vh.cfg", "whole");
    FileManager::startup();
    EXPECT_FALSE(fs::exists(folder / left));
    EXPECT_FALSE(fs::exists(folder / "Desktop" / "a" / "s" / "c" / left));
    EXPECT_EQ(vhtest::readFile(folder / "vh.cfg"), "whole");
}

// Either separator at the end counts. A missing one is added as a backslash, even after "/opt/vh",
// and an empty folder gives an empty result, not the bare file name.
TEST(FileManagerPaths, InFolderAddsOneSeparatorOnlyWhenMissing) {
    struct Row {
        const char* folder;
        const char* expected;
    } rows[] = {{"C:\\vh\\", "C:\\vh\\map0.mul"},
                {"/opt/vh/", "/opt/vh/map0.mul"},
                {"/opt/vh", "/opt/vh\\map0.mul"},
                {"", ""}};
    for (const Row& r : rows) EXPECT_EQ(FileManager::inFolder(r.folder, "map0.mul"), r.expected) << r.folder;
}
