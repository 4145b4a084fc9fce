#include "platform/codepage.h"
#include "platform/test_hooks.h"
#include "platform/video.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace plat::detail {
namespace {

struct Native {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr; // the client framebuffer, 5-6-5 or the window's own 32-bit format
    bool texture32 = false;
    int32_t texW = 0, texH = 0;
    // What the texture holds, so that a frame sends only the rows that changed.
    std::vector<uint16_t> uploaded;
    bool textureFresh = false;
    // The window shows the last frame presented until the desktop exposes, resizes or restores it:
    // until then an unchanged frame is not presented again.
    bool presentDue = true;
    // SDL's software renderer draws into the window's own surface, which keeps what it was given
    // between presents; other renderers leave the back buffer undefined after one.
    bool keepsPicture = false;
    SDL_Texture* fsTexture = nullptr; // the full-screen surface
    // The window size and frame size the windowed scaling was set for (0: not set).
    int32_t scaledForW = 0, scaledForH = 0, scaledFrameW = 0, scaledFrameH = 0;
};

uint64_t g_uploadedRows = 0;

Native* native(Window& w) {
    return static_cast<Native*>(w.native);
}

Uint32 sdlFormat(PixelFormat f) {
    return f == PixelFormat::Rgb565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB555;
}

uint16_t fromSdlMods(Uint16 m) {
    uint16_t out = 0;
    if (m & KMOD_LSHIFT) out |= mods::LShift;
    if (m & KMOD_RSHIFT) out |= mods::RShift;
    if (m & KMOD_LCTRL) out |= mods::LCtrl;
    if (m & KMOD_RCTRL) out |= mods::RCtrl;
    if (m & KMOD_LALT) out |= mods::LAlt;
    if (m & KMOD_RALT) out |= mods::RAlt;
    if (m & KMOD_NUM) out |= mods::NumLock;
    if (m & KMOD_CAPS) out |= mods::CapsLock;
    return out;
}

Uint16 toSdlMods(uint16_t m) {
    Uint16 out = 0;
    if (m & mods::LShift) out |= KMOD_LSHIFT;
    if (m & mods::RShift) out |= KMOD_RSHIFT;
    if (m & mods::LCtrl) out |= KMOD_LCTRL;
    if (m & mods::RCtrl) out |= KMOD_RCTRL;
    if (m & mods::LAlt) out |= KMOD_LALT;
    if (m & mods::RAlt) out |= KMOD_RALT;
    if (m & mods::NumLock) out |= KMOD_NUM;
    if (m & mods::CapsLock) out |= KMOD_CAPS;
    return out;
}

HWND windowFor(Uint32 id) {
    for (Window* w : allWindows()) {
        if (auto* n = native(*w); n && SDL_GetWindowID(n->window) == id) return w;
    }
    return nullptr;
}

// SDL converts 5-6-5 through a table and 1-5-5-5 field by field, four times slower, so a 5-5-5 frame
// is widened on the way. The top green bit fills the new one, which keeps every channel within two
// 8-bit steps of what the 5-5-5 texture showed (white stays white, not green-tinted grey).
uint16_t widen555(uint16_t p) {
    return static_cast<uint16_t>(((p & 0x7FE0) << 1) | ((p >> 4) & 0x0020) | (p & 0x001F));
}

// One row of the frame into its row of what the texture holds; true when the two differed. Most
// rows are unchanged, so the row is compared first and written only when it differs. The compare
// keeps sixteen 16-bit lanes, so that it vectorises without widening.
template <bool Widen> bool takeRow(uint16_t* kept, const uint16_t* row, int32_t width) {
    if (!Widen) {
        const size_t bytes = static_cast<size_t>(width) * sizeof(uint16_t);
        if (std::memcmp(kept, row, bytes) == 0) return false;
        std::memcpy(kept, row, bytes);
        return true;
    }
    constexpr int32_t kLanes = 16;
    uint16_t lanes[kLanes] = {};
    int32_t x = 0;
    for (; x + kLanes <= width; x += kLanes) {
        for (int32_t i = 0; i < kLanes; ++i)
            lanes[i] |= static_cast<uint16_t>(widen555(row[x + i]) ^ kept[x + i]);
    }
    uint16_t diff = 0;
    for (; x < width; ++x) diff |= static_cast<uint16_t>(widen555(row[x]) ^ kept[x]);
    for (int32_t i = 0; i < kLanes; ++i) diff |= lanes[i];
    if (diff == 0) return false;
    for (x = 0; x < width; ++x) kept[x] = widen555(row[x]);
    return true;
}

// 5-6-5 to the window's 8-8-8, each channel widened with its top bits repeated, as SDL would show
// it: v * 33 >> 2 repeats five bits, v * 65 >> 4 six. In 16-bit lanes, so that it vectorises.
void to8888(uint32_t* out, const uint16_t* in, int32_t width) {
    for (int32_t x = 0; x < width; ++x) {
        const uint16_t p = in[x];
        const auto r = static_cast<uint16_t>(static_cast<uint16_t>((p >> 11) * 33) >> 2);
        const auto g = static_cast<uint16_t>(static_cast<uint16_t>(((p >> 5) & 63) * 65) >> 4);
        const auto b = static_cast<uint16_t>(static_cast<uint16_t>((p & 31) * 33) >> 2);
        const auto low = static_cast<uint16_t>((g << 8) | b);
        const auto high = static_cast<uint16_t>(0xFF00 | r);
        out[x] = (uint32_t{high} << 16) | low;
    }
}

// The band of rows between the first and the last that changed goes to the texture; changed is
// that band (no rows when none changed). A 32-bit texture takes each changed row as it is found, in
// the window's format, so that the renderer copies it without a conversion of its own.
bool uploadChangedRows(Native& n, const Surface16& frame, SDL_Rect* changed) {
    const auto width = static_cast<size_t>(frame.w);
    const bool widen = frame.format == PixelFormat::Rgb555;
    void* locked = nullptr;
    int lockedPitch = 0;
    if (n.texture32 && SDL_LockTexture(n.texture, nullptr, &locked, &lockedPitch) != 0) {
        n.textureFresh = true;
        return false;
    }
    int32_t first = n.textureFresh ? 0 : frame.h, last = n.textureFresh ? frame.h - 1 : -1;
    for (int32_t y = 0; y < frame.h; ++y) {
        uint16_t* kept = n.uploaded.data() + static_cast<size_t>(y) * width;
        const uint16_t* row = frame.pixels + static_cast<size_t>(y) * static_cast<size_t>(frame.pitchPx);
        const bool differs = widen ? takeRow<true>(kept, row, frame.w) : takeRow<false>(kept, row, frame.w);
        if (differs || n.textureFresh) {
            first = std::min(first, y);
            last = y;
            if (locked)
                to8888(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked) +
                                                   static_cast<size_t>(y) * size_t(lockedPitch)),
                       kept, frame.w);
        }
    }
    if (locked) SDL_UnlockTexture(n.texture);
    *changed = {0, first, frame.w, std::max(0, last - first + 1)};
    if (last < first) return true;
    if (locked) {
        n.textureFresh = false;
        g_uploadedRows += static_cast<uint64_t>(changed->h);
        return true;
    }
    const SDL_Rect band = *changed;
    if (SDL_UpdateTexture(n.texture, &band, n.uploaded.data() + static_cast<size_t>(first) * width,
                          frame.w * 2) != 0) {
        // The rows taken above did not arrive: the next frame sends them all.
        n.textureFresh = true;
        return false;
    }
    n.textureFresh = false;
    g_uploadedRows += static_cast<uint64_t>(band.h);
    return true;
}

// Whether the frame, drawn over the logical size, covers every output pixel: then no letterbox is
// left to clear, and the clear would cost a pass over the whole window for nothing.
bool textureCoversOutput(SDL_Renderer* renderer) {
    int outW = 0, outH = 0, logicalW = 0, logicalH = 0;
    if (SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0) return false;
    SDL_RenderGetLogicalSize(renderer, &logicalW, &logicalH);
    return logicalW == 0 || (logicalW == outW && logicalH == outH);
}

// The whole texture, or only the band when the renderer still shows the rest of the last frame.
bool presentTexture(Native& n, SDL_Texture* texture, const SDL_Rect* band = nullptr) {
    const bool covers = textureCoversOutput(n.renderer);
    if (!covers) {
        SDL_SetRenderDrawColor(n.renderer, 0, 0, 0, 255);
        SDL_RenderClear(n.renderer);
    }
    const SDL_Rect* part = covers && n.keepsPicture ? band : nullptr;
    if (SDL_RenderCopy(n.renderer, texture, part, part) != 0) return false;
    SDL_RenderPresent(n.renderer);
    return true;
}

bool upload(Native& n, SDL_Texture* texture, const Surface16& frame) {
    return SDL_UpdateTexture(texture, nullptr, frame.pixels, frame.pitchPx * 2) == 0 &&
           presentTexture(n, texture);
}

class SdlBackend;
SdlBackend* g_sdl = nullptr;

class SdlBackend final : public VideoBackend {
public:
    SdlBackend() { g_sdl = this; }
    ~SdlBackend() override {
        if (waitCursor_) SDL_FreeCursor(waitCursor_);
        if (arrowCursor_) SDL_FreeCursor(arrowCursor_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        g_sdl = nullptr;
    }

    bool createWindow(Window& w) override {
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (w.style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
        if ((w.style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
        const std::string title = cp1252ToUtf8(w.title);
        SDL_Window* win = SDL_CreateWindow(title.c_str(), w.clientX.load(), w.clientY.load(),
                                           std::max(1, w.client.w), std::max(1, w.client.h), flags);
        if (!win) return false;
        // Frames wait for the display's refresh where the driver offers it.
        SDL_Renderer* ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!ren) ren = SDL_CreateRenderer(win, -1, 0);
        if (!ren) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
        if (!ren) {
            SDL_DestroyWindow(win);
            return false;
        }
        auto* n = new Native;
        n->window = win;
        n->renderer = ren;
        SDL_RendererInfo info{};
        n->keepsPicture = SDL_GetRendererInfo(ren, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        w.native = n;
        return true;
    }

    void destroyWindow(Window& w) override {
        Native* n = native(w);
        if (!n) return;
        if (n->fsTexture) SDL_DestroyTexture(n->fsTexture);
        if (n->texture) SDL_DestroyTexture(n->texture);
        SDL_DestroyRenderer(n->renderer);
        SDL_DestroyWindow(n->window);
        delete n;
        w.native = nullptr;
    }

    void show(Window& w, int showCommand) override {
        SDL_Window* win = native(w)->window;
        switch (showCommand) {
        case SW_HIDE:
            SDL_HideWindow(win);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            SDL_ShowWindow(win);
            SDL_MinimizeWindow(win);
            break;
        case SW_MAXIMIZE:
            SDL_ShowWindow(win);
            SDL_MaximizeWindow(win);
            break;
        case SW_RESTORE:
            SDL_ShowWindow(win);
            SDL_RestoreWindow(win);
            break;
        default:
            SDL_ShowWindow(win);
            break;
        }
    }

    void setTitle(Window& w, const std::string& utf8) override {
        SDL_SetWindowTitle(native(w)->window, utf8.c_str());
    }

    void place(Window& w, UINT swpFlags) override {
        SDL_Window* win = native(w)->window;
        if (!(swpFlags & SWP_NOMOVE)) SDL_SetWindowPosition(win, w.clientX.load(), w.clientY.load());
        if (!(swpFlags & SWP_NOSIZE) && w.client.w > 0 && w.client.h > 0) {
            SDL_SetWindowSize(win, w.client.w, w.client.h);
        }
        if (!(swpFlags & SWP_NOZORDER)) SDL_SetWindowAlwaysOnTop(win, SDL_FALSE);
    }

    void setStyle(Window& w) override {
        SDL_Window* win = native(w)->window;
        SDL_SetWindowBordered(win, (w.style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowResizable(win, (w.style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
    }

    void setFocus(Window& w) override {
        SDL_RaiseWindow(native(w)->window);
        SDL_SetWindowInputFocus(native(w)->window);
    }

    void setCapture(bool on) override { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

    void poll(std::vector<InputEvent>& out) override {
        SDL_Event e;
        bool windowClosed = false;
        while (SDL_PollEvent(&e)) {
            InputEvent ev;
            switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                ev.type = InputEvent::Type::Key;
                ev.hwnd = windowFor(e.key.windowID);
                ev.scancode = static_cast<uint16_t>(e.key.keysym.scancode);
                ev.down = e.type == SDL_KEYDOWN;
                ev.mods = fromSdlMods(e.key.keysym.mod);
                ev.repeat = e.key.repeat != 0;
                break;
            case SDL_TEXTINPUT:
                ev.type = InputEvent::Type::Text;
                ev.hwnd = windowFor(e.text.windowID);
                ev.text.assign(e.text.text, strnlen(e.text.text, sizeof(e.text.text)));
                break;
            case SDL_MOUSEMOTION:
                ev.type = InputEvent::Type::MouseMove;
                ev.hwnd = windowFor(e.motion.windowID);
                ev.x = e.motion.x;
                ev.y = e.motion.y;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT &&
                    e.button.button != SDL_BUTTON_MIDDLE) {
                    continue;
                }
                ev.type = InputEvent::Type::MouseButton;
                ev.hwnd = windowFor(e.button.windowID);
                ev.button = e.button.button == SDL_BUTTON_LEFT    ? MouseButton::Left
                            : e.button.button == SDL_BUTTON_RIGHT ? MouseButton::Right
                                                                  : MouseButton::Middle;
                ev.down = e.type == SDL_MOUSEBUTTONDOWN;
                ev.x = e.button.x;
                ev.y = e.button.y;
                break;
            case SDL_QUIT:
                // Closing the last window also raises SDL_QUIT; one close request is enough.
                if (windowClosed) continue;
                ev.type = InputEvent::Type::Close;
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                dropTextures();
                ev.type = InputEvent::Type::DisplayLost;
                break;
            case SDL_WINDOWEVENT:
                ev.hwnd = windowFor(e.window.windowID);
                if (!ev.hwnd) continue;
                // Whatever the desktop did to the window, the next frame is shown again.
                if (Native* n = native(*ev.hwnd)) n->presentDue = true;
                if (!windowEvent(e.window, ev)) continue;
                if (ev.type == InputEvent::Type::Close) windowClosed = true;
                break;
            default:
                continue;
            }
            out.push_back(std::move(ev));
        }
    }

    void wait(int ms) override { SDL_WaitEventTimeout(nullptr, ms); }

    bool present(Window& w, const Surface16& frame) override {
        Native* n = native(w);
        if (!n->texture || n->texW != frame.w || n->texH != frame.h) {
            if (n->texture) SDL_DestroyTexture(n->texture);
            // SDL's software renderer converts 5-6-5 to the window's format on every copy, several
            // times slower than the copy itself: there the texture takes the window's format.
            const Uint32 windowFormat = SDL_GetWindowPixelFormat(n->window);
            n->texture32 = n->keepsPicture && (windowFormat == SDL_PIXELFORMAT_RGB888 ||
                                               windowFormat == SDL_PIXELFORMAT_ARGB8888);
            n->texture =
                SDL_CreateTexture(n->renderer, n->texture32 ? windowFormat : Uint32{SDL_PIXELFORMAT_RGB565},
                                  SDL_TEXTUREACCESS_STREAMING, frame.w, frame.h);
            // The frame is opaque: a copy, not a blend, whatever alpha the window's format has.
            if (n->texture) SDL_SetTextureBlendMode(n->texture, SDL_BLENDMODE_NONE);
            n->texW = frame.w;
            n->texH = frame.h;
            n->uploaded.assign(static_cast<size_t>(frame.w) * static_cast<size_t>(frame.h), 0);
            n->textureFresh = true;
        }
        if (!n->texture) return false;
        fitWindow(*n, frame.w, frame.h);
        SDL_Rect changed{};
        if (!uploadChangedRows(*n, frame, &changed)) return false;
        if (changed.h == 0 && !n->presentDue) return true;
        const bool whole = n->presentDue;
        n->presentDue = false;
        return presentTexture(*n, n->texture, whole ? nullptr : &changed);
    }

    DesktopInfo desktop() override {
        DesktopInfo d;
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            d.size = {mode.w, mode.h};
            d.bpp = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
        }
        SDL_Rect r;
        d.workArea = SDL_GetDisplayUsableBounds(0, &r) == 0 ? Rect{r.x, r.y, r.x + r.w, r.y + r.h}
                                                            : Rect{0, 0, d.size.w, d.size.h};
        return d;
    }

    void showCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

    void setCursor(SystemCursor cursor) override {
        SDL_Cursor*& c = cursor == SystemCursor::Wait ? waitCursor_ : arrowCursor_;
        if (!c)
            c = SDL_CreateSystemCursor(cursor == SystemCursor::Wait ? SDL_SYSTEM_CURSOR_WAIT
                                                                    : SDL_SYSTEM_CURSOR_ARROW);
        if (c) SDL_SetCursor(c);
    }

    std::string clipboardUtf8() override {
        if (!SDL_HasClipboardText()) return {};
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }

    bool messageBox(std::string_view text, std::string_view caption, unsigned flags) override {
        Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
        if ((flags & 0xF0) == MB_ICONHAND) kind = SDL_MESSAGEBOX_ERROR;
        if ((flags & 0xF0) == MB_ICONEXCLAMATION) kind = SDL_MESSAGEBOX_WARNING;
        const std::string t(text), c(caption);
        return SDL_ShowSimpleMessageBox(kind, c.c_str(), t.c_str(), nullptr) == 0;
    }

    // There are no 16-bit display modes: the desktop keeps its own, and the surface is scaled onto it
    // by whole multiples where it fits, letterboxed.
    bool fsMode(Window& w, int32_t width, int32_t height) override {
        Native* n = native(w);
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(n->renderer, &info) == 0 &&
            ((info.max_texture_width > 0 && width > info.max_texture_width) ||
             (info.max_texture_height > 0 && height > info.max_texture_height)))
            return false;
        if (SDL_SetWindowFullscreen(n->window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
        SDL_DisplayMode mode;
        const int display = std::max(0, SDL_GetWindowDisplayIndex(n->window));
        const bool fits =
            SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.w >= width && mode.h >= height;
        SDL_RenderSetIntegerScale(n->renderer, fits ? SDL_TRUE : SDL_FALSE);
        return SDL_RenderSetLogicalSize(n->renderer, width, height) == 0;
    }

    bool fsPrimary(Window& w, int32_t width, int32_t height, PixelFormat format) override {
        Native* n = native(w);
        if (n->fsTexture) SDL_DestroyTexture(n->fsTexture);
        n->fsTexture =
            SDL_CreateTexture(n->renderer, sdlFormat(format), SDL_TEXTUREACCESS_STREAMING, width, height);
        return n->fsTexture != nullptr;
    }

    bool fsPresent(Window& w, const Surface16& frame) override {
        Native* n = native(w);
        return n->fsTexture && upload(*n, n->fsTexture, frame);
    }

    void fsLeave(Window& w) override {
        Native* n = native(w);
        if (n->fsTexture) SDL_DestroyTexture(n->fsTexture);
        n->fsTexture = nullptr;
        SDL_RenderSetIntegerScale(n->renderer, SDL_FALSE);
        SDL_RenderSetLogicalSize(n->renderer, 0, 0);
        SDL_SetWindowFullscreen(n->window, 0);
        n->scaledForW = n->scaledForH = 0;
    }

private:
    // A window that the desktop made larger than the frame (a drag, a maximise, a tiling window
    // manager) shows it scaled by whole multiples and letterboxed, as full screen does; a smaller one
    // shows it scaled down. Pointer events arrive in frame pixels either way.
    static void fitWindow(Native& n, int32_t frameW, int32_t frameH) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(n.window, &ww, &wh);
        if (ww == n.scaledForW && wh == n.scaledForH && frameW == n.scaledFrameW && frameH == n.scaledFrameH)
            return;
        n.scaledForW = ww;
        n.scaledForH = wh;
        n.scaledFrameW = frameW;
        n.scaledFrameH = frameH;
        n.presentDue = true;
        const bool fits = ww >= frameW && wh >= frameH;
        SDL_RenderSetIntegerScale(n.renderer, fits ? SDL_TRUE : SDL_FALSE);
        SDL_RenderSetLogicalSize(n.renderer, frameW, frameH);
    }

    static bool windowEvent(const SDL_WindowEvent& we, InputEvent& ev) {
        static constexpr struct {
            Uint8 sdl;
            InputEvent::Type type;
        } kPlain[] = {
            {SDL_WINDOWEVENT_CLOSE, InputEvent::Type::Close},
            {SDL_WINDOWEVENT_EXPOSED, InputEvent::Type::Expose},
            {SDL_WINDOWEVENT_MINIMIZED, InputEvent::Type::Minimized},
            {SDL_WINDOWEVENT_MAXIMIZED, InputEvent::Type::Maximized},
            {SDL_WINDOWEVENT_RESTORED, InputEvent::Type::Restored},
            {SDL_WINDOWEVENT_SHOWN, InputEvent::Type::Shown},
            {SDL_WINDOWEVENT_HIDDEN, InputEvent::Type::Hidden},
        };
        for (const auto& p : kPlain) {
            if (p.sdl == we.event) {
                ev.type = p.type;
                return true;
            }
        }
        ev.x = we.data1;
        ev.y = we.data2;
        ev.down = we.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        switch (we.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            ev.type = InputEvent::Type::Resize;
            return true;
        case SDL_WINDOWEVENT_MOVED:
            ev.type = InputEvent::Type::Moved;
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            ev.type = InputEvent::Type::Focus;
            return true;
        default:
            return false;
        }
    }

    // After a device reset every texture must be made again; the next present does it.
    void dropTextures() {
        for (Window* w : allWindows()) {
            Native* n = native(*w);
            if (!n) continue;
            if (n->texture) SDL_DestroyTexture(n->texture);
            n->texture = nullptr;
            // The full-screen surface comes back through restore.
            if (n->fsTexture) SDL_DestroyTexture(n->fsTexture);
            n->fsTexture = nullptr;
        }
    }

    SDL_Cursor* waitCursor_ = nullptr;
    SDL_Cursor* arrowCursor_ = nullptr;
};

SDL_Window* mainSdlWindow() {
    Window* w = findWindow(mainWindow());
    return w && w->native ? native(*w)->window : nullptr;
}

} // namespace

std::unique_ptr<VideoBackend> createSdlBackend() {
    // The layer turns SIGINT and SIGTERM into close requests itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return nullptr;
    SDL_StartTextInput();
    return std::make_unique<SdlBackend>();
}

} // namespace plat::detail

namespace plat::test {

namespace {
// Pushes e addressed to the main window; false without an SDL main window.
bool pushForMainWindow(SDL_Event& e, Uint32& windowID) {
    SDL_Window* win = detail::g_sdl ? detail::mainSdlWindow() : nullptr;
    if (!win) return false;
    windowID = SDL_GetWindowID(win);
    return SDL_PushEvent(&e) == 1;
}
} // namespace

bool pushSdlKeyEvent(uint16_t scancode, bool down, uint16_t m, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    e.key.keysym.mod = detail::toSdlMods(m);
    return pushForMainWindow(e, e.key.windowID);
}

bool pushSdlTextEvent(std::string_view utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    const size_t n = std::min(utf8.size(), sizeof(e.text.text) - 1);
    std::memcpy(e.text.text, utf8.data(), n);
    return pushForMainWindow(e, e.text.windowID);
}

uint64_t sdlUploadedRows() {
    return detail::g_uploadedRows;
}

std::vector<uint32_t> sdlShownRgb() {
    SDL_Window* win = detail::g_sdl ? detail::mainSdlWindow() : nullptr;
    SDL_Renderer* renderer = win ? SDL_GetRenderer(win) : nullptr;
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return {};
    std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
    // The whole window, letterbox bars included: the scaling is set aside for the read.
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(renderer, &logicalW, &logicalH);
    const SDL_bool integer = SDL_RenderGetIntegerScale(renderer);
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    SDL_RenderSetViewport(renderer, nullptr);
    const int read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, out.data(), w * 4);
    SDL_RenderSetIntegerScale(renderer, integer);
    SDL_RenderSetLogicalSize(renderer, logicalW, logicalH);
    if (read != 0) return {};
    for (uint32_t& p : out) p &= 0xFFFFFF;
    return out;
}

bool sdlResizeMainWindow(int32_t width, int32_t height) {
    SDL_Window* win = detail::g_sdl ? detail::mainSdlWindow() : nullptr;
    if (!win) return false;
    SDL_SetWindowSize(win, width, height);
    return true;
}

bool pushSdlCloseEvent() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    return pushForMainWindow(e, e.window.windowID);
}

} // namespace plat::test
