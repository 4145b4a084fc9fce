// The light masks on any pair of files: every mask the index gives lies inside the data file.
// Input: bytes 0 and 1 give the length of "lightidx.mul" (little-endian), which follows; the rest
// is "light.mul".
#include "fuzz_check.h"
#include "install_sandbox.h"
#include "render/render_lighting.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t wordAt(std::span<const uint8_t> bytes, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t indexSize = std::min<size_t>(data[0] | size_t{data[1]} << 8, size - 2);
    const std::span<const uint8_t> index(data + 2, indexSize);
    const std::span<const uint8_t> light(data + 2 + indexSize, size - 2 - indexSize);
    fuzzinstall::WriteFile("lightidx.mul", index);
    fuzzinstall::WriteFile("light.mul", light);
    thelightthingie::startup();
    // The data file is mapped: the first mask shows where, and the rest of its last page is then
    // marked, so that a mask reaching past the file is caught.
    std::span<const uint8_t> mapping;
    for (uint32_t id = 0; id < kLightIds && mapping.empty(); ++id) {
        const LightMask mask = GetLightMask(id);
        if (mask.empty()) continue;
        const auto* first = reinterpret_cast<const uint8_t*>(mask.intensities.data());
        mapping = {first - wordAt(index, size_t{id} * 12), light.size()};
    }
    fuzzinstall::PoisonPastEnd(mapping);
    int32_t sum = 0;
    for (uint32_t id = 0; id <= kLightIds; ++id) {
        const LightMask mask = GetLightMask(id);
        FUZZ_CHECK(mask.intensities.size() ==
                   static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height));
        for (int8_t v : mask.intensities) sum += v;
    }
    FUZZ_CHECK(sum > -(1 << 30));
    fuzzinstall::UnpoisonPastEnd(mapping);
    thelightthingie::shutdown();
    return 0;
}
