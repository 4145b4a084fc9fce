// Keyboard and mouse input: virtual keys with their Win32 values, the one translator from device
// events to window messages, key state, key names, the system cursor and the clipboard.
#pragma once

#include "platform/types.h"
#include "platform/window.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Virtual keys.
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_MBUTTON = 0x04;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_CLEAR = 0x0C;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_SNAPSHOT = 0x2C;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
constexpr UINT VK_LWIN = 0x5B;
constexpr UINT VK_RWIN = 0x5C;
constexpr UINT VK_APPS = 0x5D;
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_NUMPAD1 = 0x61;
constexpr UINT VK_NUMPAD2 = 0x62;
constexpr UINT VK_NUMPAD3 = 0x63;
constexpr UINT VK_NUMPAD4 = 0x64;
constexpr UINT VK_NUMPAD5 = 0x65;
constexpr UINT VK_NUMPAD6 = 0x66;
constexpr UINT VK_NUMPAD7 = 0x67;
constexpr UINT VK_NUMPAD8 = 0x68;
constexpr UINT VK_NUMPAD9 = 0x69;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_F3 = 0x72;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F5 = 0x74;
constexpr UINT VK_F6 = 0x75;
constexpr UINT VK_F7 = 0x76;
constexpr UINT VK_F8 = 0x77;
constexpr UINT VK_F9 = 0x78;
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_F11 = 0x7A;
constexpr UINT VK_F12 = 0x7B;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;
constexpr UINT VK_LSHIFT = 0xA0;
constexpr UINT VK_RSHIFT = 0xA1;
constexpr UINT VK_LCONTROL = 0xA2;
constexpr UINT VK_RCONTROL = 0xA3;
constexpr UINT VK_LMENU = 0xA4;
constexpr UINT VK_RMENU = 0xA5;
constexpr UINT VK_OEM_1 = 0xBA;
constexpr UINT VK_OEM_PLUS = 0xBB;
constexpr UINT VK_OEM_COMMA = 0xBC;
constexpr UINT VK_OEM_MINUS = 0xBD;
constexpr UINT VK_OEM_PERIOD = 0xBE;
constexpr UINT VK_OEM_2 = 0xBF;
constexpr UINT VK_OEM_3 = 0xC0;
constexpr UINT VK_OEM_4 = 0xDB;
constexpr UINT VK_OEM_5 = 0xDC;
constexpr UINT VK_OEM_6 = 0xDD;
constexpr UINT VK_OEM_7 = 0xDE;
constexpr UINT VK_OEM_102 = 0xE2;

// Modifier state carried by key events (our own bits).
namespace mods {
constexpr uint16_t LShift = 0x0001;
constexpr uint16_t RShift = 0x0002;
constexpr uint16_t LCtrl = 0x0004;
constexpr uint16_t RCtrl = 0x0008;
constexpr uint16_t LAlt = 0x0010;
constexpr uint16_t RAlt = 0x0020;
constexpr uint16_t NumLock = 0x0040;
constexpr uint16_t CapsLock = 0x0080;
constexpr uint16_t Shift = LShift | RShift;
constexpr uint16_t Ctrl = LCtrl | RCtrl;
constexpr uint16_t Alt = LAlt | RAlt;
} // namespace mods

// Key positions are USB HID usage codes (the numbering SDL's scancodes use).
namespace hid {
constexpr uint16_t A = 4;
constexpr uint16_t Q = 20;
constexpr uint16_t Z = 29;
constexpr uint16_t Key1 = 30;
constexpr uint16_t Return = 40;
constexpr uint16_t Escape = 41;
constexpr uint16_t Backspace = 42;
constexpr uint16_t Tab = 43;
constexpr uint16_t Space = 44;
constexpr uint16_t F1 = 58;
constexpr uint16_t F4 = 61;
constexpr uint16_t F10 = 67;
constexpr uint16_t Right = 79;
constexpr uint16_t Left = 80;
constexpr uint16_t Down = 81;
constexpr uint16_t Up = 82;
constexpr uint16_t KpEnter = 88;
constexpr uint16_t Kp8 = 96;
constexpr uint16_t LCtrl = 224;
constexpr uint16_t LShift = 225;
constexpr uint16_t LAlt = 226;
constexpr uint16_t RCtrl = 228;
constexpr uint16_t RShift = 229;
constexpr uint16_t RAlt = 230;
} // namespace hid

enum class MouseButton : uint8_t { Left, Right, Middle };

// A device event, from SDL or from a test; both go through the same translator.
struct InputEvent {
    enum class Type : uint8_t {
        Key,
        Text,
        MouseMove,
        MouseButton,
        Close,
        Resize,
        Moved,
        Focus,
        Expose,
        Minimized,
        Maximized,
        Restored,
        Shown,
        Hidden,
        DisplayLost,
    };
    Type type = Type::Key;
    HWND hwnd = nullptr; // null: the main window
    uint16_t scancode = 0;
    bool down = false; // key or button pressed; focus gained
    uint16_t mods = 0;
    bool repeat = false;
    std::string text; // UTF-8
    MouseButton button = MouseButton::Left;
    int32_t x = 0, y = 0; // client position, or new client size (Resize), or client origin (Moved)
};

struct InputKey {
    uint16_t scancode = 0;
    bool down = false;
    uint16_t mods = 0;
    bool repeat = false;
};

struct KeyMessage {
    bool valid = false; // false for keys without a virtual key
    UINT message = 0;
    UINT vk = 0;
    LPARAM lParam = 0; // repeat 1, scan 16-23, extended 24, Alt 29, previous state 30, transition 31
};

// WM_SYSKEY* while Alt is held and for F10. NumLock picks the keypad's VK_NUMPADn, else its
// navigation key with the non-extended scan code.
KeyMessage translateKey(const InputKey& key);

// GetKeyState: bit 15 down, bit 0 toggled; follows the input messages as they are retrieved.
int16_t keyState(UINT vk);
// The device's state now.
int16_t asyncKeyState(UINT vk);

// Set-1 scan code to virtual key (US layout, left/right neutral); 0 when none.
UINT mapScanToVk(UINT scan);
// The key's name for a key message lParam (scan code and extended bit). Lines given to
// setKeyNameTable name the non-extended scan codes by line number; others keep the built-in names.
std::string keyName(LPARAM lParam);
void setKeyNameTable(const std::vector<std::string>& lines);

// Cursor position in screen coordinates, readable from any thread.
Point cursorPos();
void showSystemCursor(bool show);
enum class SystemCursor : uint8_t { Arrow, Wait };
// Returns the shape that was set before.
SystemCursor setSystemCursor(SystemCursor cursor);

// 500 ms unless a setting changed it: the settings file's "DoubleClickSpeed" (decimal
// milliseconds, 1 to 5000) under HKEY_CURRENT_USER\Control Panel\Mouse, read when the layer starts,
// or a call of setDoubleClickTime.
UINT doubleClickTime();
void setDoubleClickTime(UINT ms);
void loadDoubleClickTime();

// The clipboard's text as Windows-1252 with CR LF line ends; empty when there is none.
std::string clipboardAnsiText();

} // namespace plat
