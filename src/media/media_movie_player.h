// The stream player: plays a movie in the program's own chunked format into a 16-bit surface, with
// its sound on a voice of the audio layer and its subtitles from a language section.
//
// A caller fills a QmPlayer and calls QmPlayerOpen. Without kQmThread the movie plays to its end
// (or until the pump callback returns non-zero) before the call returns; with it the record comes
// back once the player thread runs, and QmPlayerClose stops and joins it.
#pragma once

#include "platform/display.h"

#include <atomic>
#include <cstdint>

class LanguageSection;

namespace movie {
struct QmPlayerContext;
}

enum QmPlayerFlags : uint32_t {
    kQmAddOutputX = 0x1,
    kQmAddOutputY = 0x2,
    kQmCentreX = 0x4,
    kQmCentreY = 0x8,
    kQmDoubleHeight = 0x10,
    kQmInterlace = 0x20, // double height, every other line drawn
    kQmDoubleWidth = 0x40,
    kQmDestWidth = 0x80,
    kQmDestHeight = 0x100,
    kQmCallerBuffers = 0x800,
    kQmThread = 0x10000,
    kQmPump = 0x40000,
    kQmKeepColourAdjust = 0x100000,
    kQmAudio = 0x800000,
};

enum QmState : int32_t {
    kQmOpened = 0,
    kQmStarting = 1,
    kQmRunning = 2,
    kQmPauseRequested = 3,
    kQmStopRequested = 4,
    kQmStopped = 5,
    kQmClosed = 6,
};

struct QmPlayer {
    uint32_t flags = 0;
    movie::QmPlayerContext* context = nullptr; // null once the player has closed
    // Where frames are shown; its format chooses the 5-5-5 or 5-6-5 pixels.
    plat::Surface16 target;
    // kQmCallerBuffers: frames are decoded into these (frame width, x 2 with kQmDoubleWidth, at their
    // own pitch), swapped after each frame, and nothing is blitted.
    plat::Surface16 callerBuffers[2];
    int32_t frameHeight = 0, frameWidth = 0;
    int32_t outputX = 0, outputY = 0;
    int32_t destWidth = 0, destHeight = 0;
    int32_t colourAdjust = 100; // percent
    bool hasAudio = false;
    bool audioOnly = false;
    uint32_t playDuration = 0; // milliseconds of the play loop
    std::atomic<int32_t> frameCounter{0};
    int32_t lag = 0;
    std::atomic<int32_t> state{kQmClosed};
    // kQmPump: called after every presented frame (present the target there); non-zero stops.
    int (*pump)() = nullptr;
};

// Null when the file cannot be opened or, with kQmThread, once the movie has been played.
QmPlayer* QmPlayerOpen(const char* path, QmPlayer* player);
// Asks a threaded player to stop, waits for its thread and frees what it holds.
void QmPlayerClose(QmPlayer* player);

// The subtitle text drawer and measurer (the forms of UnicodeDrawString and UnicodeCalcInfo) and the
// section that holds the subtitles, by frame; shared by every player.
using QmDrawTextFunc = void (*)(uint16_t* pixels, int pitch, const char16_t* text, int x, int y,
                                uint16_t colour, const plat::Rect& clip);
using QmMeasureTextFunc = void (*)(const char16_t* text, int* width, int* height, int* baseline);
void QmSetDrawTextFunc(QmDrawTextFunc draw);
void QmSetMeasureTextFunc(QmMeasureTextFunc measure);
void QmSetSubtitleSection(const LanguageSection* section);
