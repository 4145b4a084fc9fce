// Golden pictures of whole screens: the client's presented frame (a PPM of 8-bit channels) compared
// with a PNG in golden/ beside the test, pixel for pixel outside the masked rectangles, which hold
// what changes with time alone (a flashing button). With VH_UPDATE_GOLDEN set the
// picture is written instead, to be looked at before it is checked in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <source_location>
#include <string>
#include <vector>

namespace vhtest {

struct ScreenFrame {
    int width = 0;
    int height = 0;
    // Red, green, blue, row by row.
    std::vector<uint8_t> rgb;
};

// Left and top inclusive, right and bottom exclusive.
struct MaskRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The rectangle of the frame at (left, top); the frame must hold it.
ScreenFrame cropScreen(const ScreenFrame& frame, int left, int top, int width, int height);
// An empty frame when the file is not a whole binary PPM of 8-bit channels.
ScreenFrame readScreenPpm(const std::filesystem::path& path);
bool updatingGoldens();
bool matchesScreenGolden(const std::string& name, const ScreenFrame& frame,
                         const std::vector<MaskRect>& masks,
                         std::source_location caller = std::source_location::current());
// A failure naming the first pixel that differs (or the golden written, while renewing them).
void expectScreenGolden(const std::string& name, const ScreenFrame& frame, const std::vector<MaskRect>& masks,
                        std::source_location caller = std::source_location::current());

} // namespace vhtest
