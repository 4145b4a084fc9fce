// Music: the song state and the device.
#pragma once

#include <cstdint>

namespace MusicManager {

// Made at start-up and destroyed by its exit operation.
class CMusicManager {
public:
    CMusicManager();
    ~CMusicManager();
    CMusicManager(const CMusicManager&) = delete;
    CMusicManager& operator=(const CMusicManager&) = delete;
};
extern CMusicManager* g_pMusicManager;

void Enable(uint8_t on);
void OnMciNotify();
bool PlaySong(uint16_t song, bool replaceNow, bool force);
// Per 76 ms tick.
void Update();
void SetVolume(uint8_t volume);

} // namespace MusicManager
