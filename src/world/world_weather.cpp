// The weather manager: the server's weather messages, the particles' life on every world tick, the
// weather's events and the decay that ends it.
#include "world/world_weather.h"

#include "core/config_file.h"
#include "core/random.h"
#include "core/report_log.h"
#include "core/version_text.h"
#include "gump/gump_manager.h"
#include "media/media_sound_manager.h"
#include "render/render_graphic_manager.h"
#include "render/render_gump_art.h"
#include "render/render_pixels.h"
#include "world/world_scene_face.h"
#include "world/world_text_services.h"

#include <algorithm>
#include <cstdio>

namespace WeatherManager {
namespace {

// Runs one weather at a time from a single shared state. SetWeather starts, resizes or stops it;
// Update, once a tick, moves the number of live particles towards the target, ages the weather,
// fires its strikes and sounds, and moves the particles. Each filled slot points to a gump that is
// also handed to the gump manager, and the particle's destructor empties the slot and lowers the
// live count. A particle whose life ends is reused at a new place, not deleted.
constexpr int32_t kSide = 3;
constexpr std::array<uint16_t, 9> kRainPixels = {0x01A5, 0x001E, 0x001E, 0x01A5, 0x001E,
                                                 0x01A5, 0x001E, 0x001E, 0x01A5};
constexpr std::array<uint16_t, 9> kSnowPixels = {0x001E, 0x7FFF, 0x001E, 0x7FFF, 0x7FFF,
                                                 0x7FFF, 0x001E, 0x7FFF, 0x001E};
constexpr uint32_t kSnowArt = 6000;
constexpr uint32_t kSnowCheckArt = 6001;
constexpr int8_t kRainStartIntensity = 23;
constexpr int32_t kDecayTicks = 361;
constexpr int32_t kEventTicks = 91;
constexpr int32_t kDecayStep = 2;
constexpr int32_t kGustChance = 25000;
constexpr int32_t kGustSign = 10;
constexpr int32_t kGustStepTicks = 100;
constexpr uint16_t kSnowStartSound = 22;
constexpr uint16_t kLightningSound = 41;
constexpr uint16_t kThunderSound = 40;
constexpr uint16_t kFirstRainSound = 20;
constexpr uint16_t kSystemFont = 3;

State g_State;
SoundPlayer g_SoundPlayer = nullptr;

// A negative x means no position, as the start of snow passes; an installed player receives that
// -1 unchanged.
void playAt(uint16_t id, int32_t x, int32_t y, int32_t z) {
    if (g_SoundPlayer != nullptr) return g_SoundPlayer(id, x, y, z);
    if (x < 0) {
        SoundManager::PlaySound(id, 0, 0, 0, 0, 0);
        return;
    }
    SoundManager::PlaySoundAt(id, x, y, z, 1.0f, 0, 0, 0);
}

// Where the weather's strikes and sounds fall, drawn anew each time.
struct Spot {
    int16_t x, y, z;
};
Spot weatherSpot() {
    return {static_cast<int16_t>(22 + GetRandom(30)), 103, 4};
}

void lightningStrike() {
    const Spot s = weatherSpot();
    SceneFace::StrikeLightning(s.x, s.y, s.z);
    playAt(kLightningSound, s.x, s.y, s.z);
}
void thunder() {
    const Spot s = weatherSpot();
    playAt(kThunderSound, s.x, s.y, s.z);
}
void rainSound() {
    const uint16_t id = static_cast<uint16_t>(kFirstRainSound + GetRandom(3));
    const Spot s = weatherSpot();
    playAt(id, s.x, s.y, s.z);
}

void systemText(const char* text) {
    WorldTexts().ShowSystemText(0, kSystemFont, text);
}

bool snowing() {
    return g_State.type == kSnow;
}

// Steps by the frame's pitch, which may exceed the picture's width: row 1, column 2 reads pixel 5
// and writes frame pixel pitch + 2. Colours are converted here, once, when the particle is made.
void paint(WeatherParticleGump& p, const std::array<uint16_t, 9>& pixels) {
    uint16_t* frame = FramePixels(p.CurrentFrame());
    if (frame == nullptr) return;
    for (int32_t row = 0; row < kSide; ++row) {
        for (int32_t col = 0; col < kSide; ++col) {
            const uint16_t c = pixels[static_cast<size_t>(row * kSide + col)];
            frame[row * p.pitch + col] = g_ConfigOptions.use565 ? pixel::to565(c) : c;
        }
    }
}

void placeAtRandom(WeatherParticleGump& p) {
    p.x = GetRandom(GraphicManager::GetScreenWidth());
    p.y = GetRandom(GraphicManager::GetScreenHeight());
}

void newSnowLife(WeatherParticleGump& p) {
    p.speedX = 2 + GetRandom(4);
    p.speedY = 2 + GetRandom(4);
    p.life = 40 + GetRandom(40);
}

// Does nothing once all 70 slots are filled, and makes no flake when the art it checks has no
// width. Slot and live count change together, because removeAll and Update rely on the count.
void addParticle(WeatherParticleGump::Kind kind) {
    if (g_State.intensity > kMaxParticles) return;
    auto free = std::find(g_State.slots.begin(), g_State.slots.end(), nullptr);
    if (free == g_State.slots.end()) return;
    if (kind == WeatherParticleGump::Kind::SnowFlake) {
        int32_t width = 0, height = 0;
        GumpArt::GetSize(kSnowCheckArt, &width, &height);
        if (width == 0) return;
    }
    auto* p = new WeatherParticleGump(kind, 0, 0);
    placeAtRandom(*p);
    if (kind == WeatherParticleGump::Kind::SnowFlake) {
        newSnowLife(*p);
    } else {
        p->speedX = 16;
        p->speedY = 16;
        p->life = 10 + GetRandom(10);
    }
    *free = p;
    ++g_State.live;
    CGumpManager::AddGump(p, nullptr, 1);
}

void addParticles(int32_t count) {
    const auto kind = snowing() ? WeatherParticleGump::Kind::SnowFlake : WeatherParticleGump::Kind::RainDrop;
    for (int32_t i = 0; i < count; ++i) addParticle(kind);
}

// The first occupied slot's particle goes; its destructor frees the slot.
void removeParticle() {
    for (WeatherParticleGump* p : g_State.slots) {
        if (p == nullptr) continue;
        delete p;
        return;
    }
}

// Each removal must lower the live count through the destructor; the loop stops if one does not,
// rather than run forever.
void removeAll() {
    while (g_State.live > 0) {
        const int32_t before = g_State.live;
        removeParticle();
        if (g_State.live == before) break;
    }
}

// The type is stored before the particles are added, or snow would begin with raindrops. Types
// without a case, kNone among them, start nothing.
void startWeather(uint8_t type, int8_t count) {
    switch (type) {
    case kRain:
        systemText("It begins to rain.");
        g_State.type = kRain;
        // Rain opens with 23 drops whatever the count; Update then closes the gap to the target by
        // one a tick, so going from 23 to 40 takes 17 ticks.
        g_State.intensity = kRainStartIntensity;
        addParticles(kRainStartIntensity);
        break;
    case kStorm:
        systemText("A fierce storm approaches.");
        thunder();
        g_State.type = kStorm;
        g_State.intensity = count;
        addParticles(count);
        break;
    case kSnow:
        systemText("It begins to snow.");
        playAt(kSnowStartSound, -1, -1, -1);
        g_State.type = kSnow;
        g_State.intensity = count;
        addParticles(count);
        break;
    case kBrewing:
        systemText("A storm is brewing.");
        thunder();
        g_State.type = kBrewing;
        break;
    default:
        break;
    }
}

// One draw decides everything, so a strike and a thunderclap never come from the same event. In a
// storm 30 strikes, 60 is silent, 75 plays rain and 90 thunders; snow has no events.
void weatherEvent() {
    const int32_t r = GetRandom(100);
    switch (g_State.type) {
    case kRain:
        if (r < 20) lightningStrike();
        if (r > 90) thunder();
        break;
    case kStorm:
        if (r < 50) lightningStrike();
        if (r >= 71 && r <= 80) rainSound();
        if (r > 80) thunder();
        break;
    case kBrewing:
        if (r < 60) lightningStrike();
        if (r > 70) thunder();
        break;
    default:
        break;
    }
}

// Called for each particle moved, not once a tick, so the chance of a gust and its timer both run
// faster with more flakes: with 50, a duration of 15000 lasts about 300 ticks.
void blowWind() {
    Gust& g = g_State.gust;
    if (!snowing()) {
        g = Gust{};
        return;
    }
    if (!g.active && GetRandom(kGustChance) == kGustSign) {
        g.active = true;
        g.maxStrength = GetRandom(10);
        g.strength = 0;
        g.step = 2;
        g.duration = 15000 + GetRandom(500);
        g.timer = 0;
        rainSound();
    }
    if (!g.active) return;
    ++g.timer;
    // With a maximum of 7 the strength climbs 2, 4, 6, 7, one step per 100 counts.
    if (g.timer % kGustStepTicks == 0) g.strength = std::clamp(g.strength + g.step, 0, g.maxStrength);
    // Past half the duration the step turns negative and the gust dies down; testing its sign
    // keeps it from turning back on the next count.
    if (g.timer > g.duration / 2 && g.step > 0) g.step = -g.step;
    if (g.timer > g.duration) g = Gust{};
}

// Moves left and down, a gust adding to the leftward speed: a drop at 100, 200 goes to 84, 216. A
// particle that is spent or off the screen begins a new life at a random place, so the live count
// is unchanged.
void moveParticle(WeatherParticleGump& p) {
    blowWind();
    --p.life;
    p.x -= p.speedX + g_State.gust.strength;
    p.y += p.speedY;
    if (p.kind == WeatherParticleGump::Kind::SnowFlake && GetRandom(10) == 2) p.speedX += GetRandom(2) - 1;
    const bool gone = p.x < 0 || p.y < 0 || p.x >= GraphicManager::GetScreenWidth() ||
                      p.y >= GraphicManager::GetScreenHeight();
    if (p.life >= 1 && !gone) return;
    placeAtRandom(p);
    if (p.kind == WeatherParticleGump::Kind::SnowFlake) {
        newSnowLife(p);
        if (uint16_t* frame = FramePixels(p.CurrentFrame()))
            GumpArt::Draw(SpanCopy, kSnowArt, 0, 0, frame, p.pitch, kSide);
    } else {
        p.life = 10 + GetRandom(10);
    }
}

void forgetParticle(const WeatherParticleGump* particle) {
    for (WeatherParticleGump*& slot : g_State.slots) {
        if (slot != particle) continue;
        slot = nullptr;
        --g_State.live;
        return;
    }
}

} // namespace

void startup() {
    VHReport::message("WeatherManager::startup: begin.");
    g_State = State{};
}

void shutdown() {
    // The slots must still hold the particles here; resetting the state first would leave them
    // undeleted.
    removeAll();
    g_State = State{};
}

void SetWeather(uint8_t type, uint8_t count, int8_t temperature) {
    if (g_ConfigOptions.filterWeather) return;
    // A report restarts both counts too, so messages less than 361 ticks apart keep the weather
    // from decaying.
    g_State.eventTicks = 0;
    g_State.decayTicks = 0;
    if (type == kReport) {
        g_State.season = count;
        g_State.temperature = temperature;
        if (IsPrivilegedClient()) {
            char text[64];
            std::snprintf(text, sizeof text, "Season: %d   Temperature: %d", count, temperature);
            systemText(text);
        }
        return;
    }
    // Capped before the cast: 200 becomes 70, where int8_t alone would turn it negative.
    const auto target = static_cast<int8_t>(std::min<int32_t>(count, kMaxParticles));
    g_State.target = target;
    if (g_State.type == kNone) return startWeather(type, target);
    if (type == kBrewing) return lightningStrike();
    // A stop takes every particle, whatever its count.
    if (type == kNone) {
        g_State.type = kNone;
        return removeAll();
    }
    // The difference is taken from the old intensity, so that is overwritten last: from 30 to 50
    // adds 20, from 50 to 30 removes 20.
    if (target > g_State.intensity) addParticles(target - g_State.intensity);
    for (int32_t i = target; i < g_State.intensity; ++i) removeParticle();
    g_State.intensity = target;
}

void Update() {
    if (g_State.type == kNone) return removeAll();
    if (g_State.type != kBrewing) {
        if (g_State.live < g_State.target) {
            addParticles(1);
        } else if (g_State.live > g_State.target) {
            removeParticle();
        }
    }
    if (++g_State.decayTicks >= kDecayTicks) {
        g_State.decayTicks = 0;
        // Rain at 23 reaches 0 on the twelfth step, after 4332 ticks. This does not thin the
        // particles; the next Update finds kNone and removes them all.
        g_State.intensity = static_cast<int8_t>(std::max(g_State.intensity - kDecayStep, 0));
        if (g_State.intensity == 0) g_State.type = kNone;
    }
    if (++g_State.eventTicks >= kEventTicks) {
        g_State.eventTicks = 0;
        weatherEvent();
    }
    for (WeatherParticleGump* p : g_State.slots) {
        if (p != nullptr) moveParticle(*p);
    }
}

void Clear() {
    g_State.type = kNone;
    removeAll();
}

// Keeps the particles in place over the world as the view scrolls; one pushed off the screen gets
// a new place on its next move.
void OffsetParticles(int32_t dx, int32_t dy) {
    for (WeatherParticleGump* p : g_State.slots) {
        if (p == nullptr) continue;
        p->x += dx;
        p->y += dy;
    }
}

const State& GetState() {
    return g_State;
}

// Null gives the sounds back to the sound manager.
void SetSoundPlayerForTests(SoundPlayer player) {
    g_SoundPlayer = player;
}

} // namespace WeatherManager

WeatherParticleGump::WeatherParticleGump(Kind kind_, int32_t x_, int32_t y_)
    : CGump(x_, y_, 0, nullptr, 1, 3, 3), kind(kind_) {
    debugName = "weather particle gump";
    AllocateFrame(0, "framedata for CDumbGump");
    WeatherManager::paint(*this, kind == Kind::SnowFlake ? WeatherManager::kSnowPixels
                                                         : WeatherManager::kRainPixels);
}

WeatherParticleGump::~WeatherParticleGump() {
    WeatherManager::forgetParticle(this);
}
