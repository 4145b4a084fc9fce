/*
 * Streams a cached sound record into a ring buffer that plays in a loop. Play resets the position
 * and primes the ring; repeated Update calls then top it up through stream until the play cursor
 * passes the sound's end, when Free releases the voice. Cursor and writer are compared as running
 * frame totals, not ring offsets.
 */
#include "media/media_stream_buf.h"

#include "core/data_cache.h"

#include <vector>

namespace SoundManager {
namespace {

constexpr DataFileId kSoundIndex = 7;
constexpr DataFileId kSoundData = 8;

// The record's samples (little-endian) after its header; null when the record is absent or short.
const uint8_t* soundSamples(int32_t id, uint32_t* count) {
    uint32_t length = 0;
    const uint8_t* record =
        CDHDCache::GetCacheItem(kSoundIndex, kSoundData, static_cast<uint32_t>(id), &length, nullptr);
    // An odd trailing byte is dropped: 43 bytes give one sample, 41 give none and so null.
    if (record == nullptr || length <= kSoundHeaderBytes) return nullptr;
    *count = (length - kSoundHeaderBytes) / 2;
    return *count == 0 ? nullptr : record + kSoundHeaderBytes;
}

} // namespace

// With 32768 frames, 1000 played and a total of 5000, 4000 are still ahead, leaving room for
// 28768.
uint32_t StreamRoom(const plat::SoundBuffer& buffer, uint64_t* writeTotal) {
    const uint64_t played = buffer.framesPlayed();
    if (*writeTotal < played) *writeTotal = played;
    const uint64_t ahead = *writeTotal - played;
    return ahead >= buffer.frames() ? 0 : static_cast<uint32_t>(buffer.frames() - ahead);
}

CStreamBuf::CStreamBuf(std::unique_ptr<plat::SoundBuffer> buffer) : buffer_(std::move(buffer)) {
    buffer_->fillSilence();
}

bool CStreamBuf::Play(int32_t id, int32_t pan, int32_t volume, bool loop, uint32_t frequency) {
    uint32_t count = 0;
    // An id equal to kFreeVoice would make the playing voice look free. A refusal leaves the
    // current sound untouched.
    if (id < 0 || id == kFreeVoice || soundSamples(id, &count) == nullptr) return false;
    id_ = id;
    length_ = count;
    readPos_ = 0;
    loop_ = loop;
    ended_ = false;
    // Whatever the ring holds ahead of the cursor belongs to the sound this one replaces.
    writeTotal_ = buffer_->framesPlayed();
    buffer_->setPan(pan);
    buffer_->setVolume(volume);
    buffer_->setFrequency(frequency);
    stream();
    buffer_->play(true);
    return true;
}

void CStreamBuf::Update() {
    if (IsFree()) return;
    if (ended_ && buffer_->framesPlayed() >= endTotal_) return Free();
    stream();
}

void CStreamBuf::stream() {
    uint32_t count = 0;
    const uint8_t* samples = soundSamples(id_, &count);
    if (samples == nullptr) return;
    // A patch may have changed the record under a playing voice.
    length_ = count;
    if (readPos_ > length_) readPos_ = length_;
    const uint32_t room = StreamRoom(*buffer_, &writeTotal_);
    if (room == 0) return;
    std::vector<int16_t> chunk(room, 0);
    // Runs over all the room even after the last sample, so zeros overwrite what the ring held
    // before.
    for (uint32_t k = 0; k < room; ++k) {
        if (readPos_ < length_) {
            chunk[k] = static_cast<int16_t>(samples[2 * readPos_] | (samples[2 * readPos_ + 1] << 8));
            if (++readPos_ == length_ && loop_) readPos_ = 0;
        } else if (!ended_) {
            ended_ = true;
            endTotal_ = writeTotal_ + k;
        }
    }
    // The sound filled the chunk exactly, so the loop never reached its end branch: 100 samples
    // into 100 frames at total 500 end at 600.
    if (!ended_ && readPos_ == length_) {
        ended_ = true;
        endTotal_ = writeTotal_ + room;
    }
    // Only here does the total become a ring offset: 40000 in 32768 frames gives 7232.
    buffer_->write(static_cast<uint32_t>(writeTotal_ % buffer_->frames()), chunk);
    writeTotal_ += room;
}

void CStreamBuf::Free() {
    id_ = kFreeVoice;
    loop_ = false;
    ended_ = false;
    length_ = readPos_ = 0;
    buffer_->setFrequency(0);
    buffer_->stop();
    // Nothing of the old sound may come round the ring again.
    buffer_->fillSilence();
}

} // namespace SoundManager
