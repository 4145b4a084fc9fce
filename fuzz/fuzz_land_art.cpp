// The land art decoder on any record: a record it accepts gives all 1012 pixels of the diamond, and
// a shorter one none, without a read past the record.
// Input: the record.
#include "fuzz_check.h"
#include "render/render_art.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly the record's bytes, so that a read past them is caught.
    const std::vector<uint8_t> record(data, data + size);
    const uint16_t* pixels = DecodeLandArt(record);
    if (pixels == nullptr) return 0;
    FUZZ_CHECK(size >= 1012 * 2);
    uint32_t sum = 0;
    for (int i = 0; i < 1012; ++i) sum += pixels[i];
    FUZZ_CHECK(sum <= 1012u * 0xFFFFu);
    return 0;
}
