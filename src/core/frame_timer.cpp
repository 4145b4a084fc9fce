#include "core/frame_timer.h"

#include "platform/time.h"

void FrameTimer::BeginFrame() {
    frameStart = plat::tickCount();
}

void FrameTimer::EndFrame() {
    frameEnd = plat::tickCount();
}

void FrameTimer::Accumulate() {
    // The tick count may wrap between the two readings; the difference does not.
    debt += static_cast<int32_t>(frameStart - frameEnd) + msPerFrame;
}

int FrameTimer::FramesToSkip() {
    const int frames = -(debt / msPerFrame);
    debt += frames * msPerFrame;
    return frames;
}

int FrameTimer::TakeDebt() {
    const int taken = debt;
    debt = 0;
    return taken;
}
