#include "platform/codepage.h"
#include "platform/test_hooks.h"
#include "platform/video.h"

#include <SDL.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VH_SDL_X86 1
#include <immintrin.h>
#else
#define VH_SDL_X86 0
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace plat::detail {
namespace {

// What the rows kept in Native::uploaded mirror: nothing yet, the window's own surface, or the texture.
enum class Kept : uint8_t { Nothing, Surface, Texture };

struct Native {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr; // the client framebuffer, 5-6-5 or the window's own 32-bit format
    bool texture32 = false;
    int32_t texW = 0, texH = 0;
    // What the window surface or the texture holds, so that a frame sends only the rows that changed.
    std::vector<uint16_t> uploaded;
    std::vector<uint16_t> widened; // a 5-5-5 band on its way to a 5-6-5 texture
    Kept kept = Kept::Nothing;
    // The window shows the last frame presented until the desktop exposes, resizes or restores it:
    // until then an unchanged frame is not presented again.
    bool presentDue = true;
    // SDL's software renderer draws into the window's own surface, which keeps what it was given
    // between presents; other renderers leave the back buffer undefined after one.
    bool keepsPicture = false;
    SDL_Texture* fsTexture = nullptr; // the full-screen surface
    bool fsTexture32 = false;
    // The window size and frame size the windowed scaling was set for (0: not set).
    int32_t scaledForW = 0, scaledForH = 0, scaledFrameW = 0, scaledFrameH = 0;
};

uint64_t g_uploadedRows = 0;
bool g_directOff = false;

Native* native(Window& w) {
    return static_cast<Native*>(w.native);
}

Uint32 sdlFormat(PixelFormat f) {
    return f == PixelFormat::Rgb565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB555;
}

// The 32-bit formats the frame is widened into itself (both are 0x??RRGGBB in memory).
bool isXrgb8888(Uint32 format) {
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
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

// Each channel widened to 8 bits with its top bits repeated, as SDL shows it. A channel is masked in
// place and scaled by the high half of one 16 x 16-bit product: five bits at bit s, (c << s) * k >> 16
// with k = 33 << (14 - s), is c * 33 / 4, which is (c << 3) | (c >> 2); six bits give c * 65 / 16.
struct Widening {
    uint16_t redMask, redScale, greenMask, greenScale;
};
constexpr uint16_t kBlueScale = 264; // blue is shifted to the top first
constexpr Widening widening(PixelFormat from) {
    return from == PixelFormat::Rgb565 ? Widening{0xF800, 264, 0x07E0, 8320}
                                       : Widening{0x7C00, 528, 0x03E0, 16896};
}

uint16_t mulHigh(uint16_t a, uint16_t b) {
    return static_cast<uint16_t>((uint32_t{a} * b) >> 16);
}

template <PixelFormat From> uint32_t pixelTo8888(uint16_t p) {
    constexpr Widening w = widening(From);
    const uint16_t r = mulHigh(p & w.redMask, w.redScale);
    const uint16_t g = mulHigh(p & w.greenMask, w.greenScale);
    const uint16_t b = mulHigh(static_cast<uint16_t>(p << 11), kBlueScale);
    return 0xFF000000u | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

#if VH_SDL_X86
// The same 16 pixels at a time where the processor has AVX2, also copied into kept with Keep; the
// pixels done. Without it the plain loop below is vectorised as the target allows.
template <PixelFormat From, bool Keep>
__attribute__((target("avx2"))) int32_t rowTo8888Avx2(uint32_t* out, uint16_t* kept, const uint16_t* in,
                                                      int32_t width) {
    constexpr Widening w = widening(From);
    const __m256i redMask = _mm256_set1_epi16(static_cast<short>(w.redMask));
    const __m256i redScale = _mm256_set1_epi16(static_cast<short>(w.redScale));
    const __m256i greenMask = _mm256_set1_epi16(static_cast<short>(w.greenMask));
    const __m256i greenScale = _mm256_set1_epi16(static_cast<short>(w.greenScale));
    const __m256i blueScale = _mm256_set1_epi16(kBlueScale);
    const __m256i alpha = _mm256_set1_epi16(static_cast<short>(0xFF00));
    int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        if constexpr (Keep) _mm256_storeu_si256(reinterpret_cast<__m256i*>(kept + x), p);
        const __m256i r = _mm256_mulhi_epu16(_mm256_and_si256(p, redMask), redScale);
        const __m256i g = _mm256_mulhi_epu16(_mm256_and_si256(p, greenMask), greenScale);
        const __m256i b = _mm256_mulhi_epu16(_mm256_slli_epi16(p, 11), blueScale);
        const __m256i low = _mm256_or_si256(_mm256_slli_epi16(g, 8), b);
        const __m256i high = _mm256_or_si256(r, alpha);
        // Unpacking works within each 128-bit half: pixels 0-3 and 8-11, then 4-7 and 12-15.
        const __m256i first = _mm256_unpacklo_epi16(low, high), second = _mm256_unpackhi_epi16(low, high);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_permute2x128_si256(first, second, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x + 8),
                            _mm256_permute2x128_si256(first, second, 0x31));
    }
    return x;
}

#endif

// One row widened into out, and copied into kept where it is given.
template <PixelFormat From> void rowTo8888(uint32_t* out, uint16_t* kept, const uint16_t* in, int32_t width) {
    int32_t x = 0;
#if VH_SDL_X86
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        x = kept ? rowTo8888Avx2<From, true>(out, kept, in, width)
                 : rowTo8888Avx2<From, false>(out, kept, in, width);
#endif
    if (kept) std::copy(in + x, in + width, kept + x);
    for (; x < width; ++x) out[x] = pixelTo8888<From>(in[x]);
}

// A 32-bit target's rows: out is null for a 5-6-5 texture, which takes the kept rows afterwards.
struct Rows32 {
    uint8_t* out = nullptr;
    size_t pitch = 0;
};

// The frame's rows that differ from kept (all of them when every is set) into kept, and, widened to
// 32 bits, into the target's rows. The result is the band from the first changed row to the last.
// Kept holds the frame's own pixels, so that the compare stops at the first difference.
template <PixelFormat From>
SDL_Rect takeRows(uint16_t* kept, const Surface16& frame, bool every, Rows32 target) {
    const size_t bytes = static_cast<size_t>(frame.w) * sizeof(uint16_t);
    int32_t first = frame.h, last = -1;
    for (int32_t y = 0; y < frame.h; ++y) {
        uint16_t* k = kept + static_cast<size_t>(y) * static_cast<size_t>(frame.w);
        const uint16_t* row = frame.pixels + static_cast<size_t>(y) * static_cast<size_t>(frame.pitchPx);
        if (!every && std::memcmp(k, row, bytes) == 0) continue;
        first = std::min(first, y);
        last = y;
        if (target.out)
            rowTo8888<From>(reinterpret_cast<uint32_t*>(target.out + static_cast<size_t>(y) * target.pitch),
                            k, row, frame.w);
        else
            std::memcpy(k, row, bytes);
    }
    return {0, first, frame.w, std::max(0, last - first + 1)};
}

SDL_Rect takeChangedRows(Native& n, const Surface16& frame, Kept into, Rows32 target) {
    const size_t size = static_cast<size_t>(frame.w) * static_cast<size_t>(frame.h);
    const bool every = n.kept != into || n.uploaded.size() != size;
    if (n.uploaded.size() != size) n.uploaded.assign(size, 0);
    n.kept = into;
    return frame.format == PixelFormat::Rgb555
               ? takeRows<PixelFormat::Rgb555>(n.uploaded.data(), frame, every, target)
               : takeRows<PixelFormat::Rgb565>(n.uploaded.data(), frame, every, target);
}

enum class Direct : uint8_t { NotHere, Shown, Failed };

// SDL's software renderer draws into the window's own surface and shows it from there: a window of
// the frame's size takes the frame there directly, widened once, with no texture and no second copy,
// and the desktop is given only the band that changed. Scaled or letterboxed windows keep the renderer.
Direct presentDirect(Native& n, const Surface16& frame) {
    if (!n.keepsPicture || g_directOff) return Direct::NotHere;
    SDL_Surface* s = SDL_GetWindowSurface(n.window);
    if (!s || s->w != frame.w || s->h != frame.h || !s->format || !isXrgb8888(s->format->format))
        return Direct::NotHere;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return Direct::Failed;
    // After a window event the surface may be a new one: every row is written again.
    if (n.presentDue) n.kept = Kept::Nothing;
    const SDL_Rect band = takeChangedRows(n, frame, Kept::Surface,
                                          {static_cast<uint8_t*>(s->pixels), static_cast<size_t>(s->pitch)});
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    g_uploadedRows += static_cast<uint64_t>(band.h);
    n.presentDue = false;
    if (band.h == 0) return Direct::Shown;
    if (SDL_UpdateWindowSurfaceRects(n.window, &band, 1) != 0) {
        n.presentDue = true;
        return Direct::Failed;
    }
    return Direct::Shown;
}

// A 5-6-5 texture takes the band from the kept rows, a 5-5-5 frame's widened on the way.
bool uploadBand(Native& n, const Surface16& frame, const SDL_Rect& band) {
    const uint16_t* from = n.uploaded.data() + static_cast<size_t>(band.y) * static_cast<size_t>(frame.w);
    if (frame.format == PixelFormat::Rgb555) {
        n.widened.resize(static_cast<size_t>(frame.w) * static_cast<size_t>(band.h));
        for (size_t i = 0; i < n.widened.size(); ++i) n.widened[i] = widen555(from[i]);
        from = n.widened.data();
    }
    return SDL_UpdateTexture(n.texture, &band, from, frame.w * 2) == 0;
}

// The band of rows between the first and the last that changed goes to the texture; changed is
// that band (no rows when none changed). A 32-bit texture takes each changed row as it is found, in
// the window's format, so that the renderer copies it without a conversion of its own.
bool uploadChangedRows(Native& n, const Surface16& frame, SDL_Rect* changed) {
    void* locked = nullptr;
    int lockedPitch = 0;
    if (n.texture32 && SDL_LockTexture(n.texture, nullptr, &locked, &lockedPitch) != 0) {
        n.kept = Kept::Nothing;
        return false;
    }
    *changed = takeChangedRows(n, frame, Kept::Texture,
                               {static_cast<uint8_t*>(locked), static_cast<size_t>(lockedPitch)});
    if (locked) SDL_UnlockTexture(n.texture);
    if (changed->h == 0) return true;
    if (!locked && !uploadBand(n, frame, *changed)) {
        // The rows taken above did not arrive: the next frame sends them all.
        n.kept = Kept::Nothing;
        return false;
    }
    g_uploadedRows += static_cast<uint64_t>(changed->h);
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

// The full-screen surface, every row of it, in a texture of the window's own format where there is
// one (SDL's software renderer would otherwise convert 5-6-5 on every copy).
template <PixelFormat From> void frameTo8888(uint8_t* out, size_t pitch, const Surface16& frame) {
    for (int32_t y = 0; y < frame.h; ++y)
        rowTo8888<From>(reinterpret_cast<uint32_t*>(out + static_cast<size_t>(y) * pitch), nullptr,
                        frame.pixels + static_cast<size_t>(y) * static_cast<size_t>(frame.pitchPx), frame.w);
}

bool uploadFullScreen(Native& n, const Surface16& frame) {
    if (!n.fsTexture32) return SDL_UpdateTexture(n.fsTexture, nullptr, frame.pixels, frame.pitchPx * 2) == 0;
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(n.fsTexture, nullptr, &locked, &pitch) != 0) return false;
    if (frame.format == PixelFormat::Rgb565)
        frameTo8888<PixelFormat::Rgb565>(static_cast<uint8_t*>(locked), static_cast<size_t>(pitch), frame);
    else
        frameTo8888<PixelFormat::Rgb555>(static_cast<uint8_t*>(locked), static_cast<size_t>(pitch), frame);
    SDL_UnlockTexture(n.fsTexture);
    return true;
}

// Whether OpenGL draws in software here (a virtual X server, Mesa's llvmpipe or softpipe), seen
// without starting it: no graphics device to draw with, or Mesa told to draw in software.
bool glIsSoftwareWithoutAsking() {
    if (const char* always = std::getenv("LIBGL_ALWAYS_SOFTWARE");
        always && *always && std::strcmp(always, "0") != 0)
        return true;
    for (const char* device : {"/dev/dri", "/dev/nvidia0"}) {
        if (access(device, F_OK) == 0) return false;
    }
    return true;
}

// Whether an OpenGL renderer just made draws in software: its renderer string names a software
// rasterizer.
bool rendersInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext())
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    if (!text) return false;
    std::string name(reinterpret_cast<const char*>(text));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software"}) {
        if (name.find(soft) != std::string::npos) return true;
    }
    return false;
}

// SDL's software renderer, whose window surface is the desktop's own image (not a texture through
// OpenGL again).
SDL_Renderer* createSoftwareRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// An accelerated renderer, unless OpenGL would draw in software: there SDL's software renderer
// starts in half the time, in a fraction of the memory, and draws the 16-bit frame no slower.
// SDL_RENDER_DRIVER chooses instead ("software", "opengl", ...).
SDL_Renderer* createRenderer(SDL_Window* window) {
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool choose = !chosen || !*chosen;
    if ((choose && glIsSoftwareWithoutAsking()) || (chosen && SDL_strcasecmp(chosen, "software") == 0)) {
        if (SDL_Renderer* software = createSoftwareRenderer(window)) return software;
    }
    // Frames wait for the display's refresh where the driver offers it.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer && choose && rendersInSoftware(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (!renderer) renderer = createSoftwareRenderer(window);
    return renderer;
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
        SDL_Renderer* ren = createRenderer(win);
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
        fitWindow(*n, frame.w, frame.h);
        if (const Direct direct = presentDirect(*n, frame); direct != Direct::NotHere)
            return direct == Direct::Shown;
        if (!n->texture || n->texW != frame.w || n->texH != frame.h) {
            if (n->texture) SDL_DestroyTexture(n->texture);
            // SDL's software renderer converts 5-6-5 to the window's format on every copy, several
            // times slower than the copy itself: there the texture takes the window's format.
            const Uint32 windowFormat = SDL_GetWindowPixelFormat(n->window);
            n->texture32 = n->keepsPicture && isXrgb8888(windowFormat);
            n->texture =
                SDL_CreateTexture(n->renderer, n->texture32 ? windowFormat : Uint32{SDL_PIXELFORMAT_RGB565},
                                  SDL_TEXTUREACCESS_STREAMING, frame.w, frame.h);
            // The frame is opaque: a copy, not a blend, whatever alpha the window's format has.
            if (n->texture) SDL_SetTextureBlendMode(n->texture, SDL_BLENDMODE_NONE);
            n->texW = frame.w;
            n->texH = frame.h;
            n->kept = Kept::Nothing;
        }
        if (!n->texture) return false;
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
        const Uint32 windowFormat = SDL_GetWindowPixelFormat(n->window);
        n->fsTexture32 = n->keepsPicture && isXrgb8888(windowFormat);
        n->fsTexture = SDL_CreateTexture(n->renderer, n->fsTexture32 ? windowFormat : sdlFormat(format),
                                         SDL_TEXTUREACCESS_STREAMING, width, height);
        if (n->fsTexture) SDL_SetTextureBlendMode(n->fsTexture, SDL_BLENDMODE_NONE);
        return n->fsTexture != nullptr;
    }

    bool fsPresent(Window& w, const Surface16& frame) override {
        Native* n = native(w);
        return n->fsTexture && uploadFullScreen(*n, frame) && presentTexture(*n, n->fsTexture);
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

void sdlPresentDirect(bool on) {
    detail::g_directOff = !on;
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
