// The music manager: a song table, one song at a time, a fade-out before the next one, combat
// music in war mode, and the cycle of songs driven by the end-of-song notification.
#include "media/media_music_manager.h"

#include "core/config_file.h"
#include "core/file_manager.h"
#include "core/report_log.h"
#include "core/time_source.h"
#include "media/media_midi_stream.h"
#include "media/media_services.h"
#include "media/media_test_hooks.h"
#include "platform/fs.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

namespace MusicManager {
namespace {

constexpr int32_t kPollEvery = 36;
// Taken off the volume at each Update. From 255, 25 steps leave 5 and the 26th ends the fade,
// about two seconds in all.
constexpr int32_t kFadeStep = 10;
constexpr uint32_t kKeepPlayingMs = 10000;
constexpr uint16_t kWorldSongs = 9;
constexpr uint16_t kWarSong = 38;
constexpr uint16_t kWarSongs = 3;

// fade is subtracted from volume only on the way to the device, so volume keeps the user's
// setting. queuedFile and queuedSong count only while fading is set. next belongs to the
// end-of-song cycle and is independent of current.
struct State {
    std::unique_ptr<CMidiStream> device;
    bool endReported = false;
    uint16_t current = 0, next = 0;
    uint32_t startTime = 0;
    int32_t countdown = 0;
    bool on = true;
    int32_t volume = 255;
    bool volumeApplied = false;
    bool fading = false;
    int32_t fade = 0;
    std::string queuedFile;
    uint16_t queuedSong = 0;
    MediaRandom random{1};
    SongOpener opener = plat::openMidiSong;
};
State g_State;

enum class Start { Started, Queued, Refused };

int32_t outputVolume() {
    return std::clamp(g_State.volume - g_State.fade, 0, 255);
}

// A song that has ended keeps its device open until someone closes it, so a non-null device alone
// does not mean music is sounding.
bool devicePlaying() {
    return g_State.device && !g_State.device->Ended();
}

// A song closed before its end tells the window so, as the device would; only a normal end moves
// the cycle on.
void closeDevice() {
    if (!g_State.device) return;
    // Asked before the reset, since afterwards there is no device left to ask.
    const bool aborted = !g_State.device->Ended();
    g_State.device.reset();
    g_State.endReported = false;
    if (aborted)
        plat::post(GetMediaServices().notifyWindow(), plat::MM_MCINOTIFY, plat::MCI_NOTIFY_ABORTED, 0);
}

bool opensForReading(const std::string& path) {
    std::FILE* file = plat::openFile(path, "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

// Starts the file at once only when nothing sounds. Otherwise it begins a fade, or lets a running
// one go on, and remembers the request; a later request overwrites an earlier one, so only the
// last is played.
Start playMidiFile(const std::string& file, uint16_t song, bool replace) {
    if (!g_State.on) return Start::Started;
    if (devicePlaying() || g_State.fading) {
        g_State.fading = true;
        g_State.queuedFile = file;
        g_State.queuedSong = song;
        return Start::Queued;
    }
    // Here the device holds a finished song. Without replace the request is refused, which leaves
    // the closing and the next song to OnMciNotify.
    if (g_State.device) {
        if (!replace) return Start::Refused;
        closeDevice();
    }
    g_State.device = CMidiStream::Open(plat::hostPath(BuildSongPath(file)), g_State.opener);
    if (!g_State.device) return Start::Refused;
    g_State.device->SetVolume(outputVolume());
    g_State.endReported = false;
    return Start::Started;
}

void started(uint16_t song) {
    g_State.current = song;
    g_State.startTime = g_TimeSource();
}

// Keeps the kind of music in step with war mode. Changes into or out of combat music are forced,
// so they pass the ten-second hold in PlaySong and fade the old song out.
void pollSongChoice() {
    const int war = GetMediaServices().playerWarMode();
    if (war < 0) return;
    const bool warPlaying =
        devicePlaying() && g_State.current >= kWarSong && g_State.current < kWarSong + kWarSongs;
    if (war == 1 && g_ConfigOptions.combatMusic) {
        if (!warPlaying)
            PlaySong(static_cast<uint16_t>(kWarSong + g_State.random.Next() % kWarSongs), true, true);
    } else if (warPlaying) {
        PlaySong(static_cast<uint16_t>(g_State.random.Next() % kWorldSongs), true, true);
    } else if (!devicePlaying()) {
        // Neither forced nor replacing. A draw equal to the current song starts nothing, and the
        // next poll draws again.
        PlaySong(static_cast<uint16_t>(g_State.random.Next() % kWorldSongs), false, false);
    }
}

// Lowers the sounding song one step, or, once the volume would drop below zero or the song has
// ended by itself, closes it and starts the queued one.
void stepFade() {
    g_State.fade += kFadeStep;
    if (g_State.volume - g_State.fade >= 0 && devicePlaying()) {
        g_State.device->SetVolume(outputVolume());
        return;
    }
    // The fade must be cleared and the device closed before playMidiFile runs, or it would queue
    // the same song again.
    g_State.fade = 0;
    g_State.fading = false;
    closeDevice();
    const std::string file = std::move(g_State.queuedFile);
    g_State.queuedFile.clear();
    if (playMidiFile(file, g_State.queuedSong, true) == Start::Started) started(g_State.queuedSong);
}

} // namespace

// The names of the installed music files by song number.
const std::array<const char*, kSongCount> kSongTable = {
    "wander1.mid",   "wander2.mid", "wander3.mid", "wander4.mid", "wander5.mid",  "wander6.mid",
    "wander7.mid",   "wander8.mid", "wander9.mid", "place09.mid", "place10.mid",  "place11.mid",
    "place12.mid",   "place13.mid", "place14.mid", "place15.mid", "place16.mid",  "place17.mid",
    "place18.mid",   "place19.mid", "place20.mid", "place21.mid", "place22.mid",  "place23.mid",
    "place24.mid",   "cave.mid",    "dungeon.mid", "forest.mid",  "town.mid",     "jungle.mid",
    "mountains.mid", "meadow.mid",  "sailing.mid", "swamp.mid",   "tavern1.mid",  "tavern2.mid",
    "tavern3.mid",   "tavern4.mid", "battle1.mid", "battle2.mid", "battle3.mid",  "approach.mid",
    "death.mid",     "victory.mid", "place44.mid", "place45.mid", "dungeon2.mid", "place47.mid",
    "place48.mid",
};

std::unique_ptr<CMusicManager> g_pMusicManager;

// The state lives in g_State, not in the object. Construction resets all of it, including a song
// opener set earlier by a test.
CMusicManager::CMusicManager() {
    VHReport::message("MusicManager::CMusicManager(): begin.\n");
    g_State = State{};
    g_State.volume = std::clamp(g_ConfigOptions.musicVol, 0, 255);
    g_State.on = g_ConfigOptions.music;
    g_State.random.Seed(static_cast<uint32_t>(std::time(nullptr)));
    if (g_State.on) plat::midiAvailable();
}

CMusicManager::~CMusicManager() {
    // Reset directly rather than through closeDevice, so no aborted notice is posted at exit.
    g_State.device.reset();
    g_State = State{};
}

std::string BuildSongPath(const std::string& file) {
    const std::string relative = "music\\" + file;
    const std::string hd = CApp::get_HDpath(relative);
    if (opensForReading(hd)) return hd;
    if (const char* cd = FileManager::getCDPath(); cd != nullptr && *cd != '\0') {
        const std::string onCd = FileManager::inFolder(cd, relative);
        if (opensForReading(onCd)) return onCd;
    }
    return {};
}

// True also covers a queued file and music that is switched off. The file carries song number 0,
// which becomes the current song only if it went through the queue.
bool PlayMidiFile(const std::string& file, bool replace) {
    return playMidiFile(file, 0, replace) != Start::Refused;
}

// True means the request was accepted, not that the song sounds: it may be queued, held back,
// already current, or music may be off. False means shutdown, a number outside the table, or a
// refused start.
bool PlaySong(uint16_t song, bool replaceNow, bool force) {
    // Remapped first, so the range check and the comparison with the current song see the final
    // number.
    song = GetMediaServices().remapSong(song);
    if (GetMediaServices().shutdownStarted()) {
        VHReport::error(
            "MusicManager::PlaySong: 'shutdownSequenceStarted'. program would probably crash if we did not "
            "'return FALSE'!\n");
        return false;
    }
    // An unforced request leaves a young song alone: one started at 5000 ms is kept until 15000
    // ms.
    if (devicePlaying() && !force && g_TimeSource() < g_State.startTime + kKeepPlayingMs) return true;
    if (song >= kSongCount) return false;
    if (!g_State.on || song == g_State.current) return true;
    const Start result = playMidiFile(kSongTable[song], song, replaceNow);
    if (result == Start::Refused) return false;
    // The configured volume is read again with the first song accepted. If that song was queued,
    // the device here is still the one fading out, and outputVolume keeps its fade.
    if (!g_State.volumeApplied) {
        g_State.volume = g_ConfigOptions.musicVol & 255;
        if (g_State.device) g_State.device->SetVolume(outputVolume());
        g_State.volumeApplied = true;
    }
    // A queued song becomes the current one when the fade ends and it really starts.
    if (result == Start::Started) started(song);
    return true;
}

void Stop() {
    closeDevice();
}

// Switching on starts nothing here; a later poll in Update picks a song.
void Enable(uint8_t on) {
    g_State.on = on != 0;
    g_ConfigOptions.music = g_State.on;
    if (!g_State.on) closeDevice();
}

void SetVolume(uint8_t volume) {
    g_State.volume = volume;
    if (g_State.device) g_State.device->SetVolume(outputVolume());
}

// Pump runs before the end is tested. endReported limits the notice to one per song, since the
// ended device may stay open for several ticks.
void Update() {
    if (g_State.device) {
        g_State.device->Pump();
        if (g_State.device->Ended() && !g_State.endReported) {
            g_State.endReported = true;
            plat::post(GetMediaServices().notifyWindow(), plat::MM_MCINOTIFY, plat::MCI_NOTIFY_SUCCESSFUL, 0);
        }
    }
    // The countdown starts at 0, so the first Update polls at once.
    if (--g_State.countdown <= 0) {
        g_State.countdown = kPollEvery;
        if (g_State.on) pollSongChoice();
    }
    // Stepped after the poll, so a fade begun there takes its first step in the same tick.
    if (g_State.fading) stepFade();
}

void OnMciNotify(plat::WPARAM code) {
    // Aborted songs stop here; otherwise closing one to make way for another would also advance
    // the cycle.
    if (code != plat::MCI_NOTIFY_SUCCESSFUL) return;
    // The finished song's device is closed, so that the next one can open.
    if (g_State.device && g_State.device->Ended()) g_State.device.reset();
    // On failure next stays as it is, and the same song is tried at the following notice.
    if (!PlaySong(g_State.next, false, false)) return;
    ++g_State.next;
    const int war = GetMediaServices().playerWarMode();
    // The wrap depends on the mode: combat goes from 40 back to 38, peace from 8 to 0, and without
    // a player the whole table runs to 48 before 0.
    if (war == 1 && g_ConfigOptions.combatMusic) {
        if (g_State.next >= 41) g_State.next = kWarSong;
    } else if (war >= 0) {
        if (g_State.next >= kWorldSongs) g_State.next = 0;
    } else if (g_State.next >= kSongCount) {
        g_State.next = 0;
    }
}

uint16_t CurrentSong() {
    return g_State.current;
}

// Null restores the platform's opener.
void test::SetSongOpener(SongOpener opener) {
    g_State.opener = opener != nullptr ? opener : plat::openMidiSong;
}

bool test::DevicePlaying() {
    return devicePlaying();
}

bool test::Fading() {
    return g_State.fading;
}

} // namespace MusicManager
