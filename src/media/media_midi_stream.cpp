/*
 * Plays one song through a looping stereo buffer. Open fills the buffer once before starting it,
 * and each later Pump renders as many frames as the play cursor has freed. Positions are running
 * frame totals, reduced to a place in the ring only when writing.
 */
#include "media/media_midi_stream.h"

#include "media/media_stream_buf.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace MusicManager {

std::unique_ptr<CMidiStream> CMidiStream::Open(const std::string& path, SongOpener opener) {
    const uint32_t rate = plat::audioOutputRate();
    if (rate == 0 || opener == nullptr) return nullptr;
    std::unique_ptr<plat::MidiSong> song = opener(path, rate);
    if (!song) return nullptr;
    std::unique_ptr<plat::SoundBuffer> buffer = plat::createSoundBuffer(rate, rate, 2);
    if (!buffer) return nullptr;
    std::unique_ptr<CMidiStream> stream(new CMidiStream(std::move(song), std::move(buffer)));
    stream->Pump();
    stream->buffer_->play(true);
    return stream;
}

CMidiStream::CMidiStream(std::unique_ptr<plat::MidiSong> song, std::unique_ptr<plat::SoundBuffer> buffer)
    : song_(std::move(song)), buffer_(std::move(buffer)) {}

void CMidiStream::Pump() {
    const uint32_t room = SoundManager::StreamRoom(*buffer_, &writeTotal_);
    if (room == 0) return;
    // Two samples a frame, zeroed first, so whatever the song does not fill, and each chunk after
    // its end, overwrites old sound with silence.
    std::vector<int16_t> chunk(size_t{room} * 2, 0);
    if (!ended_) {
        const uint32_t made = song_->render(chunk);
        if (made < room || song_->finished()) {
            ended_ = true;
            // With 1000 frames written and 300 made of 500 asked for, the song ends at frame 1300.
            endTotal_ = writeTotal_ + made;
        }
    }
    buffer_->write(static_cast<uint32_t>(writeTotal_ % buffer_->frames()), chunk);
    writeTotal_ += room;
}

bool CMidiStream::Ended() const {
    return ended_ && buffer_->framesPlayed() >= endTotal_;
}

void CMidiStream::SetVolume(int32_t volume) {
    volume = std::clamp(volume, 0, 255);
    // Hundredths of a decibel: 128 gives about -599. Zero has no logarithm and takes the minimum.
    const int32_t centibels =
        volume == 0 ? plat::kVolumeMin
                    : std::max(plat::kVolumeMin,
                               static_cast<int32_t>(std::lround(2000.0 * std::log10(volume / 255.0))));
    buffer_->setVolume(centibels);
}

} // namespace MusicManager
