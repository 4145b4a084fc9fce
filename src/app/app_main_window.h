// The main window: its creation and title, its window procedure (mouse, keys, characters, commands),
// the game area it keeps in step with its size, paste, and the switch between window and full screen.
#pragma once

#include "platform/window.h"
#include "render/render_display.h"

#include <cstdint>
#include <span>

class CGump;
struct MacroRecord;

// The product name: the window's class name and the first part of its title.
constexpr const char* kProductName = "Varenholt";

extern plat::HWND g_hMainWnd;
// 1 while the full-screen command is being carried out: a destroy meanwhile neither saves nor quits.
extern int g_ModeSwitching;
// Whether the system cursor is shown; ShowCursor is called only when this changes.
extern int g_SystemCursorVisible;

// The game area it keeps in step with its size is the display's (render/render_display.h).
// The game area remembered when full screen is entered.
extern int32_t g_WindowedWidth;
extern int32_t g_WindowedHeight;

// Window commands.
constexpr plat::WORD IDM_EXIT = 40001;
constexpr plat::WORD IDM_OPTIONS = 40004;
constexpr plat::WORD IDM_FULLSCREEN_MENU = 40043;
constexpr plat::WORD IDM_MUSIC = 40073;
constexpr plat::WORD IDM_SOUND = 40074;
constexpr plat::WORD IDM_FULLSCREEN = 40089;
constexpr plat::WORD IDM_UNDO_CTRL = 40114;
constexpr plat::WORD IDM_WARMODE = 40115;
constexpr plat::WORD IDM_COMMAND43 = 40116;
constexpr plat::WORD IDM_UNDO_ALT = 40117;
constexpr plat::WORD IDM_RADAR = 40120;
constexpr plat::WORD IDM_OBSCENITY = 40124;
constexpr plat::WORD IDM_OPTIONS2 = 40125;
constexpr plat::WORD IDM_HELP = 40140;
constexpr plat::WORD IDM_FOOTSTEPS = 40143;

// Accelerator table 142.
std::span<const plat::Accelerator> MainAccelerators();

plat::HWND CreateMainWindow(void* instance, void* previousInstance, const char* commandLine, int showCommand);
plat::LRESULT MainWndProc(plat::HWND hwnd, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);

namespace CApp {
void OnCharacter(int character);
} // namespace CApp

void SetWindowTitle(const char* text);
void ToggleFullScreen();
void SwitchToFullScreen();
void SwitchToWindowed();
void LeaveFullScreenForBrowser();
void SetFullScreen(int on);
void PasteClipboard();
void SetCursorShape(int index);
bool OpenURL(const char* url);
// A web page of the log-in screens: out of full screen first, then the browser.
void OpenWebPage(const char* url);
void SetMainWindowPos(int x, int y, int clientWidth, int clientHeight);
void GetMainWindowPos(int* x, int* y);

// --- routing -------------------------------------------------------------------------------------

enum class FocusKind : uint8_t {
    None,              // the speech line has the keyboard
    OptionsKeyCapture, // the options window's key-capture control
    Gump,
};

struct KeyEvent {
    plat::UINT vk = 0;
    bool keyUp = false;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool repeat = false; // lParam bit 30: the key was already down
    FocusKind focus = FocusKind::None;
    bool inWorld = false;
    bool holdTabForCombat = true;
    bool atWar = false; // the pending war-mode request if one is pending, else the player's flag
};

enum class WarModeChange : uint8_t { None, War, Peace, Toggle };

enum class KeyDestination : uint8_t {
    OptionsKeyCapture,
    Macro,
    FocusGump,  // the focus gump's character operation, with 0xE000 + the virtual key
    SpeechLine, // then, when the speech line leaves it, as Unhandled
    Unhandled,  // Alt alone is swallowed, anything else gets default processing
    KeyUpDone,
};

struct KeyRoute {
    WarModeChange war = WarModeChange::None;
    KeyDestination destination = KeyDestination::Unhandled;
    int macroIndex = -1;
    int gumpCode = 0;
};

KeyRoute RouteKey(const KeyEvent& key, const MacroRecord* macros);

enum class CharDestination : uint8_t { PromptCancel, TargetCancel, FocusGump, SpeechLine, Dropped };

CharDestination RouteCharacter(int character, bool hasFocusGump, bool promptPending, bool targeting);

// How many characters of the clipboard a receiver takes, and whether a line end stops them.
struct PasteLimit {
    size_t maxChars = 0;
    bool stopAtLineEnd = false;
};
PasteLimit PasteLimitFor(const CGump* focus);
