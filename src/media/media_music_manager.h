// Music: the song state and the device.
#pragma once

#include <cstdint>
#include <memory>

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

void Enable(uint8_t on);
void SetVolume(uint8_t volume);
void OnMciNotify();
bool PlaySong(uint16_t song, bool replaceNow, bool force);
// Per 76 ms tick.
void Update();

} // namespace MusicManager
