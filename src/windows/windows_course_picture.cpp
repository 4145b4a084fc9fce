/*
 * Decodes a run-length picture: after two little-endian 32-bit sizes, each byte holds a land flag
 * in its top bit and a length in the low seven, and land runs go to the callback.
 */
#include "windows/windows_course_picture.h"

#include "core/byte_reader.h"

#include <algorithm>

namespace CoursePicture {

bool ForEachLandRun(std::span<const uint8_t> file, Size* size,
                    const std::function<void(uint64_t first, uint32_t count)>& land) {
    ByteReader header(file);
    const uint32_t width = header.ReadU32LE();
    const uint32_t height = header.ReadU32LE();
    if (!header.Ok() || width == 0 || height == 0) return false;
    *size = {width, height};
    const uint64_t total = static_cast<uint64_t>(width) * height;
    uint64_t at = 0;
    for (size_t i = 8; i < file.size() && at < total; ++i) {
        const uint8_t run = file[i];
        // Clips a run that would pass the picture's end.
        const auto count = static_cast<uint32_t>(std::min<uint64_t>(run & 0x7F, total - at));
        if ((run & 0x80) != 0 && count > 0) land(at, count);
        at += count;
    }
    return at == total;
}

} // namespace CoursePicture
