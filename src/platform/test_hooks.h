// Injection and read-back for tests of the window, input and display parts of the layer. Input
// injected here goes through the same translator as real device events.
#pragma once

#include "platform/display.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/window.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::test {

void inject(const InputEvent& ev);
void key(uint16_t scancode, bool down, uint16_t mods, bool repeat = false);
void text(std::string_view utf8);
void mouseMove(int32_t x, int32_t y);
void button(MouseButton which, bool down, int32_t x, int32_t y);
void closeRequest();
// A user resize of the main window's client area.
void resize(int32_t w, int32_t h);
void focus(bool gained);
void expose();
void post(const Msg& msg);

void setDesktop(int32_t w, int32_t h);
void setDesktopBpp(int bpp);
void setClipboard(std::string_view utf8);
// The next createWindow fails.
void failNextCreateWindow();

struct FullscreenFaults {
    bool create = false;
    bool coop = false;
    bool mode = false;
    bool flipChain = false; // page flipping falls back to a single surface
    bool primary = false;
};
void setFullscreenFaults(const FullscreenFaults& faults);
// As a display reset does: the full-screen surface is lost until restored.
void loseFullscreenSurface();

struct Presented {
    int32_t w = 0;
    int32_t h = 0;
    PixelFormat format = PixelFormat::Rgb565;
    std::vector<uint16_t> pixels;
    uint64_t count = 0; // frames presented since start-up
};
// The pixels of the last presented frame, kept only once keepPresentedFrames, an input script or
// VH_FRAME_DUMP asked for them (the count is kept always): a client that nobody watches makes no
// second copy of every frame.
Presented lastPresented();
void keepPresentedFrames(bool keep);
// A copy of the main window's framebuffer as drawn so far.
Presented windowFramebuffer();
// The frame as a binary PPM of 8-bit channels, which image tools read as it is; false when it cannot
// be written. Also written at shutdown to the file VH_FRAME_DUMP names.
bool writePpm(const Presented& frame, const std::string& path);
bool systemCursorShown();
SystemCursor systemCursor();

inline std::vector<MessageBoxRecord> messageBoxes() {
    return recordedMessageBoxes();
}

// SDL backend only (false otherwise): pushes a real SDL event for the main window, so that it is read
// by the SDL event path.
bool pushSdlKeyEvent(uint16_t scancode, bool down, uint16_t mods, bool repeat);
bool pushSdlTextEvent(std::string_view utf8);
bool pushSdlCloseEvent();
// SDL backend only: sizes the main window as the desktop would, behind the window procedure's back.
bool sdlResizeMainWindow(int32_t width, int32_t height);
// SDL backend only: the rows sent to window textures so far in this process, and the main window's
// picture as the renderer shows it, 0xRRGGBB row by row (empty without one).
uint64_t sdlUploadedRows();
std::vector<uint32_t> sdlShownRgb();
// SDL backend only: off, a window of the frame's size is shown through the renderer, as a scaled one
// is, instead of taking the frame into its own surface (on unless a test turns it off).
void sdlPresentDirect(bool on);

// Mixes the headless device's next frames (interleaved stereo); silence on any other device.
std::vector<int16_t> advanceAudio(uint32_t frames);

} // namespace plat::test
