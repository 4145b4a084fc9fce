// The animation data on any file: the table loads, and however the ticks run every record's frame
// stays below its frame count, without a read past the file.
// Input: the file.
#include "fuzz_check.h"
#include "install_sandbox.h"
#include "world/world_anim_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinstall::WriteFile("animdata.mul", {data, size});
    LoadAnimData();
    for (int step = 0; step < 4; ++step) animCrap::Update();
    for (int32_t graphic = -1; graphic <= kAnimDataRecords; ++graphic) {
        const AnimDataRecord& record = GetAnimData(graphic);
        FUZZ_CHECK(record.frameCount <= kAnimDataMaxFrames);
        FUZZ_CHECK(record.currentFrame == 0 || record.currentFrame < record.frameCount);
    }
    ResetAnimData();
    return 0;
}
