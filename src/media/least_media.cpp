// The least forms of the audio managers that the options call; each does nothing. The managers' own
// code replaces them here.
#include "media/music_manager.h"
#include "media/sound_manager.h"

void SoundManager::SetVolume(uint8_t) {}
void MusicManager::SetVolume(uint8_t) {}
