/*
 * Turns device events into Win32-style window messages, queues them and passes them to window
 * procedures. handleInput() translates events into entries on g_queue; peek() first collects a
 * pending signal and new device events, then takes the front entry; translate() makes character
 * messages from a key-down and dispatch() calls the window's procedure. Typed text arrives after
 * its key-down, so it is attached to that key's entry and waits there for translate(). g_mutex
 * guards the queue, while the last retrieved entry and the modifier state stay on the main thread.
 */
#include "platform/codepage.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/video.h"
#include "platform/window.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <string>

namespace plat {
namespace {

// A queued message with what the translator knew when it made it: the modifiers of a key message
// and the characters its key typed, which translate() turns into WM_CHAR.
struct Entry {
    Msg msg;
    uint16_t mods = 0;
    // False for entries not made from a key event; translate() then reads the modifiers from the
    // key state.
    bool hasMods = false;
    std::u16string chars;
    // Numbered by push() from 1 upwards, so 0 can stand for no entry.
    uint64_t seq = 0;
};

// Guards g_queue, g_quit, g_quitCode and g_seq. It is not recursive, so a block holding it must
// end before push() is called.
std::mutex g_mutex;
std::condition_variable g_posted;
std::deque<Entry> g_queue;
bool g_quit = false;
int g_quitCode = 0;
uint64_t g_seq = 0;

// Main thread only.
Entry g_retrieved;
uint64_t g_pendingKeySeq = 0; // the key-down that text input arriving now belongs to
uint16_t g_mods = 0;          // modifiers of the last key event
bool g_draining = false;

// Atomic because the signal handler touches them; the handler only sets the flag and pollSignal()
// does the real work later.
std::atomic<bool> g_signalled{false};
std::atomic<bool> g_haveMainWindow{false};
struct sigaction g_oldInt, g_oldTerm, g_oldFileSize;
bool g_handlersInstalled = false;

void onTerminateSignal(int sig) {
    if (!g_haveMainWindow.load()) {
        // Nothing could act on a close request yet: end as the signal would have.
        std::signal(sig, SIG_DFL);
        // The signal is blocked while its own handler runs, so the default action strikes once
        // this handler returns.
        std::raise(sig);
        return;
    }
    g_signalled.store(true);
}

Entry plain(const Msg& msg) {
    Entry e;
    e.msg = msg;
    return e;
}

// Returns the entry's number, by which attachText() can find it again. Only translate() asks for
// the front.
uint64_t push(Entry e, bool front = false) {
    std::lock_guard<std::mutex> lock(g_mutex);
    e.seq = ++g_seq;
    if (front) {
        g_queue.push_front(std::move(e));
    } else {
        g_queue.push_back(std::move(e));
    }
    g_posted.notify_all();
    return g_seq;
}

Msg makeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Msg{hwnd, message, wParam, lParam, detail::messageTime()};
}

// Tells translate() whether it was given the message retrieved last. The time counts too, so an
// equal key press from another moment does not match.
bool sameMsg(const Msg& a, const Msg& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
           a.time == b.time;
}

// Fallback for key messages without a matching entry. The neutral keys do not tell sides apart, so
// the left bits stand for both.
uint16_t modsFromKeyState() {
    uint16_t m = 0;
    if (keyState(VK_SHIFT) < 0) m |= mods::LShift;
    if (keyState(VK_CONTROL) < 0) m |= mods::LCtrl;
    if (keyState(VK_MENU) < 0) m |= mods::LAlt;
    return m;
}

// Packs signed 16-bit coordinates: -5 becomes the word 0xFFFB, and 40000 is held at 32767 instead
// of wrapping to a negative position.
LPARAM pointLParam(int32_t x, int32_t y) {
    const auto clamp16 = [](int32_t v) {
        return static_cast<WORD>(static_cast<int16_t>(std::clamp(v, -32768, 32767)));
    };
    return makeLParam(clamp16(x), clamp16(y));
}

// Buttons come from the device state, but Shift and Ctrl from the last key event.
WPARAM mouseFlags() {
    WPARAM f = 0;
    if (asyncKeyState(VK_LBUTTON) < 0) f |= MK_LBUTTON;
    if (asyncKeyState(VK_RBUTTON) < 0) f |= MK_RBUTTON;
    if (asyncKeyState(VK_MBUTTON) < 0) f |= MK_MBUTTON;
    if (g_mods & mods::Shift) f |= MK_SHIFT;
    if (g_mods & mods::Ctrl) f |= MK_CONTROL;
    return f;
}

// A Unicode window gets UTF-16, another one Windows-1252 bytes widened to 16 bits: the euro sign
// is 0x20AC for the first and 0x80 for the second. The cast through unsigned char keeps bytes from
// 0x80 up from being sign-extended.
std::u16string charsForWindow(const Window& w, std::string_view utf8) {
    if (w.unicode) return utf8ToUtf16(utf8);
    std::u16string out;
    for (char c : utf8ToCp1252(utf8)) out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

// Adds typed text to the key-down it belongs to, whether that still waits in the queue or was just
// retrieved. Text with no such key is posted directly as WM_CHAR with repeat count 1.
void attachText(HWND hwnd, const Window& w, std::string_view utf8) {
    // With Alt held the key's WM_SYSCHAR stands for the character.
    if (g_mods & mods::Alt) return;
    const std::u16string chars = charsForWindow(w, utf8);
    if (chars.empty()) return;
    if (g_pendingKeySeq != 0) {
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            for (Entry& e : g_queue) {
                if (e.seq == g_pendingKeySeq) {
                    e.chars += chars;
                    return;
                }
            }
        }
        if (g_retrieved.seq == g_pendingKeySeq) {
            g_retrieved.chars += chars;
            return;
        }
    }
    for (char16_t c : chars) push(plain(makeMsg(hwnd, WM_CHAR, c, 1)));
}

// Keeps at most one waiting WM_PAINT per window when called repeatedly, since one repaint covers
// them all.
void queuePaint(HWND hwnd) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (const Entry& e : g_queue) {
            if (e.msg.hwnd == hwnd && e.msg.message == WM_PAINT) return;
        }
    }
    push(plain(makeMsg(hwnd, WM_PAINT, 0, 0)));
}

void queueMouseMove(HWND hwnd, LPARAM lParam) {
    {
        // As on Win32, only the latest position waits in the queue.
        std::lock_guard<std::mutex> lock(g_mutex);
        // Only the last entry may be overwritten. A move followed by a click stays as it is, so
        // the order of positions and clicks is kept.
        if (!g_queue.empty() && g_queue.back().msg.message == WM_MOUSEMOVE &&
            g_queue.back().msg.hwnd == hwnd) {
            g_queue.back().msg.lParam = lParam;
            g_queue.back().msg.wParam = mouseFlags();
            return;
        }
    }
    push(plain(makeMsg(hwnd, WM_MOUSEMOVE, mouseFlags(), lParam)));
}

void buttonMessage(HWND hwnd, const InputEvent& ev) {
    UINT vk = VK_LBUTTON, msg = ev.down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    if (ev.button == MouseButton::Right) vk = VK_RBUTTON, msg = ev.down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    if (ev.button == MouseButton::Middle) vk = VK_MBUTTON, msg = ev.down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    // Must come before mouseFlags(), which reads the button state that this call reports.
    detail::noteAsyncKey(vk, ev.down, g_mods);
    push(plain(makeMsg(hwnd, msg, mouseFlags(), pointLParam(ev.x, ev.y))));
}

void pollSignal() {
    if (!g_signalled.exchange(false)) return;
    if (HWND m = mainWindow()) post(m, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Moves the waiting device events into the queue. A nested call returns at once, so the outer
// batch is finished in order.
void drainDevice() {
    auto* v = detail::video();
    if (!v || g_draining) return;
    g_draining = true;
    std::vector<InputEvent> events;
    v->poll(events);
    for (const InputEvent& ev : events) detail::handleInput(ev);
    g_draining = false;
}

// Keeps the entry for translate() and lets the key state follow the retrieved message.
void retrieved(const Entry& e) {
    g_retrieved = e;
    detail::noteRetrievedInput(e.msg, e.mods, e.hasMods);
}

} // namespace

// Marks the window dirty and asks for a WM_PAINT; an unknown window is ignored. The display lock
// is released before the queue's mutex is taken.
void invalidate(HWND hwnd) {
    Window* w = detail::findWindow(hwnd);
    if (!w) return;
    {
        std::lock_guard<std::recursive_mutex> lock(displayLock());
        w->dirty = true;
    }
    queuePaint(hwnd);
}

namespace detail {

void handleInput(const InputEvent& ev) {
    const HWND hwnd = ev.hwnd ? ev.hwnd : mainWindow();
    Window* w = findWindow(hwnd);
    // Text belongs only to a key-down directly before it; any other event in between, even the
    // key's release, breaks the link. Several text events in a row may still add to the same key.
    if (ev.type != InputEvent::Type::Text) g_pendingKeySeq = 0;
    switch (ev.type) {
    case InputEvent::Type::Key: {
        // Stored before the early returns, so a modifier change counts even for a key without a
        // virtual key or when there is no window.
        g_mods = ev.mods;
        const KeyMessage km = translateKey({ev.scancode, ev.down, ev.mods, ev.repeat});
        if (!km.valid) return;
        noteAsyncKey(km.vk, ev.down, ev.mods);
        if (!w) return;
        Entry e = plain(makeMsg(hwnd, km.message, km.vk, km.lParam));
        e.mods = ev.mods;
        e.hasMods = true;
        const uint64_t seq = push(std::move(e));
        if (ev.down) g_pendingKeySeq = seq;
        break;
    }
    case InputEvent::Type::Text:
        if (w) attachText(hwnd, *w, ev.text);
        break;
    case InputEvent::Type::MouseMove:
        if (!w) return;
        noteCursor(hwnd, ev.x, ev.y);
        queueMouseMove(hwnd, pointLParam(ev.x, ev.y));
        break;
    case InputEvent::Type::MouseButton:
        if (!w) return;
        noteCursor(hwnd, ev.x, ev.y);
        buttonMessage(hwnd, ev);
        break;
    case InputEvent::Type::Close:
        // Sent as a system command, not as a direct destroy, so the window procedure can handle or
        // refuse it before defWindowProc() goes on to WM_CLOSE.
        if (w) push(plain(makeMsg(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0)));
        break;
    case InputEvent::Type::Resize:
        handleResize(hwnd, ev.x, ev.y);
        break;
    case InputEvent::Type::Moved:
        if (!w) return;
        w->clientX.store(ev.x);
        w->clientY.store(ev.y);
        break;
    case InputEvent::Type::Focus:
        if (!w) return;
        w->focused = ev.down;
        push(plain(makeMsg(hwnd, WM_ACTIVATE, makeWParam(ev.down ? WA_ACTIVE : WA_INACTIVE, 0), 0)));
        break;
    case InputEvent::Type::Expose:
        if (!w) return;
        {
            std::lock_guard<std::recursive_mutex> lock(displayLock());
            w->dirty = true;
        }
        queuePaint(hwnd);
        break;
    case InputEvent::Type::Minimized:
        if (!w) return;
        w->minimized = true;
        queueWindowSize(hwnd);
        break;
    case InputEvent::Type::Maximized:
        if (!w) return;
        w->maximized = true;
        w->minimized = false;
        queueWindowSize(hwnd);
        break;
    case InputEvent::Type::Restored: {
        if (!w) return;
        // Read before the flag is cleared: this branch queues a size message only for a window
        // that was minimized.
        const bool wasMinimized = w->minimized;
        w->minimized = false;
        w->maximized = false;
        push(plain(makeMsg(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0)));
        if (wasMinimized) queueWindowSize(hwnd);
        break;
    }
    case InputEvent::Type::Shown:
        if (w) w->hidden = false;
        break;
    case InputEvent::Type::Hidden:
        if (w) w->hidden = true;
        break;
    case InputEvent::Type::DisplayLost: {
        markFullscreenLost();
        std::lock_guard<std::recursive_mutex> lock(displayLock());
        for (Window* each : allWindows()) each->dirty = true;
        break;
    }
    }
}

// Drops the window's waiting messages and keeps the others in order.
void purgeQueue(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::erase_if(g_queue, [hwnd](const Entry& e) { return e.msg.hwnd == hwnd; });
}

// Leaves g_seq running, so a number from before the reset cannot match a later entry.
void resetQueue() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_queue.clear();
    g_quit = false;
    g_quitCode = 0;
    g_retrieved = Entry{};
    g_pendingKeySeq = 0;
    g_mods = 0;
    g_signalled.store(false);
}

// Returns early for a post, a quit or a signal seen on waking. The signal handler does not notify,
// so a signal may go unnoticed until ms has passed.
void waitForPost(int ms) {
    std::unique_lock<std::mutex> lock(g_mutex);
    g_posted.wait_for(lock, std::chrono::milliseconds(ms),
                      [] { return !g_queue.empty() || g_quit || g_signalled.load(); });
}

// The same clock as the tick count, so a faked tick count also dates the messages.
DWORD messageTime() {
    return tickCount();
}

void installSignalHandlers() {
    // A second installation would save our own handlers as the old ones, and removal could then
    // not restore the real ones.
    if (g_handlersInstalled) return;
    struct sigaction sa {};
    sa.sa_handler = onTerminateSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &g_oldInt);
    sigaction(SIGTERM, &sa, &g_oldTerm);
    // A write past the file size limit then fails with EFBIG, as a full disk fails, instead of
    // killing the client mid-write; every write path already copes with a full disk.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &g_oldFileSize);
    g_handlersInstalled = true;
}

void removeSignalHandlers() {
    if (!g_handlersInstalled) return;
    sigaction(SIGINT, &g_oldInt, nullptr);
    sigaction(SIGTERM, &g_oldTerm, nullptr);
    sigaction(SIGXFSZ, &g_oldFileSize, nullptr);
    g_handlersInstalled = false;
}

void noteMainWindow(bool exists) {
    g_haveMainWindow.store(exists);
}

} // namespace detail

// A signal's close request is queued first, then device events, so both can be returned by this
// same call. With remove false the message stays in front and the key state does not change.
bool peek(Msg& out, bool remove) {
    pollSignal();
    drainDevice();
    presentIfDirty();
    std::unique_lock<std::mutex> lock(g_mutex);
    if (!g_queue.empty()) {
        out = g_queue.front().msg;
        if (remove) {
            Entry e = std::move(g_queue.front());
            g_queue.pop_front();
            // Released first, so that the key state code called by retrieved() does not run under
            // the queue's mutex.
            lock.unlock();
            retrieved(e);
        }
        return true;
    }
    // Quit is reported only once the queue is empty, so messages posted before postQuit() are
    // still delivered. Without remove the flag stays set for the next call.
    if (g_quit) {
        out = makeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(g_quitCode), 0);
        if (remove) g_quit = false;
        return true;
    }
    return false;
}

// With a video backend the wait is left to it; otherwise the thread sleeps on g_posted.
void waitForMessage(int ms) {
    if (auto* v = detail::video()) {
        v->wait(ms);
    } else {
        detail::waitForPost(ms);
    }
}

// Blocks until there is a message and returns false for WM_QUIT, which ends the usual message
// loop. Waiting in rounds of 10 ms lets peek() look at every source again.
bool get(Msg& out) {
    for (;;) {
        if (peek(out, true)) return out.message != WM_QUIT;
        waitForMessage(10);
    }
}

bool post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    push(plain(makeMsg(hwnd, message, wParam, lParam)));
    return true;
}

// Calls the procedure directly, past the queue, and gives 0 for an unknown window. The procedure
// may destroy its own window, so w is not used after the call.
LRESULT send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = detail::findWindow(hwnd);
    if (!w || !w->proc) return 0;
    const WndProc proc = w->proc;
    return proc(hwnd, message, wParam, lParam);
}

// Queues the characters of a key-down and returns whether there were any. Backspace, Tab, Return
// and Escape have fixed characters whatever the modifiers; after them Ctrl alone, Alt alone and
// the attached text are tried in this order.
bool translate(const Msg& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    Entry* source = sameMsg(msg, g_retrieved.msg) ? &g_retrieved : nullptr;
    const uint16_t m = source && source->hasMods ? source->mods : modsFromKeyState();
    const UINT vk = static_cast<UINT>(msg.wParam);
    const bool ctrl = (m & mods::Ctrl) != 0, alt = (m & mods::Alt) != 0;
    std::u16string chars;
    if (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE) {
        chars = vk == VK_BACK ? u"\x08" : vk == VK_TAB ? u"\x09" : vk == VK_RETURN ? u"\x0D" : u"\x1B";
    } else if (ctrl && !alt) {
        // Ctrl with a letter gives the control codes 1 to 26: for C, 0x43 - 0x41 + 1 = 3. Other
        // keys with Ctrl give nothing.
        if (vk >= 'A' && vk <= 'Z') chars = std::u16string(1, static_cast<char16_t>(vk - 'A' + 1));
    } else if (alt && !ctrl && msg.message == WM_SYSKEYDOWN) {
        if (const char16_t c = detail::sysCharFor(vk, m)) chars = std::u16string(1, c);
    } else if (source) {
        chars = source->chars;
    }
    // Attached text is handed out once, so translating the same message again does not type it
    // twice.
    if (source) source->chars.clear();
    if (chars.empty()) return false;
    const UINT charMsg = msg.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // Pushed to the front in reverse so that they come out in typing order, before anything else.
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
        push(plain(makeMsg(msg.hwnd, charMsg, *it, msg.lParam)), true);
    }
    return true;
}

LRESULT dispatch(const Msg& msg) {
    return send(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

// Closing runs in steps, SC_CLOSE to WM_CLOSE to destroy(), and each message is sent through the
// window's own procedure, which can stop the chain.
LRESULT defWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved by Win32, so 0xF063 still counts as
        // SC_CLOSE (0xF060).
        if ((wParam & 0xFFF0) == SC_CLOSE) send(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_CLOSE:
        destroy(hwnd);
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 says that Alt is held.
        if (wParam == VK_F4 && (lParam & (LPARAM(1) << 29))) send(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    default:
        return 0;
    }
}

// Sets a flag instead of queuing a message; a second call before WM_QUIT is retrieved replaces the
// exit code.
void postQuit(int exitCode) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_quit = true;
    g_quitCode = exitCode;
    g_posted.notify_all();
}

// Sends WM_COMMAND for the first entry whose key and modifiers match exactly: an entry for Ctrl+S
// does not fire on Ctrl+Shift+S. The high word 1 marks the command as coming from an accelerator.
bool translateAccelerator(HWND hwnd, std::span<const Accelerator> table, const Msg& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    uint8_t m = 0;
    if (keyState(VK_SHIFT) < 0) m |= FSHIFT;
    if (keyState(VK_CONTROL) < 0) m |= FCONTROL;
    if (keyState(VK_MENU) < 0) m |= FALT;
    for (const Accelerator& a : table) {
        if (a.vk == msg.wParam && a.mods == m) {
            send(hwnd, WM_COMMAND, makeWParam(a.id, 1), 0);
            return true;
        }
    }
    return false;
}

namespace test {
namespace {
void injectEvent(InputEvent::Type type, int32_t x = 0, int32_t y = 0, bool down = false) {
    InputEvent ev;
    ev.type = type;
    ev.x = x;
    ev.y = y;
    ev.down = down;
    detail::handleInput(ev);
}
} // namespace

void inject(const InputEvent& ev) {
    detail::handleInput(ev);
}

void key(uint16_t scancode, bool down, uint16_t m, bool repeat) {
    InputEvent ev;
    ev.type = InputEvent::Type::Key;
    ev.scancode = scancode;
    ev.down = down;
    ev.mods = m;
    ev.repeat = repeat;
    inject(ev);
}

// Call it right after key() with down set to have the text join that key; otherwise it becomes
// separate WM_CHAR messages.
void text(std::string_view utf8) {
    InputEvent ev;
    ev.type = InputEvent::Type::Text;
    ev.text = std::string(utf8);
    inject(ev);
}

void button(MouseButton which, bool down, int32_t x, int32_t y) {
    InputEvent ev;
    ev.type = InputEvent::Type::MouseButton;
    ev.button = which;
    ev.down = down;
    ev.x = x;
    ev.y = y;
    inject(ev);
}

void mouseMove(int32_t x, int32_t y) {
    injectEvent(InputEvent::Type::MouseMove, x, y);
}
void closeRequest() {
    injectEvent(InputEvent::Type::Close);
}
void resize(int32_t w, int32_t h) {
    injectEvent(InputEvent::Type::Resize, w, h);
}
void focus(bool gained) {
    injectEvent(InputEvent::Type::Focus, 0, 0, gained);
}
void expose() {
    injectEvent(InputEvent::Type::Expose);
}
// Unlike plat::post(), this keeps the time already in msg.
void post(const Msg& msg) {
    push(plain(msg));
}
} // namespace test

} // namespace plat
