// Sound output: DirectSound-like buffers (a ring of signed 16-bit samples with a play cursor,
// volume in hundredths of a decibel, pan, frequency, looping) mixed by our own mixer into one
// signed 16-bit stereo stream. The SDL backend mixes in its audio callback; the headless backend
// mixes only when a test advances it; when no device opens the layer has none and makes no buffers.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace plat {

constexpr int32_t kVolumeMin = -10000; // silence
constexpr int32_t kVolumeMax = 0;
constexpr int32_t kPanLeft = -10000;
constexpr int32_t kPanRight = 10000;
constexpr uint32_t kFrequencyMin = 100;
constexpr uint32_t kFrequencyMax = 200000;

enum class AudioDevice { None, Sdl, Headless };

// Opens the backend's device once (later calls return what the first found). A device that does
// not open is reported once to stderr and leaves the layer with none; it is never fatal.
AudioDevice openAudio();
void closeAudio();
AudioDevice audioDevice();
// The output stream's rate (frames of two samples per second); 0 without a device.
uint32_t audioOutputRate();

class SoundBuffer {
public:
    SoundBuffer(uint32_t frames, uint32_t rate, uint16_t channels);
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;
    ~SoundBuffer();

    uint32_t frames() const { return frames_; }
    uint16_t channels() const { return channels_; }
    uint32_t ownRate() const { return rate_; }

    // Copies samples into the ring from frame 'at', wrapping past its end; one short lock.
    void write(uint32_t at, std::span<const int16_t> samples);
    void fillSilence();
    // The frame the mixer reads next; read without the lock.
    uint32_t playCursor() const { return cursor_.load(std::memory_order_acquire); }
    // Frames of the ring consumed since the buffer was made: a streaming writer's clock.
    uint64_t framesPlayed() const { return played_.load(std::memory_order_acquire); }

    void play(bool looping);
    void stop();
    bool playing() const;
    // Clamped to kVolumeMin..kVolumeMax, kPanLeft..kPanRight and kFrequencyMin..kFrequencyMax
    // (frequency 0 is the buffer's own rate).
    void setVolume(int32_t centibels);
    int32_t volume() const;
    void setPan(int32_t pan);
    int32_t pan() const;
    void setFrequency(uint32_t hz);
    // 0 while the buffer plays at its own rate.
    uint32_t frequency() const;

    // The mixer's side: adds this buffer into out (interleaved stereo, int32 accumulators).
    void mixInto(std::span<int32_t> out, uint32_t outRate);

private:
    void applyGainsLocked();

    const uint32_t frames_;
    const uint32_t rate_;
    const uint16_t channels_;
    std::vector<int16_t> ring_;
    std::atomic<uint32_t> cursor_{0};
    std::atomic<uint64_t> played_{0};
    uint32_t fraction_ = 0; // 16.16 position below one frame
    uint32_t frequency_ = 0;
    int32_t volume_ = 0, pan_ = 0;
    int32_t gainLeft_ = 65536, gainRight_ = 65536; // 16.16
    bool playing_ = false, looping_ = false;
    bool registered_ = false;
    friend std::unique_ptr<SoundBuffer> createSoundBuffer(uint32_t frames, uint32_t rate, uint16_t channels);
};

// A buffer registered with the mixer; null without a device.
std::unique_ptr<SoundBuffer> createSoundBuffer(uint32_t frames, uint32_t rate, uint16_t channels);

// Mixes every registered buffer into out (interleaved stereo) at outRate: what the callback does.
void mixAudio(std::span<int16_t> out, uint32_t outRate);

// The gain of a volume in hundredths of a decibel, 16.16.
int32_t gainOfCentibels(int32_t centibels);

namespace detail {
// The lock that the mixer and the writers share.
std::mutex& audioLock();
bool backendOpenAudio(uint32_t* rate);
void backendCloseAudio();
} // namespace detail

} // namespace plat
