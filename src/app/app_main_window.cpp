/*
 * Turns the main window's messages into game actions and keeps its size, style and pointer in step
 * with the game area. MainWndProc is the hub: a key press is packed into a KeyEvent, RouteKey
 * decides from that alone where it goes, and onKeyDown carries the decision out. Typed and pasted
 * characters take a second path, through RouteCharacter and CApp::OnCharacter. The full-screen
 * command raises g_ModeSwitching around the switch, so that a WM_DESTROY arriving meanwhile does
 * not end the program. Most functions here rely on g_hMainWnd, which is valid from window creation
 * until WM_DESTROY.
 */
#include "app/app_main_window.h"

#include "app/app_main_loop.h"
#include "app/app_option_tables.h"
#include "app/app_state.h"
#include "core/browser.h"
#include "core/config_file.h"
#include "core/report_log.h"
#include "gump/gump.h"
#include "gump/gump_input_window.h"
#include "gump/gump_macros.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "media/media_intro_movie.h"
#include "media/media_music_manager.h"
#include "media/media_sound_manager.h"
#include "net/packet_send.h"
#include "platform/app.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_graphic_manager.h"
#include "scene/scene_draw_manager.h"
#include "session/login_confirm.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <mutex>
#include <string>

using namespace plat;

HWND g_hMainWnd = nullptr;
// Non-zero only while onCommand switches between full screen and windowed; WM_DESTROY then neither
// saves the desktop nor quits.
int g_ModeSwitching = 0;
// The visibility last requested, so that syncSystemCursor calls the platform only on a change.
int g_SystemCursorVisible = 1;
// The client size SwitchToWindowed returns to, without the frame. SwitchToFullScreen records it;
// until then it is 640 by 480.
int32_t g_WindowedWidth = 640;
int32_t g_WindowedHeight = 480;

namespace {

constexpr Accelerator kAccelerators[] = {
    {'F', FCONTROL | FSHIFT, IDM_FOOTSTEPS},
    {VK_RETURN, FALT, IDM_FULLSCREEN},
    {'Z', FCONTROL, IDM_UNDO_CTRL},
    {'Z', FALT, IDM_UNDO_ALT},
};

constexpr size_t kTitleChars = 499;
// Added to a navigation key's code so that a gump's OnChar can tell it from a typed character:
// VK_LEFT is 0x25, the code of '%', and arrives as 0xE025.
constexpr int kFocusGumpKeyBase = 0xE000;
// Bit 30 of a key message's lParam: the key was already down, which on a key-down message means
// auto-repeat.
constexpr LPARAM kKeyWasDown = LPARAM(1) << 30;

// Both side borders together: what is added to a client width to get the outer width. frameHeight
// does the same for the height and adds the caption.
int frameWidth() {
    return 2 * metric(SM_CXFRAME);
}

int frameHeight() {
    return 2 * metric(SM_CYFRAME) + metric(SM_CYCAPTION);
}

// Next multiple of 4, for values from 0 up: 641 gives 644, and 640 stays 640.
int32_t roundUpTo4(int32_t v) {
    return (v + 3) & ~3;
}

// These keys produce no WM_CHAR, so a focused gump can learn of them only from the key-down
// message.
bool isNavigationKey(UINT vk) {
    switch (vk) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
        return true;
    default:
        return false;
    }
}

// Key capture counts only while some gump has the focus; without one the answer is None even if a
// capture parent is set.
FocusKind focusKindOf(CGump* focus) {
    if (focus == nullptr) return FocusKind::None;
    return CGumpManager::GetKeyCaptureParent() != nullptr ? FocusKind::OptionsKeyCapture : FocusKind::Gump;
}

// A pending war mode other than -1 overrides what the player object shows; without a player the
// answer is peace.
bool effectiveWarMode() {
    if (CApp::g_PendingWarMode != -1) return CApp::g_PendingWarMode != 0;
    return g_pPlayerObject != nullptr && g_pPlayerObject->IsWarMode();
}

KeyEvent keyEventFor(UINT vk, bool keyUp, LPARAM lParam) {
    KeyEvent key;
    key.vk = vk;
    key.keyUp = keyUp;
    // A negative key state has its top bit set, which means the key is down.
    key.ctrl = keyState(VK_CONTROL) < 0;
    key.shift = keyState(VK_SHIFT) < 0;
    key.alt = keyState(VK_MENU) < 0;
    // On a key-up message this bit is set as well, so the value tells a repeat only for key-down,
    // the one case where RouteKey reads it.
    key.repeat = (lParam & kKeyWasDown) != 0;
    key.focus = focusKindOf(CGumpManager::GetFocusGump());
    key.inWorld = g_bInWorld;
    key.holdTabForCombat = g_ConfigOptions.holdTabForCombat;
    key.atWar = effectiveWarMode();
    return key;
}

void applyWarModeChange(WarModeChange change) {
    switch (change) {
    case WarModeChange::None:
        break;
    case WarModeChange::War:
        CApp::SetWarMode(1);
        break;
    case WarModeChange::Peace:
        CApp::SetWarMode(0);
        break;
    case WarModeChange::Toggle:
        CApp::SetWarMode(-1);
        break;
    }
}

// Alt+key also queues the character it types; only that one is dropped, whatever follows it.
void dropCharacterOfKey(HWND hwnd, LPARAM keyLParam) {
    // Looks without removing, so a message that does not match stays queued. PumpMessages
    // translates a key before dispatching it, so its character is already in the queue by now and
    // carries the same lParam as the key.
    Msg next;
    if (!peek(next, false)) return;
    if (next.hwnd != hwnd || next.lParam != keyLParam) return;
    if (next.message != WM_SYSCHAR && next.message != WM_CHAR) return;
    peek(next, true);
}

// Returning 0 marks the key as used up; what breaks out of the switch goes on to the default
// processing, which gives system keys such as Alt+F4 their effect.
LRESULT onKeyDown(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const UINT vk = static_cast<UINT>(wParam);
    CGump* focus = CGumpManager::GetFocusGump();
    const KeyEvent key = keyEventFor(vk, false, lParam);
    const KeyRoute route = RouteKey(key, MacroList);
    // Applied before the key is delivered and independent of where it goes: Tab can change the war
    // mode and still start a macro bound to it.
    applyWarModeChange(route.war);
    switch (route.destination) {
    case KeyDestination::OptionsKeyCapture:
        CGumpManager::DeliverCapturedKey(vk, lParam);
        return 0;
    case KeyDestination::Macro:
        StartMacro(route.macroIndex);
        if (key.alt) dropCharacterOfKey(hwnd, lParam);
        return 0;
    case KeyDestination::FocusGump:
        if (focus != nullptr) focus->OnChar(route.gumpCode);
        return 0;
    case KeyDestination::SpeechLine:
        // A key the speech line does not take falls through to the default processing.
        if (g_pInputWindow != nullptr &&
            g_pInputWindow->OnKeyDown(static_cast<int>(vk), static_cast<int>(lParam)))
            return 0;
        break;
    case KeyDestination::Unhandled:
    case KeyDestination::KeyUpDone:
        break;
    }
    // Alone, Alt would open the system menu.
    if (vk == VK_MENU) return 0;
    return defWindowProc(hwnd, message, wParam, lParam);
}

void onKeyUp(WPARAM wParam, LPARAM lParam) {
    // No macro list is needed: RouteKey returns for a key-up before it looks at macros, and only
    // the war mode change is used.
    applyWarModeChange(RouteKey(keyEventFor(static_cast<UINT>(wParam), true, lParam), nullptr).war);
}

void onCommand(HWND hwnd, WORD id) {
    switch (id) {
    case IDM_EXIT:
        // MainWndProc has no case for WM_CLOSE, so the default processing destroys the window, and
        // WM_DESTROY then does the saving and quitting.
        send(hwnd, WM_CLOSE, 0, 0);
        break;
    case IDM_OPTIONS:
    case IDM_OPTIONS2:
        if (g_bInWorld) CGumpManager::OpenGump(nullptr, kOptionsGumpType, nullptr, 0, 0);
        break;
    case IDM_FULLSCREEN_MENU:
    case IDM_FULLSCREEN:
        // Must stay raised for the whole switch in either direction and be lowered afterwards;
        // left raised, it would make WM_DESTROY return without ending the main loop.
        g_ModeSwitching = 1;
        if (!IsFullScreenActive()) {
            SwitchToFullScreen();
        } else {
            SwitchToWindowed();
        }
        g_ModeSwitching = 0;
        break;
    case IDM_MUSIC:
        MusicManager::Enable(g_ConfigOptions.music ? 0 : 1);
        break;
    case IDM_SOUND:
        SoundManager::Enable(g_ConfigOptions.sound ? 0 : 1);
        break;
    case IDM_WARMODE:
        if (g_bInWorld) CApp::SetWarMode(-1);
        break;
    case IDM_COMMAND43:
        if (g_bInWorld) CApp::SendCommand43();
        break;
    case IDM_RADAR:
        if (g_bInWorld) CGumpManager::OpenGump(nullptr, kRadarGumpType, nullptr, 0, 0);
        break;
    case IDM_OBSCENITY:
        g_ConfigOptions.obscenityFilter = !g_ConfigOptions.obscenityFilter;
        break;
    case IDM_HELP:
        RequestHelp();
        break;
    case IDM_FOOTSTEPS:
        g_ConfigOptions.footsteps = !g_ConfigOptions.footsteps;
        break;
    default:
        break;
    }
}

// Has to list the same identifiers as onCommand: one missing here goes to the default processing
// and never reaches its case there.
bool isHandledCommand(WORD id) {
    switch (id) {
    case IDM_EXIT:
    case IDM_OPTIONS:
    case IDM_OPTIONS2:
    case IDM_FULLSCREEN_MENU:
    case IDM_FULLSCREEN:
    case IDM_MUSIC:
    case IDM_SOUND:
    case IDM_WARMODE:
    case IDM_COMMAND43:
    case IDM_RADAR:
    case IDM_OBSCENITY:
    case IDM_HELP:
    case IDM_FOOTSTEPS:
        return true;
    default:
        return false;
    }
}

// With resizing allowed, the game area follows the client size but never falls below the screen
// size, and both sides are rounded up to multiples of 4. With a 640 by 480 screen, a client of
// 1001 by 700 gives 1004 by 700. Without resizing, the area is pinned to the screen size at offset
// 0.
void followClientSize(int32_t w, int32_t h) {
    if (g_ConfigOptions.allowWindowResize) {
        g_GameAreaWidth = roundUpTo4(std::max(w, GraphicManager::GetScreenWidth()));
        g_GameAreaHeight = roundUpTo4(std::max(h, GraphicManager::GetScreenHeight()));
        g_GameAreaOffsetX = std::max(g_GameAreaOffsetX, 0);
        g_GameAreaOffsetY = std::max(g_GameAreaOffsetY, 0);
    } else {
        g_GameAreaOffsetX = 0;
        g_GameAreaOffsetY = 0;
        g_GameAreaWidth = GraphicManager::GetScreenWidth();
        g_GameAreaHeight = GraphicManager::GetScreenHeight();
    }
}

// Edits the proposed position in place before it takes effect. While the intro plays, both moving
// and sizing are refused; a change that carries no size is left alone.
void applySizeRule(WindowPos* pos) {
    if (g_bIntroPlaying) pos->flags |= SWP_NOMOVE | SWP_NOSIZE;
    if (pos->flags & SWP_NOSIZE) return;
    const int32_t minW = GraphicManager::GetScreenWidth() + frameWidth();
    const int32_t minH = GraphicManager::GetScreenHeight() + frameHeight();
    if (!g_ConfigOptions.allowWindowResize) {
        pos->cx = minW;
        pos->cy = minH;
        return;
    }
    // The client part is rounded, not the outer size: with a frame 8 wide, a proposed 1009 is a
    // client of 1001, which becomes 1004 and so 1012 outside.
    const int32_t cx = roundUpTo4(std::max(pos->cx, minW) - frameWidth()) + frameWidth();
    const int32_t cy = roundUpTo4(std::max(pos->cy, minH) - frameHeight()) + frameHeight();
    // The screen bound comes last, so it wins over the minimum and the rounding.
    pos->cx = std::min(cx, metric(SM_CXSCREEN));
    pos->cy = std::min(cy, metric(SM_CYSCREEN));
}

// The pointer is drawn by the program over the game area; elsewhere the system's shows.
void syncSystemCursor(HWND hwnd) {
    if (g_bIntroPlaying) return;
    bool hide = false;
    if (hasFocus(hwnd)) {
        if (IsFullScreenActive()) {
            hide = true;
        } else {
            // In a window, the system pointer is hidden only inside the game area and only with
            // the focus; over the frame or in another program it stays visible.
            const Point p = screenToClient(hwnd, cursorPos());
            hide = p.x >= 0 && p.y >= 0 && p.x < g_GameAreaWidth && p.y < g_GameAreaHeight;
        }
    }
    const int visible = hide ? 0 : 1;
    if (visible == g_SystemCursorVisible) return;
    showSystemCursor(visible != 0);
    g_SystemCursorVisible = visible;
}

// Read as signed, because a captured mouse can report positions left of or above the client area:
// 0xFFFF means -1, not 65535.
int16_t xOf(LPARAM lParam) {
    return static_cast<int16_t>(loWord(static_cast<uintptr_t>(lParam)));
}

int16_t yOf(LPARAM lParam) {
    return static_cast<int16_t>(hiWord(static_cast<uintptr_t>(lParam)));
}

} // namespace

std::span<const Accelerator> MainAccelerators() {
    return kAccelerators;
}

// Changes no state: the result depends only on the arguments. Key capture comes first, then
// macros, then the focused gump or the speech line, while the war mode change is reported beside
// the destination.
KeyRoute RouteKey(const KeyEvent& key, const MacroRecord* macros) {
    KeyRoute route;
    if (key.keyUp) {
        // Releasing Tab brings peace only in hold mode and only when at war; in toggle mode the
        // release does nothing.
        if (key.vk == VK_TAB && key.inWorld && key.holdTabForCombat && key.atWar)
            route.war = WarModeChange::Peace;
        route.destination = KeyDestination::KeyUpDone;
        return route;
    }
    if (key.vk == VK_TAB && key.inWorld) {
        // In hold mode auto-repeat does no harm, since war is requested only while not at war. In
        // toggle mode repeats must be ignored, or holding Tab would flip the mode over and over.
        if (key.holdTabForCombat) {
            if (!key.atWar) route.war = WarModeChange::War;
        } else if (!key.repeat) {
            route.war = WarModeChange::Toggle;
        }
    }
    // Tested before the macros, so a key that already has a macro is captured instead of running
    // it.
    if (key.focus == FocusKind::OptionsKeyCapture) {
        route.destination = KeyDestination::OptionsKeyCapture;
        return route;
    }
    // The index is the record's place in the list, which is what StartMacro receives. The first
    // match wins among duplicates, and all three modifiers must agree: Ctrl+Shift+F does not start
    // a macro stored for Ctrl+F.
    int index = 0;
    for (const MacroRecord* m = macros; m != nullptr; m = m->next, ++index) {
        if (m->vk == key.vk && (m->ctrl != 0) == key.ctrl && (m->alt != 0) == key.alt &&
            (m->shift != 0) == key.shift) {
            route.destination = KeyDestination::Macro;
            route.macroIndex = index;
            return route;
        }
    }
    if (key.focus == FocusKind::None) {
        route.destination = KeyDestination::SpeechLine;
    } else if (isNavigationKey(key.vk)) {
        route.destination = KeyDestination::FocusGump;
        route.gumpCode = kFocusGumpKeyBase + static_cast<int>(key.vk);
    }
    return route;
}

// Escape ends one thing at a time: with a prompt and a target both pending, the first press
// cancels the prompt and the next the target. Only when neither is pending does a focused gump
// receive it.
CharDestination RouteCharacter(int character, bool hasFocusGump, bool promptPending, bool targeting) {
    if (character == VK_ESCAPE) {
        if (promptPending) return CharDestination::PromptCancel;
        if (targeting) return CharDestination::TargetCancel;
    }
    if (hasFocusGump) return CharDestination::FocusGump;
    // Escape and Tab mean nothing to the speech line.
    if (character == VK_ESCAPE || character == VK_TAB) return CharDestination::Dropped;
    return CharDestination::SpeechLine;
}

void CApp::OnCharacter(int character) {
    CGump* focus = CGumpManager::GetFocusGump();
    const bool promptPending = g_pInputWindow != nullptr && g_pInputWindow->IsPromptPending();
    switch (RouteCharacter(character, focus != nullptr, promptPending, CApp::g_bTargeting)) {
    case CharDestination::PromptCancel:
        // Needs no null test: this destination is chosen only when promptPending is true, which
        // requires an input window. In the same way FocusGump implies a focus.
        g_pInputWindow->SendPromptResponse(0, "");
        break;
    case CharDestination::TargetCancel:
        CApp::CancelTarget();
        break;
    case CharDestination::FocusGump:
        focus->OnChar(character);
        break;
    case CharDestination::SpeechLine:
        if (g_pInputWindow != nullptr) g_pInputWindow->OnChar(character);
        break;
    case CharDestination::Dropped:
        break;
    }
}

// Without a focus, or in an input control, pasting is short and stops at the first line end; other
// gumps take up to 1000 characters, line ends included.
PasteLimit PasteLimitFor(const CGump* focus) {
    if (focus == nullptr) return {240, true};
    if (focus->IsInputControlGump() || focus->IsUnicodeInputControlGump()) return {80, true};
    return {1000, false};
}

void PasteClipboard() {
    std::string text = clipboardAnsiText();
    // Cuts at the first NUL; when there is none, find returns npos and the full size stays.
    text.resize(std::min(text.size(), text.find('\0')));
    if (text.empty()) return;
    const PasteLimit limit = PasteLimitFor(CGumpManager::GetFocusGump());
    const size_t count = std::min(text.size(), limit.maxChars);
    // Each character is routed as if typed, so one that moves the focus sends the rest to the new
    // place. The limit was fixed from the focus at the start.
    for (size_t i = 0; i < count; ++i) {
        // Without the cast, a byte above 127 could turn negative: 0xE9 has to arrive as 233, not
        // -23.
        const auto c = static_cast<unsigned char>(text[i]);
        if (limit.stopAtLineEnd && c == '\r') break;
        CApp::OnCharacter(c);
    }
}

// The pointer check runs before every message, so visibility follows focus and mouse movement
// without a case of its own.
LRESULT MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    syncSystemCursor(hwnd);
    switch (message) {
    case WM_CREATE:
        if (g_ConfigOptions.mouseThread) StartCursorTimer();
        return 0;
    case WM_DESTROY:
        if (g_ModeSwitching) return 0;
        CGumpManager::SaveDesktop();
        g_Quitting = 1;
        if (hwnd == g_hMainWnd) g_hMainWnd = nullptr;
        postQuit(0);
        return 0;
    case WM_SIZE: {
        // A size message can arrive while the window is still being created, before
        // CreateMainWindow has stored the handle.
        if (g_hMainWnd == nullptr) g_hMainWnd = hwnd;
        const int32_t w = loWord(static_cast<uintptr_t>(lParam));
        const int32_t h = hiWord(static_cast<uintptr_t>(lParam));
        // A minimised window reports a size of 0 by 0; the last layout is kept for its return.
        if (w != 0 && h != 0) {
            followClientSize(w, h);
            CGumpManager::OnWindowResize();
        }
        return 0;
    }
    case WM_ACTIVATE:
        if (loWord(wParam) != WA_INACTIVE && CApp::g_bTargeting)
            MouseManager::SetCursor(MouseManager::kNormalCursor);
        return defWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT:
        return 0;
    case WM_WINDOWPOSCHANGING:
        // The rule has to be applied before the default processing sees the proposed size.
        if (lParam != 0) applySizeRule(reinterpret_cast<WindowPos*>(lParam));
        return defWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return onKeyDown(hwnd, message, wParam, lParam);
    case WM_KEYUP:
        onKeyUp(wParam, lParam);
        return 0;
    case WM_CHAR:
        CApp::OnCharacter(loWord(wParam));
        return 0;
    case WM_COMMAND: {
        const WORD id = loWord(wParam);
        if (!isHandledCommand(id)) return defWindowProc(hwnd, message, wParam, lParam);
        onCommand(hwnd, id);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // With the mouse captured, the button's release arrives here even if the pointer has left
        // the window by then.
        setCapture(hwnd);
        setFocus(hwnd);
        MouseManager::OnLButtonDown(xOf(lParam), yOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        releaseCapture();
        MouseManager::OnLButtonUp(xOf(lParam), yOf(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        setCapture(hwnd);
        setFocus(hwnd);
        MouseManager::OnRButtonDown(xOf(lParam), yOf(lParam));
        return 0;
    case WM_RBUTTONUP:
        releaseCapture();
        MouseManager::OnRButtonUp(xOf(lParam), yOf(lParam));
        return 0;
    case MM_MCINOTIFY:
        MusicManager::OnMciNotify(wParam);
        return 0;
    default:
        return defWindowProc(hwnd, message, wParam, lParam);
    }
}

// The 640 by 480 client area is cut down on a smaller screen, then the frame is added. If the
// first attempt fails, a second without the Unicode flag follows in any case; the notice appears
// only if Unicode speech was on, which is then switched off.
HWND CreateMainWindow(void*, void*, const char*, int showCommand) {
    const int32_t w = std::min(metric(SM_CXSCREEN), 640) + frameWidth();
    const int32_t h = std::min(metric(SM_CYSCREEN), 480) + frameHeight();
    const Rect outer{0, 0, w, h};
    HWND hwnd = createWindow(kProductName, kProductName, outer, MainWndProc,
                             g_ConfigOptions.unicodeSpeech && platformClass() == 1);
    if (hwnd == nullptr) {
        if (g_ConfigOptions.unicodeSpeech) {
            messageBox(nullptr, "CreateWindow?() returned a NULL window handle, Unicode speech disabled",
                       "Unicode Speech Error", MB_OK);
            g_ConfigOptions.unicodeSpeech = false;
        }
        hwnd = createWindow(kProductName, kProductName, outer, MainWndProc, false);
    }
    // Without a window nothing could ever end the main loop.
    if (hwnd == nullptr) VHReport::fatal("CreateMainWindow: cannot create the main window.\n");
    // Stored before the title is set, because SetWindowTitle works on this global and not on a
    // parameter.
    g_hMainWnd = hwnd;
    if (!g_ConfigOptions.acctId.empty() && !g_ConfigOptions.acctLastName.empty()) {
        SetWindowTitle((g_ConfigOptions.acctId + " " + g_ConfigOptions.acctLastName).c_str());
    } else {
        SetWindowTitle(nullptr);
    }
    show(hwnd, showCommand);
    // Sent once the window is shown and its handle stored, so the switch is complete when this
    // function returns.
    if (g_ConfigOptions.fullScreen) send(hwnd, WM_COMMAND, makeWParam(IDM_FULLSCREEN, 0), 0);
    return hwnd;
}

// A null text gives the product name alone; otherwise the text follows it after a dash. The whole
// title is cut to 499 characters.
void SetWindowTitle(const char* text) {
    std::string title = kProductName;
    if (text != nullptr) {
        title += " - ";
        title += text;
    }
    if (title.size() > kTitleChars) title.resize(kTitleChars);
    setTitle(g_hMainWnd, title.c_str());
}

// Goes through the command so that g_ModeSwitching is raised around the switch. Sending waits for
// the result, so callers can go on in the new mode.
void ToggleFullScreen() {
    send(g_hMainWnd, WM_COMMAND, makeWParam(IDM_FULLSCREEN, 0), 0);
}

void SwitchToFullScreen() {
    {
        std::lock_guard lock(displayLock());
        setStyle(g_hMainWnd, (style(g_hMainWnd) & ~(WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX)) | WS_POPUP);
        // Recorded before full screen is entered, which may change the game area.
        g_WindowedWidth = g_GameAreaWidth;
        g_WindowedHeight = g_GameAreaHeight;
        EnterFullScreen();
    }
    // The display lock is released by now, so writing the configuration does not make the cursor
    // timer skip its ticks.
    g_ConfigOptions.fullScreen = true;
    SaveConfigOptions();
}

void SwitchToWindowed() {
    {
        std::lock_guard lock(displayLock());
        setStyle(g_hMainWnd, (style(g_hMainWnd) & ~WS_POPUP) | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX);
        LeaveFullScreen();
        Rect outer = outerRect(g_hMainWnd);
        // The windowed client size plus the frame; SWP_NOMOVE keeps the top left corner where it
        // is, so only the size takes effect.
        outer.right = outer.left + g_WindowedWidth + frameWidth();
        outer.bottom = outer.top + g_WindowedHeight + frameHeight();
        // Without SWP_NOZORDER: full screen left the window above every other one, which ends here.
        setOuterRect(g_hMainWnd, outer, SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        invalidate(g_hMainWnd);
    }
    g_ConfigOptions.fullScreen = false;
    SaveConfigOptions();
}

void LeaveFullScreenForBrowser() {
    if (!IsFullScreenActive()) return;
    ToggleFullScreen();
    // The view returns to the origin after the switch, so everything is marked for redrawing.
    g_GameAreaOffsetX = 0;
    g_GameAreaOffsetY = 0;
    DrawManager::InvalidateAll();
}

void SetFullScreen(int on) {
    // Any non-zero value means on; asking for the mode already active does nothing, not even a
    // redraw.
    if ((on != 0) == IsFullScreenActive()) return;
    ToggleFullScreen();
    g_GameAreaOffsetX = 0;
    g_GameAreaOffsetY = 0;
    DrawManager::InvalidateAll();
}

// Indexes 1 to 8 and 31 to 38 select cursor 0, anything else the normal cursor: 8 gives 0, 9 the
// normal one.
void SetCursorShape(int index) {
    const bool directional = (index >= 1 && index <= 8) || (index >= 31 && index <= 38);
    MouseManager::SetCursor(directional ? 0 : MouseManager::kNormalCursor);
}

bool OpenURL(const char* url) {
    // Both 0 and -1 count as failure. The notice is left out when the launch failed because of an
    // invalid folder.
    const int result = LaunchBrowser(url, "");
    if (result != 0 && result != -1) return true;
    if (!LaunchFailedForInvalidFolder())
        CGumpManager::CreateWaitingGump("Web browser not found!", nullptr, 0, 0, 0);
    return false;
}

void OpenWebPage(const char* url) {
    LeaveFullScreenForBrowser();
    OpenURL(url);
}

// Takes the outer corner but the client size and adds the frame itself, so a corner read by
// GetMainWindowPos can be passed back unchanged.
void SetMainWindowPos(int x, int y, int clientWidth, int clientHeight) {
    setOuterRect(g_hMainWnd, Rect{x, y, x + clientWidth + frameWidth(), y + clientHeight + frameHeight()},
                 SWP_NOZORDER);
}

void GetMainWindowPos(int* x, int* y) {
    const Rect outer = outerRect(g_hMainWnd);
    if (x != nullptr) *x = outer.left;
    if (y != nullptr) *y = outer.top;
}
