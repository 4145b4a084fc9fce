// Sound effects and the stream buffers.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <memory>

namespace SoundManager {

// Made at start-up and destroyed by its exit operation.
class CSoundManager {
public:
    CSoundManager();
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;
};
extern std::unique_ptr<CSoundManager> g_pSoundManager;

void Init(plat::HWND mainWindow);
void Enable(uint8_t on);
void SetVolume(uint8_t volume);
// Services the stream buffers: after every window message, every connection poll and per 76 ms tick.
void Update();

} // namespace SoundManager
