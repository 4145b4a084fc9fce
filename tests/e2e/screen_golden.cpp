/*
 * Compares a frame the client dumped with a stored PNG, both held as packed RGB bytes. A dump is
 * parsed into a frame, optionally cropped, then checked against the golden found beside the
 * calling test's source. One check only answers yes or no, which suits polling; the other reports
 * a test failure or, in update mode, writes the frame as the new golden. Unreadable pictures
 * become empty frames, so callers test for emptiness before they trust a comparison.
 */
#include "screen_golden.h"

#include "support/test_support.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <sstream>

namespace vhtest {
namespace {

// The header's default argument is evaluated at the call, so the path is that of the test's
// source; a helper that calls on a test's behalf would supply its own.
std::filesystem::path goldenFile(const std::source_location& caller, const std::string& name) {
    return std::filesystem::path(caller.file_name()).parent_path() / "golden" / (name + ".png");
}

ScreenFrame readPng(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
    // Set between the two reads, this makes libpng convert whatever the file holds to 8-bit RGB,
    // and the buffer size below depends on it.
    image.format = PNG_FORMAT_RGB;
    ScreenFrame frame;
    frame.width = static_cast<int>(image.width);
    frame.height = static_cast<int>(image.height);
    frame.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, frame.rgb.data(), 0, nullptr) == 0) return {};
    return frame;
}

bool writePng(const std::filesystem::path& path, const ScreenFrame& frame) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.width);
    image.height = static_cast<png_uint_32>(frame.height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, frame.rgb.data(), 0, nullptr) != 0;
}

bool masked(const std::vector<MaskRect>& masks, int x, int y) {
    for (const MaskRect& m : masks)
        if (x >= m.left && x < m.right && y >= m.top && y < m.bottom) return true;
    return false;
}

// The first pixel outside the masks that differs, as "x,y"; empty when none does.
std::string firstDifference(const ScreenFrame& a, const ScreenFrame& b, const std::vector<MaskRect>& masks) {
    // Equal sizes are settled first, because the loop uses one index for both buffers.
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size())
        return "size " + std::to_string(a.width) + "x" + std::to_string(a.height) + " against " +
               std::to_string(b.width) + "x" + std::to_string(b.height);
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (masked(masks, x, y)) continue;
            // Three bytes a pixel: in a frame 640 wide, pixel (2,1) starts at (640 + 2) * 3 =
            // 1926.
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 3;
            if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2])
                return std::to_string(x) + "," + std::to_string(y);
        }
    }
    return {};
}

} // namespace

ScreenFrame readScreenPpm(const std::filesystem::path& path) {
    const std::string bytes = readFile(path);
    std::istringstream header(bytes);
    std::string magic;
    int w = 0, h = 0, maximum = 0;
    header >> magic >> w >> h >> maximum;
    if (magic != "P6" || w <= 0 || h <= 0 || maximum != 255) return {};
    // Reading stops right after the maximum, and exactly one whitespace byte precedes the pixels.
    // For "P6\n640 480\n255\n" the position is 14 and the pixels start at 15.
    const size_t start = static_cast<size_t>(header.tellg()) + 1;
    const size_t size = static_cast<size_t>(w) * static_cast<size_t>(h) * 3;
    // An exact match turns away a dump that is still being written: 640x480 needs 15 + 921600
    // bytes.
    if (bytes.size() != start + size) return {};
    ScreenFrame frame{w, h,
                      std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end())};
    return frame;
}

ScreenFrame cropScreen(const ScreenFrame& frame, int left, int top, int width, int height) {
    ScreenFrame crop{width, height, {}};
    for (int y = top; y < top + height; ++y) {
        // Nothing is clipped here, so a rectangle reaching past the right edge would take pixels
        // from the next row.
        const auto row = frame.rgb.begin() + (static_cast<ptrdiff_t>(y) * frame.width + left) * 3;
        crop.rgb.insert(crop.rgb.end(), row, row + width * 3);
    }
    return crop;
}

bool updatingGoldens() {
    // Being set is enough; even an empty value or "0" turns updating on.
    return std::getenv("VH_UPDATE_GOLDEN") != nullptr;
}

bool matchesScreenGolden(const std::string& name, const ScreenFrame& frame,
                         const std::vector<MaskRect>& masks, std::source_location caller) {
    const ScreenFrame golden = readPng(goldenFile(caller, name));
    // Two empty frames would compare as equal, so a golden that cannot be read is ruled out first.
    return !golden.rgb.empty() && firstDifference(frame, golden, masks).empty();
}

void expectScreenGolden(const std::string& name, const ScreenFrame& frame, const std::vector<MaskRect>& masks,
                        std::source_location caller) {
    const std::filesystem::path file = goldenFile(caller, name);
    // Comes before the update branch, so an empty frame never overwrites a golden. A failed ASSERT
    // leaves only this function, and the calling test runs on.
    ASSERT_FALSE(frame.rgb.empty()) << name << ": no frame was shown";
    if (updatingGoldens()) {
        EXPECT_TRUE(writePng(file, frame)) << file;
        return;
    }
    const ScreenFrame golden = readPng(file);
    ASSERT_FALSE(golden.rgb.empty()) << file;
    const std::string differs = firstDifference(frame, golden, masks);
    EXPECT_EQ(differs, "") << name << ": the screen differs from " << file << " first at the pixel above";
}

} // namespace vhtest
