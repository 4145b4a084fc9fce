// The least forms of managers whose own code is still to come. Each does nothing and logs nothing,
// or keeps just the state its callers read back; its own code replaces it here, one block at a time.
#include "core/least_managers.h"

#include "core/outgoing.h"
#include "core/unicode_speech.h"

#include "core/main_loop.h"
#include "core/main_window.h"
#include "gump/gump.h"
#include "gump/gump_manager.h"
#include "gump/input_window.h"
#include "gump/macros.h"
#include "gump/mouse_manager.h"
#include "media/intro_movie.h"
#include "media/music_manager.h"
#include "media/sound_manager.h"
#include "platform/display.h"
#include "platform/window.h"
#include "windows/options_gump.h"
#include "windows/skill_gump.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

// --- world ---------------------------------------------------------------------------------------

// Of the movement tick only its last step exists yet: the animated items.
void CObjectManager::UpdateMovement() {
    animCrap::Update();
}
// The empty bodies in this file hold no state, so calling them repeatedly or in another order
// changes nothing.
void PathManager::startup() {}
void PathManager::shutdown() {}
void MarkedMobileList::Init() {}
void WeatherManager::startup() {}
void WeatherManager::shutdown() {}
void WeatherManager::Update() {}
void WeatherManager::Clear() {}
void UpdateRange::Update() {}
void UpdatePlayerWalk() {}

// --- rendering -----------------------------------------------------------------------------------

void DirtyLightArea(const CObj*) {}
void thelightthingie::startup() {}
void thelightthingie::shutdown() {}

// --- network -------------------------------------------------------------------------------------

void PacketManager::SendTargetCancel() {}

// Starts null, and nothing here creates the object. SelectPoll reads no member and returns at
// once.
CGMSSock* g_pGMSSock = nullptr;
void CGMSSock::SelectPoll() {}

// --- game windows --------------------------------------------------------------------------------

void OptionsGump::OnChildKey(CGump*) {}
void LoadSkillNames() {}

// --- audio and video -----------------------------------------------------------------------------

MusicManager::CMusicManager* MusicManager::g_pMusicManager = nullptr;
MusicManager::CMusicManager::CMusicManager() = default;
MusicManager::CMusicManager::~CMusicManager() = default;
// Any non-zero value counts as on, 2 as well as 1. Only the option changes; no song starts or
// stops here.
void MusicManager::Enable(uint8_t on) {
    g_ConfigOptions.music = on != 0;
}
// The volume is dropped, not stored, so it cannot be read back later.
void MusicManager::SetVolume(uint8_t) {}
void MusicManager::OnMciNotify() {}
// False whatever the arguments, as no song is started.
bool MusicManager::PlaySong(uint16_t, bool, bool) {
    return false;
}
void MusicManager::Update() {}

SoundManager::CSoundManager* SoundManager::g_pSoundManager = nullptr;
SoundManager::CSoundManager::CSoundManager() = default;
SoundManager::CSoundManager::~CSoundManager() = default;
void SoundManager::Init(plat::HWND) {}
// Works like the music switch: it records the option for its readers and touches no sound.
void SoundManager::Enable(uint8_t on) {
    g_ConfigOptions.sound = on != 0;
}
void SoundManager::SetVolume(uint8_t) {}
void SoundManager::Update() {}
// No sound starts, and both play calls answer -1 whatever they are given.
int SoundManager::PlaySound(uint16_t, int32_t, int32_t, int, int32_t, int) {
    return -1;
}
int SoundManager::PlaySoundAt(uint16_t, int32_t, int32_t, int32_t, float, int, int32_t, int) {
    return -1;
}

// PlayIntroMovie returns without raising this flag, so code that waits for the movie to end has
// nothing to wait for.
bool g_bIntroPlaying = false;
void PlayIntroMovie() {}

// --- unicode speech ------------------------------------------------------------------------------

void SendUnicodeSpeech(const char16_t* text, int32_t length, int32_t mode) {
    // Null sends nothing, but an empty text still goes out, with a length of zero.
    if (text == nullptr) return;
    // Stops at length or at the first zero, whichever comes first: "hi" with length 5 gives 2. The
    // length is tested before the unit is read, so a text without a terminator is not read past
    // its length, and a negative length gives 0.
    int32_t units = 0;
    while (units < length && text[units] != 0) ++units;
    // The view borrows the caller's buffer and copies nothing, so the buffer must last through
    // this call.
    Outgoing().UnicodeSpeech(mode, std::u16string_view(text, static_cast<size_t>(units)));
}
