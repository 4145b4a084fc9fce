// The demo world's cursor art as the mouse manager reads it: every row loads, each hot spot stands
// where the design puts it, and the frame shows the cursor with its tip on the pointer.
#include "core/config_file.h"
#include "core/core_test_hooks.h"
#include "fixtures/art_writer.h"
#include "gump/gump_mouse_manager.h"
#include "gump_sandbox.h"
#include "mkworld_art.h"
#include "platform/test_hooks.h"
#include "session/login_confirm.h"
#include "world/world_object_manager.h"
#include "world/world_test_hooks.h"

#include <gtest/gtest.h>

namespace {

// The fixture encodes the pictures of mkworld::cursorArt() as static art, starts the data with
// them and lets the mouse manager load its cursor rows from that data. A copy of the pictures
// stays behind, so a test can combine the drawn picture with the hot spot the manager worked out
// and know which colour must lie under the pointer. One test reads the loaded row table; the other
// draws a frame in war mode and one in peace mode and looks at the presented pixels.
class DemoCursors : public vhtest::GumpSandbox {
protected:
    // The art has to be in place before LoadCursors runs. The software cursor is switched on so
    // that the cursor becomes part of the presented frame, where the test can read it.
    void SetUp() override {
        GumpSandbox::SetUp();
        fixtures::IndexDataDescription art;
        for (const mkworld::CursorPicture& p : mkworld::cursorArt()) {
            art.items.push_back(
                {p.artId, fixtures::encodeStaticArt(p.image.width, p.image.height, p.image.pixels), 0});
            pictures_.push_back(p);
        }
        startData({}, art);
        MouseManager::LoadCursors();
        MouseManager::EnableSoftwareCursor(true);
    }
    // The pixel of a picture at its hot spot, where the tip stands.
    uint16_t tipOf(uint32_t artId, int row) const {
        for (const mkworld::CursorPicture& p : pictures_) {
            if (p.artId != artId) continue;
            const MouseManager::CursorRow& r = MouseManager::GetCursorRow(row);
            // Pixels are stored row by row: a hot spot of (13, 2) in a picture 26 wide is element
            // 2 * 26 + 13 = 65.
            return p.image.pixels[static_cast<size_t>(r.hotY * p.image.width + r.hotX)];
        }
        // Zero stands for an id without a picture. The frame test asserts that its tips are not
        // zero, so a missing picture stops it before anything is drawn.
        return 0;
    }
    // The player and the in-world state are globals, so they are put back before the next test.
    void TearDown() override {
        g_pPlayerObject.reset();
        SetInWorldForTest(false);
        GumpSandbox::TearDown();
    }

    std::vector<mkworld::CursorPicture> pictures_;
};

TEST_F(DemoCursors, EveryRowLoadsWithItsHotSpotWhereTheDesignPutsIt) {
    for (int row = 0; row < MouseManager::kCursorRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(MouseManager::GetCursorRow(row).loaded, 1);
        EXPECT_EQ(MouseManager::GetCursorRow(row).width, 26);
    }
    const struct {
        int row;
        int x, y;
    } spots[] = {{0, 13, 2},   {2, 24, 13},  {4, 13, 24}, {6, 2, 13}, {9, 21, 5},   {17, 1, 1},
                 {19, 13, 13}, {20, 13, 13}, {23, 13, 2}, {40, 1, 1}, {42, 13, 13}, {43, 13, 13}};
    for (const auto& s : spots) {
        SCOPED_TRACE(s.row);
        EXPECT_EQ(MouseManager::GetCursorRow(s.row).hotX, s.x);
        EXPECT_EQ(MouseManager::GetCursorRow(s.row).hotY, s.y);
    }
}

TEST_F(DemoCursors, TheFrameShowsTheWarAndThePeaceArrowWithTheTipOnThePointer) {
    SetInWorldForTest(true);
    SetPlayerForTest(std::make_unique<CPlayerMobile>(1));
    const uint16_t war = tipOf(24659, 0), peace = tipOf(24682, 23);
    ASSERT_NE(war, 0);
    ASSERT_NE(peace, 0);
    for (const bool atWar : {true, false}) {
        SCOPED_TRACE(atWar ? "war" : "peace");
        g_pPlayerObject->SetWarMode(atWar ? 1 : 0);
        pointAt(320, 40);
        // One flat colour over the whole back buffer lets a pixel be told apart as world or
        // cursor.
        std::fill_n(BackBufferPixels(), size_t{640} * 480, uint16_t{0x0C63});
        CGumpManager::DrawAllGumps({0, 0, 640, 480}, 1);
        const plat::test::Presented shown = plat::test::lastPresented();
        EXPECT_EQ(shown.pixels[40 * 640 + 320], atWar ? war : peace) << "the tip's rim on the pointer";
        // Both arrows have their hot spot at (13, 2), so with the pointer at y 40 the top row of
        // the picture lands on y 38, and its column 13 must be transparent there.
        EXPECT_EQ(shown.pixels[38 * 640 + 320], 0x0C63) << "nothing above the tip's outline but the world";
    }
}

} // namespace
