// The skills window fed by the skill lists: it opens when asked for, lists the skills in name order
// under their groups, and its groups are made, renamed, deleted and filled by dragging; the lock
// buttons send their states; another mobile's list gets a window of its own whose locks stay.
#include "core/config_file.h"
#include "core/file_manager.h"
#include "core/report_log.h"
#include "fixtures/fonts_writer.h"
#include "fixtures/skills_writer.h"
#include "gump/gump_button.h"
#include "gump/gump_character_files.h"
#include "gump/gump_desktop.h"
#include "gump/gump_text_input.h"
#include "handlers_items_sandbox.h"
#include "render/render_font_manager.h"
#include "windows/windows_journal.h"
#include "windows/windows_skill_gump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using vhtest::Bytes;
using vhtest::Wire;

constexpr uint16_t kInk = 0x1234;

// Builds a 0x3A skill list. Entry numbers count from one, so {2, 45, 40, 1} describes skill 1 with
// lock state 1. The zero word at the end closes the list, which is why 0 cannot serve as an entry
// number. The fourth value is cut down to a byte.
Bytes skillList(uint8_t type, std::initializer_list<std::array<uint16_t, 4>> entries) {
    Wire w(0x3A, true);
    w.u8(type);
    for (const auto& e : entries) w.u16(e[0]).u16(e[1]).u16(e[2]).u8(e[3]);
    w.u16(0);
    return w.done();
}

// Writes its own art, skill names and fonts into the sandbox folder, so the tests know each number
// they check. A test opens a window with openPlayer, reads it back with shown and locks, and
// clicks in window coordinates. The skill values and groups are globals that outlive the fixture,
// so TearDown resets them.
class SkillGump : public vhtest::ItemsSandbox {
protected:
    void SetUp() override {
        ItemsSandbox::SetUp();
        fixtures::IndexDataDescription gumps;
        const auto solid = [](uint32_t id, int w, int h) {
            return fixtures::gumpArtItem(id, w, h, std::vector<uint16_t>(size_t(w) * size_t(h), kInk));
        };
        for (uint32_t id = 2080; id <= 2083; ++id) gumps.items.push_back(solid(id, 345, 80));
        for (uint32_t id : {2084u, 2085u, 2086u, 2087u, 2092u, 2093u, 2103u, 2104u, 2436u, 2438u})
            gumps.items.push_back(solid(id, 10, 8));
        for (uint32_t id : {2088u, 2094u, 2095u, 2105u, 2106u, 210u, 211u})
            gumps.items.push_back(solid(id, 20, 10));
        gumps.leadingBytes = 4;
        ASSERT_TRUE(fixtures::writeGumpArtFiles(hd(), gumps));
        fixtures::IndexDataDescription skills;
        // The position in this list is the skill's number, Zeta 0 to Omega 4, and the flag 1 gives
        // a skill a use button. The names are out of order, so name order (1, 3, 2, 4, 0) cannot
        // be mistaken for number order.
        skills.items =
            fixtures::skillItems({{"Zeta", 1}, {"Alpha", 0}, {"Mid", 1}, {"Beta", 0}, {"Omega", 0}});
        skills.entryCount = 49;
        skills.leadingBytes = 4;
        ASSERT_TRUE(fixtures::writeIndexData(hd(), "skills.idx", "skills.mul", skills));
        ASSERT_TRUE(fixtures::writeMinimalFonts(hd()));
        // The files have to be written before this restart, which makes the file manager take up
        // the new data. The font and text managers and the groups come after it.
        restartDataFiles();
        FontManager::startup();
        TextManager::startup();
        LoadSkillGroups();
        // Takes and drops whatever setup sent, so a later sent() holds the test's own bytes.
        sent();
    }
    // Windows are closed while the text and font managers still run, and the base fixture goes
    // last, the reverse of SetUp.
    void TearDown() override {
        ResetSkillValues();
        g_SkillGroups = SkillGroups();
        closeWindows();
        TextManager::shutdown();
        FontManager::shutdown();
        ItemsSandbox::TearDown();
    }

    // The request has to come before the list, because a list of type 0 opens a window when one
    // was asked for. The entries cover skills 0, 1, 2 and 4 with locks 0, 1, 2 and 0; Beta, skill
    // 3, is left out. The result may be null, so callers check it.
    CSkillGump* openPlayer() {
        RequestSkillGump();
        dispatch(skillList(0, {{1, 123, 100, 0}, {2, 45, 40, 1}, {3, 500, 500, 2}, {5, 7, 7, 0}}));
        return PlayerSkillGump();
    }
    // The window's line buttons: locks and use buttons, top first.
    static std::vector<SkillStateButton*> locks(CSkillGump& w) {
        std::vector<SkillStateButton*> out;
        for (CGump* c = w.lastChild; c != nullptr; c = c->prev)
            if (c->IsSkillLockButton()) out.push_back(static_cast<SkillStateButton*>(c));
        return out;
    }
    static int useButtons(CSkillGump& w) {
        int n = 0;
        // The button test must come first: it guards the cast. The result is a bool, so a button
        // adds one whatever its reportsId is.
        for (CGump* c = w.firstChild; c != nullptr; c = c->next)
            n += c->IsButtonGump() && static_cast<CButtonGump*>(c)->reportsId;
        return n;
    }
    // Turns the window's lines into text, a header as its group name in brackets, so one
    // comparison checks order, grouping and which groups are open.
    static std::vector<std::string> shown(CSkillGump& w) {
        std::vector<std::string> out;
        for (const CSkillGump::Line& line : w.Lines())
            out.push_back(line.header ? "[" + g_SkillGroups.names[size_t(line.group)] + "]"
                                      : g_SkillNames.names[size_t(line.skill)]);
        return out;
    }
    // A click on the line's band at window x.
    static void click(CSkillGump& w, int32_t line, int32_t x) {
        // Lines count from the first one in view, so the list must be scrolled to the top for a
        // line number to match its place in Lines(). On a header, x decides the effect: kListLeft
        // + 5 opens the group, kListLeft + 30 hits its name.
        const int32_t y = CSkillGump::kListTop + 2 + CSkillGump::kLineHeight * line + 8;
        w.HandleLButtonDown(x, y);
        w.HandleLButtonUp(x, y);
    }
    // Oldest line first, so back() is the latest message.
    static std::vector<std::string> journal() {
        std::vector<std::string> lines;
        for (const JournalLine* line = TextManager::Oldest(); line != nullptr; line = line->newer)
            lines.push_back(line->text);
        return lines;
    }
};

TEST_F(SkillGump, OpensWhenAskedAndListsTheSkillsByNameUnderTheirGroups) {
    dispatch(skillList(0, {{1, 1, 1, 0}}));
    EXPECT_EQ(PlayerSkillGump(), nullptr) << "a list nobody asked for opens nothing";
    CSkillGump* w = openPlayer();
    ASSERT_NE(w, nullptr);
    // The list that opened the window also used up the request.
    EXPECT_FALSE(IsSkillGumpRequested());
    EXPECT_EQ(shown(*w), (std::vector<std::string>{"[Miscellaneous]"})) << "every group starts closed";
    EXPECT_TRUE(locks(*w).empty());
    click(*w, 0, CSkillGump::kListLeft + 5);
    EXPECT_EQ(shown(*w),
              (std::vector<std::string>{"[Miscellaneous]", "Alpha", "Beta", "Mid", "Omega", "Zeta"}));
    const std::vector<SkillStateButton*> buttons = locks(*w);
    // Beta counts too, although the list did not mention it: the lines come from the skill names,
    // not from the entries received.
    ASSERT_EQ(buttons.size(), 5u);
    // Skill numbers in name order: Alpha 1, Beta 3, Mid 2, Omega 4, Zeta 0; the list gave 0-2 and 4.
    EXPECT_EQ(buttons[0]->skill, 1);
    EXPECT_EQ(buttons[0]->CurrentArt(), SkillStateButton::LockArt(1));
    EXPECT_EQ(buttons[2]->CurrentArt(), SkillStateButton::LockArt(2)) << "Mid, skill 2, is locked";
    EXPECT_EQ(buttons[4]->CurrentArt(), SkillStateButton::LockArt(0));
    EXPECT_EQ(useButtons(*w), 2) << "Mid and Zeta can be used";
    // A second request raises the same window; a change redraws it.
    EXPECT_EQ(openPlayer(), w);
    // A single-skill change of type 0xFF numbers skills from zero and has no closing word, unlike
    // skillList. Skill 0 is Zeta, the last button, whose lock goes from 0 to 2.
    dispatch(Wire(0x3A, true).u8(0xFF).u16(0).u16(200).u16(200).u8(2).done());
    EXPECT_EQ(locks(*w)[4]->CurrentArt(), SkillStateButton::LockArt(2));
}

TEST_F(SkillGump, GroupsAreMadeRenamedDeletedAndFilledByDragging) {
    CSkillGump* w = openPlayer();
    ASSERT_NE(w, nullptr);
    click(*w, 0, CSkillGump::kListLeft + 5);
    w->NewGroup();
    EXPECT_EQ(g_SkillGroups.count, 2);
    EXPECT_EQ(w->Lines().size(), 7u) << "the header of the new group";
    EXPECT_EQ(w->firstLine, 6) << "the new group comes into view";
    // Scrolling past the start stops at 0. The drag below needs this, since yOf counts from the
    // first line in view.
    w->ScrollBy(-10);
    EXPECT_EQ(w->firstLine, 0);

    // Beta (line 2) dragged onto the new group's header (line 6), which is closed.
    const int32_t x = CSkillGump::kListLeft + 40;
    auto yOf = [](int32_t line) { return CSkillGump::kListTop + 2 + CSkillGump::kLineHeight * line + 8; };
    w->HandleLButtonDown(x, yOf(2));
    // Six pixels are enough to start a drag. draggedSkill holds the skill number, 3 for Beta, not
    // its line.
    w->HandleMouseDrag(x, yOf(2) + 6);
    EXPECT_EQ(w->draggedSkill, 3);
    w->HandleMouseDrag(x, yOf(6));
    EXPECT_EQ(w->dropGroup, 1);
    EXPECT_EQ(shown(*w),
              (std::vector<std::string>{"[Miscellaneous]", "Alpha", "Mid", "Omega", "Zeta", "[New Group]"}))
        << "shown in the closed group it is dropped on: out of view";
    w->HandleLButtonUp(x, yOf(5));
    EXPECT_EQ(g_SkillGroups.groupOf[3], 1);
    EXPECT_EQ(w->Lines().size(), 6u);

    // A click on the header's name selects the group, a second starts the rename.
    click(*w, 5, CSkillGump::kListLeft + 30);
    EXPECT_EQ(w->selectedGroup, 1);
    click(*w, 5, CSkillGump::kListLeft + 30);
    // renaming holds the number of the group being renamed and goes back to 0 when the rename
    // ends.
    ASSERT_EQ(w->renaming, 1);
    CGump* field = nullptr;
    for (CGump* c = w->firstChild; c != nullptr; c = c->next)
        if (c->IsInputControlGump()) field = c;
    ASSERT_NE(field, nullptr);
    static_cast<CInputControlGump*>(field)->SetText("Fighting");
    // Enter writes the field's text into the group's name and ends the rename.
    w->OnEnter();
    EXPECT_EQ(g_SkillGroups.names[1], "Fighting");
    EXPECT_EQ(w->renaming, 0);
    // A rename whose field loses the focus ends too, keeping its text.
    click(*w, 5, CSkillGump::kListLeft + 30);
    click(*w, 5, CSkillGump::kListLeft + 30);
    ASSERT_EQ(w->renaming, 1);
    CGumpManager::SetFocus(nullptr);
    // The lost focus is noticed on the window's next Update, not at the moment SetFocus is called.
    w->Update();
    EXPECT_EQ(w->renaming, 0);
    EXPECT_EQ(g_SkillGroups.names[1], "Fighting");

    // Saved and read back.
    g_SkillGroups = SkillGroups();
    // The groups in memory were just wiped and the test never calls SaveSkillGroups, so the name
    // and Beta's group can come back only if the window's own drop and rename wrote them to the
    // file.
    LoadSkillGroups();
    EXPECT_EQ(g_SkillGroups.count, 2);
    EXPECT_EQ(g_SkillGroups.names[1], "Fighting");
    EXPECT_EQ(g_SkillGroups.groupOf[3], 1);

    // Delete: the first group is refused, the other's skill goes back to it with a notice.
    click(*w, 0, CSkillGump::kListLeft + 30);
    // This character code deletes the selected group, so the click before it decides which one.
    // Group 0 takes in the skills of deleted groups and cannot go itself.
    w->OnChar(0xE02E);
    EXPECT_EQ(g_SkillGroups.count, 2);
    ASSERT_NE(CGumpManager::GetTopGump(), nullptr);
    EXPECT_TRUE(CGumpManager::GetTopGump()->IsWaitingGump()) << "Cannot delete this group.";
    // The notice is removed by hand, so it is not left on top for the second deletion.
    delete CGumpManager::GetTopGump();
    click(*w, 5, CSkillGump::kListLeft + 30);
    w->OnChar(0xE02E);
    EXPECT_EQ(g_SkillGroups.count, 1);
    EXPECT_EQ(g_SkillGroups.groupOf[3], 0);
    EXPECT_EQ(w->Lines().size(), 6u) << "Beta back among the open first group, the header gone";
    ASSERT_FALSE(journal().empty());
    EXPECT_EQ(journal().back(), "Skills moved to Miscellaneous.");
}

TEST_F(SkillGump, EachLockClickCyclesTheStateAndSendsIt) {
    CSkillGump* w = openPlayer();
    ASSERT_NE(w, nullptr);
    click(*w, 0, CSkillGump::kListLeft + 5);
    SkillStateButton* alpha = locks(*w)[0];
    ASSERT_EQ(alpha->skill, 1);
    // Skill 1 was down (1): locked, up, down.
    for (const uint8_t state : {2, 0, 1}) {
        // The coordinates are the button's own. The same button pointer is used for three clicks,
        // so a state change must not replace the button.
        alpha->HandleLButtonDown(2, 2);
        alpha->HandleLButtonUp(2, 2);
        EXPECT_EQ(g_SkillValues[1].lock, state);
        // The packet is the id, the length 6 as a word, the skill as a word counted from zero, and
        // the new state. Comparing the whole of sent() also shows that a click sends one packet.
        EXPECT_EQ(sent(), (Bytes{0x3A, 0x00, 0x06, 0x00, 0x01, state}));
        EXPECT_EQ(alpha->CurrentArt(), SkillStateButton::LockArt(state));
    }
}

TEST_F(SkillGump, AnotherMobilesListGetsAWindowWhoseLocksStay) {
    openPlayer();
    // Type 1 opens a window without a request. Its one entry is for skill 1, which the player's
    // own list gave lock 1, so the two windows show different states for Alpha.
    dispatch(skillList(1, {{2, 999, 998, 2}}));
    CSkillGump* other = nullptr;
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next)
        if (g->IsSkillGump() && g != PlayerSkillGump()) other = static_cast<CSkillGump*>(g);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->foreignList, 1);
    // Values from another mobile's list are held in the window itself, apart from g_SkillValues.
    EXPECT_EQ(other->separate[1].value, 999);
    click(*other, 0, CSkillGump::kListLeft + 5);
    SkillStateButton* alpha = locks(*other)[0];
    EXPECT_EQ(alpha->CurrentArt(), SkillStateButton::LockArt(2));
    alpha->HandleLButtonDown(2, 2);
    alpha->HandleLButtonUp(2, 2);
    EXPECT_EQ(g_SkillValues[1].lock, 1) << "the player's own lock is left alone";
    EXPECT_EQ(sent(), (Bytes{0x3A, 0x00, 0x06, 0x00, 0x01, 0x02})) << "the shown state, unchanged";
    // Only the player's window is kept with the desktop.
    int records = 0;
    // Both windows are open here, and each matching record adds one.
    for (const DesktopRecord& rec : CollectDesktop().records) records += rec.tag == DSK_SKILLS;
    EXPECT_EQ(records, 1);
}

TEST_F(SkillGump, AMalformedGroupFileResetsTheGroupsWithAReport) {
    ASSERT_TRUE(fixtures::writeBytes(hd() / "skillgrp.mul", std::vector<uint8_t>{40, 0, 0, 0, 1, 2}));
    restartDataFiles();
    // A wrong count is set first, so the 1 below has to come from the reset and not from SetUp.
    g_SkillGroups.count = 3;
    LoadSkillGroups();
    EXPECT_EQ(g_SkillGroups.count, 1);
    EXPECT_EQ(g_SkillGroups.names[0], "Miscellaneous");
    EXPECT_NE(std::string(VHReport::lastText()).find("LoadSkillGroups"), std::string::npos);
}

TEST_F(SkillGump, TheDesktopsRecordPlacesAndSizesTheWindowAndADoubleClickRestoresIt) {
    DesktopFile desktop;
    desktop.serial = g_pPlayerObject->GetSerial();
    DesktopRecord record;
    record.tag = DSK_SKILLS;
    record.x = 150;
    record.y = 60;
    record.minimised = 1;
    record.width = 401;
    record.height = 360;
    desktop.records.push_back(record);
    // The first four bytes hold the serial and are skipped below. The record is 14 bytes, low byte
    // first: tag 1, x 4, y 4, minimised 1, width 2, height 2; 0x0191 is 401 and 0x0168 is 360. The
    // explicit length keeps the zero bytes in the string.
    const std::string bytes = WriteDesktop(desktop);
    // Tag 4, x 150, y 60, minimised, width 401, height 360.
    EXPECT_EQ(bytes.substr(4), std::string("\x04\x96\0\0\0\x3C\0\0\0\x01\x91\x01\x68\x01", 14));
    CGumpManager::LoadDesktop(bytes, "desktop.vhs");
    // The record cannot build the window by itself, since the skills are not known yet. It leaves
    // a pending row, and the list dispatched below opens the window and takes that row.
    EXPECT_TRUE(IsSkillGumpRequested()) << "the record asks for the window";
    const Bytes query = sent();
    ASSERT_EQ(query.size(), 10u);
    EXPECT_EQ(query[0], 0x34);
    EXPECT_EQ(query[5], 5) << "the skills";
    dispatch(skillList(0, {{1, 1, 1, 0}}));
    CSkillGump* w = PlayerSkillGump();
    ASSERT_NE(w, nullptr) << "the desktop asked for it";
    // While the window is minimised its restored position is kept in normalX and normalY; the
    // double click at the end brings x back to 150.
    EXPECT_EQ(w->normalX, 150);
    EXPECT_EQ(w->normalY, 60);
    EXPECT_EQ(w->minimized, 1);
    EXPECT_EQ(w->width, 408) << "rounded up to a multiple of 8";
    EXPECT_EQ(w->height, 360);
    EXPECT_EQ(w->ListBottom(), 360 - 10 - 70);
    DesktopPendingRow row;
    EXPECT_FALSE(TakeDesktopPendingRow(DSK_SKILLS, &row)) << "the record was taken";
    // One click leaves it minimised, a second within the double-click time restores it.
    w->HandleLButtonDown(5, 5);
    w->HandleLButtonUp(5, 5);
    EXPECT_EQ(w->minimized, 1);
    w->HandleLButtonDown(5, 5);
    w->HandleLButtonUp(5, 5);
    EXPECT_EQ(w->minimized, 0);
    EXPECT_EQ(w->x, 150);
}

TEST_F(SkillGump, TheGroupsAreKeptPerCharacterAndAFailedWriteIsReported) {
    g_ConfigOptions.acctId = "acct";
    g_ConfigOptions.shardName = "Demo";
    g_ConfigOptions.playerName = "Wan/derer";
    const std::optional<std::string> own = CharacterFilePath("skillgrp.mul");
    ASSERT_TRUE(own.has_value());
    // Without this the slash in the player's name would split the file name into a folder and a
    // file.
    EXPECT_EQ(own->find('/'), std::string::npos) << "the names are made safe: " << *own;
    AddSkillGroup(g_SkillGroups);
    SaveSkillGroups();
    EXPECT_TRUE(std::filesystem::exists(FileManager::writePath(own->c_str())));
    EXPECT_FALSE(std::filesystem::exists(FileManager::writePath("skillgrp.mul"))) << "only the character's";
    g_SkillGroups = SkillGroups();
    LoadSkillGroups();
    EXPECT_EQ(g_SkillGroups.count, 2);
    // Another character starts with the default groups.
    g_ConfigOptions.playerName = "Other";
    // The name has no file yet, so the load must replace the two groups still in memory with the
    // single default one.
    LoadSkillGroups();
    EXPECT_EQ(g_SkillGroups.count, 1);

    // A folder where the file should be: the write fails, is reported, and the game goes on.
    std::filesystem::create_directories(FileManager::writePath(CharacterFilePath("skillgrp.mul")->c_str()));
    // Starting from the one default group this makes two, and the failed save must leave both in
    // memory.
    AddSkillGroup(g_SkillGroups);
    SaveSkillGroups();
    EXPECT_NE(std::string(VHReport::lastText()).find("SaveSkillGroups"), std::string::npos);
    EXPECT_EQ(g_SkillGroups.count, 2);
}

} // namespace
