// The game view's mouse against a clock the test moves: the left click machine as a timeline, the
// drag that lifts, the double click that uses or attacks, the criminal question, the right button's
// walk and path, and the highlights. What the view sends is read at the far end of a loopback main
// connection.
#include "core/core_test_hooks.h"
#include "fixtures/tiledata_writer.h"
#include "gump/gump_game_view.h"
#include "gump/gump_game_view_state.h"
#include "gump/gump_targeting.h"
#include "gump/gump_test_hooks.h"
#include "gump_sandbox.h"
#include "net/client_sock.h"
#include "net/net_test_hooks.h"
#include "platform/input.h"
#include "platform/net.h"
#include "platform/time.h"
#include "render/render_display.h"
#include "render/render_graphic_manager.h"
#include "render/render_test_hooks.h"
#include "scene/scene_draw_manager.h"
#include "scene/scene_land_tile.h"
#include "session/login_confirm.h"
#include "support/land_tiles.h"
#include "support/socket_test_peer.h"
#include "windows/windows_bark_gump.h"
#include "windows/windows_main_menu.h"
#include "world/world_map_manager.h"
#include "world/world_object_manager.h"
#include "world/world_path.h"
#include "world/world_pools.h"
#include "world/world_test_hooks.h"
#include "world/world_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kItem = 0x40000010;
constexpr uint32_t kMobile = 0x00000020;
constexpr uint32_t kInnocent = 0x00000021;
constexpr int16_t kPlayerX = 100, kPlayerY = 100;

// Points of the game view and what stands under each.
std::map<std::pair<int32_t, int32_t>, uint32_t>& underPoints() {
    static std::map<std::pair<int32_t, int32_t>, uint32_t> points;
    return points;
}
CObj* pickByPoint(int32_t x, int32_t y) {
    const auto found = underPoints().find({x, y});
    return found != underPoints().end() ? CObjectManager::FindObject(found->second) : nullptr;
}

Bytes be32(uint32_t v) {
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}
Bytes message(uint8_t id, uint32_t serial) {
    Bytes m{id};
    const Bytes s = be32(serial);
    m.insert(m.end(), s.begin(), s.end());
    return m;
}

class GameViewMouse : public vhtest::GumpSandbox {
protected:
    void SetUp() override {
        GumpSandbox::SetUp();
        CObjectManager::startup();
        ResetDrawMapForTests();
        DrawManager::startup();
        PathManager::startup();
        ResetWalk();
        CObjectManager::SetScreenPickForTests(pickByPoint);
        underPoints().clear();
        // The view's connection: no ciphers, so the far end reads the messages as built.
        SetEditServerForTest(true);
        ASSERT_EQ(plat::wsaStartup(), 0);
        main_ = std::make_unique<CClientSock>();
        ASSERT_TRUE(main_->Connect(vhtest::kLoopback, listener_.Port()));
        peer_ = listener_.AcceptWaiting();
        ASSERT_TRUE(peer_.Valid());
        SetMainConnection(main_.get());

        SetPlayerForTest(std::make_unique<CPlayerMobile>(0x100, 400));
        g_pPlayerObject->SetDirection(2);
        g_pPlayerObject->PlaceInWorld(kPlayerX, kPlayerY, 0);
        MapManager::SetPlayerPosition(kPlayerX, kPlayerY, 0);
        place(kItem, 1100, kPlayerX + 1, kPlayerY, {10, 10});
        place(kMobile, 51, kPlayerX + 2, kPlayerY, {20, 20})->SetNotoriety(3);
        place(kInnocent, 400, kPlayerX, kPlayerY + 2, {30, 30})->SetNotoriety(1);
        view_ = new CMapGump();
        // The pointer on the player, in the walking ellipse.
        pointAt(GraphicManager::GetScreenWidth() / 2, GraphicManager::GetScreenHeight() / 2);
    }
    void TearDown() override {
        SetTargetCursor({});
        SetMainConnection(nullptr);
        main_.reset();
        while (plat::wsaStartupCount() > 0) plat::wsaCleanup();
        SetEditServerForTest(false);
        CObjectManager::SetScreenPickForTests(nullptr);
        land_.Release();
        ResetWalk();
        PathManager::shutdown();
        ResetWorld();
        CObjectManager::shutdown();
        ResetDrawMapForTests();
        GumpSandbox::TearDown();
    }

    CMobile* place(uint32_t serial, uint16_t graphic, int16_t x, int16_t y, std::pair<int32_t, int32_t> at) {
        CDynamicItem* obj = CObjectManager::CreateObject(serial, graphic, 0);
        obj->PlaceInWorld(x, y, 0);
        underPoints()[at] = serial;
        return obj->IsMobile() ? static_cast<CMobile*>(obj) : nullptr;
    }
    void ground(int32_t radius) {
        ASSERT_TRUE(
            land_.Flat(kPlayerX - radius, kPlayerY - radius, kPlayerX + radius, kPlayerY + radius, 3, 0));
    }

    // What reached the far end since the last look: the client's buffer flushed, then the peer read
    // until it has been quiet a moment.
    Bytes sent() {
        main_->FlushAll();
        Bytes got;
        for (int quiet = 0; quiet < 3;) {
            plat::sleepMs(2);
            const Bytes more = peer_.ReadAvailable();
            quiet = more.empty() ? quiet + 1 : 0;
            got.insert(got.end(), more.begin(), more.end());
        }
        return got;
    }
    static void later(uint32_t ms) { vhtest::g_GumpTestNow += ms; }

    CMapGump* view_ = nullptr;

private:
    vhtest::TestListener listener_;
    std::unique_ptr<CClientSock> main_;
    vhtest::TestPeer peer_;
    vhtest::LandTiles land_;
};

// One event of a timeline: after `after` ms, a press, a release, a move to (x, y) or a tick; and
// the bytes the server has seen since the previous row.
struct Event {
    enum Kind { Press, Release, Drag, Tick } kind;
    uint32_t after;
    int32_t x = 10, y = 10;
    Bytes seen = {};
};

TEST_F(GameViewMouse, TheLeftClickMachineFollowsTheDoubleClickTime) {
    ASSERT_EQ(plat::doubleClickTime(), 500u);
    const Bytes itemClick = message(0x09, kItem);
    // The pick-up of the item; its amount follows.
    const Bytes lift = {0x07, 0x40, 0x00, 0x00, 0x10};
    struct Row {
        const char* what;
        bool war;
        std::vector<Event> events;
    };
    const Row rows[] = {
        {"a single click names the item only after the double-click time",
         false,
         {{Event::Press, 0}, {Event::Release, 50}, {Event::Tick, 400}, {Event::Tick, 51, 10, 10, itemClick}}},
        {"a double click on a mobile at peace opens it at the server",
         false,
         {{Event::Press, 0, 20, 20},
          {Event::Release, 50, 20, 20},
          {Event::Press, 100, 20, 20},
          {Event::Release, 50, 20, 20, message(0x06, kMobile)},
          {Event::Tick, 600}}},
        {"the same in war mode attacks it",
         true,
         {{Event::Press, 0, 20, 20},
          {Event::Release, 50, 20, 20},
          {Event::Press, 100, 20, 20},
          {Event::Release, 50, 20, 20, message(0x05, kMobile)}}},
        {"a double click on an item uses it",
         false,
         {{Event::Press, 0},
          {Event::Release, 30},
          {Event::Press, 30},
          {Event::Release, 30, 10, 10, message(0x06, kItem)}}},
        {"moving 4 pixels with the button down does not lift",
         false,
         {{Event::Press, 0},
          {Event::Drag, 20, 14, 6},
          {Event::Release, 20, 14, 6},
          {Event::Tick, 600, 10, 10, itemClick}}},
        {"moving 5 pixels lifts the item at the press point",
         false,
         {{Event::Press, 0},
          {Event::Drag, 20, 15, 10, lift},
          {Event::Release, 20, 15, 10},
          {Event::Tick, 600}}},
        {"holding the button past the double-click time lifts it without a move",
         false,
         {{Event::Press, 0}, {Event::Tick, 501, 10, 10, lift}, {Event::Release, 100}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        g_pPlayerObject->SetWarMode(row.war ? 1 : 0);
        // The lifted item comes back for the next row.
        if (CObjectManager::FindObject(kItem) == nullptr)
            place(kItem, 1100, kPlayerX + 1, kPlayerY, {10, 10});
        CObjectManager::SetLiftPending(false);
        for (const Event& e : row.events) {
            later(e.after);
            switch (e.kind) {
            case Event::Press:
                view_->HandleLButtonDown(e.x, e.y);
                break;
            case Event::Release:
                view_->HandleLButtonUp(e.x, e.y);
                break;
            case Event::Drag:
                view_->HandleMouseDrag(e.x, e.y);
                break;
            case Event::Tick:
                view_->Tick();
                break;
            }
            const Bytes got = sent();
            const Bytes head(got.begin(), got.begin() + std::min(got.size(), e.seen.size()));
            EXPECT_EQ(head, e.seen) << "at event " << (&e - row.events.data());
            EXPECT_EQ(got.empty(), e.seen.empty()) << "at event " << (&e - row.events.data());
        }
        later(1000);
        view_->Tick();
        EXPECT_EQ(sent(), Bytes{});
    }
}

TEST_F(GameViewMouse, AttackingAnInnocentAsksFirst) {
    g_pPlayerObject->SetWarMode(1);
    for (const bool warned : {true, false}) {
        SetGameViewWarningForTest(warned);
        view_->HandleDoubleClick(CObjectManager::FindObject(kInnocent));
        EXPECT_EQ(sent(), Bytes{});
        auto* box = dynamic_cast<CYesNoGump*>(CGumpManager::GetTopGump());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->userValue, kInnocent);
        // The question holds the input while it is open, centred in the game area.
        EXPECT_EQ(CGumpManager::GetModalGump(), box);
        EXPECT_EQ(box->x, g_GameAreaWidth / 2 - box->width / 2);
        EXPECT_EQ(box->y, g_GameAreaHeight / 2 - box->height / 2);
        EXPECT_STREQ(CriminalQuestionText(),
                     warned ? "This may flag you criminal!" : "This will lower notoriety !");
        CriminalAttackYesCallback(box);
        EXPECT_EQ(sent(), message(0x05, kInnocent));
        EXPECT_EQ(dynamic_cast<CYesNoGump*>(CGumpManager::GetTopGump()), nullptr);
        EXPECT_EQ(CGumpManager::GetModalGump(), nullptr);
    }
    SetGameViewWarningForTest(true);
    // Without the question set, the attack goes at once.
    g_ConfigOptions.notorietyQuery = false;
    view_->HandleDoubleClick(CObjectManager::FindObject(kInnocent));
    EXPECT_EQ(sent(), message(0x05, kInnocent));
}

TEST_F(GameViewMouse, WithATargetCursorAClickPicksAtOnce) {
    static std::vector<std::string> picks;
    picks.clear();
    TargetCursor cursor;
    cursor.active = [] { return true; };
    cursor.pickInWorld = [](const WorldTarget* t) {
        picks.push_back(t == nullptr ? "nothing" : "something");
    };
    SetTargetCursor(cursor);
    // Out of the world the pointer is always the ordinary one.
    SetInWorldForTest(true);
    MouseManager::SetCursor(MouseManager::kTargetCursor);
    SetInWorldForTest(false);
    view_->HandleLButtonDown(40, 40);
    view_->HandleLButtonUp(40, 40);
    EXPECT_EQ(picks, (std::vector<std::string>{"nothing"}));
    // A double click does nothing while targeting.
    view_->HandleDoubleClick(CObjectManager::FindObject(kItem));
    EXPECT_EQ(sent(), Bytes{});
}

TEST_F(GameViewMouse, TheRightButtonWalksAndARightDoubleClickWalksAPath) {
    ground(6);
    // Held: every tick walks towards the pointer, here north-east of the view's centre.
    pointAt(GraphicManager::GetScreenWidth() / 2 + 100, GraphicManager::GetScreenHeight() / 2 - 100);
    view_->HandleRButtonDown(400, 200);
    view_->Tick();
    const Bytes first = sent();
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(first[0], 0x02);
    EXPECT_EQ(first[1] & 7, MouseManager::GetMouseDirection(1));
    view_->HandleRButtonUp(400, 200);
    HandleWalkReject(-1, -1, -1, -1);
    later(1000);
    view_->Tick();

    // A right double click on a tile: the path is found and walked, one request a frame.
    const int32_t x = 22 * (kPlayerX + 3 - kPlayerY + MapManager::GetMapWidth()) - DrawManager::GetScrollX();
    const int32_t y = 22 * (kPlayerX + 3 + kPlayerY) + 22 - DrawManager::GetScrollY();
    view_->HandleRButtonDown(x, y);
    view_->HandleRButtonUp(x, y);
    view_->HandleRButtonDown(x, y);
    view_->HandleRButtonUp(x, y);
    ASSERT_TRUE(g_PathWalk.active);
    const CBarkGump* said = g_pPlayerObject->GetTextChain();
    ASSERT_NE(said, nullptr);
    CMapGump::FollowPath();
    const Bytes step = sent();
    ASSERT_GE(step.size(), 7u);
    EXPECT_EQ(step[0], 0x02);
    // Off, the setting stops it.
    StopPathWalk();
    ResetWalkQueue();
    g_ConfigOptions.allowPathfind = false;
    view_->PathfindTo(x, y);
    EXPECT_FALSE(g_PathWalk.active);
}

TEST_F(GameViewMouse, HighlightsFollowThePointerAndForgetWhatGoes) {
    g_pPlayerObject->SetWarMode(1);
    view_->HandleMouseMove(10, 10);
    EXPECT_EQ(view_->HighlightedObject(), CObjectManager::FindObject(kItem));
    EXPECT_EQ(view_->HighlightedMobile(), nullptr);
    view_->HandleMouseMove(20, 20);
    EXPECT_EQ(view_->HighlightedObject(), nullptr);
    EXPECT_EQ(view_->HighlightedMobile(), CObjectManager::FindObject(kMobile));
    EXPECT_EQ(GameView::HighlightedObjectGump(), view_);
    // The mobile goes: the highlight does not keep it.
    CObjectManager::ReleaseObject(CObjectManager::FindObject(kMobile));
    EXPECT_EQ(view_->HighlightedMobile(), nullptr);
    view_->HandleMouseMoveAway();
    EXPECT_EQ(GameView::HighlightedObjectGump(), nullptr);
    // At peace no mobile is highlighted.
    g_pPlayerObject->SetWarMode(0);
    view_->HandleMouseMove(30, 30);
    EXPECT_EQ(view_->HighlightedMobile(), nullptr);
}

} // namespace
