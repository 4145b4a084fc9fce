// Animation records from pictures: each frame cut to its opaque pixels and placed by its anchor
// (where the figure's feet stand), all frames of the record sharing one palette of at most 256
// colours; the animation writer encodes the result.
#pragma once

#include "mkworld_pixels.h"

#include "fixtures/anim_writer.h"

#include <span>

namespace mkworld {

struct AnimPicture {
    Image16 image;
    // The anchor in the image's pixels; a pixel at column c, row r stands at x = c - anchorX,
    // y = r - anchorY from the anchor.
    int anchorX = 0;
    int anchorY = 0;
};

// A picture with no opaque pixel becomes an absent frame.
fixtures::AnimRecordDescription animRecord(std::span<const AnimPicture> frames);

} // namespace mkworld
