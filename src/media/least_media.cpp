// The least forms of sound, music and the intro movie: nothing plays, and the enable switches only
// keep the option their callers read back. Their own code replaces them here.
#include "core/config_file.h"
#include "media/media_intro_movie.h"
#include "media/media_music_manager.h"
#include "media/media_sound_manager.h"

std::unique_ptr<MusicManager::CMusicManager> MusicManager::g_pMusicManager;
MusicManager::CMusicManager::CMusicManager() = default;
MusicManager::CMusicManager::~CMusicManager() = default;
void MusicManager::Enable(uint8_t on) {
    g_ConfigOptions.music = on != 0;
}
void MusicManager::SetVolume(uint8_t) {}
void MusicManager::OnMciNotify() {}
bool MusicManager::PlaySong(uint16_t, bool, bool) {
    return false;
}
void MusicManager::Update() {}

std::unique_ptr<SoundManager::CSoundManager> SoundManager::g_pSoundManager;
SoundManager::CSoundManager::CSoundManager() = default;
SoundManager::CSoundManager::~CSoundManager() = default;
void SoundManager::Init(plat::HWND) {}
void SoundManager::Enable(uint8_t on) {
    g_ConfigOptions.sound = on != 0;
}
void SoundManager::SetVolume(uint8_t) {}
void SoundManager::Update() {}
int SoundManager::PlaySound(uint16_t, int32_t, int32_t, int, int32_t, int) {
    return -1;
}
// Only the background sound asked for is kept.
namespace {
uint16_t g_AmbientSound = 0;
} // namespace
void SoundManager::SetAmbientSound(uint16_t id) {
    g_AmbientSound = id;
}
uint16_t SoundManager::GetAmbientSound() {
    return g_AmbientSound;
}
int SoundManager::PlaySoundAt(uint16_t, int32_t, int32_t, int32_t, float, int, int32_t, int) {
    return -1;
}

bool g_bIntroPlaying = false;
void PlayIntroMovie() {}
