// The credits: "credits.dat" with its colours, fonts and songs, and the two songs it names.
#include "mkworld.h"

#include "fixtures/midi_writer.h"

#include <filesystem>
#include <string>

namespace mkworld {

void writeCredits(WorldWriter& out) {
    const std::string text = "! song 34 song 35\r\n"
                             "! defaultcolor #e0c890 defaultfont 1 font 0\r\n"
                             "Varenholt\r\n"
                             "\r\n"
                             "! color #ffffff\r\n"
                             "Made by the demo world's own tools\r\n"
                             "\r\n"
                             "Maps, art and songs\r\n"
                             "drawn and played by code\r\n"
                             "\r\n"
                             "! color #90c0ff font 0\r\n"
                             "Thank you for playing\r\n";
    out.write("credits.dat", std::vector<uint8_t>(text.begin(), text.end()));

    // A slow lute for the first song and a lighter one after it.
    auto tune = [](uint8_t program, uint32_t tempo, std::vector<uint8_t> keys) {
        fixtures::MidiSongDescription d;
        d.program = program;
        d.microsecondsPerQuarter = tempo;
        for (uint8_t key : keys) d.notes.push_back({key, 76, 480});
        return fixtures::buildMidiFile(d);
    };
    std::error_code ec;
    std::filesystem::create_directories(out.folder() / "music", ec);
    out.write("music/tavern1.mid", tune(24, 650000, {57, 60, 64, 62, 60, 59, 57, 55, 57, 64, 62, 60}));
    out.write("music/tavern2.mid", tune(46, 500000, {60, 64, 67, 72, 67, 64, 65, 69, 72, 69, 65, 60}));
}

} // namespace mkworld
