/*
 * Times one second of audio per iteration: the first benchmark sets up its voices once and then
 * mixes them repeatedly, while the second copies equally many source samples as a memory-bound
 * floor. Both draw their input from the same generator.
 */
#include "platform/audio.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// The mixer: 32 looping voices at 22,048 per second, each panned and at its own volume, resampled
// into one second of 44,100 stereo output; against a plain copy of the same voices' samples.
namespace {

constexpr int kVoices = 32;
constexpr uint32_t kVoiceRate = 22048;
constexpr uint32_t kOutRate = 44100;

std::vector<int16_t> voiceSamples(int v) {
    std::vector<int16_t> s(kVoiceRate);
    // The subtraction wraps in unsigned arithmetic and the narrowing cast brings it back to -2000
    // ... 1999: for v = 0, i = 1, 3 - 2000 ends as -1997.
    for (uint32_t i = 0; i < kVoiceRate; ++i) s[i] = static_cast<int16_t>((i * (v + 3)) % 4000 - 2000);
    return s;
}

void BM_MixOneSecond32Voices(benchmark::State& state) {
    plat::openAudio();
    std::vector<std::unique_ptr<plat::SoundBuffer>> voices;
    for (int v = 0; v < kVoices; ++v) {
        auto b = plat::createSoundBuffer(kVoiceRate, kVoiceRate, 1);
        if (!b) {
            state.SkipWithError("no audio device");
            return;
        }
        b->write(0, voiceSamples(v));
        b->setPan(-2000 + 125 * v);
        b->setVolume(-100 * (v % 8));
        // Rates run from 21,748 to 22,368 in steps of 20, so no two voices share a resampling
        // ratio.
        b->setFrequency(kVoiceRate - 300 + 20 * static_cast<uint32_t>(v));
        b->play(true);
        voices.push_back(std::move(b));
    }
    // Two samples, left and right, per output frame.
    std::vector<int16_t> out(size_t{kOutRate} * 2);
    for (auto _ : state) {
        plat::mixAudio(out, kOutRate);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Inverting the rate gives 100 x seconds per iteration, a percentage because each iteration
    // yields one second of sound: 5 ms reads as 0.5.
    state.counters["share_of_core_pct"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixOneSecond32Voices)->Unit(benchmark::kMillisecond);

void BM_CopyOneSecond32Voices(benchmark::State& state) {
    std::vector<std::vector<int16_t>> voices;
    for (int v = 0; v < kVoices; ++v) voices.push_back(voiceSamples(v));
    std::vector<int16_t> out(size_t{kVoiceRate} * kVoices);
    for (auto _ : state) {
        for (int v = 0; v < kVoices; ++v) {
            // Each voice has its own 22,048-sample slot; the length is in bytes, two per sample.
            std::memcpy(out.data() + size_t{kVoiceRate} * static_cast<size_t>(v), voices[v].data(),
                        kVoiceRate * 2);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyOneSecond32Voices)->Unit(benchmark::kMillisecond);

} // namespace
