// What sound and music ask of the rooms above them (the player, the remap tables, the main window),
// installed by the application at start-up. The defaults answer as if there were no player and no
// remap table.
#pragma once

#include "platform/window.h"

#include <cstdint>

struct MediaServices {
    // The id that stands in for a sound or song number (the id itself without a remap entry).
    uint16_t (*remapSound)(uint16_t id) = [](uint16_t id) { return id; };
    uint16_t (*remapSong)(uint16_t song) = [](uint16_t song) { return song; };
    // The player's tile; false while there is no player.
    bool (*playerPosition)(int32_t* x, int32_t* y) = [](int32_t*, int32_t*) { return false; };
    // Tiles from the player to (x, y), as the map measures them.
    int32_t (*distanceFromPlayer)(int32_t x, int32_t y) = [](int32_t, int32_t) { return int32_t{0}; };
    // 1 in war mode, 0 in peace, -1 while there is no player.
    int (*playerWarMode)() = [] { return -1; };
    bool (*shutdownStarted)() = [] { return false; };
    // The window that the end of a song is reported to (MM_MCINOTIFY).
    plat::HWND (*notifyWindow)() = []() -> plat::HWND { return nullptr; };
    // The software pointer on or off, for the intro.
    void (*enableSoftwareCursor)(bool on) = [](bool) {};
};

void SetMediaServices(const MediaServices& services);
const MediaServices& GetMediaServices();

// Each manager draws from a generator of its own, so that others reseeding theirs cannot make its
// choices repeat. The program's LCG.
class MediaRandom {
public:
    explicit MediaRandom(uint32_t seed = 1) : x_(seed) {}
    void Seed(uint32_t seed) { x_ = seed; }
    // 0 to 0x7FFF.
    int Next() {
        x_ = x_ * 214013u + 2531011u;
        return static_cast<int>((x_ >> 16) & 0x7FFF);
    }

private:
    uint32_t x_;
};
