// Pacing for a screen that plays at a frame rate of its own (the credits): how far its frames have
// fallen behind, and how many to skip to catch up.
#pragma once

#include <cstdint>

struct FrameTimer {
    int framesPerSecond = 30;
    int msPerFrame = 33;
    uint32_t frameStart = 0;
    uint32_t frameEnd = 0;
    // Milliseconds ahead of the frame rate; negative while behind.
    int debt = 0;

    void BeginFrame();
    void EndFrame();
    // Books the frame between the last begin and end against its time.
    void Accumulate();
    bool IsBehind() const { return debt < 0; }
    // The whole frames the debt is behind by, which it is cleared of.
    int FramesToSkip();
    int TakeDebt();
};
