/*
 * Drives the music manager with a fake song in place of a MIDI decoder. The opener set in SetUp
 * records the file name of a song as it is opened, so g_Opened shows what was started and
 * CurrentSong what the manager holds as playing. Time moves only when a test advances the audio
 * device and calls Update. Notices reach the manager only when a test passes them to OnMciNotify,
 * which starts the next song after a normal end.
 */
#include "media/media_music_manager.h"

#include "media_sandbox.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vhtest {
namespace {

// A song of fixed length at one level; every song opened is recorded by its file name.
inline std::vector<std::string> g_Opened;
constexpr uint32_t kSongFrames = 44100 / 2;

class FakeSong final : public plat::MidiSong {
public:
    // The span is interleaved stereo, two samples to a frame. At the end of the song fewer frames
    // are made than asked and the rest of the span is left untouched: with 20000 of 22050 frames
    // done, a request for 4096 returns 2050. The min keeps done_ from passing kSongFrames, so the
    // subtraction cannot wrap.
    uint32_t render(std::span<int16_t> out) override {
        const uint32_t frames = static_cast<uint32_t>(out.size() / 2);
        const uint32_t made = std::min(frames, kSongFrames - done_);
        for (uint32_t i = 0; i < 2 * made; ++i) out[i] = 3000;
        done_ += made;
        return made;
    }
    bool finished() const override { return done_ >= kSongFrames; }

private:
    uint32_t done_ = 0;
};

// Keeps the last part of the path only, so expectations do not depend on the sandbox's directory.
std::unique_ptr<plat::MidiSong> openFake(const std::string& path, uint32_t) {
    g_Opened.push_back(std::filesystem::path(path).filename().string());
    return std::make_unique<FakeSong>();
}

class MusicManagerTest : public MediaSandbox {
protected:
    void SetUp() override {
        MediaSandbox::SetUp();
        std::filesystem::create_directories(hd() / "music");
        // Gives each name in the table a file to be found; the fake opener never reads it, so the
        // contents do not matter.
        for (const char* name : MusicManager::kSongTable) std::ofstream(hd() / "music" / name) << "MThd";
        g_Opened.clear();
        g_ConfigOptions.music = true;
        g_ConfigOptions.musicVol = 255;
        g_ConfigOptions.combatMusic = true;
        MusicManager::g_pMusicManager = std::make_unique<MusicManager::CMusicManager>();
        MusicManager::test::SetSongOpener(openFake);
        drainNotices();
    }
    void TearDown() override {
        MusicManager::g_pMusicManager.reset();
        MusicManager::test::SetSongOpener(nullptr);
        MediaSandbox::TearDown();
    }

    // Taking a message removes it, so messages other than MCI notices are discarded here too.
    static std::vector<plat::WPARAM> drainNotices() {
        std::vector<plat::WPARAM> codes;
        plat::Msg m;
        while (plat::peek(m, true)) {
            if (m.message == plat::MM_MCINOTIFY) codes.push_back(m.wParam);
        }
        return codes;
    }

    // Ticks of the main loop with the audio device moving between them; the notices that came.
    static std::vector<plat::WPARAM> ticks(int n) {
        std::vector<plat::WPARAM> codes;
        for (int i = 0; i < n; ++i) {
            plat::test::advanceAudio(3353);
            MusicManager::Update();
            // The queue is emptied before OnMciNotify runs, so a notice posted by that call waits
            // for a later drain.
            for (plat::WPARAM c : drainNotices()) {
                codes.push_back(c);
                MusicManager::OnMciNotify(c);
            }
        }
        return codes;
    }
};

TEST_F(MusicManagerTest, EndOfASongStartsTheNextOfTheCycle) {
    ASSERT_TRUE(MusicManager::PlaySong(8, true, false));
    // The table counts from 0: song 8 is wander9, and the walk from 0 gives wander1, then wander2.
    EXPECT_EQ(g_Opened, std::vector<std::string>{"wander9.mid"});
    // Log-in screens (no player): the notices walk the songs from 0.
    const std::vector<plat::WPARAM> codes = ticks(30);
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[0], plat::MCI_NOTIFY_SUCCESSFUL);
    ASSERT_GE(g_Opened.size(), 3u);
    EXPECT_EQ(g_Opened[1], "wander1.mid");
    EXPECT_EQ(g_Opened[2], "wander2.mid");
}

TEST_F(MusicManagerTest, AbortedNoticeDoesNotAdvance) {
    ASSERT_TRUE(MusicManager::PlaySong(8, true, false));
    MusicManager::Stop();
    const std::vector<plat::WPARAM> codes = drainNotices();
    EXPECT_EQ(codes, std::vector<plat::WPARAM>{plat::MCI_NOTIFY_ABORTED});
    MusicManager::OnMciNotify(plat::MCI_NOTIFY_ABORTED);
    EXPECT_EQ(g_Opened.size(), 1u);
    // The next normal end still starts song 0, the first of the cycle.
    MusicManager::OnMciNotify(plat::MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(g_Opened.back(), "wander1.mid");
}

TEST_F(MusicManagerTest, RequestDuringAFadeBecomesCurrentOnlyWhenItStarts) {
    ASSERT_TRUE(MusicManager::PlaySong(31, true, false));
    EXPECT_EQ(MusicManager::CurrentSong(), 31);
    ASSERT_TRUE(MusicManager::PlaySong(42, true, true));
    EXPECT_TRUE(MusicManager::test::Fading());
    EXPECT_EQ(MusicManager::CurrentSong(), 31);
    // A further request during the fade only replaces the queued song.
    ASSERT_TRUE(MusicManager::PlaySong(43, true, true));
    EXPECT_EQ(MusicManager::CurrentSong(), 31);
    for (int i = 0; i < 30 && MusicManager::test::Fading(); ++i) {
        plat::test::advanceAudio(64);
        MusicManager::Update();
    }
    EXPECT_FALSE(MusicManager::test::Fading());
    EXPECT_EQ(MusicManager::CurrentSong(), 43);
    // Song 42 is absent because 43 replaced it in the queue before the fade ended, so its file was
    // never opened.
    EXPECT_EQ(g_Opened, (std::vector<std::string>{"meadow.mid", "victory.mid"}));
}

TEST_F(MusicManagerTest, WarMusicComesAndGoes) {
    g_WarMode = 0;
    ASSERT_TRUE(MusicManager::PlaySong(31, true, false));
    g_WarMode = 1;
    // Update alone has to notice the change of g_WarMode. The bound makes a switch that never
    // comes fail the checks below instead of hanging.
    for (int i = 0; i < 36 + 30 && !(MusicManager::CurrentSong() >= 38 && MusicManager::CurrentSong() <= 40);
         ++i) {
        plat::test::advanceAudio(64);
        MusicManager::Update();
    }
    EXPECT_GE(MusicManager::CurrentSong(), 38);
    EXPECT_LE(MusicManager::CurrentSong(), 40);
    g_WarMode = 0;
    for (int i = 0; i < 36 + 30 && MusicManager::CurrentSong() >= 38; ++i) {
        plat::test::advanceAudio(64);
        MusicManager::Update();
    }
    // Song 31 would end the loop but fail here: peace must lead to a song below 9, not back to the
    // earlier one.
    EXPECT_LT(MusicManager::CurrentSong(), 9);
}

TEST_F(MusicManagerTest, SongTableEdges) {
    EXPECT_FALSE(MusicManager::PlaySong(49, true, false));
    ASSERT_TRUE(MusicManager::PlaySong(31, true, false));
    // Within ten seconds, unforced: kept.
    EXPECT_TRUE(MusicManager::PlaySong(30, true, false));
    // The call above returned true although song 30 did not start, so its result does not tell
    // whether the song changed.
    EXPECT_FALSE(MusicManager::test::Fading());
    EXPECT_EQ(MusicManager::BuildSongPath("nothing.mid"), "");
    MusicManager::Enable(0);
    EXPECT_FALSE(MusicManager::test::DevicePlaying());
    // With music off even a forced request returns true but opens nothing, which leaves the count
    // at song 31's one.
    EXPECT_TRUE(MusicManager::PlaySong(30, true, true));
    EXPECT_EQ(g_Opened.size(), 1u);
}

} // namespace
} // namespace vhtest
