/*
 * Checks a file layer that accepts Windows-style paths and modes on a POSIX disk: names found in
 * any case, text modes that translate line ends, atomic rewrites, and errno values turned into
 * Win32 codes. The tests mostly build a small tree in a temporary folder, call the layer, and then
 * look at the bytes, modes or links left on disk. The umask and the refusal of writes reach beyond
 * a single call, so the tests that set them also undo them.
 */
#include "platform/fs.h"
#include "platform/system_test_hooks.h"
#include "support/test_support.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Stops at the first read that returns nothing, so a text stream that ends early at Ctrl-Z yields
// just what stood before it. The caller still has to close the stream.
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
    // A mode with neither b nor t counts as text. The appending rows keep what is there and
    // translate just the added part, so the CR LF already in "x\r\n" does not become CR CR LF.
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
        // Written anew for each row, so that no row sees what the one before it left.
        vhtest::writeFile(path, row.before);
        std::FILE* f = plat::openFile(path, row.mode);
        ASSERT_NE(f, nullptr) << row.mode;
        std::fwrite(row.written.data(), 1, row.written.size(), f);
        // Closed before the file is compared, because the stream may still hold written bytes in
        // its buffer.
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
    // Only a CR directly before an LF is dropped. In "lone\rcr\r\r\n" the CR in the middle stays,
    // and of the two at the end the first stays and the second merges into the LF. Byte 0x1A ends
    // the text even with more bytes behind it, while rb hands it over like any other byte.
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
    // "key=1" and its line end are 7 bytes on disk but 6 characters in line, so counting
    // translated characters would give 6 here.
    EXPECT_EQ(std::ftell(f), 7) << "positions count the bytes on disk";
    // The seek has to drop text that was read ahead, or the next fgets would return "next=2"
    // instead of the first line again.
    ASSERT_EQ(std::fseek(f, 0, SEEK_SET), 0);
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "key=1\n");
    std::fclose(f);

    // The file exists, so the failure can come from the mode alone.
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
    // Two names that differ only in case can exist side by side only on a case-sensitive file
    // system, which this test therefore needs for its temporary folder.
    vhtest::writeFile(dir / "Data" / "map0.MUL", "other case");
    const std::string root = dir.path().string();

    struct Row {
        std::string given;
        std::string expected;
    };
    // With "\data\Map0.mul" the folder is found as Data, and then Map0.mul must win over map0.MUL
    // because it matches exactly. A part that is not found stays as given: Missing.wve keeps its
    // spelling behind the corrected music, and below Nowhere nothing is changed but the
    // separators. A path for a file yet to be made thus remains usable.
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
    // "lower" has 5 bytes. A missing file gives -1, which keeps it apart from an empty one with
    // size 0.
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
    // b.txt was written first, so the expected order is that of the names and not of creation.
    EXPECT_EQ(plat::listDir(root + "/Desktop"), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_TRUE(plat::removeFile(root + "\\DESKTOP\\A.TXT"));
    EXPECT_EQ(plat::listDir(root + "/Desktop"), (std::vector<std::string>{"b.txt"}));
    // A missing folder lists as empty, so a caller cannot tell it from an empty folder by the
    // result.
    EXPECT_TRUE(plat::listDir(root + "/none").empty());
}

// Follows links, as stat does, and includes the set-id and sticky bits. A failed stat gives 0,
// which matches none of the modes expected below, so a missing file fails the comparison.
mode_t modeOf(const std::filesystem::path& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(AtomicRewrite, KeepsTheModeOfTheFileItReplaces) {
    vhtest::TempDir dir;
    // Fixes the mode of a new file whatever mask the tests were started with: 0666 without the
    // bits of 022 is 0644. The mask belongs to the whole process, hence the reset on the last
    // line.
    const mode_t oldMask = umask(022);
    // None of these modes is 0644, so a rewrite that left its new file with the default mode would
    // be noticed.
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0604}}) {
        const std::filesystem::path file = dir / "vh.cfg";
        vhtest::writeFile(file, "old");
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        // The result is itself the errno value, with 0 for success, so errno is not looked at
        // here.
        EXPECT_EQ(plat::replaceFileAtomically(file.string(), "new"), 0);
        EXPECT_EQ(vhtest::readFile(file), "new");
        EXPECT_EQ(modeOf(file), mode) << std::oct << mode;
    }
    // A new file gets the mode any new file gets.
    EXPECT_EQ(plat::replaceFileAtomically((dir / "fresh").string(), "x"), 0);
    EXPECT_EQ(modeOf(dir / "fresh"), 0644u);
    umask(oldMask);
}

TEST(AtomicRewrite, ReplacesTheFileALinkLeadsToAndKeepsTheLink) {
    vhtest::TempDir dir;
    namespace fs = std::filesystem;
    fs::create_directories(dir / "real");
    vhtest::writeFile(dir / "real" / "vh.cfg", "old");
    // A relative link to an absolute link to the file.
    fs::create_symlink(dir / "real" / "vh.cfg", dir / "real" / "absolute");
    fs::create_directories(dir / "install");
    // A relative target counts from the folder that holds the link, not from the working
    // directory. The chain is install/vh.cfg, then real/absolute, then real/vh.cfg. Renaming a new
    // file over the path as given would turn the first link into a plain file and leave the real
    // one old.
    fs::create_symlink("../real/absolute", dir / "install" / "vh.cfg");

    EXPECT_EQ(plat::replaceFileAtomically((dir / "install" / "vh.cfg").string(), "new"), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "install" / "vh.cfg"));
    EXPECT_TRUE(fs::is_symlink(dir / "real" / "absolute"));
    EXPECT_EQ(vhtest::readFile(dir / "real" / "vh.cfg"), "new");
    EXPECT_EQ(plat::listDir((dir / "real").string()), (std::vector<std::string>{"absolute", "vh.cfg"}))
        << "no temporary file left";

    // A link to nowhere yet: the file is made where it leads.
    fs::create_symlink("later.cfg", dir / "dangling");
    EXPECT_EQ(plat::replaceFileAtomically((dir / "dangling").string(), "made"), 0);
    EXPECT_EQ(vhtest::readFile(dir / "later.cfg"), "made");
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));

    // A loop is refused and changes nothing.
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    EXPECT_EQ(plat::replaceFileAtomically((dir / "loop-a").string(), "x"), ELOOP);
    EXPECT_TRUE(fs::is_symlink(dir / "loop-a"));
}

TEST(AtomicRewrite, TemporaryFilesOfInterruptedRewritesAreRemovedLater) {
    vhtest::TempDir dir;
    namespace fs = std::filesystem;
    // A rewriter that died before its rename: its temporary file names it.
    const int dead = vhtest::endedProcessId();
    // The form is a dot, the name of the file being rewritten, ".rewrite." and the id of the
    // writing process. For process 1234 that is .vh.cfg.rewrite.1234.
    const std::string deadName = ".vh.cfg.rewrite." + std::to_string(dead);
    // The parent is still running during the test, so its id stands for a rewriter at work whose
    // file must not be taken away.
    const std::string liveName = ".vh.cfg.rewrite." + std::to_string(getppid());
    fs::create_directories(dir / "Desktop" / "acct");
    for (const fs::path& folder : {dir.path(), dir / "Desktop" / "acct"}) {
        vhtest::writeFile(folder / deadName, "part");
        vhtest::writeFile(folder / liveName, "still being written");
    }
    // Ends much like a temporary name but lacks the leading dot, and has to survive the cleaning.
    vhtest::writeFile(dir / "notes.rewrite.1", "a file of the user's");

    plat::removeStaleRewrites(dir.path().string(), false);
    EXPECT_FALSE(fs::exists(dir / deadName));
    EXPECT_TRUE(fs::exists(dir / liveName));
    EXPECT_TRUE(fs::exists(dir / "notes.rewrite.1"));
    EXPECT_TRUE(fs::exists(dir / "Desktop" / "acct" / deadName)) << "not recursive";

    plat::removeStaleRewrites(dir.path().string(), true);
    EXPECT_FALSE(fs::exists(dir / "Desktop" / "acct" / deadName));
    EXPECT_TRUE(fs::exists(dir / "Desktop" / "acct" / liveName));
}

TEST(Folders, AFolderWhereAFileIsWantedIsNoFile) {
    vhtest::TempDir dir;
    std::filesystem::create_directories(dir / "speech.mul");
    for (const char* mode : {"rb", "r", "r+b", "ab"}) {
        // Cleared first, since EISDIR left over from the previous mode would satisfy the check
        // below.
        errno = 0;
        // On Linux a plain fopen opens a folder for reading and lets the first read fail, so the
        // modes "rb" and "r" need a check of their own to fail here.
        EXPECT_EQ(plat::openFile((dir / "speech.mul").string(), mode), nullptr) << mode;
        EXPECT_EQ(errno, EISDIR) << mode;
    }
    const plat::MappedFile mapped = plat::MappedFile::open((dir / "speech.mul").string());
    EXPECT_FALSE(mapped.valid());
}

TEST(RefusedWrites, EveryKindOfWriteFailsAndReadsGoOn) {
    vhtest::TempDir dir;
    namespace fs = std::filesystem;
    const fs::path install = dir / "install";
    fs::create_directories(install);
    vhtest::writeFile(install / "vh.cfg", "Sound=on");
    // The prefix is given with its closing slash: install2/vh.cfg begins with "install" but not
    // with "install/".
    plat::test::refuseWritesUnder(install.string() + "/");
    const std::string cfg = (install / "vh.cfg").string();

    std::FILE* f = plat::openFile(cfg, "rb");
    EXPECT_NE(f, nullptr) << "reading is allowed";
    if (f != nullptr) std::fclose(f);
    // "r+b" neither creates nor empties the file, but it permits writing and so has to be refused
    // like the others.
    for (const char* mode : {"wb", "ab", "r+b", "w", "a+"}) {
        errno = 0;
        EXPECT_EQ(plat::openFile(cfg, mode), nullptr) << mode;
        EXPECT_EQ(errno, EROFS) << mode;
    }
    EXPECT_EQ(plat::replaceFileAtomically(cfg, "x"), EROFS);
    EXPECT_FALSE(plat::makeDir((install / "Desktop").string()));
    EXPECT_FALSE(plat::removeFile(cfg));
    const plat::MappedFileRW cache = plat::MappedFileRW::open((install / "cache0.vh").string(), 4096);
    EXPECT_FALSE(cache.valid());
    // EROFS turns into Win32 code 5, the same as for EACCES, so the code does not tell a read-only
    // place from missing rights.
    EXPECT_EQ(cache.win32Error(), plat::ERROR_ACCESS_DENIED);
    // The folder beside it whose name starts the same is not under it.
    fs::create_directories(dir / "install2");
    EXPECT_EQ(plat::replaceFileAtomically((dir / "install2" / "vh.cfg").string(), "x"), 0);

    plat::test::clearRefusedWrites();
    // Old content and a single name in the folder show that the refused calls left nothing behind:
    // no file emptied by "wb", no Desktop, no cache0.vh and no temporary file.
    EXPECT_EQ(vhtest::readFile(install / "vh.cfg"), "Sound=on");
    EXPECT_EQ(plat::listDir(install.string()), std::vector<std::string>{"vh.cfg"});
    EXPECT_EQ(plat::replaceFileAtomically(cfg, "x"), 0);
}

TEST(Win32Errors, FromErrno) {
    struct Row {
        int err;
        plat::DWORD code;
    };
    // Several errno values share one code, so the way back is not unique: EACCES, EPERM and EROFS
    // give 5, ENOSPC and EFBIG give 112. EWOULDBLOCK gives 32, the sharing violation.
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
        {EFBIG, 112},
        {EROFS, 5},
        {EIO, plat::ERROR_GEN_FAILURE},
    };
    for (const Row& row : rows) EXPECT_EQ(plat::win32ErrorFromErrno(row.err), row.code) << row.err;
}

} // namespace
