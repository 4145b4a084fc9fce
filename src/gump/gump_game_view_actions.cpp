// The game view's world actions: a single click names, targets or follows; a double click uses,
// opens or attacks; a drag lifts an item or pulls a mobile's status bar out of the world; a right
// double click walks a found path; and the questions asked before a criminal act.
#include "core/config_file.h"
#include "gump/gump_game_view.h"
#include "gump/gump_game_view_state.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_targeting.h"
#include "gump/gump_window_services.h"
#include "net/client_sock.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "platform/input.h"
#include "render/render_draw_item.h"
#include "scene/scene_draw_manager.h"
#include "world/world_object_manager.h"
#include "world/world_path.h"
#include "world/world_step_rules.h"
#include "world/world_walk.h"

#include <cstdio>

namespace {

// Barks over the player from this file use this font.
constexpr int32_t kBarkFont = 3;
constexpr uint8_t kVisListCommand = 107;
constexpr uint8_t kStatusQuery = 4;
constexpr int kStatusGumpType = 8;
// Set on top of the player's serial, it turns a double click into the paperdoll request of
// RequestOwnPaperdoll.
constexpr uint32_t kPaperdollBit = 0x80000000;
// Tells items from mobiles by serial alone: 0x40000012 has the bit and is used or opened,
// 0x00000012 lacks it and can be attacked.
constexpr uint32_t kItemSerialBit = 0x40000000;
constexpr int32_t kPathNodes = 500;
constexpr int32_t kFollowPathNodes = 100;
// FollowPath asks for no further step while this many are queued, so the path is fed to the walk a
// little at a time.
constexpr int32_t kMostQueuedForPath = 3;
constexpr int32_t kInnocent = 1;

// The serial a criminal question is about.
uint32_t g_QuestionSerial = 0;

void overPlayer(const char* text) {
    if (g_pPlayerObject) g_pPlayerObject->AddBark(text, 0, kBarkFont, nullptr, 0);
}

bool keyDown(plat::UINT vk) {
    // Only a negative state means held; a zero or positive one counts as up.
    return plat::keyState(vk) < 0;
}

// The builder fills a fresh message with the serial, and the message goes out on the main
// connection; this serves the requests whose only content is a serial.
void sendSerial(void (*build)(MessageBuffer&, uint32_t), uint32_t serial) {
    MessageBuffer message;
    build(message, serial);
    SendOnMainConnection(message);
}

void sendAttack(uint32_t serial) {
    sendSerial(PacketManager::SendAttack, serial);
}

uint32_t serialOf(const CObj& object) {
    // 0 for anything that is not dynamic, which the callers take as having no serial.
    return object.IsDynamic() ? static_cast<const CDynamicItem&>(object).GetSerial() : 0;
}

// The target request's pick: the object under the point, or the bare tile of the land there when
// the request takes a location.
void pickTarget(CMapGump& view, int32_t x, int32_t y) {
    const TargetCursor& cursor = GetTargetCursor();
    const bool location = cursor.takesLocation != nullptr && cursor.takesLocation();
    view.TargetObject(DrawManager::PickObject(x, y, location ? 0 : 1));
}

// Alt on a mobile: follow it, or stop following when it is the player.
void follow(CMobile& mobile) {
    CPlayerMobile* player = g_pPlayerObject.get();
    if (player == nullptr) return;
    if (mobile.IsPlayer()) {
        // The text is chosen before StopFollowing, because afterwards IsFollowing could no longer
        // tell the two cases apart.
        overPlayer(player->IsFollowing() ? "Stopped following." : "Not following.");
        player->StopFollowing();
        StopPathWalk();
        return;
    }
    overPlayer("Now following.");
    player->Follow(mobile.GetSerial());
}

// The player's tile advanced by every queued move, each with its own z.
void queuedDestination(int32_t* x, int32_t* y, int32_t* z) {
    *x = g_pPlayerObject->GetX();
    *y = g_pPlayerObject->GetY();
    *z = g_pPlayerObject->GetZ();
    // The caller must have made sure that there is a player. Queued steps that are not moves leave
    // the position alone, and the z of the last move stands: moves with newZ 2 and then 5 end at
    // 5.
    const WalkState& w = GetWalkState();
    for (int32_t i = 0; i < w.count; ++i) {
        const WalkStep& step = w.queue[static_cast<size_t>(i)];
        if (!step.IsMove()) continue;
        *x += kWalkDeltaX[step.direction];
        *y += kWalkDeltaY[step.direction];
        *z = step.newZ;
    }
}

// A found path becomes the walk: its start is the current node, facing as the player does.
void startPathWalk(PathNode* goal, int32_t x, int32_t y, int32_t z) {
    // LinkPathNodes returns the start node, from which FollowPath goes on through next. The mask
    // keeps the facing within 0 to 7, so 0x82 becomes 2 and can be compared with the directions
    // FollowPath computes.
    PathNode* start = LinkPathNodes(goal);
    start->direction = g_pPlayerObject ? g_pPlayerObject->GetDirection() & 7 : 0;
    g_PathWalk.active = true;
    g_PathWalk.current = start;
    g_PathWalk.goalX = x;
    g_PathWalk.goalY = y;
    g_PathWalk.goalZ = z;
}

void closeBox(CGump* box) {
    // The box is gone after this, so the answer callbacks call it last.
    delete box;
}

// The question box is the windows' own; without them no question is asked.
void addQuestion(const char* text, ButtonCallback yes, ButtonCallback no, uint32_t serial) {
    // When no box can be made neither callback runs, so the act in question is not carried out.
    const auto create = GumpWindows().createYesNoGump;
    if (CGump* box = create != nullptr ? create(text, yes, no, serial) : nullptr)
        CGumpManager::AddGump(box, nullptr, 1);
}

} // namespace

// The order of the tests decides: an open target request takes the click before any key is looked
// at, then Alt without Ctrl follows a mobile, then Shift sends the vislist command, and only what
// is left asks for a name.
void CMapGump::HandleSingleClick(int32_t x, int32_t y) {
    const TargetCursor& cursor = GetTargetCursor();
    if (cursor.active != nullptr && cursor.active()) {
        pickTarget(*this, x, y);
        return;
    }
    CObj* object = CObjectManager::GetObjAtScreenLoc(x, y);
    if (object == nullptr) return;
    if (keyDown(plat::VK_MENU) && !keyDown(plat::VK_CONTROL) && object->IsMobile()) {
        follow(static_cast<CMobile&>(*object));
        return;
    }
    if (keyDown(plat::VK_SHIFT) && object->IsMobile()) {
        // Large enough for the longest text: 8 characters of "vislist " and 10 digits of a 32-bit
        // serial, with the closing zero, make 19.
        char text[32];
        std::snprintf(text, sizeof text, "vislist %u", serialOf(*object));
        Outgoing().TextCommand(kVisListCommand, text);
        return;
    }
    // Without a serial there is nothing to ask the server about, so the name is shown from the
    // client's side.
    if (!object->IsDynamic()) {
        ShowObjectName(object);
        return;
    }
    sendSerial(PacketManager::SendSingleClick, serialOf(*object));
}

void RequestOwnPaperdoll() {
    if (g_pPlayerObject != nullptr)
        sendSerial(PacketManager::SendDoubleClick, g_pPlayerObject->GetSerial() | kPaperdollBit);
}

// Called from the second left release. It does nothing while a target is asked for, so a fast
// second click cannot use or attack something by accident.
void CMapGump::HandleDoubleClick(CObj* object) {
    if (object == nullptr || !object->IsDynamic()) return;
    const TargetCursor& cursor = GetTargetCursor();
    if (cursor.active != nullptr && cursor.active()) return;
    const uint32_t serial = serialOf(*object);
    CPlayerMobile* player = g_pPlayerObject.get();
    if (object->IsPlayer()) {
        // With something on the mount layer the plain serial is sent; otherwise the paperdoll is
        // asked for, serial 0x1234 going out as 0x80001234.
        if (player->GetLayer(CMobile::kMountLayer) != nullptr)
            sendSerial(PacketManager::SendDoubleClick, serial);
        else
            RequestOwnPaperdoll();
        return;
    }
    const bool war = player != nullptr && player->IsWarMode();
    // Outside war mode a mobile gets an ordinary double click; in war mode it falls through to the
    // attack below.
    if (object->IsMobile() && !war) {
        sendSerial(PacketManager::SendDoubleClick, serial);
        return;
    }
    if ((serial & kItemSerialBit) != 0) {
        if (!object->IsCorpse()) {
            UseObject(object);
            return;
        }
        // Every corpse lying exactly there is opened together.
        for (CDrawItem* item = DrawMapThingie::Head(object->GetX(), object->GetY()); item != nullptr;
             item = item->GetNext()) {
            if (!item->IsObj() || !static_cast<CObj*>(item)->IsCorpse()) continue;
            if (item->GetX() == object->GetX() && item->GetY() == object->GetY() &&
                item->GetZ() == object->GetZ())
                UseObject(static_cast<CObj*>(item));
        }
        return;
    }
    if (!object->IsMobile()) return;
    // The question is asked only with the option on and for notoriety 1; any other mobile is
    // attacked at once.
    if (g_ConfigOptions.notorietyQuery && static_cast<CMobile*>(object)->GetNotoriety() == kInnocent)
        ConfirmAttack(serial);
    else
        sendAttack(serial);
}

// Callers set suppressNextClick and reset clickState first. The returns that leave
// suppressNextClick set make the coming release count for nothing; dragging is set even when
// nothing lies at the point.
void CMapGump::DragFromWorld(int32_t x, int32_t y) {
    dragging = true;
    CObj* object = CObjectManager::GetObjAtScreenLoc(x, y);
    if (object == nullptr) return;
    const CPlayerMobile* player = g_pPlayerObject.get();
    // A ghost can lift nothing; all it may drag out is the status bar of a party member.
    if (player != nullptr && player->IsGhostBody() &&
        !(object->IsMobile() && IsGumpPartyMember(serialOf(*object)))) {
        suppressNextClick = false;
        clickState = 0;
        return;
    }
    if (object->IsMobile()) {
        // A bar already open for this mobile is taken up again instead of opening a second one.
        CGump* status = CGumpManager::FindGumpForObject(object, 0, 0, CGumpManager::GetTopGump(), 1);
        if (status == nullptr) status = CGumpManager::OpenGump(object, kStatusGumpType, nullptr, 0, 0);
        if (status == nullptr || std::string_view(status->debugName) != "status gump") return;
        // The grab point is put at the middle of the minimized bar, so a bar 100 wide hangs from
        // the pointer at 50. The capture then hands the rest of the drag to the bar.
        status->pressX = status->minimizedWidth / 2;
        status->pressY = status->minimizedHeight / 2;
        MouseManager::SetCapture(status);
        MessageBuffer query;
        PacketManager::SendMobileQuery(query, kStatusQuery, serialOf(*object));
        SendOnMainConnection(query);
        return;
    }
    // One lift at a time: while one is pending no other is begun.
    if (CObjectManager::IsLiftPending()) return;
    if (object->CanLift()) CObjectManager::GetObject(object, 0);
    // The release need not be swallowed now: dragging is still set, which keeps it from becoming a
    // single click unless the target cursor is up.
    suppressNextClick = false;
    clickState = 0;
}

void CMapGump::PathfindTo(int32_t x, int32_t y) {
    // A new path starts only from rest, with no path walk active and no steps queued.
    if (!g_ConfigOptions.allowPathfind || g_PathWalk.active || GetWalkState().count != 0 || !g_pPlayerObject)
        return;
    const CDrawItem* goal = DrawManager::PickObject(x, y, 0);
    if (goal == nullptr) return;
    int32_t startX = 0, startY = 0, startZ = 0;
    queuedDestination(&startX, &startY, &startZ);
    PathNode* found = PathManager::FindPath(startX, startY, startZ, goal->GetX(), goal->GetY(), goal->GetZ(),
                                            kPathNodes, 1);
    if (found == nullptr) {
        overPlayer("Can't get there");
        return;
    }
    startPathWalk(found, goal->GetX(), goal->GetY(), goal->GetZ());
    overPlayer("Pathfinding!");
}

// Each call makes at most one walk request. A change of direction takes two calls: the first
// stores the new direction in the current node and requests it, the second finds it stored, moves
// on to the next node and requests it again. A straight run moves on with every request.
void CMapGump::FollowPath() {
    if (!g_PathWalk.active || GetWalkState().count >= kMostQueuedForPath) return;
    PathNode* current = g_PathWalk.current;
    PathNode* next = current != nullptr ? current->next : nullptr;
    // The last node has no next, so reaching it ends the path walk.
    if (next == nullptr) {
        StopPathWalk();
        return;
    }
    int32_t d = -1;
    for (int32_t i = 0; i < 8; ++i) {
        if (kWalkDeltaX[static_cast<size_t>(i)] == next->x - current->x &&
            kWalkDeltaY[static_cast<size_t>(i)] == next->y - current->y) {
            d = i;
            break;
        }
    }
    // A node whose step was asked for already is left: the walk goes on from the next.
    if (d == current->direction) {
        current = next;
        g_PathWalk.current = current;
    }
    current->direction = d;
    // RequestWalk takes the direction plus one, so 0 to 7 go out as 1 to 8. If the nodes are not
    // neighbours, d is still -1 and nothing is requested.
    if (d != -1) RequestWalk(d + 1, -1, 1);
}

const char* CriminalQuestionText() {
    return g_GameViewWarningText ? "This may flag you criminal!" : "This will lower notoriety !";
}

void CriminalTargetYesCallback(CGump* box) {
    const TargetCursor& cursor = GetTargetCursor();
    // Looked up again by serial, since the object may have gone while the question was open; then
    // nothing is picked and the box just closes.
    CDynamicItem* object = CObjectManager::FindObject(g_QuestionSerial);
    if (object != nullptr && cursor.pickInWorld != nullptr) {
        WorldTarget target;
        target.kind = object->IsMobile() ? WorldTarget::Kind::Mobile : WorldTarget::Kind::Object;
        target.serial = object->GetSerial();
        target.x = object->GetX();
        target.y = object->GetY();
        target.z = object->GetZ();
        target.graphic = object->GetGraphic();
        cursor.pickInWorld(&target);
    }
    closeBox(box);
}

void CriminalTargetNoCallback(CGump* box) {
    const TargetCursor& cursor = GetTargetCursor();
    // No gives up the whole target request, not only this pick.
    if (cursor.cancel != nullptr) cursor.cancel();
    closeBox(box);
}

void CriminalAttackYesCallback(CGump* box) {
    sendAttack(g_QuestionSerial);
    closeBox(box);
}

void CMapGump::TargetObject(CDrawItem* picked) {
    const TargetCursor& cursor = GetTargetCursor();
    const TargetIntent intent = cursor.intent != nullptr ? cursor.intent() : TargetIntent::Neutral;
    if (picked != nullptr && picked->IsMobile() && g_ConfigOptions.notorietyQuery) {
        auto* mobile = static_cast<CMobile*>(picked);
        const int32_t notoriety = mobile->GetNotoriety();
        // Two picks need a question when the option is on: a harmful one on notoriety 1 and a
        // beneficial one on 4, 5 or 6. A request without an intent is neutral and never asks.
        const bool harmsInnocent = intent == TargetIntent::Harmful && notoriety == kInnocent;
        const bool helpsCriminal =
            intent == TargetIntent::Beneficial && (notoriety == 4 || notoriety == 5 || notoriety == 6);
        if (harmsInnocent || helpsCriminal) {
            // The cursor is taken down before the question appears; the pick itself is delivered
            // by the Yes callback. The highlight is dropped as well, and the mobile redrawn
            // without it.
            if (cursor.end != nullptr) cursor.end();
            MouseManager::SetCursor(0);
            onMobile = nullptr;
            mobile->Invalidate();
            ConfirmCriminalTarget(mobile->GetSerial());
            return;
        }
    }
    if (cursor.pickInWorld == nullptr) return;
    if (picked == nullptr) {
        // An empty pick is still passed on, as null, so the request can deal with it.
        cursor.pickInWorld(nullptr);
        return;
    }
    WorldTarget target;
    // Mobiles are tested first, and whatever is neither a mobile nor a dynamic object counts as a
    // location. Bare land gives serial 0 and graphic 0; other scenery keeps its graphic.
    target.kind = picked->IsMobile()                       ? WorldTarget::Kind::Mobile
                  : picked->IsObj() && picked->IsDynamic() ? WorldTarget::Kind::Object
                                                           : WorldTarget::Kind::Location;
    target.serial = picked->IsObj() ? serialOf(static_cast<const CObj&>(*picked)) : 0;
    target.x = picked->GetX();
    target.y = picked->GetY();
    target.z = picked->GetZ();
    target.graphic = picked->IsLandTile() ? 0 : picked->GetGraphic();
    cursor.pickInWorld(&target);
    picked->Invalidate();
}

void CMapGump::ConfirmCriminalTarget(uint32_t serial) {
    // Stored before the box is made, because the answer callbacks receive only the box and read
    // the serial from here.
    g_QuestionSerial = serial;
    addQuestion("This may flag you criminal!", CriminalTargetYesCallback, CriminalTargetNoCallback, serial);
}

void CMapGump::ConfirmAttack(uint32_t serial) {
    g_QuestionSerial = serial;
    // No only closes the box: unlike the target question, there is no request to cancel.
    addQuestion(CriminalQuestionText(), CriminalAttackYesCallback, CloseGumpCallback, serial);
}

bool GameView::WalkPathTo(int32_t x, int32_t y, int32_t z) {
    StopPathWalk();
    const CPlayerMobile* player = g_pPlayerObject.get();
    if (player == nullptr) return false;
    // Starts from the tile the player stands on, without counting queued moves, and searches with
    // 100 where PathfindTo uses 500.
    PathNode* found =
        PathManager::FindPath(player->GetX(), player->GetY(), player->GetZ(), x, y, z, kFollowPathNodes, 1);
    if (found == nullptr) return false;
    startPathWalk(found, x, y, z);
    return true;
}
