/*
 * Turns pixels into text or PPM bytes and holds them against a file found from the caller's source
 * path. Both expect functions build the path, then let the renewal step write the file and end the
 * check early, and only otherwise require the file and compare.
 */
#include "support/golden_picture.h"

#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace vhtest {

// Zero is tested before the legend, so an entry for colour 0 has no effect. Each row ends in a
// newline, the last one included.
std::string Canvas::picture(const std::map<uint16_t, char>& legend) const {
    std::string out;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const uint16_t p = at(x, y);
            const auto it = legend.find(p);
            out += p == 0 ? '.' : it != legend.end() ? it->second : '?';
        }
        out += '\n';
    }
    return out;
}

namespace {

std::filesystem::path goldenFile(const std::source_location& caller, const std::string& name) {
    return std::filesystem::path(caller.file_name()).parent_path() / "golden" / name;
}

// While the pictures are being renewed, writes this one instead of comparing it.
bool renewed(const std::filesystem::path& file, const std::string& picture) {
    // Any value counts as set, even an empty one. True tells the caller to skip the comparison, so
    // a file that does not exist yet can be created.
    if (std::getenv("VH_UPDATE_GOLDEN") == nullptr) return false;
    writeFile(file, picture);
    return true;
}

} // namespace

void expectGolden(const std::string& name, const std::string& picture, std::source_location caller) {
    const std::filesystem::path file = goldenFile(caller, name + ".txt");
    if (renewed(file, picture)) return;
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(picture, readFile(file)) << name;
}

std::string encodePpm555(const std::vector<uint16_t>& pixels, int width, int height) {
    std::string out = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n31\n";
    for (int i = 0; i < width * height; ++i) {
        const uint16_t p = pixels[static_cast<size_t>(i)];
        // Red is in bits 10 to 14, green in 5 to 9 and blue in 0 to 4, so 0x7C00 becomes 31, 0, 0.
        // Bit 15 is dropped, and pixels that differ only there compare equal.
        out += static_cast<char>((p >> 10) & 31);
        out += static_cast<char>((p >> 5) & 31);
        out += static_cast<char>(p & 31);
    }
    return out;
}

void expectGoldenImage(const std::string& name, const std::vector<uint16_t>& pixels, int width, int height,
                       std::source_location caller) {
    const std::filesystem::path file = goldenFile(caller, name + ".ppm");
    const std::string picture = encodePpm555(pixels, width, height);
    if (renewed(file, picture)) return;
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const std::string golden = readFile(file);
    // Equal sizes keep golden[i] within bounds in the loop below.
    ASSERT_EQ(golden.size(), picture.size()) << name;
    // What precedes the three bytes per pixel is the header. For 10 by 4 it is 131 - 120 = 11
    // bytes, so a difference at byte 50 is pixel 13, reported as (3, 1).
    const size_t header = picture.size() - static_cast<size_t>(width * height) * 3;
    for (size_t i = header; i < picture.size(); ++i) {
        if (picture[i] != golden[i]) {
            const size_t pixel = (i - header) / 3;
            FAIL() << name << ": pixel (" << pixel % static_cast<size_t>(width) << ", "
                   << pixel / static_cast<size_t>(width) << ") differs";
        }
    }
}

} // namespace vhtest
