#include "platform/fs.h"
#include "support/test_support.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

std::string readAll(std::FILE* f) {
    std::string out;
    char buffer[7]; // small, so CR LF pairs straddle reads
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    return out;
}

TEST(IgnoringCase, EqualsAndStartsWithFoldOnlyAsciiLetters) {
    struct Row {
        std::string_view text;
        std::string_view other;
        bool equal;
        bool startsWith;
    } rows[] = {
        {"Map0.MUL", "map0.mul", true, true},
        {"HTTPS://host", "https://", false, true},
        {"http", "https://", false, false},
        {"", "", true, true},
        {"abc", "", false, true},
        {"\xC9t\xE9", "\xE9t\xE9", false, false}, // no folding beyond ASCII
        {"a[", "A{", false, false},               // '[' and '{' are 0x20 apart, not letters
        {"Software\\Key", "SOFTWARE\\key", true, true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(plat::equalsIgnoringCase(r.text, r.other), r.equal) << r.text << " / " << r.other;
        EXPECT_EQ(plat::startsWithIgnoringCase(r.text, r.other), r.startsWith) << r.text << " / " << r.other;
    }
}

TEST(TextMode, WritesTranslateLfToCrLf) {
    vhtest::TempDir dir;
    const std::string path = (dir / "out.txt").string();
    struct Row {
        const char* mode;
        std::string before;
        std::string written;
        std::string after;
    };
    const Row rows[] = {
        {"w", "", "a\n", "a\r\n"},
        {"wt", "old", "a\nb\n\n", "a\r\nb\r\n\r\n"},
        // U+010A as UTF-16LE is 0A 01: the 0x0A byte gets its CR like any other.
        {"wt", "", std::string("+\x0A\x01\n", 4), std::string("+\x0D\x0A\x01\r\n", 6)},
        {"at", "x\r\n", "y\n", "x\r\ny\r\n"},
        {"a+", "x\r\n", "y\n", "x\r\ny\r\n"},
        {"wb", "", "a\n", "a\n"},
        {"ab", "x", "y\n", "xy\n"},
    };
    for (const Row& row : rows) {
        vhtest::writeFile(path, row.before);
        std::FILE* f = plat::openFile(path, row.mode);
        ASSERT_NE(f, nullptr) << row.mode;
        std::fwrite(row.written.data(), 1, row.written.size(), f);
        std::fclose(f);
        EXPECT_EQ(vhtest::readFile(path), row.after) << row.mode;
    }
}

TEST(TextMode, ReadsTranslateCrLfAndEndAtCtrlZ) {
    vhtest::TempDir dir;
    const std::string path = (dir / "in.txt").string();
    struct Row {
        const char* mode;
        std::string onDisk;
        std::string read;
    };
    const Row rows[] = {
        {"r", "a\r\nb\r\n", "a\nb\n"},
        {"rt", "lone\rcr\r\r\n", "lone\rcr\r\n"},
        {"rt", std::string("+\x0D\x0A\x01\r\n", 6), std::string("+\x0A\x01\n", 4)},
        {"r", "kept\r\n\x1Agone\r\n", "kept\n"},
        {"rb", "a\r\n\x1A", "a\r\n\x1A"},
    };
    for (const Row& row : rows) {
        vhtest::writeFile(path, row.onDisk);
        std::FILE* f = plat::openFile(path, row.mode);
        ASSERT_NE(f, nullptr) << row.mode;
        EXPECT_EQ(readAll(f), row.read) << row.mode << " " << row.onDisk;
        std::fclose(f);
    }
}

TEST(TextMode, LinesAndPositionsFollowTheFile) {
    vhtest::TempDir dir;
    const std::string path = (dir / "lines.txt").string();
    vhtest::writeFile(path, "key=1\r\nnext=2\r\n");
    std::FILE* f = plat::openFile(path, "r");
    ASSERT_NE(f, nullptr);
    char line[64];
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "key=1\n");
    EXPECT_EQ(std::ftell(f), 7) << "positions count the bytes on disk";
    ASSERT_EQ(std::fseek(f, 0, SEEK_SET), 0);
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "key=1\n");
    std::fclose(f);

    EXPECT_EQ(plat::openFile(path, "x"), nullptr);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(plat::openFile((dir / "missing.txt").string(), "r"), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

TEST(HostPath, FindsComponentsIgnoringCaseAndPrefersTheExactName) {
    vhtest::TempDir dir;
    std::filesystem::create_directories(dir / "music");
    vhtest::writeFile(dir / "music" / "intro.wve", "lower");
    std::filesystem::create_directories(dir / "Data");
    vhtest::writeFile(dir / "Data" / "Map0.mul", "exact");
    vhtest::writeFile(dir / "Data" / "map0.MUL", "other case");
    const std::string root = dir.path().string();

    struct Row {
        std::string given;
        std::string expected;
    };
    const Row rows[] = {
        {root + "\\Music\\Intro.WVE", root + "/music/intro.wve"},
        {root + "/MUSIC/intro.wve", root + "/music/intro.wve"},
        {root + "\\Data\\Map0.mul", root + "/Data/Map0.mul"},
        {root + "\\data\\Map0.mul", root + "/Data/Map0.mul"},
        {root + "\\Music\\Missing.wve", root + "/music/Missing.wve"},
        {root + "\\Nowhere\\Intro.WVE", root + "/Nowhere/Intro.WVE"},
        {root + "\\Music\\", root + "/music/"},
        {"", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(plat::hostPath(row.given), row.expected) << row.given;

    std::FILE* f = plat::openFile(root + "\\MUSIC\\INTRO.WVE", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(readAll(f), "lower");
    std::fclose(f);
    EXPECT_TRUE(plat::exists(root + "\\Music\\Intro.WVE"));
    EXPECT_EQ(plat::fileSize(root + "\\Music\\Intro.WVE"), 5);
    EXPECT_EQ(plat::fileSize(root + "\\Music\\Missing.wve"), -1);
}

TEST(Folders, MakeListAndRemove) {
    vhtest::TempDir dir;
    const std::string root = dir.path().string();
    EXPECT_TRUE(plat::makeDir(root + "\\Desktop"));
    EXPECT_FALSE(plat::makeDir(root + "\\desktop")) << "it exists already, in another case";
    vhtest::writeFile(dir / "Desktop" / "b.txt", "");
    vhtest::writeFile(dir / "Desktop" / "a.txt", "");
    EXPECT_EQ(plat::listDir(root + "/Desktop"), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_TRUE(plat::removeFile(root + "\\DESKTOP\\A.TXT"));
    EXPECT_EQ(plat::listDir(root + "/Desktop"), (std::vector<std::string>{"b.txt"}));
    EXPECT_TRUE(plat::listDir(root + "/none").empty());
}

TEST(Win32Errors, FromErrno) {
    struct Row {
        int err;
        plat::DWORD code;
    };
    const Row rows[] = {
        {0, 0},
        {ENOENT, 2},
        {ENOTDIR, 3},
        {EMFILE, 4},
        {EACCES, 5},
        {EPERM, 5},
        {ENOMEM, 8},
        {EWOULDBLOCK, 32},
        {EINVAL, 87},
        {ENOSPC, 112},
        {EIO, plat::ERROR_GEN_FAILURE},
    };
    for (const Row& row : rows) EXPECT_EQ(plat::win32ErrorFromErrno(row.err), row.code) << row.err;
}

} // namespace
