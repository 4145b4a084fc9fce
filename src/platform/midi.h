// Standard MIDI files rendered by a software synthesizer with a General MIDI sound font, into
// signed 16-bit stereo that a sound buffer then plays. Without the synthesizer or a sound font the
// layer reports that once and opens no song.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace plat {

class MidiSong {
public:
    virtual ~MidiSong() = default;
    // Fills out (interleaved stereo) and returns the frames that still belong to the song; fewer
    // than asked (the rest silence) once it has ended.
    virtual uint32_t render(std::span<int16_t> out) = 0;
    virtual bool finished() const = 0;
};

// True when songs can be played; the first false answer is reported to stderr.
bool midiAvailable();
// The song at path rendered at rate; null when it cannot be read or no synthesizer is there.
std::unique_ptr<MidiSong> openMidiSong(const std::string& path, uint32_t rate);
// Releases the synthesizer; the next song loads it again.
void closeMidi();

} // namespace plat
