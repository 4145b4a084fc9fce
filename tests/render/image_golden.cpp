/*
 * Encodes a canvas as picture bytes and either stores them as the new golden file or compares them
 * with the stored one, reporting the first pixel that differs.
 */
#include "image_golden.h"

#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace vhtest {

std::string encodePpm555(const std::vector<uint16_t>& pixels, int width, int height) {
    std::string out = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n31\n";
    for (int i = 0; i < width * height; ++i) {
        const uint16_t p = pixels[static_cast<size_t>(i)];
        // Each channel takes one byte, red first. The masks drop bit 15, so pixels that differ
        // only there encode alike.
        out += static_cast<char>((p >> 10) & 31);
        out += static_cast<char>((p >> 5) & 31);
        out += static_cast<char>(p & 31);
    }
    return out;
}

void expectGoldenImage(const std::string& name, const std::vector<uint16_t>& pixels, int width, int height) {
    const std::filesystem::path file =
        std::filesystem::path(__FILE__).parent_path() / "golden" / (name + ".ppm");
    const std::string picture = encodePpm555(pixels, width, height);
    // Being set is enough, even to an empty value. Nothing is compared in this mode, so a wrong
    // picture passes too.
    if (std::getenv("VH_UPDATE_GOLDEN") != nullptr) {
        writeFile(file, picture);
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const std::string golden = readFile(file);
    // Equal sizes keep the loop's reads of golden in range.
    ASSERT_EQ(golden.size(), picture.size()) << name;
    // The first differing pixel, rather than two walls of bytes.
    const size_t header = picture.size() - static_cast<size_t>(width * height) * 3;
    for (size_t i = header; i < picture.size(); ++i) {
        if (picture[i] != golden[i]) {
            // Three bytes make a pixel: at width 64, byte 400 after the header belongs to pixel
            // 133, which is (5, 2).
            const size_t pixel = (i - header) / 3;
            FAIL() << name << ": pixel (" << pixel % static_cast<size_t>(width) << ", "
                   << pixel / static_cast<size_t>(width) << ") differs";
        }
    }
}

} // namespace vhtest
