// The stream player driven headless: pacing without a sound device on a fake clock, frames blitted
// into a 16-bit surface, the pump callback, subtitles, and the threaded player's handshake.
#include "core/language_section.h"
#include "fixtures/iff_writer.h"
#include "fixtures/movie_writer.h"
#include "media/media_movie_state.h"
#include "platform/audio.h"
#include "platform/test_hooks.h"
#include "platform/time.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace vhtest {
namespace {

using fixtures::MovieAudio;
using fixtures::MovieDescription;

class FakeClock : public plat::Clock {
public:
    uint32_t tickCount() override { return now.load(); }
    uint32_t processClockMs() override { return now.load(); }
    int64_t wallTime() override { return 0; }
    std::atomic<uint32_t> now{1000};
};

FakeClock* g_clock = nullptr;

// Each pass of the audio thread is 15 ms of the fake clock; the real pause leaves the play loop time
// to see the end of the sound as soon as it comes.
void fakePause(uint32_t ms) {
    g_clock->now.fetch_add(ms);
    plat::sleepMs(3);
}

MovieDescription smallMovie(size_t pictures) {
    MovieDescription m;
    m.width = 16;
    m.height = 8;
    for (int k = 0; k < 256; ++k) m.palette.push_back({uint8_t(k * 3), uint8_t(k), uint8_t(255 - k)});
    for (size_t i = 0; i < pictures; ++i) {
        std::vector<uint8_t> p(16 * 8);
        for (size_t k = 0; k < p.size(); ++k) p[k] = static_cast<uint8_t>((k + i * 5) % 200);
        m.frames.push_back(p);
    }
    return m;
}

uint16_t rgb565(const std::array<uint8_t, 3>& c) {
    return static_cast<uint16_t>((c[0] >> 3) << 11 | (c[1] >> 2) << 5 | (c[2] >> 3));
}

class MoviePlayerTest : public ::testing::Test {
protected:
    void TearDown() override {
        plat::setClock(nullptr);
        movie::test::SetAudioPause(nullptr);
        QmSetSubtitleSection(nullptr);
        QmSetDrawTextFunc(nullptr);
        QmSetMeasureTextFunc(nullptr);
    }
    std::string write(const MovieDescription& m) {
        const auto path = dir_ / "movie.wve";
        EXPECT_TRUE(fixtures::writeMovie(path, m));
        return path.string();
    }
    TempDir dir_;
};

TEST_F(MoviePlayerTest, WithoutSoundDeviceASecondOfMovieTakesASecond) {
    MovieDescription m = smallMovie(15);
    m.audio = MovieAudio::Pcm;
    m.samples.assign(22050, 1000);
    const std::string path = write(m);
    FakeClock clock;
    g_clock = &clock;
    plat::setClock(&clock);
    movie::test::SetAudioPause(fakePause);
    QmPlayer p; // no kQmAudio: no voice, the simulated cursor
    EXPECT_EQ(QmPlayerOpen(path.c_str(), &p), nullptr);
    EXPECT_EQ(p.state.load(), kQmClosed);
    EXPECT_TRUE(p.hasAudio);
    // 882 bytes a pass of 15 ms would have taken half a second more.
    EXPECT_NEAR(static_cast<double>(p.playDuration), 1000.0, 80.0);
}

int g_pumps = 0;
int g_stopAt = 0;
std::vector<std::vector<uint16_t>> g_shown;
plat::Surface16 g_target;

int recordingPump() {
    ++g_pumps;
    g_shown.emplace_back(g_target.pixels, g_target.pixels + g_target.pitchPx * g_target.h);
    return g_pumps == g_stopAt ? 1 : 0;
}

TEST_F(MoviePlayerTest, FramesAreBlittedCentredDoubledAndInterlaced) {
    const MovieDescription m = smallMovie(3);
    const std::string path = write(m);
    for (int stopAt : {0, 2}) {
        SCOPED_TRACE(stopAt);
        plat::Dib target = plat::createDib(64, 40, plat::PixelFormat::Rgb565);
        plat::fill(target.surface(), {0, 0, 64, 40}, 0x1234);
        g_target = target.surface();
        g_pumps = 0;
        g_stopAt = stopAt;
        g_shown.clear();
        QmPlayer p;
        p.flags = kQmCentreX | kQmCentreY | kQmDoubleWidth | kQmInterlace | kQmPump;
        p.target = target.surface();
        p.pump = recordingPump;
        EXPECT_EQ(QmPlayerOpen(path.c_str(), &p), nullptr);
        // The pump's non-zero answer stops after the frame just drawn.
        ASSERT_EQ(g_pumps, stopAt == 0 ? 3 : 2);
        for (size_t f = 0; f < g_shown.size(); ++f) {
            const std::vector<uint16_t>& shown = g_shown[f];
            // 32 by 16 on 64 by 40: from (16, 12), every other line.
            for (int32_t y = 0; y < 8; ++y) {
                for (int32_t x = 0; x < 32; ++x) {
                    const uint16_t want = rgb565(m.palette[m.frames[f][size_t(y * 16 + x / 2)]]);
                    ASSERT_EQ(shown[size_t((12 + 2 * y) * 64 + 16 + x)], want) << f << ": " << x << "," << y;
                    ASSERT_EQ(shown[size_t((13 + 2 * y) * 64 + 16 + x)], 0x1234) << "the lines between stay";
                }
            }
            EXPECT_EQ(shown[size_t(12 * 64 + 15)], 0x1234);
            EXPECT_EQ(shown[size_t(12 * 64 + 48)], 0x1234);
        }
    }
}

struct DrawnText {
    std::u16string text;
    int x = 0, y = 0;
    plat::Rect clip;
    int pitch = 0;
};
std::vector<DrawnText> g_drawn;

void fakeMeasure(const char16_t*, int* width, int* height, int* baseline) {
    *width = 100;
    *height = 18;
    *baseline = 0;
}
void fakeDraw(uint16_t*, int pitch, const char16_t* text, int x, int y, uint16_t, const plat::Rect& clip) {
    g_drawn.push_back({text, x, y, clip, pitch});
}

TEST_F(MoviePlayerTest, SubtitlesAreCentredOnAndClippedToTheFrame) {
    const std::string path = write(smallMovie(4));
    fixtures::SectionDescription d;
    d.name = "intro";
    d.strings = {u"first words", u"later words"};
    d.frames = {{1, 1}, {3, 50}};
    LanguageSection section;
    ASSERT_TRUE(section.loadBytes("intro", fixtures::writeLanguageSection(d)));
    QmSetSubtitleSection(&section);
    QmSetDrawTextFunc(fakeDraw);
    QmSetMeasureTextFunc(fakeMeasure);
    g_drawn.clear();
    plat::Dib target = plat::createDib(64, 40, plat::PixelFormat::Rgb565);
    QmPlayer p;
    p.flags = kQmDoubleWidth;
    p.target = target.surface();
    QmPlayerOpen(path.c_str(), &p);
    ASSERT_EQ(g_drawn.size(), 2u);
    EXPECT_EQ(g_drawn[0].text, u"first words");
    EXPECT_EQ(g_drawn[1].text, u"later words");
    // The frame surface is 32 by 8, whatever a full screen would be.
    EXPECT_EQ(g_drawn[0].clip, (plat::Rect{0, 0, 32, 8}));
    EXPECT_EQ(g_drawn[0].x, (32 - 100) / 2);
    EXPECT_EQ(g_drawn[0].pitch, 32);
}

TEST_F(MoviePlayerTest, ThreadedPlayerOpensAndClosesWhateverTheMovie) {
    MovieDescription empty;
    MovieDescription withSound = smallMovie(60);
    withSound.audio = MovieAudio::Pcm;
    withSound.samples.assign(22050 * 4, 0);
    for (const MovieDescription* m : {&empty, &withSound}) {
        const std::string path = write(*m);
        plat::Dib target = plat::createDib(32, 16, plat::PixelFormat::Rgb555);
        QmPlayer p;
        p.flags = kQmThread;
        p.target = target.surface();
        // An empty movie ends at once: the open must not wait for a loop that never runs.
        ASSERT_EQ(QmPlayerOpen(path.c_str(), &p), &p);
        ASSERT_NE(p.context, nullptr);
        QmPlayerClose(&p);
        EXPECT_EQ(p.context, nullptr);
        EXPECT_EQ(p.state.load(), kQmClosed);
    }
    EXPECT_EQ(QmPlayerOpen((dir_ / "missing.wve").string().c_str(), nullptr), nullptr);
}

TEST_F(MoviePlayerTest, TheSoundIsHeardOnTheAudioLayersVoice) {
    MovieDescription m = smallMovie(8);
    m.audio = MovieAudio::Pcm;
    m.channels = 2;
    for (int k = 0; k < 22050; ++k) m.samples.insert(m.samples.end(), {1000, -2000});
    const std::string path = write(m);
    ASSERT_EQ(plat::openAudio(), plat::AudioDevice::Headless);
    const uint32_t rate = plat::audioOutputRate();
    QmPlayer p;
    p.flags = kQmThread | kQmAudio;
    ASSERT_EQ(QmPlayerOpen(path.c_str(), &p), &p);
    // The headless device plays only as far as it is advanced.
    std::vector<int16_t> heard;
    for (int k = 0; k < 400 && p.state.load() != kQmStopped; ++k) {
        const std::vector<int16_t> out = plat::test::advanceAudio(rate / 100);
        heard.insert(heard.end(), out.begin(), out.end());
        plat::sleepMs(10);
    }
    QmPlayerClose(&p);
    plat::closeAudio();
    size_t matching = 0;
    for (size_t k = 0; k + 1 < heard.size(); k += 2) matching += heard[k] == 1000 && heard[k + 1] == -2000;
    // Most of the second of sound, at the output rate, left and right apart.
    EXPECT_GT(matching, rate * 3 / 4) << heard.size();
}

} // namespace
} // namespace vhtest
