// The mixer of sound buffers and the choice of the audio device. Every change to a buffer and the
// mixing of one chunk of output take the same lock, so the callback sees each buffer whole.
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/test_hooks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plat {
namespace {

// Rate reported for the headless device; test::advanceAudio mixes at it, so one second of output
// is 44100 frames.
constexpr uint32_t kHeadlessRate = 44100;

// Non-owning pointers in order of creation, guarded by audioLock(). The caller of
// createSoundBuffer owns each buffer, and the buffer's destructor takes its pointer out again.
std::vector<SoundBuffer*> g_buffers;
// Accumulators that mixAudio reuses from chunk to chunk under the lock, so that a chunk no larger
// than an earlier one allocates nothing.
std::vector<int32_t> g_scratch;
AudioDevice g_device = AudioDevice::None;
// Set even when no device opens, so a failed attempt is not repeated until closeAudio clears it.
bool g_opened = false;
// Not cleared by closeAudio, so the message is printed once in the life of the process.
bool g_reported = false;
uint32_t g_rate = 0;

int16_t clampSample(int32_t v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

} // namespace

std::mutex& detail::audioLock() {
    static std::mutex lock;
    return lock;
}

// Computes 65536 * 10^(centibels / 2000): -600 gives 32846, about half, and -2000 gives 6554, a
// tenth. It only attenuates, as anything from 0 up is unity, and kVolumeMin or below is exact
// silence.
int32_t gainOfCentibels(int32_t centibels) {
    if (centibels <= kVolumeMin) return 0;
    if (centibels >= 0) return 65536;
    return static_cast<int32_t>(std::lround(65536.0 * std::pow(10.0, centibels / 2000.0)));
}

// At least one frame and a rate of at least 1 keep the modulo operations on the ring valid. The
// size of ring_ is computed from frames_ and channels_, so those members must stay declared before
// it.
SoundBuffer::SoundBuffer(uint32_t frames, uint32_t rate, uint16_t channels)
    : frames_(std::max<uint32_t>(frames, 1)), rate_(std::max<uint32_t>(rate, 1)),
      channels_(channels == 2 ? 2 : 1), ring_(size_t{frames_} * channels_, 0) {}

SoundBuffer::~SoundBuffer() {
    if (!registered_) return;
    // Waits for a mix in progress to finish, so the mixer cannot be left using a pointer to a
    // destroyed buffer.
    std::lock_guard guard(detail::audioLock());
    std::erase(g_buffers, this);
}

void SoundBuffer::write(uint32_t at, std::span<const int16_t> samples) {
    std::lock_guard guard(detail::audioLock());
    // Position in samples, not frames: in a stereo ring of 100 frames, 'at' 130 is frame 30 and so
    // sample 60.
    size_t pos = size_t{at % frames_} * channels_;
    size_t done = 0;
    while (done < samples.size()) {
        // Each pass copies up to the end of the ring and goes on from its start: 10 samples at
        // position 195 of 200 go in as 5 and 5. Input longer than the ring overwrites its own
        // earlier samples.
        const size_t n = std::min(samples.size() - done, ring_.size() - pos);
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(done), n,
                    ring_.begin() + static_cast<std::ptrdiff_t>(pos));
        done += n;
        pos = (pos + n) % ring_.size();
    }
}

void SoundBuffer::fillSilence() {
    std::lock_guard guard(detail::audioLock());
    std::fill(ring_.begin(), ring_.end(), int16_t{0});
}

// Leaves the cursor alone, so a stopped buffer resumes where it was; one that ran to its end
// starts over, because mixInto put its cursor back to 0.
void SoundBuffer::play(bool looping) {
    std::lock_guard guard(detail::audioLock());
    playing_ = true;
    looping_ = looping;
}

void SoundBuffer::stop() {
    std::lock_guard guard(detail::audioLock());
    playing_ = false;
}

bool SoundBuffer::playing() const {
    std::lock_guard guard(detail::audioLock());
    return playing_;
}

void SoundBuffer::setVolume(int32_t centibels) {
    std::lock_guard guard(detail::audioLock());
    volume_ = std::clamp(centibels, kVolumeMin, kVolumeMax);
    applyGainsLocked();
}

int32_t SoundBuffer::volume() const {
    std::lock_guard guard(detail::audioLock());
    return volume_;
}

void SoundBuffer::setPan(int32_t pan) {
    std::lock_guard guard(detail::audioLock());
    pan_ = std::clamp(pan, kPanLeft, kPanRight);
    applyGainsLocked();
}

int32_t SoundBuffer::pan() const {
    std::lock_guard guard(detail::audioLock());
    return pan_;
}

void SoundBuffer::setFrequency(uint32_t hz) {
    std::lock_guard guard(detail::audioLock());
    // Zero skips the clamp because mixInto reads it as "use rate_".
    frequency_ = hz == 0 ? 0 : std::clamp(hz, kFrequencyMin, kFrequencyMax);
}

uint32_t SoundBuffer::frequency() const {
    std::lock_guard guard(detail::audioLock());
    return frequency_;
}

// A pan to one side attenuates the other channel by as many hundredths of a decibel.
void SoundBuffer::applyGainsLocked() {
    // With volume -500 and pan 1000 the left side gets -1500 and the right side -500. Sums below
    // kVolumeMin are fine, since gainOfCentibels turns them into 0.
    gainLeft_ = gainOfCentibels(volume_ - std::max(pan_, 0));
    gainRight_ = gainOfCentibels(volume_ + std::min(pan_, 0));
}

// The caller must hold audioLock(), as mixAudio does; taking it here would deadlock, as the mutex
// is not recursive. Resamples by linear interpolation and adds to out, so the caller clears out
// first.
void SoundBuffer::mixInto(std::span<int32_t> out, uint32_t outRate) {
    if (!playing_ || outRate == 0) return;
    const uint32_t freq = frequency_ != 0 ? frequency_ : rate_;
    // Source frames per output frame in 16.16: 22050 Hz into 44100 gives 32768, half a frame. The
    // shift needs 64 bits, as kFrequencyMax << 16 does not fit in 32.
    const uint64_t step = (uint64_t{freq} << 16) / outRate;
    uint32_t pos = cursor_.load(std::memory_order_relaxed);
    uint64_t frac = fraction_;
    uint64_t advanced = 0;
    const size_t outFrames = out.size() / 2;
    for (size_t i = 0; i < outFrames; ++i) {
        uint32_t next = pos + 1;
        // The last frame blends into the first when looping; otherwise it blends with itself, so
        // nothing is read past the ring.
        if (next >= frames_) next = looping_ ? 0 : pos;
        const int64_t t = static_cast<int64_t>(frac);
        int32_t left, right;
        if (channels_ == 1) {
            const int32_t a = ring_[pos], b = ring_[next];
            // Halfway (t = 32768) between 100 and 200 this gives 150. The 64-bit t keeps the
            // product from overflowing, as b - a can reach 65535.
            left = right = a + static_cast<int32_t>(((b - a) * t) >> 16);
        } else {
            const int32_t al = ring_[2 * size_t{pos}], bl = ring_[2 * size_t{next}];
            const int32_t ar = ring_[2 * size_t{pos} + 1], br = ring_[2 * size_t{next} + 1];
            left = al + static_cast<int32_t>(((bl - al) * t) >> 16);
            right = ar + static_cast<int32_t>(((br - ar) * t) >> 16);
        }
        out[2 * i] += static_cast<int32_t>((int64_t{left} * gainLeft_) >> 16);
        out[2 * i + 1] += static_cast<int32_t>((int64_t{right} * gainRight_) >> 16);
        frac += step;
        const uint64_t whole = frac >> 16;
        frac &= 0xFFFF;
        advanced += whole;
        uint64_t p = pos + whole;
        if (p >= frames_) {
            if (!looping_) {
                // A one-shot buffer stops at its end, as the device's own buffers do.
                playing_ = false;
                // Takes back the overshoot: in 100 frames, a step of 5 from frame 98 reaches 103,
                // and only 2 of those frames count as played.
                advanced -= p - frames_;
                pos = 0;
                frac = 0;
                break;
            }
            // A modulo, not one subtraction, because a single step may span a short ring several
            // times.
            p %= frames_;
        }
        pos = static_cast<uint32_t>(p);
    }
    fraction_ = static_cast<uint32_t>(frac);
    cursor_.store(pos, std::memory_order_release);
    // Added after the cursor is stored, so a reader that sees the new count also sees a cursor at
    // least as new.
    played_.fetch_add(advanced, std::memory_order_release);
}

std::unique_ptr<SoundBuffer> createSoundBuffer(uint32_t frames, uint32_t rate, uint16_t channels) {
    if (audioDevice() == AudioDevice::None) return nullptr;
    auto buffer = std::make_unique<SoundBuffer>(frames, rate, channels);
    std::lock_guard guard(detail::audioLock());
    // Marks the buffer for removal by its destructor; one built directly with the constructor is
    // never mixed.
    buffer->registered_ = true;
    g_buffers.push_back(buffer.get());
    return buffer;
}

void mixAudio(std::span<int16_t> out, uint32_t outRate) {
    std::lock_guard guard(detail::audioLock());
    if (g_scratch.size() < out.size()) g_scratch.resize(out.size());
    const std::span<int32_t> acc(g_scratch.data(), out.size());
    std::fill(acc.begin(), acc.end(), 0);
    for (SoundBuffer* buffer : g_buffers) buffer->mixInto(acc, outRate);
    // Clamped only after all buffers are summed, so loud buffers of opposite sign can still
    // cancel; 30000 + 10000 ends as 32767.
    for (size_t i = 0; i < out.size(); ++i) out[i] = clampSample(acc[i]);
}

AudioDevice openAudio() {
    if (g_opened) return g_device;
    g_opened = true;
    // Depends on the backend chosen by init, so init comes first; until then isHeadless() is true.
    if (isHeadless()) {
        g_device = AudioDevice::Headless;
        g_rate = kHeadlessRate;
    } else if (detail::backendOpenAudio(&g_rate)) {
        g_device = AudioDevice::Sdl;
    } else {
        g_device = AudioDevice::None;
        g_rate = 0;
        if (!g_reported) {
            g_reported = true;
            std::fputs("audio: no sound device opened; sound and music stay off\n", stderr);
        }
    }
    return g_device;
}

void closeAudio() {
    if (g_device == AudioDevice::Sdl) detail::backendCloseAudio();
    g_device = AudioDevice::None;
    g_rate = 0;
    g_opened = false;
}

AudioDevice audioDevice() {
    return g_device;
}

uint32_t audioOutputRate() {
    return g_rate;
}

// Without the headless device the result is silence of the requested length, and no buffer moves
// on.
std::vector<int16_t> test::advanceAudio(uint32_t frames) {
    std::vector<int16_t> out(size_t{frames} * 2, 0);
    if (g_device == AudioDevice::Headless) mixAudio(out, g_rate);
    return out;
}

} // namespace plat
