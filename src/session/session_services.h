// What the session asks of the application above it: the main window's title and place, and the
// world reset of log-in and log-out, the speech filters. The application installs it at start-up;
// until then nothing is done, speech goes out in the default hue and font and comes in unfiltered.
#pragma once

#include <array>
#include <cstdint>
#include <span>

struct SessionAppServices {
    void (*setWindowTitle)(const char* text) = [](const char*) {};
    void (*getMainWindowPos)(int* x, int* y) = [](int* x, int* y) { *x = *y = 0; };
    void (*setMainWindowPos)(int x, int y, int clientWidth, int clientHeight) = [](int, int, int, int) {};
    void (*resetWorldState)() = [] {};
    // The shard menu, for a switch whose shard has no open socket: the player picks the shard.
    void (*chooseShardToSwitch)() = [] {};
    // The character's speech hue and font, or its emote hue and font.
    void (*speechStyle)(bool emote, uint16_t* hue, int32_t* font) = [](bool, uint16_t* hue, int32_t* font) {
        *hue = 995;
        *font = 3;
    };
    // Leaves full screen and opens the address in the system browser, without a shell.
    void (*openWebPage)(const char* url) = [](const char*) {};
    // Received speech is not shown while the death screen fades.
    bool (*speechHidden)() = [] { return false; };
    // The obscenity filters on an 8-bit text, in place.
    void (*filterObscenity)(std::span<char> text) = [](std::span<char>) {};
    bool (*isSerialIgnored)(uint32_t serial) = [](uint32_t) { return false; };
    // The server's war mode, with the three bytes to send back with the next request.
    void (*warModeChanged)(uint8_t mode, std::array<uint8_t, 3> style) = [](uint8_t, std::array<uint8_t, 3>) {
    };
    // Asks the server for war (1) or peace (0).
    void (*setWarMode)(int mode) = [](int) {};
};
void SetSessionAppServices(const SessionAppServices& services);
const SessionAppServices& SessionApp();
