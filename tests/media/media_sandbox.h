// A sound test in its own install: the required data files, a few sounds of our own, the headless
// audio device, and the sound manager started on it with a fake player.
#pragma once

#include "core/config_file.h"
#include "core/data_cache_sandbox.h"
#include "fixtures/sound_writer.h"
#include "media/media_services.h"
#include "media/media_sound_manager.h"
#include "media/media_test_hooks.h"
#include "platform/audio.h"
#include "platform/test_hooks.h"

#include <vector>

namespace vhtest {

inline int32_t g_PlayerX = 100, g_PlayerY = 100;
inline int g_WarMode = -1;

class MediaSandbox : public DataCacheSandbox {
protected:
    // Sounds by id: 1 a short one-shot, 2 a one-shot longer than a voice's ring, 3 a short loop of
    // a ramp, 4 a short tone.
    static constexpr uint16_t kShort = 1, kLong = 2, kLoop = 3, kTone = 4;
    static constexpr uint32_t kLongSamples = 40000;

    void SetUp() override {
        DataCacheSandbox::SetUp();
        installRequired(Where::HD);
        std::vector<fixtures::SoundItem> sounds;
        sounds.push_back({kShort, "short", std::vector<int16_t>(200, 1000)});
        sounds.push_back({kLong, "long", std::vector<int16_t>(kLongSamples, 1000)});
        std::vector<int16_t> ramp;
        for (int i = 0; i < 300; ++i) ramp.push_back(static_cast<int16_t>(100 + i));
        sounds.push_back({kLoop, "loop", ramp});
        sounds.push_back({kTone, "tone", std::vector<int16_t>(2000, 8000)});
        ASSERT_TRUE(fixtures::writeSounds(folder(Where::HD), sounds));
        start();
        MediaServices services;
        services.playerPosition = [](int32_t* x, int32_t* y) {
            *x = g_PlayerX;
            *y = g_PlayerY;
            return true;
        };
        services.distanceFromPlayer = [](int32_t x, int32_t y) {
            return std::max(std::abs(x - g_PlayerX), std::abs(y - g_PlayerY));
        };
        services.playerWarMode = [] { return g_WarMode; };
        SetMediaServices(services);
        g_ConfigOptions.sound = true;
        g_ConfigOptions.soundVol = 255;
        g_ConfigOptions.reverseSpeakers = false;
        ASSERT_EQ(plat::openAudio(), plat::AudioDevice::Headless);
        SoundManager::g_pSoundManager = std::make_unique<SoundManager::CSoundManager>();
        SoundManager::Init(nullptr);
    }

    void TearDown() override {
        SoundManager::g_pSoundManager.reset();
        SetMediaServices({});
        plat::closeAudio();
        g_WarMode = -1;
        DataCacheSandbox::TearDown();
    }

    // Output frames in steps of the main loop's tick, updating the manager between them.
    static std::vector<int16_t> run(uint32_t frames, uint32_t step = 3353) {
        std::vector<int16_t> all;
        while (frames > 0) {
            const uint32_t n = std::min(frames, step);
            const std::vector<int16_t> out = plat::test::advanceAudio(n);
            all.insert(all.end(), out.begin(), out.end());
            SoundManager::Update();
            frames -= n;
        }
        return all;
    }

    static size_t soundingFrames(const std::vector<int16_t>& out) {
        size_t n = 0;
        for (size_t i = 0; i + 1 < out.size(); i += 2) n += (out[i] != 0 || out[i + 1] != 0) ? 1 : 0;
        return n;
    }
};

} // namespace vhtest
