// What the demo shard plays: the meadow's background sound and song after log-in, a bird in the
// grove every twenty seconds and the slime's squelch at each of its steps. The sound ids and the
// song number are those the demo world holds (tools/mkworld).
#pragma once

#include "shard/demo.h"
#include "shard/messages.h"

#include <chrono>
#include <vector>

namespace shard {

// The sounds by their ids in "soundidx.mul": a chirp, a squelch and the meadow's wind, a loop.
constexpr uint16_t kDemoBirdSound = 100, kDemoSquelchSound = 102, kDemoMeadowSound = 103;
// "meadow.mid" in the song table.
constexpr uint16_t kDemoMeadowSong = 31;
// The bird sings from the grove's tree nearest the start.
constexpr uint16_t kDemoBirdX = 66, kDemoBirdY = 58;
constexpr std::chrono::seconds kDemoBirdPace{20};

// 0x54: mode 0 makes the sound the background loop, mode 1 plays it once at (x, y, z).
constexpr uint8_t kAmbientSoundMode = 0;
constexpr uint8_t kOnceSoundMode = 1;
Message PlaySound(uint8_t mode, uint16_t sound, uint16_t x, uint16_t y, int8_t z);
// 0x6D: the song of this number.
Message PlayMusic(uint16_t song);

// The meadow's background sound, then its song.
std::vector<Message> DemoLoginSounds();

// The slime and the bird, on the script's one pulse.
struct DemoSoundscape {
    using Clock = std::chrono::steady_clock;
    // The bird's first song comes one pace after the first pulse.
    Clock::time_point nextBird{};
};
// The slime's wander with its squelch where it stepped (none when it only turned), and the bird
// once its time has come; a late pulse does not delay the next song.
std::vector<Message> DemoWanderAndSing(DemoWanderer& slime, DemoSoundscape& sounds,
                                       DemoSoundscape::Clock::time_point now);

} // namespace shard
