// The sound manager: eight streaming voices, positional sounds and one cross-fading ambient loop.
// Failures of a single play go to the report log only; nothing here opens a box mid-play.
#include "media/media_sound_manager.h"

#include "core/config_file.h"
#include "core/report_log.h"
#include "media/media_services.h"
#include "media/media_stream_buf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>

namespace SoundManager {
namespace {

constexpr int kVoices = 8;
constexpr uint16_t kSoundCount = 1146;
// The bottom of the volume scale used here, with 0 as full volume. The literal 2500 in the
// formulas below is the same span and must change with it.
constexpr int32_t kQuietest = -2500;
// Ambient loops stay faint: from -2500 they climb by 20 per Update and reach this top after 15 of
// them.
constexpr int32_t kAmbientTop = -2200;
constexpr int32_t kAmbientStep = 20;
constexpr int32_t kNoVolume = -10000;
constexpr float kHearingTiles = 18.0f;

// voice is -1 while no voice plays the loop. An id can be set without a voice, for instance when
// it was chosen with sound off; Enable then starts it.
struct Ambient {
    uint16_t id = 0;
    int32_t voice = -1;
    int32_t volume = kNoVolume;
};

struct State {
    std::array<std::unique_ptr<CStreamBuf>, kVoices> voices;
    bool started = false; // the device opened and the voices exist
    uint8_t master = 255;
    bool on = true;
    Ambient current, fading;
    MediaRandom random{1};
};
State g_State;

bool isNone(uint16_t id) {
    return id == 0 || id == 0xFFFF;
}

// Shrinks the distance from the bottom, not the value itself: volume 0 at factor 0.5 gives -1250,
// while -2500 stays -2500 at any factor.
int32_t scaled(int32_t volume, float factor) {
    return static_cast<int32_t>(kQuietest + (2500.0f + static_cast<float>(volume)) * factor);
}

void setVoiceVolume(int32_t voice, int32_t volume) {
    if (voice < 0 || voice >= kVoices || !g_State.voices[voice]) return;
    CStreamBuf& v = *g_State.voices[voice];
    v.Buffer().setVolume(scaled(volume, v.factor));
}

void applyMaster() {
    const float factor = static_cast<float>(g_State.master) / 255.0f;
    for (auto& voice : g_State.voices) {
        if (!voice) continue;
        const int32_t present = voice->Buffer().volume();
        // Kept on the voice so that later plays and ambient steps are scaled by the same master
        // volume.
        voice->factor = factor;
        voice->Buffer().setVolume(
            static_cast<int32_t>(kQuietest + (2500.0f + static_cast<float>(present)) * factor));
    }
}

// Takes the first free voice, else the quietest busy one, whose sound is then cut off. The current
// ambient loop is exempt, but the fading one is not. Gives -1 when there is no voice to take.
int chooseVoice() {
    for (int i = 0; i < kVoices; ++i) {
        if (g_State.voices[i] && g_State.voices[i]->IsFree()) return i;
    }
    int chosen = -1;
    int32_t lowest = 0;
    for (int i = 0; i < kVoices; ++i) {
        if (!g_State.voices[i] || i == g_State.current.voice) continue;
        const int32_t volume = g_State.voices[i]->Buffer().volume();
        // Equal volumes go to the later voice: -500, -900, -900 picks the third.
        if (chosen < 0 || volume <= lowest) {
            chosen = i;
            lowest = volume;
        }
    }
    return chosen;
}

// The voice's rate for a pitch variation of p percent; 0 keeps the sound's own rate. A variation
// above 100 % could reach zero or below, so the rate is held to what the mixer plays.
uint32_t variedFrequency(int32_t p) {
    if (p <= 0) return 0;
    // With p = 10, r is 0 to 9, so the rate moves by at most 9 percent; a second draw picks up or
    // down.
    const int r = g_State.random.Next() % p;
    int32_t delta = static_cast<int32_t>(static_cast<float>(r) * 0.01f * static_cast<float>(kSoundRate));
    if (g_State.random.Next() % 2 == 0) delta = -delta;
    const int32_t frequency = static_cast<int32_t>(kSoundRate) + delta;
    if (frequency < static_cast<int32_t>(plat::kFrequencyMin)) {
        VHReport::message("SoundManager::PlaySound: frequency %d held at %u.\n", frequency,
                          plat::kFrequencyMin);
        return plat::kFrequencyMin;
    }
    return static_cast<uint32_t>(frequency);
}

// Only forgets the slot. A voice that should fall silent must be freed first.
void clearFading() {
    g_State.fading = Ambient{};
}

} // namespace

std::unique_ptr<CSoundManager> g_pSoundManager;

CSoundManager::CSoundManager() {
    VHReport::message("SoundManager::CSoundManager(): begin.\n");
    g_State = State{};
    g_State.on = g_ConfigOptions.sound;
    g_State.master = static_cast<uint8_t>(std::clamp(g_ConfigOptions.soundVol, 0, 255));
    g_State.random.Seed(static_cast<uint32_t>(std::time(nullptr)));
}

CSoundManager::~CSoundManager() {
    g_State = State{};
}

// Does nothing once started. Without an audio device started stays false, so a later call can try
// again.
void Init(plat::HWND) {
    if (g_State.started || plat::openAudio() == plat::AudioDevice::None) return;
    for (auto& voice : g_State.voices) {
        auto buffer = plat::createSoundBuffer(kVoiceFrames, kSoundRate, 1);
        if (!buffer) {
            VHReport::error("CStreamBuf::CStreamBuf: Failed to create sound buffer\n");
            // The slot stays null and the other voices are still made, which is why voices are
            // tested for null before use.
            continue;
        }
        voice = std::make_unique<CStreamBuf>(std::move(buffer));
    }
    g_State.started = true;
    if (g_State.on) applyMaster();
}

void Enable(uint8_t on) {
    g_State.on = on != 0;
    g_ConfigOptions.sound = g_State.on;
    if (g_State.on) {
        if (g_State.started) {
            applyMaster();
            for (auto& voice : g_State.voices) {
                // Voices that still hold a sound resume; switching off stopped their buffers
                // without freeing them.
                if (voice && !voice->IsFree()) voice->Buffer().play(true);
            }
        }
        // An ambient sound chosen while sound was off has an id but no voice yet, so it starts now
        // and Update raises it.
        if (!isNone(g_State.current.id) && g_State.current.voice == -1) {
            g_State.current.voice = PlaySound(g_State.current.id, 0, g_State.current.volume, 1, 0, 0);
        }
        return;
    }
    // The fading loop is freed rather than just stopped, so it does not come back when sound is
    // switched on again.
    if (g_State.started && g_State.fading.voice >= 0 && g_State.voices[g_State.fading.voice]) {
        g_State.voices[g_State.fading.voice]->Free();
    }
    clearFading();
    // Starts the current loop from the bottom again, so it fades in after the next Enable.
    g_State.current.volume = kQuietest;
    if (!g_State.started) return;
    for (auto& voice : g_State.voices) {
        if (voice) voice->Buffer().stop();
    }
}

// Before Init the value is only stored, and Init applies it.
void SetVolume(uint8_t volume) {
    g_State.master = volume;
    if (g_State.started) applyMaster();
}

// Gives the index of the voice, or -1 when sound is off, the id is out of range, no device was
// opened or the play fails.
int PlaySound(uint16_t id, int32_t pan, int32_t volume, int loop, int32_t pitchVariation,
              int allowDuplicate) {
    id = GetMediaServices().remapSound(id);
    if (!g_State.on || id >= kSoundCount || !g_State.started) return -1;
    // Without duplicates, a voice already holding this id is returned as it is: not restarted, and
    // its pan and volume unchanged.
    if (allowDuplicate == 0) {
        for (int i = 0; i < kVoices; ++i) {
            if (g_State.voices[i] && g_State.voices[i]->SoundId() == id) return i;
        }
    }
    const int chosen = chooseVoice();
    if (chosen < 0) return -1;
    CStreamBuf& voice = *g_State.voices[chosen];
    const uint32_t frequency = variedFrequency(pitchVariation);
    if (!voice.Play(id, pan, scaled(volume, voice.factor), loop != 0, frequency)) return -1;
    return chosen;
}

int PlaySoundIfEnabled(uint16_t id, int32_t pan, int32_t volume) {
    if (!g_State.on) return -1;
    return PlaySound(id, pan, volume, 0, 0, 0);
}

// Turns distance into volume and direction into pan, then plays as usual. Gives -1 without a
// player, as there is no listener to measure from.
int PlaySoundAt(uint16_t id, int32_t x, int32_t y, int32_t, float volumeScale, int loop,
                int32_t pitchVariation, int allowDuplicate) {
    const MediaServices& services = GetMediaServices();
    int32_t px = 0, py = 0;
    if (!services.playerPosition(&px, &py)) return -1;
    const float a =
        std::min(static_cast<float>(services.distanceFromPlayer(x, y)) * (1.0f / kHearingTiles), 1.0f);
    // At 9 tiles a is 0.5, so a scale of 1 gives -1250; from 18 tiles on it is -2500. The scale
    // multiplies the loss, so a larger one is quieter.
    const int32_t volume = static_cast<int32_t>(a * volumeScale * static_cast<float>(kQuietest));
    // Pan follows x - y relative to the player: a difference of 18 gives 1250, and 36 or more the
    // full 2500. Moving equally in x and y keeps the sound centred.
    const int32_t dx = (x - y) - (px - py);
    const float p = std::clamp(static_cast<float>(dx) * 0.5f * (1.0f / kHearingTiles), -1.0f, 1.0f);
    int32_t pan = static_cast<int32_t>(p * 2500.0f);
    if (g_ConfigOptions.reverseSpeakers) pan = -pan;
    return PlaySound(id, pan, volume, loop, pitchVariation, allowDuplicate);
}

void SetAmbientSound(uint16_t id) {
    Ambient& current = g_State.current;
    Ambient& fading = g_State.fading;
    if (id == current.id) return;
    // Going back to the loop still fading out swaps the two slots, so it rises again from its
    // present volume on the same voice instead of restarting.
    if (id == fading.id && !isNone(id) && fading.voice != -1) {
        std::swap(current, fading);
        return;
    }
    if (fading.voice >= 0 && fading.voice != current.voice && g_State.voices[fading.voice]) {
        // The slot is taken over: the sound it held would otherwise loop on unheard forever.
        g_State.voices[fading.voice]->Free();
    }
    // The old loop keeps its voice and volume and sinks from there in Update; the new one starts
    // at the bottom. With no new id, only the fade-out remains.
    fading = current;
    current = Ambient{id, -1, kQuietest};
    if (isNone(id)) return;
    current.voice = PlaySound(id, 0, kQuietest, 1, 0, 0);
    // The new sound can land on the old loop's voice, as the current slot was just emptied and no
    // longer protects it. The fading slot must then let go, or Update would lower and finally free
    // the new sound.
    if (current.voice != -1 && current.voice == fading.voice) clearFading();
}

uint16_t GetAmbientSound() {
    return g_State.current.id;
}

// Feeds the voices first, then moves both ambient loops one step, so a change of loop is a
// cross-fade over successive calls.
void Update() {
    if (!g_State.on || !g_State.started) return;
    for (auto& voice : g_State.voices) {
        if (voice) voice->Update();
    }
    Ambient& fading = g_State.fading;
    if (fading.voice != -1) {
        fading.volume -= kAmbientStep;
        if (fading.volume <= kQuietest) {
            // The faded-out loop gives its voice back instead of looping on unheard.
            if (fading.voice >= 0 && fading.voice < kVoices && g_State.voices[fading.voice]) {
                g_State.voices[fading.voice]->Free();
            }
            clearFading();
        } else {
            setVoiceVolume(fading.voice, fading.volume);
        }
    }
    Ambient& current = g_State.current;
    // A loop without a voice keeps its volume and waits for Enable.
    if (current.voice != -1) {
        current.volume = std::min(current.volume + kAmbientStep, kAmbientTop);
        setVoiceVolume(current.voice, current.volume);
    }
}

} // namespace SoundManager

#include "media/media_test_hooks.h"

// The pointer is borrowed: the voice owns the buffer, and destroying the manager ends both.
plat::SoundBuffer* SoundManager::test::VoiceBuffer(int voice) {
    if (voice < 0 || voice >= kVoices || !g_State.voices[voice]) return nullptr;
    return &g_State.voices[voice]->Buffer();
}

// A missing voice or an index out of range reads as free.
int32_t SoundManager::test::VoiceSound(int voice) {
    if (voice < 0 || voice >= kVoices || !g_State.voices[voice]) return kFreeVoice;
    return g_State.voices[voice]->SoundId();
}

// -1 when that slot has no voice.
int32_t SoundManager::test::AmbientVoice(bool fading) {
    return fading ? g_State.fading.voice : g_State.current.voice;
}
