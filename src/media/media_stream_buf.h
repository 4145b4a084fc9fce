// A voice of the sound manager: a ring that loops for the life of the program, into which the
// voice streams its sound ahead of the play cursor and silence once the sound is over.
#pragma once

#include "platform/audio.h"

#include <cstdint>
#include <memory>

namespace SoundManager {

constexpr uint32_t kVoiceFrames = 32768; // 65,536 bytes of 16-bit mono
constexpr uint32_t kSoundRate = 22048;
constexpr uint32_t kSoundHeaderBytes = 40;
constexpr int32_t kFreeVoice = 0xFFFF;

// Frames a streaming writer may add at writeTotal without reaching the play cursor; a writer that
// fell behind resumes at the cursor.
uint32_t StreamRoom(const plat::SoundBuffer& buffer, uint64_t* writeTotal);

class CStreamBuf {
public:
    explicit CStreamBuf(std::unique_ptr<plat::SoundBuffer> buffer);

    // Starts the sound at the play cursor; false when its record is missing or too short.
    bool Play(int32_t id, int32_t pan, int32_t volume, bool loop, uint32_t frequency);
    // Streams on; frees the voice once the sound has been heard to its end.
    void Update();
    void Free();

    int32_t SoundId() const { return id_; }
    bool IsFree() const { return id_ == kFreeVoice; }
    plat::SoundBuffer& Buffer() { return *buffer_; }
    float factor = 1.0f;

private:
    void stream();

    std::unique_ptr<plat::SoundBuffer> buffer_;
    int32_t id_ = kFreeVoice;
    uint32_t length_ = 0;  // samples
    uint32_t readPos_ = 0; // next sample of the sound to stream
    bool loop_ = false;
    bool ended_ = false;
    uint64_t writeTotal_ = 0;
    uint64_t endTotal_ = 0; // the frame count at which the last sample has played
};

} // namespace SoundManager
