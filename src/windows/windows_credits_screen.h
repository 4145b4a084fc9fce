// The credits screen the main menu's credits button runs: modal, with a message loop of its own.
#pragma once

#include "core/cycle_list.h"
#include "core/frame_timer.h"
#include "platform/window.h"

#include <cstdint>
#include <string>
#include <vector>

struct CreditsLine {
    std::u16string text;
    uint32_t colour = 0x7777; // 5-5-5
    int32_t font = 0;
    int32_t width = 0, height = 0, baseline = 0;
};

class CreditsScreen {
public:
    CreditsScreen();
    // False when "credits.dat" does not open (nothing else happens); otherwise plays them to the end.
    bool Run();
    // Reads the file and measures its lines.
    bool Load();
    // One frame: waits its time (reading messages), scrolls, draws and presents.
    void Step();
    void Draw() const;

    int32_t currentLine = 0;
    int32_t scrollOffset = -30; // the first line shows one second after the start
    bool done = false;
    bool quit = false; // the window was closed or a quit came: it is asked again at the end
    std::vector<CreditsLine> lines;
    CycleList songs;
    bool haveSongs = false;
    FrameTimer timer;

private:
    void HandleLine(const char* text, uint32_t* colour, int32_t* font);
    void HandleMessage(const plat::Msg& msg);
    bool TakeMessage();
};

// Constructs, runs and destroys the credits screen.
void ShowCreditsScreen();
