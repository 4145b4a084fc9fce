// The weather the server announces: rain, storm, snow and a brewing storm, drawn as up to 70 small
// particle gumps falling across the game area, with lightning, thunder and rain sounds at random,
// wind gusts in snow, and a slow decay that ends the weather unless the server renews it. Every
// random choice comes from the program's one generator, so a seed replays a whole shower.
#pragma once

#include "gump/gump.h"

#include <array>
#include <cstdint>

// A 3 x 3 picture whose position counts from the game area; never hit.
class WeatherParticleGump : public CGump {
public:
    enum class Kind : uint8_t { RainDrop, SnowFlake };
    WeatherParticleGump(Kind kind, int32_t x, int32_t y);
    // Its slot is freed, whoever deletes it.
    ~WeatherParticleGump() override;

    bool IsPointInGump(int32_t px, int32_t py) override { return HitTestNever(px, py); }
    bool IsDisposable() const override { return false; }
    bool IsGameAreaRelative() const override { return true; }

    Kind kind;
    int32_t life = 0;
    int32_t speedX = 0;
    int32_t speedY = 0;
};

namespace WeatherManager {

constexpr uint8_t kRain = 0;
constexpr uint8_t kStorm = 1;
constexpr uint8_t kSnow = 2;
constexpr uint8_t kBrewing = 3;
constexpr uint8_t kReport = 254;
constexpr uint8_t kNone = 255;
constexpr int32_t kMaxParticles = 70;

void startup();
// The particles still in the gump list go.
void shutdown();
// The server's weather message.
void SetWeather(uint8_t type, uint8_t count, int8_t temperature);
// Per 76 ms tick.
void Update();
// No weather, and every particle gone (the server's draw-player message).
void Clear();
// Every particle moves by the view's scroll change.
void OffsetParticles(int32_t dx, int32_t dy);

struct Gust {
    bool active = false;
    int32_t maxStrength = 0;
    int32_t strength = 0;
    int32_t step = 0;
    int32_t duration = 0;
    int32_t timer = 0;
};

struct State {
    uint8_t type = kNone;
    int8_t target = 0;
    int8_t intensity = 0;
    std::array<WeatherParticleGump*, kMaxParticles> slots{};
    int32_t live = 0;
    int32_t season = 0;
    int32_t temperature = 72;
    int32_t eventTicks = 0;
    int32_t decayTicks = 0;
    Gust gust;
};
const State& GetState();

// Where the weather's sounds go: the sound manager unless a test listens. A position of -1 is the
// player's own (no position).
using SoundPlayer = void (*)(uint16_t id, int32_t x, int32_t y, int32_t z);
void SetSoundPlayerForTests(SoundPlayer player);

} // namespace WeatherManager
