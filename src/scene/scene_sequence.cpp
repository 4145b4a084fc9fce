// Effect sequencing: recording between the start and stop messages, and the replay that waits for
// each effect or action before the next. Sequences are owned here and known to effects and mobiles
// only by id, so nothing dangles when one ends.
#include "scene/scene_sequence.h"

#include "core/report_log.h"
#include "media/media_sound_manager.h"
#include "scene/scene_missile.h"
#include "scene/scene_services.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <utility>

namespace {

struct State {
    bool recording = false;
    std::unique_ptr<CSequence> recorded;
    std::vector<std::unique_ptr<CSequence>> playing;
    uint32_t lastId = 0;
    Sequencing::SoundPlayer soundPlayer = nullptr;
};

// Made before main: it outlives the exit operations that reset it, however late it is first used.
State g_State;

State& state() {
    return g_State;
}

// A mobile that is still in the world's mobile list; a serial of none is no mobile.
CMobile* liveMobile(uint32_t serial) {
    if (serial == 0) return nullptr;
    CDynamicItem* const obj = CObjectManager::FindObject(serial);
    if (obj == nullptr || !obj->IsMobile()) return nullptr;
    auto* mobile = static_cast<CMobile*>(obj);
    return mobile->inMobileList ? mobile : nullptr;
}

CSequence* findPlaying(uint32_t id) {
    for (const std::unique_ptr<CSequence>& s : state().playing) {
        if (s->Id() == id) return s.get();
    }
    return nullptr;
}

void dropPlaying(uint32_t id) {
    auto& playing = state().playing;
    playing.erase(std::remove_if(playing.begin(), playing.end(),
                                 [id](const std::unique_ptr<CSequence>& s) { return s->Id() == id; }),
                  playing.end());
}

} // namespace

// The replay's steps, which reach into the sequence.
struct SequencePlayer {
    enum class Outcome : uint8_t { Waits, Done };

    // One record: Waits while an effect or action of it is under way.
    static Outcome play(CSequence& sequence, const SequenceRecord& record) {
        if (record.kind == kRecordSound) {
            Sequencing::PlaySound(record.sound);
            return Outcome::Done;
        }
        if (record.kind == kRecordAction) {
            CMobile* const mobile = liveMobile(record.action.mobile);
            if (mobile == nullptr) return Outcome::Done;
            const ActionArgs& a = record.action;
            mobile->PlaySequencedAction(a.action, a.frameCount, a.delay, sequence.Id());
            return Outcome::Waits;
        }
        const EffectArgs& e = record.effect;
        CMobile* const source = liveMobile(e.source);
        CMobile* const target = liveMobile(e.target);
        if ((e.source != 0 && source == nullptr) || (e.target != 0 && target == nullptr))
            return Outcome::Done;
        CMissileGump* const effect = MakeEffect(e, source, target);
        // An effect that could not be made is nothing to wait for.
        if (effect == nullptr) return Outcome::Done;
        effect->sequenceId = sequence.Id();
        return Outcome::Waits;
    }

    // Plays from the current record on until one waits or the last pass ends; a loop rather than
    // recursion, so a long run of records passed over cannot exhaust the stack. False when the
    // sequence is done.
    static bool run(CSequence& sequence) {
        for (;;) {
            if (sequence.current_ >= sequence.records_.size()) {
                if (sequence.repeatCount_ > 0) --sequence.repeatCount_;
                if (sequence.repeatCount_ == 0 || sequence.records_.empty()) return false;
                sequence.current_ = 0;
            }
            // A copy: playing may record nothing here, but the list is the sequence's own.
            const SequenceRecord record = sequence.records_[sequence.current_];
            if (play(sequence, record) == Outcome::Waits) return true;
            ++sequence.current_;
        }
    }

    static void start(CSequence& sequence, uint8_t count) {
        sequence.repeatCount_ = count;
        sequence.current_ = 0;
    }

    static void next(CSequence& sequence) { ++sequence.current_; }
};

uint32_t EffectRecordKind(const EffectArgs& args, bool hued) {
    uint32_t kind = 0;
    switch (args.kind) {
    case 2:
        kind = 0;
        break;
    case 3:
        kind = 1;
        break;
    case 1:
        kind = 2;
        break;
    default:
        kind = 3 + (args.target != 0 ? 1 : 0) + (args.source != 0 ? 2 : 0);
        break;
    }
    return hued ? kind + kRecordHuedBase : kind;
}

CSequence::CSequence() : id_(++state().lastId) {
    VHReport::message("CSequence::CSequence(): begin.\n");
}

CSequence::~CSequence() = default;

void CSequence::AddRecord(const SequenceRecord& record) {
    records_.push_back(record);
}

namespace Sequencing {

bool IsRecording() {
    return state().recording;
}

bool Start() {
    State& s = state();
    if (s.recording) {
        SceneShowWaitingText("already sequencing!");
        return false;
    }
    s.recording = true;
    s.recorded = std::make_unique<CSequence>();
    return true;
}

bool Stop(uint8_t count) {
    State& s = state();
    if (!s.recording) {
        SceneShowWaitingText("not sequencing!");
        return false;
    }
    s.recording = false;
    std::unique_ptr<CSequence> sequence = std::move(s.recorded);
    if (sequence == nullptr || sequence->Records().empty()) return true;
    SequencePlayer::start(*sequence, count);
    CSequence& playing = *sequence;
    const uint32_t id = playing.Id();
    s.playing.push_back(std::move(sequence));
    if (!SequencePlayer::run(playing)) dropPlaying(id);
    return true;
}

void Record(const SequenceRecord& record) {
    State& s = state();
    if (s.recording && s.recorded != nullptr) s.recorded->AddRecord(record);
}

void Advance(uint32_t sequenceId) {
    if (sequenceId == 0) return;
    CSequence* const sequence = findPlaying(sequenceId);
    if (sequence == nullptr) return;
    SequencePlayer::next(*sequence);
    if (!SequencePlayer::run(*sequence)) dropPlaying(sequenceId);
}

int32_t PlayingCount() {
    return static_cast<int32_t>(state().playing.size());
}

const CSequence* Recording() {
    return state().recorded.get();
}

void Reset() {
    State& s = state();
    s.recording = false;
    s.recorded.reset();
    s.playing.clear();
}

void SetSoundPlayerForTests(SoundPlayer player) {
    state().soundPlayer = player;
}

void PlaySound(const SoundArgs& sound) {
    if (SoundPlayer player = state().soundPlayer) return player(sound);
    SoundManager::PlaySoundAt(sound.id, sound.x, sound.y, sound.z, 1.0f, 0, 0, 0);
}

} // namespace Sequencing
