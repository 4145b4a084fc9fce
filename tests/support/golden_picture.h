// Golden pictures: a small 16-bit canvas written as one character per pixel by a legend of colours,
// or, where colours matter, as a binary PPM whose largest channel value is 31, so that every 5-5-5
// pixel is kept exactly and any viewer shows it; compared with a checked-in file in the golden/
// folder beside the test's source. With VH_UPDATE_GOLDEN set the file is written instead, to be
// looked at before it is checked in.
#pragma once

#include "platform/window.h"

#include <cstdint>
#include <map>
#include <source_location>
#include <string>
#include <vector>

namespace vhtest {

class Canvas {
public:
    Canvas(int width, int height, uint16_t fill = 0)
        : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), fill) {}
    uint16_t* data() { return pixels_.data(); }
    int pitch() const { return width_; }
    plat::Rect all() const { return {0, 0, width_, height_}; }
    uint16_t at(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }
    // '.' for 0, the legend's character for its colours, '?' for any other.
    std::string picture(const std::map<uint16_t, char>& legend) const;

private:
    int width_;
    int height_;
    std::vector<uint16_t> pixels_;
};

// Compares with golden/<name>.txt beside the calling test's source.
void expectGolden(const std::string& name, const std::string& picture,
                  std::source_location caller = std::source_location::current());

// The 5-5-5 pixels, row by row, as a PPM.
std::string encodePpm555(const std::vector<uint16_t>& pixels, int width, int height);
// Compares with golden/<name>.ppm beside the calling test's source, naming the first pixel that
// differs.
void expectGoldenImage(const std::string& name, const std::vector<uint16_t>& pixels, int width, int height,
                       std::source_location caller = std::source_location::current());

} // namespace vhtest
