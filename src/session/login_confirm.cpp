/*
 * Takes the client from a confirmed login into the game and then applies the server's corrections
 * to the player. HandleLoginConfirm stores the player's data in the shard's record, places the
 * player object and sends the client's answers; EnterWorld later loads the character's settings
 * and rebuilds the windows. The player object, its serial and the main connection are shared
 * globals, and UpdatePlayer ignores its data until a confirmation has set the first two. Walk
 * replies are passed on to the walking code, and login or game errors end in a message box whose
 * wording depends on whether the character selection is open.
 */
#include "session/login_confirm.h"
#include "core/game_flags.h"
#include "session/session_services.h"

#include "core/config_file.h"
#include "core/language_manager.h"
#include "core/version_text.h"
#include "gump/gump.h"
#include "gump/gump_game_view.h"
#include "gump/gump_input_gump.h"
#include "gump/gump_macros.h"
#include "gump/gump_manager.h"
#include "net/client_sock.h"
#include "net/packet_send.h"
#include "net/shard_record.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_graphic_manager.h"
#include "scene/scene_circle_trans.h"
#include "scene/scene_draw_manager.h"
#include "session/login_flow.h"
#include "windows/windows_journal.h"
#include "windows/windows_object_windows.h"
#include "windows/windows_player_windows.h"
#include "world/world_map_manager.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_walk.h"
#include "world/world_weather.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Keeps the low 14 bits of a body number, so 0x4190 becomes 0x0190.
constexpr uint16_t kBodyMask = 0x3FFF;
// The bank box's layer: its open window goes when the player is moved.
constexpr int32_t kBankLayer = 29;
// Kept free below a maximised window, for the system's task bar.
constexpr int32_t kWorkAreaMargin = 30;
constexpr uint8_t kSubScreenSize = 5;
constexpr uint8_t kSubLanguage = 11;
constexpr uint8_t kStatusQuerySkills = 5;
// Shown for the error codes without a text of their own: 3, 4 and everything above 7.
constexpr const char* kCouldNotAttach =
    "The client could not attach to the game server. It must have been taken "
    "down, please wait a few minutes and try again.";

// Without a connection the message is dropped silently, so callers need no check of their own.
void sendOn(CClientSock* connection, const MessageBuffer& message) {
    if (connection != nullptr) connection->Send(message);
}

// Wraps data in a 0xBF message, whose sub-command comes ahead of the data, and sends it on the
// main connection.
void sendExtended(uint16_t subCommand, std::span<const uint8_t> data) {
    MessageBuffer message;
    Packet::Begin(message, 0xBF);
    Packet::WriteShort(message, subCommand);
    Packet::WriteBytes(message, data);
    sendOn(g_pClientSock, message);
}

// The log-in screens a confirmation or a game error leaves behind.
void closeLoginScreens() {
    LoginScreens::DeleteBox();
    LoginScreens::CloseCharacterSelection();
    LoginScreens::CloseProfession();
    // The main menu is the one screen left standing; whatever else is shown gives way to none.
    if (LoginScreens::Shown() != LoginScreen::MainMenu) LoginScreens::Show(LoginScreen::None);
}

} // namespace

// Reads text such as "800x600". The trailing %c catches leftovers: "800x600" converts exactly two
// values and passes, "800x600a" converts three and "800" only one, so both fail. On failure, null
// text included, the outputs stay untouched and the caller's defaults survive.
bool ParseWindowSize(const char* text, uint32_t* width, uint32_t* height) {
    unsigned w = 0, h = 0;
    char tail = 0;
    if (text == nullptr || std::sscanf(text, "%ux%u%c", &w, &h, &tail) != 2) return false;
    *width = w;
    *height = h;
    return true;
}

// The text goes out with its closing zero, hence the length plus one. The version string must not
// be null, since strlen reads it unchecked.
void PacketManager::SendClientVersion(CClientSock& connection) {
    const char* version = CVersionManager::GetVersionString();
    MessageBuffer message;
    Packet::Begin(message, 0xBD);
    Packet::WriteBytes(message, {reinterpret_cast<const uint8_t*>(version), std::strlen(version) + 1});
    connection.Send(message);
}

// Sends, in this order, the tip request and the messenger message if their options are on, then
// the status query, the client version, the game window's size and the language. Only the version
// needs its own null check, because SendClientVersion takes the connection by reference.
void PacketManager::SendLoginAnswers(uint32_t serial) {
    if (g_ConfigOptions.showTips) {
        MessageBuffer tip;
        Packet::Begin(tip, 0xA7);
        Packet::WriteShort(tip, static_cast<uint16_t>(g_ConfigOptions.lastTip));
        Packet::WriteByte(tip, 1);
        sendOn(g_pClientSock, tip);
    }
    if (g_ConfigOptions.enableMessenger) {
        MessageBuffer messenger;
        Packet::Begin(messenger, 0xBB);
        Packet::WriteLong(messenger, serial);
        Packet::WriteLong(messenger, serial);
        sendOn(g_pClientSock, messenger);
    }
    MessageBuffer query;
    SendMobileQuery(query, kStatusQuerySkills, serial);
    sendOn(g_pClientSock, query);
    if (g_pClientSock != nullptr) SendClientVersion(*g_pClientSock);

    // These values are sent when the configured size cannot be parsed.
    uint32_t width = 640, height = 480;
    ParseWindowSize(g_ConfigOptions.gamePlayWindowSize.c_str(), &width, &height);
    // Four bytes for each dimension, highest first: a width of 800 is sent as 00 00 03 20.
    const std::array<uint8_t, 4> w = Packet::BigEndianBytes(width), h = Packet::BigEndianBytes(height);
    const uint8_t size[8] = {w[0], w[1], w[2], w[3], h[0], h[1], h[2], h[3]};
    sendExtended(kSubScreenSize, size);

    // At most three characters are copied, so the fourth byte stays zero. A shorter code is padded
    // with zeros, and a null one sends four zeros.
    uint8_t language[4] = {};
    const char* code = LanguageManager::getUserLanguageCodeString();
    if (code != nullptr) std::memcpy(language, code, std::min<size_t>(std::strlen(code), 3));
    sendExtended(kSubLanguage, language);
}

void PacketManager::HandleLoginConfirm(std::span<const uint8_t> message) {
    // Before the fields: the connections the relay replaced go, and the title names the character,
    // whatever the message holds.
    DeleteRetiredConnections();
    const std::string title = g_Login.chosenName + " (" + g_ConfigOptions.shardName + ")";
    SessionApp().setWindowTitle(title.c_str());

    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    // These four bytes are not used, but must be passed over for the body to be read from its
    // right place.
    fields.Skip(4);
    const uint16_t body = fields.ReadU16BE();
    const uint16_t x = fields.ReadU16BE();
    const uint16_t y = fields.ReadU16BE();
    const uint16_t z = fields.ReadU16BE();
    const uint8_t direction = fields.ReadU8();
    const uint8_t facet = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleLoginConfirm");

    ShardRecord* record = g_pCurrentRecord;
    const std::string confirmText = "Login confirm on " + (record != nullptr ? record->name : std::string());
    ShowSystemText(0x37, 3, confirmText.c_str());
    // The connection this confirmation belongs to: that of the current record, else the main one.
    CClientSock* connection = record != nullptr ? record->connection : g_pClientSock;
    if (record != nullptr) {
        record->serial = serial;
        record->x = x;
        record->y = y;
        // The height is the low byte taken as signed: 0x00FB gives -5. The full 16 bits are kept
        // in loginValueA.
        record->z = static_cast<int8_t>(z & 0xFF);
        record->direction = direction;
        record->loginValueA = z;
        record->loginValueB = facet;
        // A value other than -1 is a pending request to switch to this shard. It is used up here,
        // and the main connection must change before the comparison with g_pClientSock below.
        if (record->switchRequest != -1) {
            record->switchRequest = -1;
            SetMainConnection(record->connection);
        }
    }
    if (connection != nullptr) connection->m_loginConfirmed = 1;
    // A confirmation on any other connection ends here: its record is filled and the connection
    // marked, while the player object, the world and the login screens stay as they are.
    if (connection != g_pClientSock) return;

    g_PlayerSerial = serial;
    // A later confirmation reuses the existing object and gives it the new serial, so pointers to
    // the player remain valid.
    if (!g_pPlayerObject) g_pPlayerObject = std::make_unique<CPlayerMobile>(serial);
    g_pPlayerObject->SetSerial(serial);
    g_pPlayerObject->ForgetAttributes();
    g_pPlayerObject->SetBody(body & kBodyMask);
    // The display body is the remapped graphic; the body itself keeps the server's number.
    g_pPlayerObject->SetDisplayBody(RemappedArtGraphic(body & kBodyMask));
    SessionApp().resetWorldState();
    const int8_t worldZ = static_cast<int8_t>(z & 0xFF);
    g_pPlayerObject->SetDirection(direction);
    g_pPlayerObject->SetZ(worldZ);
    g_pPlayerObject->PlaceInWorld(static_cast<int16_t>(x), static_cast<int16_t>(y), worldZ);
    MapManager::SetPlayerPosition(x, y, worldZ);
    closeLoginScreens();
    ShowSystemText(0, 3, "Welcome to Varenholt!");
    g_bInWorld = true;
    DrawManager::ComputeRoofCut();
    // Comes after the return for other connections, so the answers, which all use the main
    // connection, go to the shard that confirmed.
    SendLoginAnswers(serial);
}

// Nothing in the message is read; its arrival alone triggers the entry.
void PacketManager::HandleLoginComplete(std::span<const uint8_t>) {
    EnterWorld();
}

// Needs the player's name and shard settled by the confirmation. The character's config is loaded
// first because the steps below depend on its options, full screen among them.
void PacketManager::EnterWorld() {
    // The character is known now: its own file takes over from the global one read at start-up.
    CApp::readConfig("vh.cfg", true);
    CApp::LoadMacros();
    GameView::SetActive(true);
    g_bInGame = true;
    if (g_pInputGump != nullptr) {
        uint16_t hue = 0;
        int32_t font = 0;
        SessionApp().speechStyle(false, &hue, &font);
        CInputGump::Redraw(g_pInputGump, hue);
    }
    // Closing must precede loading, or the windows restored from the desktop files would be closed
    // again.
    CGumpManager::CloseAllGumps();
    CGumpManager::LoadDesktopFiles();
    const DesktopRequests& desktop = CGumpManager::GetDesktopRequests();
    if (desktop.edgeGumps) RecreateGameAreaEdgeGumps();
    if (g_pPlayerObject) g_pPlayerObject->UpdateWalk();
    // The circle's centre lies five pixels above the middle of the screen: 640 by 480 gives 320,
    // 235.
    CircleTrans::SetPos(GraphicManager::GetScreenWidth() / 2, GraphicManager::GetScreenHeight() / 2 - 5);
    if (!IsFullScreenActive()) {
        CGumpManager::OnWindowResize();
        if (desktop.sizeWindowToScreen) {
            int left = 0, top = 0;
            // The window's present corner is read first, so that only its size changes.
            SessionApp().getMainWindowPos(&left, &top);
            SessionApp().setMainWindowPos(left, top, GraphicManager::GetScreenWidth(),
                                          GraphicManager::GetScreenHeight());
        }
        DrawManager::InvalidateAll();
    } else if (g_ConfigOptions.fullScreen) {
        // Full screen is already active and the config wants it: it is left, the config read
        // again, and then entered anew. If the config does not want it, neither branch runs.
        LeaveFullScreen();
        CApp::readConfig("vh.cfg", true);
        EnterFullScreen();
        DrawManager::InvalidateAll();
        RecreateGameAreaEdgeGumps();
    }
    if (desktop.maximised && !g_ConfigOptions.fullScreen) {
        // A work area from 0, 0 to 1920, 1040 gives a window of 1920 by 1010.
        const plat::Rect area = plat::workArea();
        SessionApp().setMainWindowPos(area.left, area.top, area.right - area.left,
                                      area.bottom - area.top - kWorkAreaMargin);
        // Placed only after the window has its new size; null entries are skipped.
        for (CGump* side : desktop.sideGumps) {
            if (side != nullptr) side->PlaceBesideGameArea();
        }
    }
}

// Puts -1 on all three axes of the map's player position, leaving the player object where it is.
// UpdatePlayer gives the map real coordinates again.
void PacketManager::HandleServerChange(std::span<const uint8_t>) {
    MapManager::SetPlayerPosition(-1, -1, -1);
    g_bInWorld = true;
}

void PacketManager::HandlePlayerUpdate(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    const uint16_t body = fields.ReadU16BE();
    // Read only to keep the following fields in place; UpdatePlayer ignores this value and the
    // facet.
    const uint8_t unused = fields.ReadU8();
    const uint16_t hue = fields.ReadU16BE();
    const uint8_t flags = fields.ReadU8();
    const uint16_t x = fields.ReadU16BE();
    const uint16_t y = fields.ReadU16BE();
    const uint16_t facet = fields.ReadU16BE();
    const uint8_t direction = fields.ReadU8();
    const int8_t z = static_cast<int8_t>(fields.ReadU8());
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandlePlayerUpdate");
    UpdatePlayer(serial, body, unused, hue, flags, x, y, facet, direction, z);
}

// Moves the player to where the server says and refreshes its looks. Data for another serial, or
// arriving before the player object exists, has no effect.
void PacketManager::UpdatePlayer(uint32_t serial, uint16_t body, uint8_t, uint16_t hue, uint8_t flags,
                                 uint16_t x, uint16_t y, uint16_t, uint8_t direction, int8_t z) {
    CPlayerMobile* const player = g_pPlayerObject.get();
    if (serial != g_PlayerSerial || player == nullptr) return;
    if (CDynamicItem* bank = player->GetLayer(kBankLayer); bank != nullptr && bank->IsContainer())
        ObjectWindows::DeleteContainerWindow(static_cast<CContainerObj&>(*bank));
    ClearStepPending();
    MapManager::SetPlayerPosition(x, y, z);
    // The player is taken off the draw list before its position changes and put back once
    // position, body and direction are set. The check is needed because it may not be linked yet.
    if (player->IsLinked()) player->RemoveFromDrawList();
    player->SetPosition(static_cast<int16_t>(x), static_cast<int16_t>(y), z);
    player->SetBody(body & kBodyMask);
    player->SetDirection(direction);
    player->UpdateWalk();
    player->AddToDrawList();
    player->SetHue(NormalizeHue(hue));
    // Kept before the overwrite, so that the status windows are redrawn only when the flags really
    // differ.
    const uint8_t oldFlags = player->GetStatusFlags();
    player->SetStatusFlags(flags);
    player->SetDisplayBody(RemappedArtGraphic(player->GetBody()));
    // Works on the stored body and hue, so it has to follow SetBody and SetHue.
    player->SetDrawHue(RemappedArtHue(player->GetBody(), player->GetHue()));
    // Passes -1 for the sequence and the position, unlike HandleMoveReject, since the position has
    // already been set above.
    HandleWalkReject(-1, -1, -1, -1);
    WeatherManager::Clear();
    if (flags != oldFlags) RedrawPlayerStatusGumps(player);
    ClearResyncSent();
}

void PacketManager::HandleMoveReject(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t sequence = fields.ReadU8();
    const uint16_t x = fields.ReadU16BE();
    const uint16_t y = fields.ReadU16BE();
    const uint8_t direction = fields.ReadU8();
    const int8_t z = static_cast<int8_t>(fields.ReadU8());
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleMoveReject");
    HandleWalkReject(sequence, x, y, z);
    // Set after the walk code has handled the rejection, so the server's direction is the one that
    // remains.
    if (g_pPlayerObject) g_pPlayerObject->SetDirection(direction);
}

void PacketManager::HandleMoveAck(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t sequence = fields.ReadU8();
    const uint8_t notoriety = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleMoveAck");
    if (g_pPlayerObject) g_pPlayerObject->SetNotoriety(notoriety);
    HandleWalkAck(sequence);
}

// Picks a text, the screen that owns the box and whether the box logs out. An open character
// selection stays open and owns the box; otherwise the login screens, except the main menu, are
// cleared.
void PacketManager::HandleGameError(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t code = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleGameError");
    // Read before any screen is changed, because the wording and the owner below depend on what
    // was open when the error came.
    const bool selection = LoginScreens::CharacterSelectionOpen();
    LoginScreens::DeleteBox();
    if (LoginScreens::Shown() != LoginScreen::MainMenu && !selection) LoginScreens::Show(LoginScreen::None);
    LoginScreen owner = selection ? LoginScreen::CharacterSelection : LoginScreen::None;
    bool logOut = false;
    const char* text = kCouldNotAttach;
    switch (code) {
    case 0:
        // The only case that asks the box to log out: a wrong password outside the character
        // selection.
        logOut = !selection;
        text = selection ? "Incorrect password." : "You entered an incorrect password.  Closing...";
        break;
    case 1:
        if (selection) {
            text = "This character does not exist anymore.  You will have to recreate it.";
            // The server no longer knows the character, so its slot leaves the list too.
            LoginScreens::RemoveCharacter(LoginScreens::SelectedSlot());
        } else {
            // A server cannot end the client: the way back is the main menu, with the text shown there.
            Login::LogOut();
            LoginScreens::ShowBox("Character does not exist.\n Closing...", LoginScreen::MainMenu, true,
                                  false);
            // Returns at once, as the shared ShowBox at the end would put up a second box with the
            // fallback text.
            return;
        }
        break;
    case 2:
        text = "This character already exists.\nPlaying...";
        break;
    case 5:
        text = "Another character from this account is currently online in this world.  You must either log "
               "in as that character or wait for it to time out.";
        break;
    case 6:
        text = "An error has occurred in the synchronization between the login servers and this world.  "
               "Please close your client and try again.";
        break;
    case 7:
        text = "You have been idle for too long.  If you do not do anything in the next minute, you will be "
               "logged out.";
        break;
    default:
        // An unlisted code outside the character selection leads back to the account login, while
        // codes 2, 5, 6 and 7 keep no owner there.
        if (!selection) owner = LoginScreen::AccountLogin;
        break;
    }
    LoginScreens::ShowBox(text, owner, true, logOut);
}
