// The environment handlers through the installed table: sound and its background loop, effects by
// message, the sequence refusals, the season's reload, the feature flag and the assist version's
// answer on the wire.
#include "core/config_file.h"
#include "core/version_text.h"
#include "fixtures/def_writer.h"
#include "gump/gump_manager.h"
#include "handlers_world_sandbox.h"
#include "media/media_sound_manager.h"
#include "scene/scene_missile.h"
#include "scene/scene_sequence.h"
#include "session/login_flow.h"
#include "windows/windows_waiting.h"
#include "world/world_defs.h"
#include "world/world_map_manager.h"
#include "world/world_placement_preview.h"
#include "world/world_seasons.h"
#include "world/world_test_hooks.h"
#include "world/world_weather.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using vhtest::Bytes;
using vhtest::Wire;

// The list is static so that the recorder, a lambda without captures, can reach it. It therefore
// outlives each test, and SetUp has to clear it.
std::vector<std::string>& played() {
    static std::vector<std::string> sounds;
    return sounds;
}

class EnvironmentHandlers : public vhtest::WorldHandlerSandbox {
protected:
    void SetUp() override {
        WorldHandlerSandbox::SetUp();
        CGumpManager::startup();
        played().clear();
        // From here on sounds are written down instead of played, as text such as "50 at
        // 1001,1002".
        Sequencing::SetSoundPlayerForTests([](const SoundArgs& s) {
            played().push_back(std::to_string(s.id) + " at " + std::to_string(s.x) + "," +
                               std::to_string(s.y));
        });
    }
    // The sound player, background loop, weather and season are shared by the whole process, so
    // each is put back here before the base class takes the world down. Season 1 is what the
    // season test takes as its starting point.
    void TearDown() override {
        Sequencing::SetSoundPlayerForTests(nullptr);
        SoundManager::SetAmbientSound(0);
        CGumpManager::shutdown();
        WeatherManager::shutdown();
        SetSeasonForTest(1);
        WorldHandlerSandbox::TearDown();
    }
    // A whole message is 12 bytes: the id, the mode and five 16-bit words. The 1001 and 1002 are
    // the position that the recorder prints.
    static Bytes sound(uint8_t mode, uint16_t id) {
        return Wire(0x54).u8(mode).u16(id).u16(0).u16(1001).u16(1002).u16(0).done();
    }
    // The shared 27 bytes of the effect messages: a moving effect between two locations.
    static Wire effect(uint8_t id, uint16_t graphic) {
        // Returned before done() so that a caller can append what its message adds: 0x70 needs
        // nothing more, while 0xC0 takes two 32-bit values, the hue and the render mode.
        Wire w(id);
        w.u8(0).u32(0).u32(0).u16(graphic).u16(1000).u16(1000).u8(0).u16(1010).u16(1000).u8(0);
        w.u8(5).u8(0).u8(0).u8(0).u8(0).u8(0);
        return w;
    }
    // Gives the text of the topmost waiting window, or an empty string if there is none, so
    // comparing with a message also fails when no window opened.
    static std::string waitingText() {
        for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) {
            if (g->IsWaitingGump()) return static_cast<CWaitingGump*>(g)->text;
        }
        return "";
    }
};

TEST_F(EnvironmentHandlers, SoundsLoopPlayOrAreRecordedAndUnknownIdsAreIgnored) {
    // The limit on known sounds does not hold for the loop: 1200 is accepted in mode 0 and refused
    // in mode 1 just below.
    dispatch(sound(0, 1200));
    EXPECT_EQ(SoundManager::GetAmbientSound(), 1200) << "mode 0 is the background loop";
    EXPECT_TRUE(played().empty());
    dispatch(sound(1, 1200));
    EXPECT_TRUE(played().empty()) << "past the known sounds";
    dispatch(sound(1, 50));
    EXPECT_EQ(played(), std::vector<std::string>{"50 at 1001,1002"});

    dispatch(Wire(0x7B).u8(0).done());
    dispatch(sound(1, 51));
    EXPECT_EQ(played().size(), 1u) << "recorded while sequencing";
    // Sent with 2, the message lets the recording out, and the single recorded sound is played
    // twice, which makes three entries in all.
    dispatch(Wire(0x7B).u8(2).done());
    EXPECT_EQ(played(), (std::vector<std::string>{"50 at 1001,1002", "51 at 1001,1002", "51 at 1001,1002"}));
    // Three bytes end in the middle of the sound id, so there is no whole id to play.
    dispatch(Bytes{0x54, 1, 0});
    EXPECT_EQ(played().size(), 3u) << "a short message plays nothing";
}

// The sound manager remaps every sound it plays, so the handler hands the id on as the server sent
// it: remapped here as well, a chained entry would be followed twice (50 would play 70), and a pair
// of entries swapping two sounds would undo itself. The remapped id still decides what is unknown.
TEST_F(EnvironmentHandlers, ASoundIsRemappedOnceOnTheWayToTheSoundManager) {
    ASSERT_TRUE(fixtures::writeDefFiles(
        hd(),
        {{{"sound.def", {"50 {60} 0", "60 {70} 0", "61 {62} 0", "62 {61} 0", "1200 {52} 0", "53 {1300} 0"}}},
         {}}));
    ASSERT_TRUE(DefManager::Load());
    // The remapped id decides and the original is handed on. 50 maps to 60, which is known, so 50
    // is played, and 61 passes through 62 the same way. 1200 is past the known sounds but maps to
    // 52, so it plays as 1200. 53 is known but maps to 1300, so it is dropped, leaving three
    // entries for four messages.
    for (const uint16_t id : {50, 61, 1200, 53}) dispatch(sound(1, id));
    // The loaded remaps are shared too, and this fixture's TearDown does not drop them. They are
    // freed after the last dispatch, because the handler consults them for each sound.
    DefManager::Free();
    EXPECT_EQ(played(),
              (std::vector<std::string>{"50 at 1001,1002", "61 at 1001,1002", "1200 at 1001,1002"}));
}

TEST_F(EnvironmentHandlers, ThePlainAndHuedEffectsMakeEffectsAndTheParticleOneSkipsGraphicsZeroAndOne) {
    dispatch(effect(0x70, 1).done());
    EXPECT_EQ(LiveEffectCount(), 1) << "0x70 with graphic 1 creates the effect";
    // All the fields that follow the shared part are present, so the refusal comes from graphic 1
    // and not from a short message. The count is a running total and stays at the one effect made
    // by 0x70.
    dispatch(effect(0xC7, 1).u32(33).u32(0).u16(0).u16(0).u16(0).u32(0).u8(0).u8(0).u8(0).done());
    EXPECT_EQ(LiveEffectCount(), 1) << "0xC7 with graphic 1 shows nothing";
    dispatch(effect(0xC0, 600).u32(33).u32(2).done());
    // This has to stop the test on failure, since the cast below takes the top gump to be the
    // effect just made.
    ASSERT_EQ(LiveEffectCount(), 2);
    const auto* hued = static_cast<const CMissileGump*>(CGumpManager::GetTopGump());
    EXPECT_EQ(hued->hue, 33u);
    EXPECT_EQ(hued->renderMode, 2u);
    EXPECT_EQ(hued->firstGraphic, 600);
    // The second 32-bit value, the render mode, is left off, so the message ends four bytes early.
    dispatch(effect(0xC0, 600).u32(33).done());
    EXPECT_EQ(LiveEffectCount(), 2) << "a short message makes nothing";
}

TEST_F(EnvironmentHandlers, AnEndWithoutAStartSaysSoAndTwoStartsKeepTheFirst) {
    dispatch(Wire(0x7B).u8(1).done());
    EXPECT_EQ(waitingText(), "not sequencing!");
    // Closing the first notice ensures that the text read after the second start comes from that
    // start.
    CGumpManager::CloseAllGumps();
    dispatch(Wire(0x7B).u8(0).done());
    // Sent while recording, the effect is stored and not shown. That gives zero live effects, and
    // the one record proves that the second start did not begin an empty sequence.
    dispatch(effect(0x70, 600).done());
    dispatch(Wire(0x7B).u8(0).done());
    EXPECT_EQ(waitingText(), "already sequencing!");
    EXPECT_EQ(LiveEffectCount(), 0);
    ASSERT_NE(Sequencing::Recording(), nullptr);
    EXPECT_EQ(Sequencing::Recording()->Records().size(), 1u);
}

TEST_F(EnvironmentHandlers, ASeasonChangeReloadsTheWorldAndTheSameSeasonChangesNothing) {
    // The redraw counter stands in for the reload: it must hold still for an ignored message and
    // go up by one when the world is loaded again.
    const int32_t redraws = MapManager::GetPlayerPosition().redraws;
    dispatch(Wire(0xBC).u8(1).u8(1).done());
    EXPECT_EQ(MapManager::GetPlayerPosition().redraws, redraws) << "the current season, even with the flag";

    g_ConfigOptions.desolation = false;
    // The season goes 1, 1, 0, 4, 4, 2 over the five messages from here: 4 is refused without the
    // option, 9 becomes 0, 4 is taken with the option, 2 is refused for lack of the flag and then
    // taken with it.
    dispatch(Wire(0xBC).u8(4).u8(0).done());
    EXPECT_EQ(g_Season, 1) << "no desolation without the option";
    EXPECT_EQ(MapManager::GetPlayerPosition().redraws, redraws + 1) << "but the world is reloaded";
    EXPECT_FALSE(g_pPlayerObject->IsFresh()) << "the player stands again";
    EXPECT_EQ(g_pPlayerObject->GetX(), vhtest::kX);

    dispatch(Wire(0xBC).u8(9).u8(0).done());
    EXPECT_EQ(g_Season, 0) << "past the seasons is 0";
    g_ConfigOptions.desolation = true;
    dispatch(Wire(0xBC).u8(4).u8(0).done());
    EXPECT_EQ(g_Season, 4);
    dispatch(Wire(0xBC).u8(2).u8(0).done());
    EXPECT_EQ(g_Season, 4) << "desolation is left only with the flag";
    dispatch(Wire(0xBC).u8(2).u8(1).done());
    EXPECT_EQ(g_Season, 2);
}

TEST_F(EnvironmentHandlers, TheFeatureFlagTakesBitZeroAndTheAssistVersionEchoesItsValue) {
    // 0x8003 and 0x8002 differ in bit 0 alone, so the results 1 and 0 show that the other set bits
    // are ignored.
    dispatch(Wire(0xB9).u16(0x8003).done());
    EXPECT_EQ(GetServerFeatureFlag(), 1u);
    dispatch(Wire(0xB9).u16(0x8002).done());
    EXPECT_EQ(GetServerFeatureFlag(), 0u);

    dispatch(Wire(0xBE, true).u32(0xCAFE0102).done());
    const Bytes answer = sent();
    const char* version = CVersionManager::GetVersionString();
    // The builder's length word covers just the 7 bytes up to the echoed value. The version text
    // and its closing zero are added afterwards, so the length is written again, high byte first.
    // A text of 5 characters would make 7 + 6 = 13, stored as 0 and 13.
    Bytes expected = Wire(0xBE, true).u32(0xCAFE0102).done();
    expected.insert(expected.end(), version, version + std::strlen(version) + 1);
    expected[1] = static_cast<uint8_t>(expected.size() >> 8);
    expected[2] = static_cast<uint8_t>(expected.size());
    EXPECT_EQ(answer, expected);
}

TEST_F(EnvironmentHandlers, TheWeatherMessageReachesTheWeather) {
    // SetUp does not start the weather, so the test must do so before the first message.
    WeatherManager::startup();
    dispatch(Wire(0x65).u8(1).u8(9).u8(0xFB).done());
    EXPECT_EQ(WeatherManager::GetState().type, WeatherManager::kStorm);
    EXPECT_EQ(WeatherManager::GetState().live, 9);
    // 0xFB read as a signed byte is 251 - 256 = -5. Type 0xFE does not replace the stored type,
    // which is still the storm at the end.
    dispatch(Wire(0x65).u8(0xFE).u8(3).u8(0xFB).done());
    EXPECT_EQ(WeatherManager::GetState().temperature, -5) << "a signed temperature";
    dispatch(Wire(0x65).u8(0xFF).done());
    EXPECT_EQ(WeatherManager::GetState().type, WeatherManager::kStorm) << "a short message changes nothing";
}

// 0xB4: cursor type, serial, the list's offsets, then a count of five-field records.
TEST_F(EnvironmentHandlers, AnObjectListForThePreviewIsTakenOnlyWhenTheMessageHoldsItsCount) {
    // The preview has to exist before a list arrives, as the handler stores the list in it.
    StartPlacementPreviewForTest();
    // The count and the number of records are separate so that they can disagree. The part up to
    // the count takes 16 bytes and each record 10, so list(3, 1) is 26 bytes long where its count
    // calls for 46.
    const auto list = [](uint16_t count, int records) {
        Wire w(0xB4, true);
        w.u8(0).u32(0x40000001).u16(0).u16(0).u16(0).u16(count);
        for (int i = 0; i < records; ++i) w.u16(200 + i).u16(0).u16(i).u16(0).u16(0);
        return w.done();
    };
    dispatch(list(3, 1));
    EXPECT_FALSE(g_pPlacementPreview->HasList()) << "a count past the message's end is refused";
    // The largest count asks for 655350 bytes of records, more than 16 bits can hold, and the
    // message has none. Both refusals come before the good list, because HasList stays false until
    // one is taken.
    dispatch(list(0xFFFF, 0));
    EXPECT_FALSE(g_pPlacementPreview->HasList());
    dispatch(list(2, 2));
    EXPECT_TRUE(g_pPlacementPreview->HasList());
    // The preview is a global that would outlive the test, so it is cancelled and destroyed here,
    // while the world is still up.
    g_pPlacementPreview->Cancel();
    g_pPlacementPreview.reset();
}

} // namespace
