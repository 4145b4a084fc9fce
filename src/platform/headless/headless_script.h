// The input script of the headless backend, for end-to-end tests of the real program: VH_INPUT_SCRIPT
// names a file of input events, one a line, which the backend reads as it grows, so that a test can
// append the next step once it has seen the last one take effect. The events go through the same
// translator as a device's. Lines:
//   move X Y            the pointer to a client point
//   click X Y           move there, then the left button down and up (rclick: the right one)
//   down X Y / up X Y   the left button alone (rdown, rup: the right one)
//   key NAME [MODS]     a key pressed and released: return, tab, escape, backspace, space, home, end,
//                       delete, or a USB HID usage code; MODS as the layer's modifier bits
//   text STRING         the rest of the line typed, one character at a time
//   frames N            the next line waits until N more frames were presented
//   dump PATH           the last presented frame as a PPM, written whole before it appears at PATH
//   close               the window's close button
// Empty lines and lines beginning with '#' are skipped; a line the reader does not know is reported
// on standard error and skipped.
#pragma once

#include "platform/input.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plat::detail {

class InputScript {
public:
    // Null path or empty: no script.
    explicit InputScript(const char* path);
    ~InputScript();
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;

    // The events of every whole line read since the last call, up to the first wait not yet over.
    void poll(std::vector<InputEvent>& out);

private:
    bool nextLine(std::string& line);
    void run(const std::string& line, std::vector<InputEvent>& out);

    std::FILE* file_ = nullptr;
    std::string partial_;
    uint64_t waitUntilFrame_ = 0;
};

} // namespace plat::detail
