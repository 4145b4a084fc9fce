// What the session asks of the application above it: the main window's title and place, and the
// world reset of log-in and log-out. The application installs it at start-up; until then nothing
// is done and speech goes out in the default hue and font.
#pragma once

#include <cstdint>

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
};
void SetSessionAppServices(const SessionAppServices& services);
const SessionAppServices& SessionApp();
