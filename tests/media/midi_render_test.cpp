/*
 * Writes a two-note MIDI file, renders it in blocks through the platform's synthesizer, and
 * expects audible samples, an end within a fixed number of blocks, and a null song for a missing
 * path.
 */
#include "fixtures/midi_writer.h"
#include "platform/midi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// A song of our own through the real synthesizer: it sounds, and it ends.
TEST(MidiRender, ASongOfOurOwnSoundsAndEnds) {
    if (!plat::midiAvailable()) GTEST_SKIP() << "no synthesizer or sound font";
    fixtures::MidiSongDescription d;
    d.program = 73;
    d.microsecondsPerQuarter = 250000;
    d.notes = {{60, 100, 480}, {64, 100, 480}};
    const std::vector<uint8_t> bytes = fixtures::buildMidiFile(d);
    // The process id keeps test runs in parallel from sharing a file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vh_midi_" + std::to_string(getpid()) + ".mid");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is opened.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::unique_ptr<plat::MidiSong> song = plat::openMidiSong(path.string(), 44100);
    ASSERT_NE(song, nullptr);
    // 4410 stereo frames are 100 ms at 44100 Hz, so 100 blocks make ten seconds.
    std::vector<int16_t> out(4410 * 2);
    int peak = 0;
    uint32_t blocks = 0;
    while (!song->finished() && blocks < 100) {
        song->render(out);
        for (int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
        ++blocks;
    }
    EXPECT_GT(peak, 100);
    EXPECT_TRUE(song->finished());
    // Half a second of notes, then the release: well within ten seconds.
    EXPECT_LT(blocks, 100u);
    EXPECT_EQ(plat::openMidiSong((path.string() + ".none"), 44100), nullptr);
    song.reset();
    std::filesystem::remove(path);
}

} // namespace
