// The three creation screens over the log-in arts, with fake log-in services: the profession tree
// and its refusals, the name checks and the gender switch, the towns a profession offers, and the
// record the map hands on, including a town the shard does not list.
#include "core/language_manager.h"
#include "fixtures/le_writer.h"
#include "login_screens_sandbox.h"
#include "windows/windows_char_creation.h"
#include "windows/windows_creation_screens.h"
#include "windows/windows_profession.h"
#include "windows/windows_start_city.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kProfessions = "Begin\nName Fighters\nType Category\nTopLevel true\nDesc 0\n"
                                     "Children Swordsman Ghost\nEnd\n"
                                     "Begin\nName Swordsman\nDesc 1\nSkill Swordsmanship 50\n"
                                     "Skill Tactics 30\nSkill Parrying 20\nStat Str 60\nStat Dex 15\n"
                                     "Stat Int 5\nEnd\n"
                                     "Begin\nName Mage\nTopLevel true\nDesc 2\nSkill Magery 50\n"
                                     "Skill Meditation 30\nSkill Healing 20\nStat Str 10\nStat Dex 15\n"
                                     "Stat Int 40\nEnd\n";

struct Created {
    std::string name;
    CreationValues record;
    int calls = 0;
};
Created g_created;
std::vector<uint8_t> g_starts;

class CreationPath : public vhtest::LoginScreensSandbox {
protected:
    void SetUp() override {
        LoginScreensSandbox::SetUp();
        const std::string text = kProfessions;
        ASSERT_TRUE(fixtures::writeBytes(hd() / "prof.txt", std::vector<uint8_t>(text.begin(), text.end())));
        // The screens' texts come from string sections; none are written, so they stay empty.
        LanguageManager::startup();
        g_created = {};
        g_starts = {10, 11, 12, 13, 14, 15, 16, 17, 18};
        CreationScreens::SetServices({.startLocations = [] { return g_starts; },
                                      .createCharacter =
                                          [](std::string_view name, const CreationValues& record) {
                                              g_created.name = std::string(name);
                                              g_created.record = record;
                                              ++g_created.calls;
                                          },
                                      .professionBack = [] {}});
        CreationScreens::OpenProfession();
        ASSERT_NE(ProfessionGumpPtr, nullptr);
    }
    void TearDown() override {
        CreationScreens::CloseAll();
        CreationScreens::SetServices({});
        LanguageManager::shutdown();
        LoginScreensSandbox::TearDown();
    }

    static ProfessionButtonGump* button(size_t i) { return ProfessionGumpPtr->buttons.at(i); }
    static void press(ProfessionButtonGump* b) {
        b->HandleLButtonDown(1, 1);
        b->HandleLButtonUp(1, 1);
    }
    static void typeName(const std::string& name) {
        for (const char c : name) CharCreationGumpPtr->nameField->OnChar(static_cast<unsigned char>(c));
    }
};

TEST_F(CreationPath, TheTreeOpensACategoryStopsAtAMissingChildAndGoesUpAgain) {
    // Fighters, Mage and the advanced button at the top.
    ASSERT_EQ(ProfessionGumpPtr->buttons.size(), 3u);
    EXPECT_EQ(button(2)->record, nullptr);
    press(button(0));
    // "Ghost" has no record: the buttons made before it stay.
    ASSERT_EQ(ProfessionGumpPtr->buttons.size(), 1u);
    EXPECT_EQ(button(0)->record->name, "Swordsman");
    press(button(0));
    // The stats are clamped to the sliders' range; the skills are the file's.
    EXPECT_EQ(ProfessionGumpPtr->statGroup.Values(), (std::array<int32_t, 3>{45, 15, 10}));
    EXPECT_EQ(ProfessionGumpPtr->chosenSkills, (std::array<int32_t, 3>{40, 27, 5}));
    EXPECT_EQ(CreationRecord.attributes, (std::array<uint8_t, 3>{45, 15, 10}));
    EXPECT_EQ(CreationRecord.skills[0].id, 40);
    EXPECT_EQ(CreationRecord.skills[0].value, 50);
    ProfessionGumpPtr->OnControlChanged(0);
    EXPECT_EQ(ProfessionGumpPtr->currentNode->name, "Fighters");
    ProfessionGumpPtr->OnControlChanged(0);
    EXPECT_EQ(ProfessionGumpPtr->currentNode, nullptr);
    EXPECT_EQ(ProfessionGumpPtr->buttons.size(), 3u);
}

TEST_F(CreationPath, TheAdvancedPathWantsThreeDifferentSkills) {
    press(button(2));
    EXPECT_EQ(AdvancedProfessionChosen, 1);
    ProfessionNext(ProfessionGumpPtr);
    ASSERT_NE(LoginScreens::CurrentBox(), nullptr);
    EXPECT_EQ(LoginScreens::CurrentBox()->text, "You must have three unique skills chosen!");
    EXPECT_EQ(CharCreationGumpPtr, nullptr);
}

TEST_F(CreationPath, DraggingAThumbMovesItsValueAndTheGroupKeepsItsTotal) {
    press(button(2));
    // Strength from 44 down to its minimum: dexterity and intelligence share the rest.
    SliderThumbGump* strength = ProfessionGumpPtr->statSliders[0]->thumb;
    strength->HandleLButtonDown(2, 2);
    strength->HandleMouseDrag(2 - 500, 2);
    strength->HandleLButtonUp(0, 0);
    // Dragged to 0, the thumb then stands where its value's place is: 10 x 96 / 45.
    EXPECT_EQ(strength->x, 21);
    EXPECT_EQ(ProfessionGumpPtr->statGroup.Values(), (std::array<int32_t, 3>{10, 28, 27}));
    EXPECT_EQ(CreationRecord.attributes, (std::array<uint8_t, 3>{10, 28, 27}));
    // The first skill from 50 to 0: the third takes it all.
    SliderThumbGump* first = ProfessionGumpPtr->skillSliders[0]->thumb;
    first->HandleLButtonDown(2, 2);
    first->HandleMouseDrag(2 - 500, 2);
    EXPECT_EQ(ProfessionGumpPtr->skillGroup.Values(), (std::array<int32_t, 3>{0, 50, 50}));
    // Each thumb stands at value x 96 / maximum.
    EXPECT_EQ(ProfessionGumpPtr->skillSliders[2]->thumb->x, 96);
    EXPECT_EQ(ProfessionGumpPtr->statSliders[1]->thumb->x, 28 * 96 / 45);
}

TEST_F(CreationPath, NamesGenderAndTownsOnTheWayToTheRecord) {
    press(button(1)); // the Mage
    ProfessionNext(ProfessionGumpPtr);
    ASSERT_NE(CharCreationGumpPtr, nullptr);
    CCharCreationGump& look = *CharCreationGumpPtr;

    // A female with buns becomes a male with no hair.
    ToggleGender(&look);
    EXPECT_EQ(look.gender, 1);
    EXPECT_FALSE(look.facialChooser->IsVisible());
    EXPECT_TRUE(look.panels[CCharCreationGump::kSkirtPanel]->IsVisible());
    look.hairChooser->value = CCharCreationGump::kBuns;
    look.OnChildKey(look.hairChooser);
    EXPECT_EQ(look.hairItem, 8262);
    ToggleGender(&look);
    EXPECT_EQ(look.hairStyle, 0);
    EXPECT_EQ(look.hairItem, 0);

    typeName("A");
    CharCreationNext(&look);
    ASSERT_NE(LoginScreens::CurrentBox(), nullptr);
    EXPECT_EQ(LoginScreens::CurrentBox()->text, "Your character name is too short.");
    EXPECT_EQ(SolMapGumpPtr, nullptr);
    typeName("b");
    CharCreationNext(&look);
    ASSERT_NE(SolMapGumpPtr, nullptr);

    // After a predefined profession only towns 1 to 4.
    for (int32_t town = 0; town < CSolMapGump::kTowns; ++town)
        EXPECT_EQ(CSolMapGump::IsOffered(town), town >= 1 && town <= 4) << town;
    const StartTown& sablewick = CSolMapGump::kStartTowns[3];
    EXPECT_EQ(CSolMapGump::TownAt(sablewick.nameX, sablewick.nameY), 3);
    const StartTown& drun = CSolMapGump::kStartTowns[0];
    EXPECT_EQ(CSolMapGump::TownAt(drun.nameX, drun.nameY), -1);
    SolMapGumpPtr->HandleLButtonDown(sablewick.nameX + 1, sablewick.nameY);
    SolMapGumpPtr->HandleLButtonUp(sablewick.nameX + 1, sablewick.nameY);
    EXPECT_EQ(SolMapGumpPtr->selectedTown, 3);
    StartCityNext(SolMapGumpPtr);
    ASSERT_EQ(g_created.calls, 1);
    EXPECT_EQ(g_created.name, "Ab");
    EXPECT_EQ(g_created.record.startLocation, 13);
    EXPECT_EQ(g_created.record.slot, 0u);
    EXPECT_EQ(g_created.record.flag, 0);
    EXPECT_EQ(g_created.record.attributes, (std::array<uint8_t, 3>{10, 15, 40}));
    EXPECT_EQ(g_created.record.appearance[1], 0);
    EXPECT_EQ(g_created.record.appearance[0], look.skinHue + 1);
}

TEST_F(CreationPath, ATownTheShardDoesNotListIsRefusedAndNoListSendsNoIndex) {
    press(button(1));
    ProfessionNext(ProfessionGumpPtr);
    typeName("Ayla");
    CharCreationNext(CharCreationGumpPtr);
    ASSERT_NE(SolMapGumpPtr, nullptr);
    g_starts = {10, 11};
    StartCityNext(SolMapGumpPtr); // Calder, town 2: not in a list of two
    EXPECT_EQ(g_created.calls, 0);
    ASSERT_NE(LoginScreens::CurrentBox(), nullptr);
    EXPECT_EQ(LoginScreens::CurrentBox()->text, "This shard does not offer that town as a start.");
    g_starts.clear();
    StartCityNext(SolMapGumpPtr);
    ASSERT_EQ(g_created.calls, 1);
    EXPECT_EQ(g_created.record.startLocation, 0xFF);
}

TEST_F(CreationPath, ADoubleClickAnywhereOnTheMapConfirmsTheSelectedTown) {
    press(button(2)); // advanced: every town is offered
    for (int32_t town = 0; town < CSolMapGump::kTowns; ++town) EXPECT_TRUE(CSolMapGump::IsOffered(town));
    ProfessionGumpPtr->chosenSkills = {1, 2, 3};
    ProfessionNext(ProfessionGumpPtr);
    ASSERT_NE(CharCreationGumpPtr, nullptr);
    typeName("Ayla");
    CharCreationNext(CharCreationGumpPtr);
    ASSERT_NE(SolMapGumpPtr, nullptr);
    for (int i = 0; i < 2; ++i) {
        SolMapGumpPtr->HandleLButtonDown(600, 20);
        SolMapGumpPtr->HandleLButtonUp(600, 20);
    }
    ASSERT_EQ(g_created.calls, 1);
    EXPECT_EQ(g_created.record.startLocation, 12); // Calder, the town chosen at the start
    EXPECT_EQ(g_created.record.skills[1].id, 2);
}

} // namespace
