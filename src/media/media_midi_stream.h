// The music device: one song rendered by the synthesizer into a streaming sound buffer, kept a
// second ahead of the play cursor by the per-frame update.
#pragma once

#include "platform/audio.h"
#include "platform/midi.h"

#include <cstdint>
#include <memory>
#include <string>

namespace MusicManager {

using SongOpener = std::unique_ptr<plat::MidiSong> (*)(const std::string& path, uint32_t rate);

class CMidiStream {
public:
    // Null when there is no sound device or the song does not open.
    static std::unique_ptr<CMidiStream> Open(const std::string& path, SongOpener opener);

    // Renders ahead of the play cursor.
    void Pump();
    // The song has been heard to its end.
    bool Ended() const;
    // 0..255, our own gain: the system's mixer is never touched.
    void SetVolume(int32_t volume);

private:
    CMidiStream(std::unique_ptr<plat::MidiSong> song, std::unique_ptr<plat::SoundBuffer> buffer);

    std::unique_ptr<plat::MidiSong> song_;
    std::unique_ptr<plat::SoundBuffer> buffer_;
    uint64_t writeTotal_ = 0;
    uint64_t endTotal_ = 0;
    bool ended_ = false;
};

} // namespace MusicManager
