// The SDL audio device: signed 16-bit stereo, mixed by our own mixer in SDL's callback. The
// callback reads sound buffers only; it touches nothing else of the program.
#include "platform/audio.h"

#include <SDL.h>

namespace plat::detail {
namespace {

SDL_AudioDeviceID g_device = 0;
uint32_t g_rate = 0;

void audioCallback(void*, Uint8* stream, int len) {
    mixAudio(std::span<int16_t>(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / 2), g_rate);
}

} // namespace

bool backendOpenAudio(uint32_t* rate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = audioCallback;
    SDL_AudioSpec have{};
    g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (g_device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    g_rate = static_cast<uint32_t>(have.freq);
    *rate = g_rate;
    SDL_PauseAudioDevice(g_device, 0);
    return true;
}

void backendCloseAudio() {
    if (g_device == 0) return;
    SDL_CloseAudioDevice(g_device);
    g_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace plat::detail
