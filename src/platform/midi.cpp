// The synthesizer: one per process, loaded with the first song and kept for the next ones, since
// reading the sound font is the slow part. It only runs on the thread that renders (the main one).
#include "platform/midi.h"

#include "platform/app.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#ifdef VH_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

namespace plat {
namespace {

// Shared by all reasons, so only the first is printed. closeMidi() leaves it set.
bool g_reported = false;

void reportOnce(const char* why) {
    if (g_reported) return;
    g_reported = true;
    std::fprintf(stderr, "music: %s; music stays off\n", why);
}

#ifdef VH_HAVE_FLUIDSYNTH

// Returns the first candidate that can be opened, with VH_SOUNDFONT ahead of the system paths, or
// an empty string. Whether the file really is a sound font shows only when synthAt() loads it.
std::string findSoundFont() {
    std::vector<std::string> candidates;
    if (std::string own = envOr("VH_SOUNDFONT", ""); !own.empty()) candidates.push_back(own);
    for (const char* path :
         {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
          "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3"}) {
        candidates.emplace_back(path);
    }
    for (const std::string& path : candidates) {
        if (std::ifstream(path, std::ios::binary).good()) return path;
    }
    return {};
}

struct Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    uint32_t rate = 0;
    // The synthesizer uses the settings, so it has to go first. Either may be null after a failed
    // start.
    ~Synth() {
        if (synth != nullptr) delete_fluid_synth(synth);
        if (settings != nullptr) delete_fluid_settings(settings);
    }
};
std::unique_ptr<Synth> g_synth;
// Remembers a failed load so that later songs do not repeat the slow attempt; closeMidi() clears
// it.
bool g_failed = false;

// Returns the shared synthesizer, rebuilding it when the rate differs, for example 48000 after
// 44100. Songs hold a plain pointer to it, so they must be gone before a change of rate or
// closeMidi().
Synth* synthAt(uint32_t rate) {
    if (g_synth && g_synth->rate == rate) return g_synth.get();
    g_synth.reset();
    if (g_failed) return nullptr;
    const std::string font = findSoundFont();
    if (font.empty()) {
        g_failed = true;
        reportOnce("no General MIDI sound font found");
        return nullptr;
    }
    // The synthesizer's chatter stays out of our log; failures are reported by us.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        fluid_set_log_function(level, nullptr, nullptr);
    }
    auto made = std::make_unique<Synth>();
    made->rate = rate;
    made->settings = new_fluid_settings();
    if (made->settings != nullptr) {
        // Set before the synthesizer is created, which takes its rate from these settings.
        fluid_settings_setnum(made->settings, "synth.sample-rate", static_cast<double>(rate));
        made->synth = new_fluid_synth(made->settings);
    }
    if (made->synth == nullptr || fluid_synth_sfload(made->synth, font.c_str(), 1) == FLUID_FAILED) {
        g_failed = true;
        reportOnce("the synthesizer or its sound font did not load");
        return nullptr;
    }
    g_synth = std::move(made);
    return g_synth.get();
}

// Owns its player but only borrows the synthesizer.
class FluidSong final : public MidiSong {
public:
    FluidSong(Synth* synth, fluid_player_t* player) : synth_(synth), player_(player) {}
    ~FluidSong() override {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
        // Notes still sounding would carry into the next song.
        fluid_synth_system_reset(synth_->synth);
    }
    uint32_t render(std::span<int16_t> out) override {
        const uint32_t frames = static_cast<uint32_t>(out.size() / 2);
        if (finished()) {
            std::fill(out.begin(), out.end(), int16_t{0});
            return 0;
        }
        // Left samples start at index 0 and right ones at 1, both in steps of 2, which interleaves
        // them in one buffer: 4096 samples hold 2048 frames.
        fluid_synth_write_s16(synth_->synth, static_cast<int>(frames), out.data(), 0, 2, out.data(), 1, 2);
        return frames;
    }
    bool finished() const override { return fluid_player_get_status(player_) == FLUID_PLAYER_DONE; }

private:
    Synth* synth_;
    fluid_player_t* player_;
};

#endif

} // namespace

// Looks only for the sound font and loads nothing, so openMidiSong() can still fail after a true
// answer.
bool midiAvailable() {
#ifdef VH_HAVE_FLUIDSYNTH
    if (findSoundFont().empty()) {
        reportOnce("no General MIDI sound font found");
        return false;
    }
    return true;
#else
    reportOnce("built without a MIDI synthesizer");
    return false;
#endif
}

std::unique_ptr<MidiSong> openMidiSong(const std::string& path, uint32_t rate) {
#ifdef VH_HAVE_FLUIDSYNTH
    // These cheap checks come first, so a bad path does not cost a sound font load.
    if (path.empty() || rate == 0 || fluid_is_midifile(path.c_str()) == 0) return nullptr;
    Synth* synth = synthAt(rate);
    if (synth == nullptr) return nullptr;
    fluid_player_t* player = new_fluid_player(synth->synth);
    if (player == nullptr) return nullptr;
    if (fluid_player_add(player, path.c_str()) != FLUID_OK || fluid_player_play(player) != FLUID_OK) {
        // Only the player is dropped; the loaded synthesizer stays for the next song.
        delete_fluid_player(player);
        return nullptr;
    }
    return std::make_unique<FluidSong>(synth, player);
#else
    (void)path;
    (void)rate;
    // Called just for its report on stderr.
    midiAvailable();
    return nullptr;
#endif
}

void closeMidi() {
#ifdef VH_HAVE_FLUIDSYNTH
    g_synth.reset();
    g_failed = false;
#endif
}

} // namespace plat
