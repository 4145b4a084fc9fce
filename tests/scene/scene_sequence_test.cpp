// Effect sequencing: what is recorded between start and stop, the replay that waits for each effect,
// repeats, records of mobiles that went, and the refusals.
#include "render/render_effects.h"
#include "scene/scene_effects_sandbox.h"
#include "windows/windows_waiting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vhtest::loc;

// Drives Sequencing through a recording and its replay. After Start, effects, sounds and actions
// become records instead of playing, and Stop(n) replays them in order for n passes. An effect or
// action holds the replay until it ends, while a sound plays and lets the next record follow at
// once. The tests read the order from heard(), a log filled by the sound hook and by playOut,
// which steps the gumps and notes each new effect. PlayingCount falling to 0 shows that a sequence
// has finished.
constexpr uint16_t kGraphic = 500;
constexpr uint32_t kMobile = 0x00000200;

// One log for the whole process, reachable from the sound hook, which captures nothing. It keeps
// its content between tests, so SetUp clears it.
std::vector<std::string>& heard() {
    static std::vector<std::string> events;
    return events;
}

class Sequences : public vhtest::EffectSandbox {
protected:
    void SetUp() override {
        EffectSandbox::SetUp();
        heard().clear();
        Sequencing::SetSoundPlayerForTests(
            [](const SoundArgs& s) { heard().push_back("sound " + std::to_string(s.id)); });
        start();
    }

    // A fixed effect at a location for two ticks, as the plain effect message makes it.
    static void fixedEffect(uint16_t graphic, CMobile* onMobile = nullptr) {
        CGumpManager::CreateEffectNoHue(onMobile != nullptr ? 3 : 2, onMobile, nullptr, graphic,
                                        loc(100, 100), 0, 0, 0, 10, 2, 0, 0, 0, 0);
    }
    // Hands a sound record straight to Sequencing. The tests call it only between Start and Stop.
    static void sound(uint16_t id) {
        SequenceRecord r;
        r.kind = kRecordSound;
        r.sound = {id, 100, 100, 0};
        Sequencing::Record(r);
    }
    // Runs the gump updates until no effect is left, noting each effect as it appears.
    static void playOut() {
        // The limit of 200 ticks ends the loop when a sequence never finishes, so the test fails
        // on its expectations instead of hanging.
        for (int tick = 0; tick < 200; ++tick) {
            const std::vector<CMissileGump*> now = effects();
            if (now.empty()) return;
            for (CMissileGump* e : now) {
                // Untouched counters mark an effect that no update has reached yet, so each one is
                // noted once. This matches the two ticks given by fixedEffect; another duration
                // would go unnoticed.
                if (e->frameTicks == 0 && e->remainingTicks == 2)
                    heard().push_back("effect " + std::to_string(e->firstGraphic));
            }
            // Comes after the noting, because an update can end an effect and play the sound
            // behind it. The other order would log them the wrong way round.
            CGumpManager::Update();
        }
    }
    // Text of the first waiting gump from the top down, or an empty string when there is none.
    static std::string waitingText() {
        for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) {
            if (g->IsWaitingGump()) return static_cast<CWaitingGump*>(g)->text;
        }
        return "";
    }
};

TEST_F(Sequences, TheRecordsReplayOneAfterAnotherForEveryRepeat) {
    ASSERT_TRUE(Sequencing::Start());
    fixedEffect(kGraphic);
    sound(77);
    EXPECT_EQ(LiveEffectCount(), 0) << "recorded, not shown";
    ASSERT_NE(Sequencing::Recording(), nullptr);
    EXPECT_EQ(Sequencing::Recording()->Records()[0].kind, 0u);
    EXPECT_EQ(Sequencing::Recording()->Records()[1].kind, kRecordSound);

    ASSERT_TRUE(Sequencing::Stop(3));
    EXPECT_EQ(LiveEffectCount(), 1) << "the first record plays at once";
    EXPECT_TRUE(heard().empty()) << "the sound waits for the effect";
    playOut();
    EXPECT_EQ(heard(), (std::vector<std::string>{"effect 500", "sound 77", "effect 500", "sound 77",
                                                 "effect 500", "sound 77"}));
    EXPECT_EQ(Sequencing::PlayingCount(), 0) << "gone after its last pass";
}

TEST_F(Sequences, ARecordOfAMobileThatWentIsPassedOverEvenWhenAnotherTakesItsPlace) {
    CMobile* mobile = mobileAt(kMobile, 100, 100);
    ASSERT_TRUE(Sequencing::Start());
    fixedEffect(kGraphic, mobile);
    sound(5);
    fixedEffect(kGraphic + 1);
    // The mobile goes after it was recorded and before the replay, so its record has to notice at
    // play time that its target is gone.
    mobile->Release();
    // A new mobile, perhaps at the old one's address, is not the one recorded.
    CMobile* newcomer = mobileAt(kMobile + 7, 100, 100);

    ASSERT_TRUE(Sequencing::Stop(1));
    EXPECT_EQ(heard(), std::vector<std::string>{"sound 5"}) << "the effect on the mobile is passed over";
    std::array<AttachedEffect, 2> attached;
    EXPECT_EQ(GetAttachedEffects(*newcomer, attached), 0);
    // With the first record passed over and the sound taking no time, Stop itself already reaches
    // the third record, whose effect is now live.
    ASSERT_EQ(LiveEffectCount(), 1);
    EXPECT_EQ(effects()[0]->firstGraphic, kGraphic + 1);
    playOut();
    EXPECT_EQ(Sequencing::PlayingCount(), 0);
    newcomer->Release();
}

TEST_F(Sequences, PassesOfRecordsThatAllGoRunThroughAtOnce) {
    CMobile* mobile = mobileAt(kMobile, 100, 100);
    ASSERT_TRUE(Sequencing::Start());
    // Many records and many passes: the replay must not nest a call per record.
    for (int i = 0; i < 2000; ++i) fixedEffect(kGraphic, mobile);
    mobile->Release();
    // 2000 records in 255 passes make 510000 records to pass over, all before Stop returns, so
    // nothing is left playing on the next line.
    ASSERT_TRUE(Sequencing::Stop(255));
    EXPECT_EQ(Sequencing::PlayingCount(), 0);
    EXPECT_EQ(LiveEffectCount(), 0);
}

TEST_F(Sequences, AnEffectDeletedBeforeItsEndMovesTheSequenceOn) {
    ASSERT_TRUE(Sequencing::Start());
    fixedEffect(kGraphic);
    sound(9);
    ASSERT_TRUE(Sequencing::Stop(1));
    // The effect goes before its two ticks are over and without any update. Its removal alone must
    // release the sound.
    CGumpManager::DeleteMissileGumps();
    EXPECT_EQ(heard(), std::vector<std::string>{"sound 9"});
    EXPECT_EQ(Sequencing::PlayingCount(), 0);
}

TEST_F(Sequences, ARecordedActionPlaysWithItsSequenceAndItsEndMovesOn) {
    CMobile* mobile = mobileAt(kMobile, 100, 100);
    ASSERT_TRUE(Sequencing::Start());
    mobile->PlayAction(12, 7, 3, 2, 1, 1);
    sound(8);
    EXPECT_FALSE(mobile->IsActionPlaying()) << "recorded, not played";

    ASSERT_TRUE(Sequencing::Stop(1));
    ASSERT_TRUE(mobile->IsActionPlaying());
    EXPECT_EQ(mobile->GetActionState().action, 12);
    EXPECT_EQ(mobile->GetActionState().frameCount, 7);
    EXPECT_EQ(mobile->GetActionState().delay, 3);
    EXPECT_EQ(mobile->GetActionState().currentFrame, 0);
    // A nonzero id ties the running action to its sequence, so that its end can move the replay
    // on. It is back to 0 once the action stops.
    EXPECT_NE(mobile->GetSequenceId(), 0u);
    EXPECT_TRUE(heard().empty()) << "the sound waits for the action";
    mobile->StopAction();
    EXPECT_EQ(heard(), std::vector<std::string>{"sound 8"});
    EXPECT_EQ(mobile->GetSequenceId(), 0u);
    EXPECT_EQ(Sequencing::PlayingCount(), 0);

    // A mobile that goes in the middle of its replayed action moves the sequence on as well.
    ASSERT_TRUE(Sequencing::Start());
    mobile->PlayAction(12, 7, 3, 2, 0, 0);
    sound(9);
    ASSERT_TRUE(Sequencing::Stop(1));
    mobile->Release();
    // The log was not cleared in between, so the sound of the first half still stands before the
    // new one.
    EXPECT_EQ(heard(), (std::vector<std::string>{"sound 8", "sound 9"}));
    EXPECT_EQ(Sequencing::PlayingCount(), 0);
}

TEST_F(Sequences, AnEmptyStopEndsAtOnceAndTheRefusalsChangeNothing) {
    ASSERT_TRUE(Sequencing::Start());
    // A stop with no records succeeds, whatever the number of passes, and leaves nothing playing
    // and no message.
    ASSERT_TRUE(Sequencing::Stop(2));
    EXPECT_EQ(Sequencing::PlayingCount(), 0);
    EXPECT_FALSE(Sequencing::IsRecording());
    EXPECT_EQ(waitingText(), "");

    EXPECT_FALSE(Sequencing::Stop(1));
    EXPECT_EQ(waitingText(), "not sequencing!");
    // Closes the first refusal's message, so the text read below can only come from the second
    // refusal.
    CGumpManager::CloseAllGumps();

    ASSERT_TRUE(Sequencing::Start());
    fixedEffect(kGraphic);
    EXPECT_FALSE(Sequencing::Start());
    EXPECT_EQ(waitingText(), "already sequencing!");
    EXPECT_TRUE(Sequencing::IsRecording()) << "the first recording goes on";
    // The refused Start must not empty or replace the open recording: the one effect recorded
    // before it is still there.
    EXPECT_EQ(Sequencing::Recording()->Records().size(), 1u);
}

} // namespace
