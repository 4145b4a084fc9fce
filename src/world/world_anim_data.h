// Animated item data from "animdata.mul" (2048 groups of a u32 header and 8 records of 68 bytes):
// for every item graphic, the frame offsets its placed objects cycle through (kept as their
// graphic increment), the frame count, the ticks between frames and a start delay. All objects of
// one graphic share its record, so they always show the same frame.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t kAnimDataRecords = 16384;
constexpr uint32_t kAnimDataGroups = 2048;
constexpr uint32_t kAnimDataGroupRecords = 8;
constexpr uint32_t kAnimDataRecordSize = 68;
constexpr uint32_t kAnimDataGroupSize = 4 + kAnimDataGroupRecords * kAnimDataRecordSize;
constexpr uint8_t kAnimDataMaxFrames = 64;
// Of every record before the file is read, and of all of them when it cannot be.
constexpr uint8_t kAnimDataDefaultInterval = 8;

struct AnimDataRecord {
    std::array<int8_t, kAnimDataMaxFrames> frameOffsets{};
    // Always below the frame count (0 when there are no frames).
    uint8_t currentFrame = 0;
    // At most 64.
    uint8_t frameCount = 0;
    // Ticks between frames; 0 never changes the frame.
    uint8_t interval = 0;
    uint8_t startDelay = 0;
    uint32_t lastTick = 0;
};

// Clears the table, reads the file, and takes the version patches' animation-data blocks from now
// on.
void LoadAnimData();
// Frees the table and gives the version patches' blocks back; start-up's state again.
void ResetAnimData();

// The record of an item graphic (without its increment); all zero outside 0 ... 16383 and before
// the table exists.
const AnimDataRecord& GetAnimData(int32_t graphic);

namespace animCrap {

// One tick: every placed animated item whose record's time has come shows its record's next frame.
void Update();
uint32_t CurrentTick();

} // namespace animCrap
