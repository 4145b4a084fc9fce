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
// A sound effect; the buffer's index, or -1 when none plays. pitchVariation is a percentage.
int PlaySound(uint16_t id, int32_t pan, int32_t volume, int loop, int32_t pitchVariation, int allowDuplicate);
// PlaySound once, without loop, pitch variation or duplicate, when sound is on.
int PlaySoundIfEnabled(uint16_t id, int32_t pan, int32_t volume);
// The same at a world position: the volume falls with its distance from the player.
int PlaySoundAt(uint16_t id, int32_t x, int32_t y, int32_t z, float volumeScale, int loop,
                int32_t pitchVariation, int allowDuplicate);
// The looping background sound; the old one fades out.
void SetAmbientSound(uint16_t id);
// The background sound asked for last; 0 for none.
uint16_t GetAmbientSound();
// Services the stream buffers: after every window message, every connection poll and per 76 ms tick.
void Update();

} // namespace SoundManager
