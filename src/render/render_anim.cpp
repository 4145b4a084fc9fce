#include "render/render_anim.h"

#include "render/render_le.h"

namespace {

constexpr size_t kPaletteBytes = 512;
constexpr size_t kFramesAt = kPaletteBytes;
constexpr size_t kOffsetsAt = kPaletteBytes + 4;
constexpr size_t kFrameHeaderBytes = 8;

} // namespace

AnimRecord::AnimRecord(std::span<const uint8_t> bytes) {
    if (bytes.size() < kOffsetsAt) return;
    const uint32_t count = readLe32(bytes.data() + kFramesAt) & 0xFFFF;
    if (count > (bytes.size() - kOffsetsAt) / 4) return;
    frameCount_ = count;
    bytes_ = bytes;
}

AnimFrame AnimRecord::frame(uint32_t index) const {
    if (index >= frameCount_) return {};
    const uint32_t offset = readLe32(bytes_.data() + kOffsetsAt + 4 * size_t{index});
    if (offset == 0 || offset > bytes_.size() - kFramesAt) return {};
    const std::span<const uint8_t> rest = bytes_.subspan(kFramesAt + offset);
    if (rest.size() < kFrameHeaderBytes) return {};
    AnimFrame frame;
    frame.centreX = static_cast<int16_t>(readLe16(rest.data()));
    frame.centreY = static_cast<int16_t>(readLe16(rest.data() + 2));
    frame.width = readLe16(rest.data() + 4);
    frame.height = readLe16(rest.data() + 6);
    size_t at = kFrameHeaderBytes;
    while (true) {
        if (rest.size() - at < 4) return {};
        const uint32_t header = readLe32(rest.data() + at);
        if (header == kAnimFrameEnd) break;
        const size_t length = header & 0xFFF;
        if (rest.size() - at - 4 < length) return {};
        at += 4 + length;
    }
    frame.runs = rest.subspan(kFrameHeaderBytes, at - kFrameHeaderBytes);
    frame.present = true;
    return frame;
}

AnimRecord GetAnimation(uint32_t animationId) {
    uint32_t length = 0;
    uint32_t extra = 0;
    const uint8_t* bytes =
        CDHDCache::GetCacheItem(kAnimIndexFile, kAnimDataFile, animationId, &length, &extra);
    if (bytes == nullptr) return {};
    return AnimRecord({bytes, length});
}
