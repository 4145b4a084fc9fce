// The demo's sounds, synthesized here (a few hundred milliseconds each), and its two songs: the
// meadow's and the one for war mode, under the song table's names.
#include "mkworld.h"

#include "fixtures/midi_writer.h"
#include "fixtures/sound_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace mkworld {
namespace {

constexpr double kRate = 22048.0;
constexpr double kPi = 3.14159265358979323846;

// A deterministic noise source, so that the world is the same byte for byte.
struct Noise {
    uint32_t x = 12345;
    double low = 0; // the thunder's rumble
    double next() {
        x = x * 1103515245u + 12345u;
        return static_cast<double>((x >> 8) & 0xFFFF) / 32768.0 - 1.0;
    }
};

std::vector<int16_t> shape(double seconds, double (*wave)(double t, Noise& n)) {
    Noise noise;
    std::vector<int16_t> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[i] = static_cast<int16_t>(std::clamp(wave(t, noise), -1.0, 1.0) * 20000.0);
    }
    return s;
}

double footstep(double t, Noise& n) {
    return n.next() * std::exp(-t * 40.0) * 0.8;
}
double bird(double t, Noise&) {
    const double chirp = std::fmod(t, 0.15);
    return std::sin(2 * kPi * (3000.0 + 9000.0 * chirp) * chirp) * std::exp(-chirp * 30.0) * 0.6;
}
double crackle(double t, Noise& n) {
    const double pop = n.next() > 0.97 ? 1.0 : 0.0;
    return (n.next() * 0.08 + pop * n.next()) * (0.7 + 0.3 * std::sin(2 * kPi * 3.0 * t));
}
double squelch(double t, Noise& n) {
    return (std::sin(2 * kPi * (200.0 - 300.0 * t) * t) * 0.6 + n.next() * 0.1) * std::exp(-t * 8.0);
}
double thunder(double t, Noise& n) {
    n.low = n.low * 0.98 + n.next() * 0.02;
    return n.low * 12.0 * std::exp(-t * 2.5);
}
double meadow(double t, Noise& n) {
    // A soft wind that loops without a seam: its swell has a whole number of periods.
    return n.next() * 0.05 * (0.75 + 0.25 * std::sin(2 * kPi * t / 0.8));
}
double page(double t, Noise& n) {
    return n.next() * std::sin(kPi * t / 0.12) * 0.5;
}
double drop(double t, Noise&) {
    return std::sin(2 * kPi * 180.0 * t) * std::exp(-t * 25.0);
}

struct DemoSound {
    uint32_t id;
    const char* name;
    double seconds;
    double (*wave)(double, Noise&);
};
const DemoSound kSounds[] = {
    {40, "thunder", 0.9, thunder},   {0x42, "drop", 0.15, drop},
    {0x55, "page", 0.12, page},      {100, "bird", 0.3, bird},
    {101, "campfire", 0.8, crackle}, {102, "squelch", 0.3, squelch},
    {103, "meadow", 1.6, meadow},    {299, "step1", 0.1, footstep},
    {300, "step2", 0.1, footstep},   {0x245, "desolation", 0.9, thunder},
};

fixtures::MidiSongDescription song(uint8_t program, uint32_t tempo, std::vector<uint8_t> keys,
                                   uint32_t ticks) {
    fixtures::MidiSongDescription d;
    d.program = program;
    d.microsecondsPerQuarter = tempo;
    for (uint8_t key : keys) d.notes.push_back({key, 80, ticks});
    return d;
}

} // namespace

void writeSounds(WorldWriter& out) {
    std::vector<fixtures::SoundItem> items;
    for (const DemoSound& s : kSounds) items.push_back({s.id, s.name, shape(s.seconds, s.wave)});
    out.check(fixtures::writeSounds(out.folder(), items), "sound.mul");

    // The meadow: a slow flute; war: a quick brass figure. Both under every name the roles use.
    const std::vector<uint8_t> meadowSong = fixtures::buildMidiFile(
        song(73, 600000, {67, 69, 71, 74, 71, 69, 67, 64, 62, 64, 67, 69, 67, 64, 62, 60}, 480));
    const std::vector<uint8_t> warSong =
        fixtures::buildMidiFile(song(61, 350000, {55, 55, 62, 55, 58, 60, 62, 65, 62, 60, 58, 55}, 240));
    std::error_code ec;
    std::filesystem::create_directories(out.folder() / "music", ec);
    out.write("music/meadow.mid", meadowSong);
    for (const char* name : {"music/battle1.mid", "music/battle2.mid", "music/battle3.mid"})
        out.write(name, warSong);
}

} // namespace mkworld
