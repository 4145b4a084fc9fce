/*
 * A video backend that draws nothing and answers as if each window, present and full-screen call
 * had worked. Its input comes from two places: events queued by show() when a window is maximised,
 * and the input script, both handed out by poll(). The desktop size and clipboard text sit outside
 * the class under g_mutex, so tests can set them with or without a backend alive.
 */
#include "platform/headless/headless_script.h"
#include "platform/test_hooks.h"
#include "platform/video.h"

#include <cstdlib>
#include <mutex>
#include <string>

namespace plat::detail {
namespace {

// Desktop facts a test may set, before or after start-up; shutdown forgets them.
std::mutex g_mutex;
// The destructor repeats this default; change both together.
Size g_desktop{1024, 768};
std::string g_clipboard;

class HeadlessBackend final : public VideoBackend {
public:
    ~HeadlessBackend() override {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_desktop = {1024, 768};
        g_clipboard.clear();
    }
    bool createWindow(Window&) override { return true; }
    void destroyWindow(Window&) override {}
    // Acts only on maximising. With a 1024x768 desktop and a 100x100 client inside a 108x127
    // frame, the borders take 8 and 27, so the new client size is 1016x741.
    void show(Window& w, int showCommand) override {
        if (showCommand != SW_MAXIMIZE) return;
        // As a window manager would: maximised to the work area, reported as events.
        const Rect area = desktop().workArea;
        const Rect outer = outerRect(&w);
        const Size client = clientSize(&w);
        const Point origin = clientToScreen(&w, {0, 0});
        InputEvent ev;
        ev.hwnd = &w;
        ev.type = InputEvent::Type::Maximized;
        pending_.push_back(ev);
        ev.type = InputEvent::Type::Moved;
        // Moved carries the client origin, not the frame corner: the work area's corner plus the
        // client's present offset inside the frame.
        ev.x = area.left + (origin.x - outer.left);
        ev.y = area.top + (origin.y - outer.top);
        pending_.push_back(ev);
        ev.type = InputEvent::Type::Resize;
        ev.x = area.width() - (outer.width() - client.w);
        ev.y = area.height() - (outer.height() - client.h);
        pending_.push_back(ev);
    }
    void setTitle(Window&, const std::string&) override {}
    void place(Window&, UINT) override {}
    void setStyle(Window&) override {}
    void setFocus(Window&) override {}
    void setCapture(bool) override {}
    // Queued window events go out once, ahead of the script's.
    void poll(std::vector<InputEvent>& out) override {
        out.insert(out.end(), pending_.begin(), pending_.end());
        pending_.clear();
        script_.poll(out);
    }
    void wait(int ms) override { waitForPost(ms); }
    bool present(Window&, const Surface16&) override { return true; }
    DesktopInfo desktop() override {
        std::lock_guard<std::mutex> lock(g_mutex);
        // The work area is the whole desktop, as no taskbar takes space here.
        return DesktopInfo{g_desktop, 32, Rect{0, 0, g_desktop.w, g_desktop.h}};
    }
    void showCursor(bool) override {}
    void setCursor(SystemCursor) override {}
    std::string clipboardUtf8() override {
        std::lock_guard<std::mutex> lock(g_mutex);
        return g_clipboard;
    }
    bool messageBox(std::string_view, std::string_view, unsigned) override { return false; }
    bool fsMode(Window&, int32_t, int32_t) override { return true; }
    bool fsPrimary(Window&, int32_t, int32_t, PixelFormat) override { return true; }
    bool fsPresent(Window&, const Surface16&) override { return true; }
    void fsLeave(Window&) override {}

private:
    std::vector<InputEvent> pending_;
    // The variable is read once, when the backend is constructed.
    InputScript script_{std::getenv("VH_INPUT_SCRIPT")};
};

} // namespace

std::unique_ptr<VideoBackend> createHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

} // namespace plat::detail

namespace plat::test {

void setDesktop(int32_t w, int32_t h) {
    std::lock_guard<std::mutex> lock(detail::g_mutex);
    // desktop() reads this on each call, so a running backend reports the new size at its next
    // query.
    detail::g_desktop = {w, h};
}

void setClipboard(std::string_view utf8) {
    std::lock_guard<std::mutex> lock(detail::g_mutex);
    detail::g_clipboard = std::string(utf8);
}

} // namespace plat::test
