// Golden pictures of drawn sprites: a 5-5-5 canvas written as a binary PPM with 31 as the largest
// channel value, so that every pixel is kept exactly and any viewer (or scripts/frame-png) shows
// it. Compared pixel for pixel with a checked-in file of golden/; with VH_UPDATE_GOLDEN set the file
// is written instead, to be looked at before it is checked in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vhtest {

std::string encodePpm555(const std::vector<uint16_t>& pixels, int width, int height);

// Compares with golden/<name>.ppm.
void expectGoldenImage(const std::string& name, const std::vector<uint16_t>& pixels, int width, int height);

} // namespace vhtest
