// Effect sequencing: between the server's start and stop messages every effect, sound and mobile
// action is recorded instead of shown; on stop the records are played one after another, each
// effect or action waiting for the previous one to end, and the whole list repeats a number of
// times. Records name mobiles by serial, so a mobile that went meanwhile is passed over rather than
// mistaken for whatever took its place.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// What the effect creators take, with mobiles by serial (0: none).
struct EffectArgs {
    // 0 moving, 1 lightning on the source mobile, 2 fixed at the source location, 3 fixed on the
    // source mobile.
    uint8_t kind = 0;
    uint32_t source = 0;
    uint32_t target = 0;
    uint16_t graphic = 0;
    // x in the low 16 bits, y in the high 16 bits.
    uint32_t sourceLocation = 0;
    int16_t sourceZ = 0;
    uint32_t targetLocation = 0;
    int16_t targetZ = 0;
    uint8_t speed = 0;
    uint8_t duration = 0;
    uint8_t reverse = 0;
    uint8_t pingPong = 0;
    uint8_t fixedDirection = 0;
    uint8_t explode = 0;
    uint32_t hue = 0;
    uint32_t renderMode = 0;
};

// The arguments of CMobile::PlayAction.
struct ActionArgs {
    uint32_t mobile = 0;
    uint16_t action = 0;
    uint16_t frameCount = 0;
    uint16_t delay = 0;
    uint16_t repeatCount = 0;
    uint16_t backward = 0;
    uint16_t bounce = 0;
};

struct SoundArgs {
    uint16_t id = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t z = 0;
};

// Record kinds: 0 ... 6 the effects without hue (fixed at a location, fixed on a mobile, lightning
// on a mobile, then moving location to location, location to mobile, mobile to location, mobile to
// mobile), 7 a mobile action, 8 a sound, 9 ... 15 the effects 0 ... 6 with hue and render mode.
constexpr uint32_t kRecordAction = 7;
constexpr uint32_t kRecordSound = 8;
constexpr uint32_t kRecordHuedBase = 9;

struct SequenceRecord {
    uint32_t kind = 0;
    EffectArgs effect;
    ActionArgs action;
    SoundArgs sound;
};

// The record kind of an effect: by its kind, whether it names a source and a target mobile, and
// whether it carries a hue.
uint32_t EffectRecordKind(const EffectArgs& args, bool hued);

class CSequence {
public:
    CSequence();
    virtual ~CSequence();
    CSequence(const CSequence&) = delete;
    CSequence& operator=(const CSequence&) = delete;

    // Appends a copy.
    void AddRecord(const SequenceRecord& record);
    const std::vector<SequenceRecord>& Records() const { return records_; }
    uint32_t Id() const { return id_; }

private:
    friend struct SequencePlayer;
    std::vector<SequenceRecord> records_;
    // The record in progress; records_.size() when none.
    size_t current_ = 0;
    uint8_t repeatCount_ = 0;
    uint32_t id_;
};

namespace Sequencing {

// Set between a start and a stop message.
bool IsRecording();
// The start message: false (and a waiting box "already sequencing!") while recording already.
bool Start();
// The stop message with its count: false (and "not sequencing!") while not recording. The recorded
// list starts playing; an empty one goes at once.
bool Stop(uint8_t count);
// Appends to the sequence being recorded; nothing while not recording.
void Record(const SequenceRecord& record);

// What was waited for ended (a replayed effect went, a replayed action ended): the sequence of this
// id moves on. An id of no live sequence is ignored.
void Advance(uint32_t sequenceId);

// The sequences still playing, and the one being recorded (null when none).
int32_t PlayingCount();
const CSequence* Recording();

// Every sequence dropped and recording off, without playing anything more.
void Reset();

// Where a replayed sound goes: SoundManager::PlaySoundAt unless a test listens.
using SoundPlayer = void (*)(const SoundArgs& sound);
void SetSoundPlayerForTests(SoundPlayer player);
void PlaySound(const SoundArgs& sound);

} // namespace Sequencing
