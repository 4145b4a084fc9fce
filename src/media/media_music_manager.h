// Music: the song table, the song state and the device.
#pragma once

#include "platform/window.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace MusicManager {

// Made at start-up and destroyed by its exit operation.
class CMusicManager {
public:
    CMusicManager();
    ~CMusicManager();
    CMusicManager(const CMusicManager&) = delete;
    CMusicManager& operator=(const CMusicManager&) = delete;
};
extern std::unique_ptr<CMusicManager> g_pMusicManager;

// Songs 0-8 roam the world (8 plays at start-up), 9-24 and 44-48 are places, 25-33 regions
// (31 the meadow), 34-37 taverns, 38-40 combat, 41 an approach, 42 death, 43 victory, 46 a dungeon.
constexpr uint16_t kSongCount = 49;
extern const std::array<const char*, kSongCount> kSongTable;
constexpr uint16_t kMeadowSong = 31;

// "music\<file>" under the install folder, else the CD folder; "" when neither opens.
std::string BuildSongPath(const std::string& file);
bool PlayMidiFile(const std::string& file, bool replace);
void Enable(uint8_t on);
void SetVolume(uint8_t volume);
// The main window's MM_MCINOTIFY with its code.
void OnMciNotify(plat::WPARAM code);
bool PlaySong(uint16_t song, bool replaceNow, bool force);
void Stop();
// The song playing (or last played); 0 at start.
uint16_t CurrentSong();
// Per 76 ms tick.
void Update();

} // namespace MusicManager
