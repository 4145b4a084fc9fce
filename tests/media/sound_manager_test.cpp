/*
 * Checks the sound manager both by its state and by the samples it puts out. A test starts sounds
 * through PlaySound, PlaySoundAt or SetAmbientSound, moves time with run, which hands back
 * interleaved stereo output, and then looks at the voice through the test hooks. A voice number
 * links the two sides: it is what a play call returns, what the hooks take, and what shows whether
 * a sound was reused, replaced or freed.
 */
#include "media_sandbox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vhtest {
namespace {

constexpr uint32_t kOutRate = 44100;

// Widened to 64 bits because samples times 44100 would overflow 32 bits from 97392 samples on. The
// division truncates, so the comparisons allow a few frames.
uint32_t outFramesOf(uint32_t samples) {
    return static_cast<uint32_t>(uint64_t{samples} * kOutRate / SoundManager::kSoundRate);
}

class SoundManagerTest : public MediaSandbox {};

TEST_F(SoundManagerTest, PositionGivesVolumeAndPan) {
    struct Case {
        const char* what;
        int32_t x, y;
        bool reverse;
        // The expected values fall by 2500/18, about 139, a tile in volume, and pan moves by half
        // that: nine tiles give -1250 and 625. Both stop at 2500 in size, so at 100 tiles the pan
        // is 2500. Growing x pans right and growing y pans left, unless the speakers are reversed.
        int32_t volume, pan;
    } const cases[] = {
        {"on the player's tile", 100, 100, false, 0, 0},
        {"eighteen tiles away", 118, 100, false, -2500, 1250},
        {"far away", 200, 100, false, -2500, 2500},
        {"nine tiles to the right", 109, 100, false, -1250, 625},
        {"nine tiles to the left", 100, 109, false, -1250, -625},
        {"to the right, speakers reversed", 109, 100, true, -1250, -625},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_ConfigOptions.reverseSpeakers = c.reverse;
        const int voice = SoundManager::PlaySoundAt(kTone, c.x, c.y, 0, 1.0f, 0, 0, 1);
        ASSERT_GE(voice, 0);
        plat::SoundBuffer* buffer = SoundManager::test::VoiceBuffer(voice);
        // Within the truncation of single-precision steps.
        EXPECT_NEAR(buffer->volume(), c.volume, 1);
        EXPECT_NEAR(buffer->pan(), c.pan, 1);
        buffer->stop();
    }
}

TEST_F(SoundManagerTest, PanLowersTheOtherChannelInTheOutput) {
    const int voice = SoundManager::PlaySound(kTone, 600, 0, 0, 0, 1);
    ASSERT_GE(voice, 0);
    // Odd samples are the right channel and even ones the left. A pan of 600 is in hundredths of a
    // decibel, so the left is 8000 * 10^(-0.3), about 4010.
    const std::vector<int16_t> out = run(64);
    // Six decibels off the left: half the amplitude.
    EXPECT_EQ(out[21], 8000);
    EXPECT_NEAR(out[20], 8000 * std::pow(10.0, -600 / 2000.0), 2);
}

TEST_F(SoundManagerTest, OneShotLongerThanTheRingIsHeardToItsEnd) {
    ASSERT_GE(SoundManager::PlaySound(kLong, 0, 0, 0, 0, 0), 0);
    // The extra second must stay silent, since soundingFrames counts over the whole output.
    const std::vector<int16_t> out = run(outFramesOf(kLongSamples) + kOutRate);
    EXPECT_NEAR(static_cast<double>(soundingFrames(out)), outFramesOf(kLongSamples), 3.0);
    // The samples are one level throughout: nothing of it was skipped or written over.
    for (size_t i = 0; i + 20 < 2 * size_t{outFramesOf(kLongSamples)}; ++i) ASSERT_EQ(out[i], 1000) << i;
}

TEST_F(SoundManagerTest, ShortOneShotFreesItsVoiceOnceHeard) {
    const int voice = SoundManager::PlaySound(kShort, 0, 0, 0, 0, 0);
    ASSERT_GE(voice, 0);
    const std::vector<int16_t> out = run(kOutRate / 2);
    EXPECT_NEAR(static_cast<double>(soundingFrames(out)), outFramesOf(200), 3.0);
    EXPECT_EQ(SoundManager::test::VoiceSound(voice), SoundManager::kFreeVoice);
}

TEST_F(SoundManagerTest, LoopRepeatsSeamlesslyAcrossTheRingsEnd) {
    ASSERT_GE(SoundManager::PlaySound(kLoop, 0, 0, 1, 0, 0), 0);
    // Three seconds: the ring (about 1.5 s) comes round twice, in ticks and in one long step.
    for (uint32_t step : {3353u, 50000u}) {
        // The second round goes on with the same playing loop, now in steps of more than a second;
        // one silent frame anywhere fails the count.
        const std::vector<int16_t> out = run(3 * kOutRate, step);
        ASSERT_EQ(soundingFrames(out), out.size() / 2) << step;
        for (int16_t s : out) ASSERT_TRUE(s >= 100 && s <= 399) << s;
    }
}

TEST_F(SoundManagerTest, AllVoicesBusyTheQuietestOtherThanTheAmbientIsTaken) {
    SoundManager::SetAmbientSound(kLoop);
    const int ambient = SoundManager::test::AmbientVoice(false);
    ASSERT_GE(ambient, 0);
    // The ambient sits at -2500, quieter than anything else; the quietest other is at -2000.
    int quietest = -1;
    // The tones loop, so none ends by itself, and allow duplicates, so each takes its own voice.
    // With the ambient that fills eight voices; the volumes are 0, -100, -200, -2000, -400, -500
    // and -600.
    for (int i = 0; i < 7; ++i) {
        const int v = SoundManager::PlaySound(kTone, 0, i == 3 ? -2000 : -100 * i, 1, 0, 1);
        ASSERT_GE(v, 0);
        if (i == 3) quietest = v;
    }
    const int stolen = SoundManager::PlaySound(kShort, 0, 0, 0, 0, 1);
    EXPECT_EQ(stolen, quietest);
    EXPECT_EQ(SoundManager::test::VoiceSound(ambient), kLoop);
    EXPECT_EQ(SoundManager::test::VoiceSound(stolen), kShort);
    // Without allowDuplicate a held sound answers with its voice and is not restarted.
    EXPECT_EQ(SoundManager::PlaySound(kShort, 0, 0, 0, 0, 0), stolen);
}

TEST_F(SoundManagerTest, FadedOutAmbientGivesItsVoiceBack) {
    SoundManager::SetAmbientSound(kLoop);
    const int voice = SoundManager::test::AmbientVoice(false);
    ASSERT_GE(voice, 0);
    run(kOutRate);
    SoundManager::SetAmbientSound(0);
    // Setting sound 0 does not free the voice at once: it moves to the fading slot and is held
    // until the fade is over.
    EXPECT_EQ(SoundManager::test::AmbientVoice(true), voice);
    run(kOutRate * 3);
    EXPECT_EQ(SoundManager::test::AmbientVoice(true), -1);
    EXPECT_EQ(SoundManager::test::VoiceSound(voice), SoundManager::kFreeVoice);
    EXPECT_EQ(soundingFrames(run(kOutRate)), 0u);
}

TEST_F(SoundManagerTest, SwitchingBackToTheFadingAmbientSwapsTheSlots) {
    SoundManager::SetAmbientSound(kLoop);
    const int first = SoundManager::test::AmbientVoice(false);
    SoundManager::SetAmbientSound(kTone);
    const int second = SoundManager::test::AmbientVoice(false);
    // No time has passed since the switch, so the first voice is still fading and is taken up
    // again instead of a new one being started.
    SoundManager::SetAmbientSound(kLoop);
    EXPECT_EQ(SoundManager::test::AmbientVoice(false), first);
    EXPECT_EQ(SoundManager::test::AmbientVoice(true), second);
}

TEST_F(SoundManagerTest, WildPitchVariationKeepsAPlayableRate) {
    // Nothing runs between the calls, so no voice comes to its end, and later calls must still get
    // one once all are busy.
    for (int i = 0; i < 40; ++i) {
        const int voice = SoundManager::PlaySound(kTone, 0, 0, 0, 250, 1);
        ASSERT_GE(voice, 0);
        const uint32_t f = SoundManager::test::VoiceBuffer(voice)->frequency();
        EXPECT_GE(f, plat::kFrequencyMin);
        EXPECT_LE(f, 22048u * 4);
    }
    const int voice = SoundManager::PlaySound(kShort, 0, 0, 0, 14, 1);
    const uint32_t f = SoundManager::test::VoiceBuffer(voice)->frequency();
    // The accepted range is 19182 to 24914, or exactly 0.
    EXPECT_TRUE(f == 0 || (f >= 22048 - 2866 && f <= 22048 + 2866)) << f;
}

TEST_F(SoundManagerTest, RefusesWhatItCannotPlay) {
    EXPECT_EQ(SoundManager::PlaySound(1146, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(SoundManager::PlaySound(77, 0, 0, 0, 0, 0), -1); // no record
    SoundManager::Enable(0);
    EXPECT_EQ(SoundManager::PlaySound(kTone, 0, 0, 0, 0, 0), -1);
    SoundManager::Enable(1);
    // Zero volume is not a refusal: the sound still gets a voice, held at the lowest level.
    SoundManager::SetVolume(0);
    const int voice = SoundManager::PlaySound(kTone, 0, 0, 0, 0, 0);
    ASSERT_GE(voice, 0);
    EXPECT_EQ(SoundManager::test::VoiceBuffer(voice)->volume(), -2500);
}

} // namespace
} // namespace vhtest
