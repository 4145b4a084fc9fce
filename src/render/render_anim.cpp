#include "render/render_anim.h"

#include "core/data_cache_memo.h"
#include "render/render_le.h"

#include <cstdint>

namespace {

constexpr size_t kPaletteBytes = 512;
constexpr size_t kFramesAt = kPaletteBytes;
constexpr size_t kOffsetsAt = kPaletteBytes + 4;
constexpr size_t kFrameHeaderBytes = 8;

// Where the runs of the frame starting at rest end (the end word's offset), or kNoEnd.
constexpr size_t kNoEnd = SIZE_MAX;
// The remembered answer for kNoEnd.
constexpr uint32_t kDamaged = 0xFFFFFFFF;

size_t runsEnd(std::span<const uint8_t> rest) {
    size_t at = kFrameHeaderBytes;
    while (true) {
        if (rest.size() - at < 4) return kNoEnd;
        const uint32_t header = readLe32(rest.data() + at);
        if (header == kAnimFrameEnd) return at;
        const size_t length = header & 0xFFF;
        if (rest.size() - at - 4 < length) return kNoEnd;
        at += 4 + length;
    }
}

// Frames of records from the data cache, by where they start and how much of the record follows:
// walking every run header on every draw was most of a frame's cost.
CDHDCache::CheckMemo g_FrameRuns(13);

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
    size_t end = kNoEnd;
    if (uint32_t known = 0; g_FrameRuns.find(rest.data(), rest.size(), &known)) {
        end = known == kDamaged ? kNoEnd : known;
    } else {
        end = runsEnd(rest);
        // An answer that does not fit in 32 bits is found again every time.
        if (end == kNoEnd || end < kDamaged)
            g_FrameRuns.remember(rest.data(), rest.size(),
                                 end == kNoEnd ? kDamaged : static_cast<uint32_t>(end));
    }
    if (end == kNoEnd) return {};
    AnimFrame frame;
    frame.centreX = static_cast<int16_t>(readLe16(rest.data()));
    frame.centreY = static_cast<int16_t>(readLe16(rest.data() + 2));
    frame.width = readLe16(rest.data() + 4);
    frame.height = readLe16(rest.data() + 6);
    frame.runs = rest.subspan(kFrameHeaderBytes, end - kFrameHeaderBytes);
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
