// The stream player's own state, shared by its units (chunk reading, audio output, playback) and
// by the tests and the fuzz target that drive the chunk reader on bytes in memory.
#pragma once

#include "media/media_movie_audio.h"
#include "media/media_movie_dct.h"
#include "media/media_movie_palette.h"
#include "media/media_movie_player.h"
#include "platform/audio.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace movie {

constexpr size_t kQmWorkBytes = 32768;
constexpr size_t kQmVideoRingBytes = 700000;
constexpr size_t kQmAudioRingBytes = 300000;
constexpr uint32_t kQmQueueEntries = 24;
constexpr uint32_t kQmReadAheadLimit = 22;
constexpr uint32_t kQmVoiceFrames = 8192; // 32,768 bytes of 16-bit stereo

// What QmReadChunk gives.
enum QmRead : int32_t {
    kQmReadError = -2, // a bad or unknown chunk, skipped by its size
    kQmReadEnd = -1,
    kQmReadHeader = 0,
    kQmReadVideo = 1,
    kQmReadAudio = 2,
    kQmReadFull = 3, // a ring has no room yet: the chunk waits for the next read
    kQmReadSkipped = 4,
};

class QmSource {
public:
    virtual ~QmSource() = default;
    // Bytes read (fewer at the end of the data).
    virtual size_t read(uint8_t* to, size_t n) = 0;
    virtual bool skip(size_t n) = 0;
    // Steps back over bytes just read.
    virtual void back(size_t n) = 0;
};
std::unique_ptr<QmSource> QmFileSource(const char* path);
std::unique_ptr<QmSource> QmMemorySource(std::span<const uint8_t> bytes);

struct QmEntry {
    uint32_t offset = 0, bytes = 0;
    int32_t frame = 0; // the frame number, or the audio's frame stamp
    int32_t kind = 0;  // the video frame type, or the audio chunk number
};

// A queue of payloads stored whole in a ring; one writer, one reader. The space of entries not yet
// taken is never handed out again.
class QmRing {
public:
    explicit QmRing(size_t bytes) : bytes_(bytes) {}
    size_t size() const { return bytes_.size(); }
    uint8_t* data() { return bytes_.data(); }
    uint32_t count() const {
        return writeCount_.load(std::memory_order_acquire) - readCount_.load(std::memory_order_acquire);
    }
    // Where n bytes would go, or -1 while the ring or the queue is full.
    int64_t place(uint32_t n) const;
    void push(uint32_t offset, uint32_t n, int32_t frame, int32_t kind);
    // The oldest entry; null when empty.
    const QmEntry* front() const;
    void pop();
    void clear();

private:
    std::vector<uint8_t> bytes_;
    QmEntry entries_[kQmQueueEntries];
    std::atomic<uint32_t> readCount_{0}, writeCount_{0};
    uint32_t writePos_ = 0;
};

// The audio thread and the voice it feeds.
struct QmAudioOut {
    std::unique_ptr<plat::SoundBuffer> voice; // null in no-device mode
    std::atomic<bool> started{false};         // set once the voice (or no-device mode) is ready
    bool noDevice = false;
    uint32_t rate = 22050;
    uint64_t writeTotal = 0;           // frames handed to the voice
    std::atomic<uint64_t> audioEnd{0}; // writeTotal after the last frames of the movie's own sound
    std::atomic<uint64_t> played{0};   // frames heard (simulated without a device)
    uint32_t lastMs = 0, carry = 0;
    uint32_t entryDone = 0; // frames of the oldest entry already handed over
    std::atomic<int32_t> clock{0};
    std::atomic<bool> run{false};
    std::atomic<uint32_t> passes{0};
    std::thread thread;
};

struct QmPlayerContext {
    QmPlayer* player = nullptr;
    std::unique_ptr<QmSource> source;
    std::vector<uint8_t> work = std::vector<uint8_t>(kQmWorkBytes);
    QmRing video{kQmVideoRingBytes};
    QmRing audio{kQmAudioRingBytes};
    int32_t videoChunks = 0, audioChunks = 0;
    int32_t lastRead = kQmReadSkipped;
    bool endOfFile = false;
    // A chunk whose payload waits for room in its ring.
    bool pendingVideo = false, pendingAudio = false;
    uint32_t pendingBytes = 0;
    int32_t pendingType = 0;
    QmAudioDecoder decoder;
    QmAudioOut out;
    QmPaletteState palette;
    QmDctState dct;
    plat::Dib frames[2];
    plat::Surface16 frame[2]; // current, previous
    bool videoOpen = false;
    bool opened = false;
    uint32_t startMs = 0, endMs = 0;
    std::thread playerThread;
    std::mutex lock;
    std::condition_variable stateChanged;
};

// A context over a source, for playback or for reading chunks alone (the record may be a fresh one).
std::unique_ptr<QmPlayerContext> QmMakeContext(QmPlayer* player, std::unique_ptr<QmSource> source);
// The first chunk decides whether the file has audio; then the pre-read fills the queues.
void QmPreRead(QmPlayerContext& ctx);
int32_t QmReadChunk(QmPlayerContext& ctx);
void QmReadAhead(QmPlayerContext& ctx);
// Decodes the oldest video entry into the current frame surface.
void QmDecodeVideoFrame(QmPlayerContext& ctx, const QmEntry& entry);

void QmAudioCreateBuffer(QmPlayerContext& ctx);
bool QmStartAudioThread(QmPlayerContext& ctx);
// Stops the audio thread and waits for it.
void QmStopAudioThread(QmPlayerContext& ctx);
void QmAudioReleaseBuffer(QmPlayerContext& ctx);
// One pass of the audio thread: hands queued audio (or silence) to the voice.
void QmAudioPass(QmPlayerContext& ctx);
// Waits (a bounded time) until the movie's own sound handed to the voice has been heard.
void QmAudioDrain(QmPlayerContext& ctx);

namespace test {
// The audio thread's pause between passes (plat::sleepMs unless set; null restores it).
void SetAudioPause(void (*pause)(uint32_t ms));
} // namespace test

} // namespace movie
