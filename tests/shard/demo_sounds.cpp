/*
 * Builds the sound and music messages, and runs one pulse that moves the slime, adds its squelch
 * after the movement and keeps the bird's due time in the caller's DemoSoundscape.
 */
#include "shard/demo_sounds.h"

namespace shard {

Message PlaySound(uint8_t mode, uint16_t sound, uint16_t x, uint16_t y, int8_t z) {
    Message m(0x54);
    // The cast sign-extends z into its word: -5 goes out as 0xFFFB.
    m.U8(mode).U16(sound).U16(0).U16(x).U16(y).U16(static_cast<uint16_t>(z));
    return m;
}

Message PlayMusic(uint16_t song) {
    Message m(0x6D);
    m.U16(song);
    return m;
}

std::vector<Message> DemoLoginSounds() {
    return {PlaySound(kAmbientSoundMode, kDemoMeadowSound, kDemoPlayer.x, kDemoPlayer.y, kDemoPlayer.z),
            PlayMusic(kDemoMeadowSong)};
}

std::vector<Message> DemoWanderAndSing(DemoWanderer& slime, DemoSoundscape& sounds,
                                       DemoSoundscape::Clock::time_point now) {
    // A copy taken before the wander, because after refers to the live mobile.
    const MobileData before = slime.mobile;
    std::vector<Message> out = DemoWander(slime);
    const MobileData& after = slime.mobile;
    if (after.x != before.x || after.y != before.y)
        out.push_back(PlaySound(kOnceSoundMode, kDemoSquelchSound, after.x, after.y, after.z));
    if (sounds.nextBird == DemoSoundscape::Clock::time_point{}) sounds.nextBird = now + kDemoBirdPace;
    if (now >= sounds.nextBird) {
        out.push_back(PlaySound(kOnceSoundMode, kDemoBirdSound, kDemoBirdX, kDemoBirdY, 0));
        // Counted from the due time, not from now: due at 20 s and pulsed at 21 s, the next song
        // is due at 40 s.
        sounds.nextBird += kDemoBirdPace;
        // After a long stall the bird sings once, not once for every song missed.
        if (sounds.nextBird <= now) sounds.nextBird = now + kDemoBirdPace;
    }
    return out;
}

} // namespace shard
