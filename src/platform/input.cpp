/*
 * Turns device key events into Windows-style key messages and keeps the key, cursor and
 * double-click state that programs query. translateKey() finds the key in one table and builds the
 * message. noteRetrievedInput() later applies retrieved messages to g_keyState, while
 * noteAsyncKey() updates g_asyncState on its own, so the two tables can differ. The same key table
 * serves the reverse lookups from scan code or virtual key. Key and cursor state is atomic, and
 * the replaceable key names have a mutex.
 */
#include "platform/input.h"

#include "platform/registry.h"

#include "platform/codepage.h"
#include "platform/video.h"

#include <array>
#include <atomic>
#include <charconv>
#include <mutex>

namespace plat {
namespace {

// One row per key position: set-1 scan code, extended flag, virtual key, the keypad's NumLock key
// (0 when the key is not on the keypad) and the US characters unshifted and shifted.
struct KeyRow {
    // The USB HID usage code, which is what an input event carries as its scancode.
    uint16_t hid;
    // Not unique without the extended flag: 0x47 is Home when extended and keypad 7 when not.
    uint8_t scan;
    bool ext;
    uint8_t vk;
    uint8_t numVk;
    // Zero in both character fields means that sysCharFor() yields nothing for the key.
    char plain;
    char shifted;
};

// The reverse lookups return the first matching row, so order matters where rows share a code: the
// main Enter stands before the keypad's, and row 49 before row 50, which has the same scan code
// and virtual key.
constexpr KeyRow kKeys[] = {
    {4, 0x1E, false, 'A', 0, 'a', 'A'},
    {5, 0x30, false, 'B', 0, 'b', 'B'},
    {6, 0x2E, false, 'C', 0, 'c', 'C'},
    {7, 0x20, false, 'D', 0, 'd', 'D'},
    {8, 0x12, false, 'E', 0, 'e', 'E'},
    {9, 0x21, false, 'F', 0, 'f', 'F'},
    {10, 0x22, false, 'G', 0, 'g', 'G'},
    {11, 0x23, false, 'H', 0, 'h', 'H'},
    {12, 0x17, false, 'I', 0, 'i', 'I'},
    {13, 0x24, false, 'J', 0, 'j', 'J'},
    {14, 0x25, false, 'K', 0, 'k', 'K'},
    {15, 0x26, false, 'L', 0, 'l', 'L'},
    {16, 0x32, false, 'M', 0, 'm', 'M'},
    {17, 0x31, false, 'N', 0, 'n', 'N'},
    {18, 0x18, false, 'O', 0, 'o', 'O'},
    {19, 0x19, false, 'P', 0, 'p', 'P'},
    {20, 0x10, false, 'Q', 0, 'q', 'Q'},
    {21, 0x13, false, 'R', 0, 'r', 'R'},
    {22, 0x1F, false, 'S', 0, 's', 'S'},
    {23, 0x14, false, 'T', 0, 't', 'T'},
    {24, 0x16, false, 'U', 0, 'u', 'U'},
    {25, 0x2F, false, 'V', 0, 'v', 'V'},
    {26, 0x11, false, 'W', 0, 'w', 'W'},
    {27, 0x2D, false, 'X', 0, 'x', 'X'},
    {28, 0x15, false, 'Y', 0, 'y', 'Y'},
    {29, 0x2C, false, 'Z', 0, 'z', 'Z'},
    {30, 0x02, false, '1', 0, '1', '!'},
    {31, 0x03, false, '2', 0, '2', '@'},
    {32, 0x04, false, '3', 0, '3', '#'},
    {33, 0x05, false, '4', 0, '4', '$'},
    {34, 0x06, false, '5', 0, '5', '%'},
    {35, 0x07, false, '6', 0, '6', '^'},
    {36, 0x08, false, '7', 0, '7', '&'},
    {37, 0x09, false, '8', 0, '8', '*'},
    {38, 0x0A, false, '9', 0, '9', '('},
    {39, 0x0B, false, '0', 0, '0', ')'},
    {40, 0x1C, false, VK_RETURN, 0, 0, 0},
    {41, 0x01, false, VK_ESCAPE, 0, 0, 0},
    {42, 0x0E, false, VK_BACK, 0, 0, 0},
    {43, 0x0F, false, VK_TAB, 0, 0, 0},
    {44, 0x39, false, VK_SPACE, 0, ' ', ' '},
    {45, 0x0C, false, VK_OEM_MINUS, 0, '-', '_'},
    {46, 0x0D, false, VK_OEM_PLUS, 0, '=', '+'},
    {47, 0x1A, false, VK_OEM_4, 0, '[', '{'},
    {48, 0x1B, false, VK_OEM_6, 0, ']', '}'},
    {49, 0x2B, false, VK_OEM_5, 0, '\\', '|'},
    {50, 0x2B, false, VK_OEM_5, 0, '\\', '|'},
    {51, 0x27, false, VK_OEM_1, 0, ';', ':'},
    {52, 0x28, false, VK_OEM_7, 0, '\'', '"'},
    {53, 0x29, false, VK_OEM_3, 0, '`', '~'},
    {54, 0x33, false, VK_OEM_COMMA, 0, ',', '<'},
    {55, 0x34, false, VK_OEM_PERIOD, 0, '.', '>'},
    {56, 0x35, false, VK_OEM_2, 0, '/', '?'},
    {57, 0x3A, false, VK_CAPITAL, 0, 0, 0},
    {58, 0x3B, false, VK_F1, 0, 0, 0},
    {59, 0x3C, false, VK_F2, 0, 0, 0},
    {60, 0x3D, false, VK_F3, 0, 0, 0},
    {61, 0x3E, false, VK_F4, 0, 0, 0},
    {62, 0x3F, false, VK_F5, 0, 0, 0},
    {63, 0x40, false, VK_F6, 0, 0, 0},
    {64, 0x41, false, VK_F7, 0, 0, 0},
    {65, 0x42, false, VK_F8, 0, 0, 0},
    {66, 0x43, false, VK_F9, 0, 0, 0},
    {67, 0x44, false, VK_F10, 0, 0, 0},
    {68, 0x57, false, VK_F11, 0, 0, 0},
    {69, 0x58, false, VK_F12, 0, 0, 0},
    {70, 0x37, true, VK_SNAPSHOT, 0, 0, 0},
    {71, 0x46, false, VK_SCROLL, 0, 0, 0},
    {72, 0x45, false, VK_PAUSE, 0, 0, 0},
    {73, 0x52, true, VK_INSERT, 0, 0, 0},
    {74, 0x47, true, VK_HOME, 0, 0, 0},
    {75, 0x49, true, VK_PRIOR, 0, 0, 0},
    {76, 0x53, true, VK_DELETE, 0, 0, 0},
    {77, 0x4F, true, VK_END, 0, 0, 0},
    {78, 0x51, true, VK_NEXT, 0, 0, 0},
    {79, 0x4D, true, VK_RIGHT, 0, 0, 0},
    {80, 0x4B, true, VK_LEFT, 0, 0, 0},
    {81, 0x50, true, VK_DOWN, 0, 0, 0},
    {82, 0x48, true, VK_UP, 0, 0, 0},
    {83, 0x45, true, VK_NUMLOCK, 0, 0, 0},
    {84, 0x35, true, VK_DIVIDE, 0, '/', '/'},
    {85, 0x37, false, VK_MULTIPLY, 0, '*', '*'},
    {86, 0x4A, false, VK_SUBTRACT, 0, '-', '-'},
    {87, 0x4E, false, VK_ADD, 0, '+', '+'},
    {88, 0x1C, true, VK_RETURN, 0, 0, 0},
    {89, 0x4F, false, VK_END, VK_NUMPAD1, 0, 0},
    {90, 0x50, false, VK_DOWN, VK_NUMPAD2, 0, 0},
    {91, 0x51, false, VK_NEXT, VK_NUMPAD3, 0, 0},
    {92, 0x4B, false, VK_LEFT, VK_NUMPAD4, 0, 0},
    {93, 0x4C, false, VK_CLEAR, VK_NUMPAD5, 0, 0},
    {94, 0x4D, false, VK_RIGHT, VK_NUMPAD6, 0, 0},
    {95, 0x47, false, VK_HOME, VK_NUMPAD7, 0, 0},
    {96, 0x48, false, VK_UP, VK_NUMPAD8, 0, 0},
    {97, 0x49, false, VK_PRIOR, VK_NUMPAD9, 0, 0},
    {98, 0x52, false, VK_INSERT, VK_NUMPAD0, 0, 0},
    {99, 0x53, false, VK_DELETE, VK_DECIMAL, 0, 0},
    {100, 0x56, false, VK_OEM_102, 0, '\\', '|'},
    {101, 0x5D, true, VK_APPS, 0, 0, 0},
    {224, 0x1D, false, VK_CONTROL, 0, 0, 0},
    {225, 0x2A, false, VK_SHIFT, 0, 0, 0},
    {226, 0x38, false, VK_MENU, 0, 0, 0},
    {227, 0x5B, true, VK_LWIN, 0, 0, 0},
    {228, 0x1D, true, VK_CONTROL, 0, 0, 0},
    {229, 0x36, false, VK_SHIFT, 0, 0, 0},
    {230, 0x38, true, VK_MENU, 0, 0, 0},
    {231, 0x5C, true, VK_RWIN, 0, 0, 0},
};

const KeyRow* rowForHid(uint16_t hid) {
    for (const KeyRow& r : kKeys) {
        if (r.hid == hid) return &r;
    }
    return nullptr;
}

// Skips keypad rows with a NumLock key, since they share virtual keys with the navigation block:
// VK_HOME gives row 74, not 95. VK_NUMPAD7 and its like find no row, because only the vk field is
// compared.
const KeyRow* rowForVk(UINT vk) {
    for (const KeyRow& r : kKeys) {
        if (r.vk == vk && r.numVk == 0) return &r;
    }
    return nullptr;
}

// Key names by set-1 scan code, as the US keyboard layout gives them.
constexpr std::array<const char*, 89> kNames = {
    "",      "Esc",   "1",         "2",       "3",       "4",     "5",           "6",
    "7",     "8",     "9",         "0",       "-",       "=",     "Backspace",   "Tab",
    "Q",     "W",     "E",         "R",       "T",       "Y",     "U",           "I",
    "O",     "P",     "[",         "]",       "Enter",   "Ctrl",  "A",           "S",
    "D",     "F",     "G",         "H",       "J",       "K",     "L",           ";",
    "'",     "`",     "Shift",     "\\",      "Z",       "X",     "C",           "V",
    "B",     "N",     "M",         ",",       ".",       "/",     "Right Shift", "Num *",
    "Alt",   "Space", "Caps Lock", "F1",      "F2",      "F3",    "F4",          "F5",
    "F6",    "F7",    "F8",        "F9",      "F10",     "Pause", "Scroll Lock", "Num 7",
    "Num 8", "Num 9", "Num -",     "Num 4",   "Num 5",   "Num 6", "Num +",       "Num 1",
    "Num 2", "Num 3", "Num 0",     "Num Del", "Sys Req", "",      "\\",          "F11",
    "F12",
};

// Names for extended keys are kept apart because their scan codes repeat: 0x47 is "Num 7" in the
// array above and "Home" here.
struct ExtName {
    uint8_t scan;
    const char* name;
};
constexpr ExtName kExtNames[] = {
    {0x1C, "Num Enter"},    {0x1D, "Right Ctrl"},    {0x35, "Num /"},       {0x37, "Prnt Scrn"},
    {0x38, "Right Alt"},    {0x45, "Num Lock"},      {0x47, "Home"},        {0x48, "Up"},
    {0x49, "Page Up"},      {0x4B, "Left"},          {0x4D, "Right"},       {0x4F, "End"},
    {0x50, "Down"},         {0x51, "Page Down"},     {0x52, "Insert"},      {0x53, "Delete"},
    {0x5B, "Left Windows"}, {0x5C, "Right Windows"}, {0x5D, "Application"},
};

// In both tables bit 0x80 means the key is down and bit 0x01 is its toggle state.
std::array<std::atomic<uint8_t>, 256> g_keyState{};
std::array<std::atomic<uint8_t>, 256> g_asyncState{};
std::atomic<int32_t> g_cursorX{0}, g_cursorY{0};
std::atomic<UINT> g_doubleClick{500};
std::mutex g_namesMutex;
// Indexed by scan code and guarded by g_namesMutex. While it is empty the built-in names apply.
std::vector<std::string> g_nameTable;
bool g_cursorShown = true;
SystemCursor g_cursor = SystemCursor::Arrow;

// The toggle bit flips on the press only. A lock key starting at 0x00 goes to 0x81 when pressed,
// 0x01 when released, 0x80 when pressed again and 0x00 when released. Codes above 0xFF are
// ignored, as they lie outside the table.
void setDown(std::array<std::atomic<uint8_t>, 256>& table, UINT vk, bool down, bool toggle) {
    if (vk > 0xFF) return;
    uint8_t v = table[vk].load();
    if (down && toggle) v ^= 0x01;
    v = down ? static_cast<uint8_t>(v | 0x80) : static_cast<uint8_t>(v & ~0x80);
    table[vk].store(v);
}

// Sets the toggle outright and keeps the down bit. There is no range check, so vk must be below
// 256.
void setToggle(std::array<std::atomic<uint8_t>, 256>& table, UINT vk, bool on) {
    const uint8_t v = table[vk].load();
    table[vk].store(on ? static_cast<uint8_t>(v | 1) : static_cast<uint8_t>(v & ~1));
}

bool isToggleKey(UINT vk) {
    return vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL;
}

// The neutral VK_SHIFT, VK_CONTROL and VK_MENU entries are down while either side is.
void syncModifiers(std::array<std::atomic<uint8_t>, 256>& table, uint16_t m) {
    const struct {
        UINT left, right, neutral;
        uint16_t lbit, rbit;
    } pairs[] = {{VK_LSHIFT, VK_RSHIFT, VK_SHIFT, mods::LShift, mods::RShift},
                 {VK_LCONTROL, VK_RCONTROL, VK_CONTROL, mods::LCtrl, mods::RCtrl},
                 {VK_LMENU, VK_RMENU, VK_MENU, mods::LAlt, mods::RAlt}};
    for (const auto& p : pairs) {
        setDown(table, p.left, (m & p.lbit) != 0, false);
        setDown(table, p.right, (m & p.rbit) != 0, false);
        // Computed from both bits, so releasing left Shift while right Shift is held keeps
        // VK_SHIFT down.
        setDown(table, p.neutral, (m & (p.lbit | p.rbit)) != 0, false);
    }
    // Only these two locks are taken from the modifiers; Scroll Lock's toggle changes through key
    // presses alone.
    setToggle(table, VK_NUMLOCK, (m & mods::NumLock) != 0);
    setToggle(table, VK_CAPITAL, (m & mods::CapsLock) != 0);
}

// Applies one key message to a table, reading the side and the repeat state from lParam.
void noteKey(std::array<std::atomic<uint8_t>, 256>& table, UINT vk, LPARAM lParam, bool down) {
    // Bit 30 says that the key was already down. It is also set on releases, hence the test of
    // down. Without this, holding Caps Lock would flip its toggle with each repeat.
    const bool repeat = (lParam & (LPARAM(1) << 30)) != 0 && down;
    setDown(table, vk, down, isToggleKey(vk) && !repeat);
    const bool ext = (lParam & (LPARAM(1) << 24)) != 0;
    const UINT scan = (static_cast<UINT>(lParam) >> 16) & 0xFF;
    // Neither Shift is an extended key, so the scan code tells them apart: 0x36 is the right one.
    // Control and Alt share a scan code between sides and differ in the extended bit.
    if (vk == VK_SHIFT) setDown(table, scan == 0x36 ? VK_RSHIFT : VK_LSHIFT, down, false);
    if (vk == VK_CONTROL) setDown(table, ext ? VK_RCONTROL : VK_LCONTROL, down, false);
    if (vk == VK_MENU) setDown(table, ext ? VK_RMENU : VK_LMENU, down, false);
}

} // namespace

// Builds the message, virtual key and lParam for one device event. A key without a row returns the
// default KeyMessage, and valid is set only once a row is found, so callers must test it.
KeyMessage translateKey(const InputKey& key) {
    KeyMessage out;
    const KeyRow* row = rowForHid(key.scancode);
    if (!row) return out;
    UINT vk = row->vk;
    // Keypad 7 becomes VK_NUMPAD7 with NumLock on and VK_HOME with it off; the scan code in lParam
    // is the same either way.
    if (row->numVk && (key.mods & mods::NumLock)) vk = row->numVk;
    // The Alt key counts as Alt even when the modifier bits do not include it. F10 makes a system
    // message too, but does not set the Alt bit in lParam.
    const bool alt = (key.mods & mods::Alt) != 0 || vk == VK_MENU;
    const bool sys = alt || vk == VK_F10;
    out.valid = true;
    out.vk = vk;
    out.message = key.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    // The low word is a repeat count of 1, and the scan code fills bits 16 to 23. Left Arrow, scan
    // code 0x4B and extended, gives 0x014B0001 when pressed and 0xC14B0001 when released.
    uint32_t lp = 1u | (static_cast<uint32_t>(row->scan) << 16);
    if (row->ext) lp |= 1u << 24;
    if (alt) lp |= 1u << 29;
    if (!key.down || key.repeat) lp |= 1u << 30;
    if (!key.down) lp |= 1u << 31;
    // Going through int32_t carries bit 31 into the upper half of a 64-bit LPARAM, so a release is
    // negative at either width.
    out.lParam = static_cast<LPARAM>(static_cast<int32_t>(lp));
    return out;
}

// Moves the down bit to the sign position: a stored 0x81 returns 0x8001, so a caller can test for
// a negative value. Codes above 0xFF read as up.
int16_t keyState(UINT vk) {
    if (vk > 0xFF) return 0;
    const uint8_t v = g_keyState[vk].load();
    return static_cast<int16_t>(((v & 0x80) ? 0x8000 : 0) | (v & 1));
}

// Packs its result as keyState() does, from the other table. Reading clears nothing.
int16_t asyncKeyState(UINT vk) {
    if (vk > 0xFF) return 0;
    const uint8_t v = g_asyncState[vk].load();
    return static_cast<int16_t>(((v & 0x80) ? 0x8000 : 0) | (v & 1));
}

// Considers only keys that are not extended and ignores NumLock, so 0x47 gives VK_HOME from the
// keypad row. Both Shift scan codes give the neutral VK_SHIFT, and an unknown code gives 0.
UINT mapScanToVk(UINT scan) {
    for (const KeyRow& r : kKeys) {
        if (r.scan == scan && !r.ext) return r.vk;
    }
    return 0;
}

// Uses only the scan code and extended bit: 0x00470000 gives the name of keypad 7, 0x01470000 that
// of Home. Extended keys do not consult the replaceable table.
std::string keyName(LPARAM lParam) {
    const UINT scan = (static_cast<UINT>(lParam) >> 16) & 0xFF;
    const bool ext = (lParam & (LPARAM(1) << 24)) != 0;
    if (ext) {
        for (const ExtName& e : kExtNames) {
            if (e.scan == scan) return e.name;
        }
        return "";
    }
    {
        std::lock_guard<std::mutex> lock(g_namesMutex);
        // A scan code past the end of a short table falls through to the built-in names, but an
        // empty line inside it yields an empty name. The string is copied while the lock is held.
        if (scan < g_nameTable.size()) return g_nameTable[scan];
    }
    return scan < kNames.size() ? kNames[scan] : "";
}

// Line n, counted from zero, names scan code n. An empty list brings the built-in names back.
void setKeyNameTable(const std::vector<std::string>& lines) {
    std::lock_guard<std::mutex> lock(g_namesMutex);
    g_nameTable = lines;
}

Point cursorPos() {
    return {g_cursorX.load(), g_cursorY.load()};
}

void showSystemCursor(bool show) {
    // Recorded even without a backend, so the state can still be read.
    g_cursorShown = show;
    if (auto* v = detail::video()) v->showCursor(show);
}

// Returns the previous shape, so that a caller can put it back.
SystemCursor setSystemCursor(SystemCursor cursor) {
    const SystemCursor before = g_cursor;
    g_cursor = cursor;
    if (auto* v = detail::video()) v->setCursor(cursor);
    return before;
}

UINT doubleClickTime() {
    return g_doubleClick.load();
}
void setDoubleClickTime(UINT ms) {
    g_doubleClick.store(ms);
}

// Replaces the current time in every case: a missing key or value, or an unusable one, gives 500.
// "450" is taken, while "450ms", "0" and "6000" are not.
void loadDoubleClickTime() {
    constexpr UINT kDefault = 500, kLongest = 5000;
    UINT ms = kDefault;
    RegKey key;
    std::string text;
    if (RegKey::open(RegRoot::CurrentUser, "Control Panel\\Mouse", false, &key) == 0 &&
        key.queryString("DoubleClickSpeed", &text) == 0) {
        UINT value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars() stops at the first character that is not a digit without reporting an
        // error, so the end must be compared too.
        if (error == std::errc{} && end == text.data() + text.size() && value >= 1 && value <= kLongest)
            ms = value;
    }
    g_doubleClick.store(ms);
}

// Converts the clipboard to code page 1252 with Windows line ends: "a\nb\r\nc" becomes
// "a\r\nb\r\nc". Without a backend the result is empty.
std::string clipboardAnsiText() {
    auto* v = detail::video();
    if (!v) return {};
    const std::string ansi = utf8ToCp1252(v->clipboardUtf8());
    std::string out;
    out.reserve(ansi.size());
    for (size_t i = 0; i < ansi.size(); ++i) {
        // The test for i == 0 comes first because a leading newline has no character before it.
        if (ansi[i] == '\n' && (i == 0 || ansi[i - 1] != '\r')) out += '\r';
        out += ansi[i];
    }
    return out;
}

namespace test {
bool systemCursorShown() {
    return g_cursorShown;
}
SystemCursor systemCursor() {
    return g_cursor;
}
} // namespace test

namespace detail {

// Brings g_keyState up to a message being retrieved; messages other than keys and these buttons
// change nothing.
void noteRetrievedInput(const Msg& msg, uint16_t m, bool hasMods) {
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // Runs before noteKey(), so the message's own key has the last word over the modifier
        // bits. Without modifier data the Shift, Control and Alt sides follow noteKey() alone.
        if (hasMods) syncModifiers(g_keyState, m);
        noteKey(g_keyState, static_cast<UINT>(msg.wParam), msg.lParam,
                msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        setDown(g_keyState, VK_LBUTTON, msg.message == WM_LBUTTONDOWN, false);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        setDown(g_keyState, VK_RBUTTON, msg.message == WM_RBUTTONDOWN, false);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        setDown(g_keyState, VK_MBUTTON, msg.message == WM_MBUTTONDOWN, false);
        break;
    default:
        break;
    }
}

// Updates the modifiers from m first, then the key itself. Mouse buttons share the table but have
// no toggle.
void noteAsyncKey(UINT vk, bool down, uint16_t m) {
    syncModifiers(g_asyncState, m);
    if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON) {
        setDown(g_asyncState, vk, down, false);
        return;
    }
    setDown(g_asyncState, vk, down, isToggleKey(vk));
}

void noteCursor(HWND hwnd, int32_t x, int32_t y) {
    // Callers pass client coordinates, but cursorPos() reports screen coordinates, so the point is
    // converted before it is stored.
    const Point s = clientToScreen(hwnd, {x, y});
    g_cursorX.store(s.x);
    g_cursorY.store(s.y);
}

// Gives the US-layout character for a virtual key, or 0 for keys without one, including the keypad
// digits.
char16_t sysCharFor(UINT vk, uint16_t m) {
    const KeyRow* row = rowForVk(vk);
    if (!row || !row->plain) return 0;
    bool shifted = (m & mods::Shift) != 0;
    // Caps Lock affects letters only and cancels Shift: 'A' with both gives 'a', while '1' gives
    // '1' under Caps Lock and '!' under Shift.
    if (vk >= 'A' && vk <= 'Z' && (m & mods::CapsLock)) shifted = !shifted;
    return static_cast<char16_t>(static_cast<unsigned char>(shifted ? row->shifted : row->plain));
}

// Puts back the values the variables start with. The backend is not told, so a cursor it has
// already changed stays as it is.
void resetInput() {
    for (auto& v : g_keyState) v.store(0);
    for (auto& v : g_asyncState) v.store(0);
    g_cursorX.store(0);
    g_cursorY.store(0);
    g_doubleClick.store(500);
    g_cursorShown = true;
    g_cursor = SystemCursor::Arrow;
    std::lock_guard<std::mutex> lock(g_namesMutex);
    g_nameTable.clear();
}

} // namespace detail
} // namespace plat
