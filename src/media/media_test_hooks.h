// Seams for the tests of sound and music.
#pragma once

#include "media/media_midi_stream.h"
#include "media/media_stream_buf.h"

namespace MusicManager::test {

// Songs come from opener instead of the synthesizer; null restores the synthesizer.
void SetSongOpener(SongOpener opener);
bool DevicePlaying();
bool Fading();

} // namespace MusicManager::test

namespace SoundManager::test {

// The voice's buffer, or null when the voice does not exist.
plat::SoundBuffer* VoiceBuffer(int voice);
// kFreeVoice when it holds no sound.
int32_t VoiceSound(int voice);
// The ambient slot's voice (-1 for none).
int32_t AmbientVoice(bool fading);

} // namespace SoundManager::test
