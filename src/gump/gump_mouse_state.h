// The mouse manager's state, shared by its own files. The pointer fields that the cursor timer's
// thread reads are under the pointer lock or atomic; everything else is the main thread's.
#pragma once

#include "gump/gump_mouse_manager.h"
#include "platform/window.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class CObj;

namespace mousestate {

struct CursorImage {
    int32_t width = 0; // even
    int32_t height = 0;
    std::vector<uint16_t> tinted;
    std::vector<uint16_t> plain;
};

struct Pointer {
    // Under lock.
    int32_t x = 0;
    int32_t y = 0;
    int currentRow = -1;
    int32_t currentArt = -1;
    int32_t frame = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct HelpHover {
    int state = 0;
    CObj* object = nullptr;
    uint32_t restTime = 0;
    int32_t lastX = 0;
    int32_t lastY = 0;
    uint32_t sentTime = 0;
};

struct State {
    std::mutex lock;
    Pointer pointer;
    std::atomic<int> requested{0};
    std::atomic<int> changed{1};
    std::atomic<bool> softwareCursor{false};
    int busy = 0;
    CGump* capture = nullptr;
    std::array<MouseManager::CursorRow, MouseManager::kCursorRows> rows{};
    std::array<CursorImage, MouseManager::kCursorImages> images{};
    int32_t largestWidth = 0;
    int32_t largestHeight = 0;
    // The system pointer as last read, so that a pointer that did not move leaves a set position.
    bool systemRead = false;
    int32_t systemX = 0;
    int32_t systemY = 0;
    HelpHover help;
    // The back-buffer pixels under the cursor drawn into the frame, and where they were.
    std::vector<uint16_t> underPixels;
    int32_t underPitch = 0;
    plat::Rect underRect{};
};

State& state();

// Takes the system pointer when it moved since the last reading; true when it did.
bool followSystemPointer();

// Back to the state of start-up: no capture, no busy count, the automatic cursor asked for, no row,
// no cursor images, the pop-up help at rest.
void reset();

} // namespace mousestate
