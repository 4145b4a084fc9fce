// The course map's world picture: runs read across row ends, a run longer than what is left of the
// picture cut to it, and a file that ends early or has no size refused after what it holds.
#include "windows/windows_course_picture.h"

#include "fixtures/map_picture_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The marked pixels as '#' and the empty ones as '.', row after row.
std::string read(const std::vector<uint8_t>& file, bool* whole) {
    CoursePicture::Size size;
    std::string pixels;
    *whole = CoursePicture::ForEachLandRun(file, &size, [&](uint64_t first, uint32_t count) {
        pixels.resize(static_cast<size_t>(size.width) * size.height, '.');
        for (uint64_t p = first; p < first + count; ++p) pixels.at(static_cast<size_t>(p)) = '#';
    });
    return pixels;
}

TEST(CoursePicture, ReadsRunsAcrossRowEndsAndBoundsThemByThePicture) {
    // 4 x 3: a land run of 3 from (2, 0) into the next row, and the rest empty.
    const std::vector<uint8_t> tiny = {4, 0, 0, 0, 3, 0, 0, 0, 0x02, 0x83, 0x07};
    bool whole = false;
    EXPECT_EQ(read(tiny, &whole), "..###.......");
    EXPECT_TRUE(whole);

    // A land run of 127 in a picture of 12 is cut to the picture.
    const std::vector<uint8_t> longRun = {4, 0, 0, 0, 3, 0, 0, 0, 0x01, 0xFF};
    EXPECT_EQ(read(longRun, &whole), ".###########");
    EXPECT_TRUE(whole);

    // The writer and the reader agree on a picture of runs longer than one byte holds.
    const std::vector<uint8_t> written =
        fixtures::encodeCourseMapPicture(300, 2, [](uint32_t x, uint32_t y) { return y == 1 && x >= 10; });
    CoursePicture::Size size;
    uint64_t land = 0;
    EXPECT_TRUE(CoursePicture::ForEachLandRun(written, &size, [&](uint64_t first, uint32_t count) {
        EXPECT_GE(first, 310u);
        land += count;
    }));
    EXPECT_EQ(land, 290u);
}

TEST(CoursePicture, RefusesAShortOrEmptyFileAfterWhatItHolds) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        std::string pixels;
    };
    const Case cases[] = {
        {"runs end early", {4, 0, 0, 0, 3, 0, 0, 0, 0x01, 0x82}, ".##........."},
        {"no header", {4, 0, 0}, ""},
        {"no width", {0, 0, 0, 0, 3, 0, 0, 0, 0x8C}, ""},
    };
    for (const Case& c : cases) {
        bool whole = true;
        EXPECT_EQ(read(c.file, &whole), c.pixels) << c.name;
        EXPECT_FALSE(whole) << c.name;
    }
}

} // namespace
