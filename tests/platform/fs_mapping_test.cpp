/*
 * Checks the read-only and the writable file mapping against real files in a temporary folder. The
 * read-only one must show a whole file, or come back invalid with a Win32 code and the step that
 * failed. The writable one must grow its file, write through to it and keep a second mapping out.
 * Failures that real files do not readily give are armed with failNextMapping just before the open
 * that is to meet them.
 */
#include "platform/fs.h"
#include "platform/system_test_hooks.h"
#include "support/test_support.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

using plat::MapStep;

TEST(MappedFile, MapsAWholeFileOrReportsWin32ErrorCodes) {
    vhtest::TempDir dir;
    vhtest::writeFile(dir / "art.mul", "ABCDEF");
    vhtest::writeFile(dir / "empty.mul", "");
    const std::string root = dir.path().string();

    // The file on disk is art.mul, so the backslash and the upper-case name must both be resolved
    // before the open can succeed.
    plat::MappedFile art = plat::MappedFile::open(root + "\\ART.MUL");
    ASSERT_TRUE(art.valid());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(art.view()), art.size()), "ABCDEF");
    EXPECT_EQ(art.win32Error(), plat::ERROR_SUCCESS);

    struct Row {
        const char* what;
        std::string path;
        MapStep injectAt;
        int injected;
        plat::DWORD code;
        MapStep step;
    };
    // The step separates failures that share a code: both ENOMEM rows give 8, one from MapView and
    // one from CreateMapping. A missing name gives 2, but a path that goes through a file as if it
    // were a folder gives 3.
    const Row rows[] = {
        {"missing", root + "/none.mul", MapStep::None, 0, 2, MapStep::Open},
        {"missing folder", root + "/art.mul/x", MapStep::None, 0, 3, MapStep::Open},
        {"empty", root + "/empty.mul", MapStep::None, 0, 1006, MapStep::CreateMapping},
        {"a folder", root, MapStep::None, 0, 5, MapStep::Open},
        {"no memory for the view", root + "/art.mul", MapStep::MapView, ENOMEM, 8, MapStep::MapView},
        {"no memory for the mapping", root + "/art.mul", MapStep::CreateMapping, ENOMEM, 8,
         MapStep::CreateMapping},
        {"too many files", root + "/art.mul", MapStep::Open, EMFILE, 4, MapStep::Open},
    };
    for (const Row& row : rows) {
        if (row.injectAt != MapStep::None) plat::test::failNextMapping(row.injectAt, row.injected);
        plat::MappedFile m = plat::MappedFile::open(row.path);
        EXPECT_FALSE(m.valid()) << row.what;
        EXPECT_EQ(m.view(), nullptr) << row.what;
        EXPECT_EQ(m.win32Error(), row.code) << row.what;
        EXPECT_EQ(m.failedStep(), row.step) << row.what;
    }
    EXPECT_TRUE(plat::MappedFile::open(root + "/art.mul").valid()) << "an injected failure is used once";
}

TEST(MappedFileRW, GrowsTheFileAndWritesThrough) {
    vhtest::TempDir dir;
    const std::string path = (dir / "cache0.vh").string();
    {
        plat::MappedFileRW cache = plat::MappedFileRW::open(path, 4096);
        ASSERT_TRUE(cache.valid()) << cache.win32Error();
        EXPECT_EQ(cache.size(), 4096u);
        EXPECT_EQ(plat::fileSize(path), 4096);
        EXPECT_EQ(cache.view()[4095], 0);
        cache.view()[0] = 'H';
        cache.view()[4095] = 'T';
        EXPECT_TRUE(cache.flush());
    }
    // The mapping ended with the scope above, so this reads what reached the file and not the
    // view.
    const std::string bytes = vhtest::readFile(path);
    ASSERT_EQ(bytes.size(), 4096u);
    EXPECT_EQ(bytes.front(), 'H');
    EXPECT_EQ(bytes.back(), 'T');

    plat::MappedFileRW smaller = plat::MappedFileRW::open(path, 100);
    ASSERT_TRUE(smaller.valid());
    EXPECT_EQ(smaller.size(), 100u);
    EXPECT_EQ(smaller.view()[0], 'H');
    smaller.close();
    EXPECT_EQ(plat::fileSize(path), 4096) << "a smaller mapping does not cut the file";
}

TEST(MappedFileRW, IsSharedWithNoOneElse) {
    vhtest::TempDir dir;
    const std::string path = (dir / "cache1.vh").string();
    plat::MappedFileRW first = plat::MappedFileRW::open(path, 1024);
    ASSERT_TRUE(first.valid());
    plat::MappedFileRW second = plat::MappedFileRW::open(path, 1024);
    EXPECT_FALSE(second.valid());
    EXPECT_EQ(second.win32Error(), plat::ERROR_SHARING_VIOLATION);
    EXPECT_EQ(second.failedStep(), MapStep::Open);

    first.close();
    // The temporary mapping dies at the end of this statement, so it does not block the next open
    // of the same path.
    EXPECT_TRUE(plat::MappedFileRW::open(path, 1024).valid()) << "free again once closed";

    plat::test::failNextMapping(MapStep::CreateMapping, ENOSPC);
    // One MiB is more than the 1024 bytes the file has, so the open has to grow it, which is where
    // a full disk shows.
    plat::MappedFileRW full = plat::MappedFileRW::open(path, 1 << 20);
    EXPECT_EQ(full.win32Error(), plat::ERROR_DISK_FULL);
    EXPECT_EQ(plat::MappedFileRW::open((dir / "empty.vh").string(), 0).win32Error(),
              plat::ERROR_FILE_INVALID);
}

} // namespace
