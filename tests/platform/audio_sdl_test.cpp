#include "platform/app.h"
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// SDL's dummy driver runs the callback on its own thread in real time: the device opens and a
// playing buffer's cursor moves without anyone advancing it.
TEST(AudioSdl, DummyDriverOpensAndTheCallbackMixes) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("VH_NS", ("audiosdl" + std::to_string(getpid())).c_str(), 1);
    ASSERT_TRUE(plat::init(plat::Backend::Sdl));
    ASSERT_EQ(plat::openAudio(), plat::AudioDevice::Sdl);
    EXPECT_GT(plat::audioOutputRate(), 0u);
    auto buffer = plat::createSoundBuffer(22048, 22048, 1);
    ASSERT_NE(buffer, nullptr);
    buffer->write(0, std::vector<int16_t>(22048, 1000));
    buffer->play(true);
    for (int i = 0; i < 400 && buffer->framesPlayed() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(buffer->framesPlayed(), 0u);
    buffer.reset();
    plat::shutdown();
    EXPECT_EQ(plat::audioDevice(), plat::AudioDevice::None);
}

// Mixing in the headless layer: the mixer's own arithmetic, without a device thread.
TEST(AudioMixer, VolumeAndPanGains) {
    EXPECT_EQ(plat::gainOfCentibels(0), 65536);
    EXPECT_EQ(plat::gainOfCentibels(-10000), 0);
    EXPECT_NEAR(plat::gainOfCentibels(-2000), 6554, 1); // -20 dB is a tenth
}

} // namespace
