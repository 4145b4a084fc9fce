// The credits: the lines of "credits.dat" scroll up over gump art 1280 at one pixel a frame, thirty
// frames a second, with the file's songs, until the last line has gone or a key or mouse button
// ends them. Directive lines ("!" first) set the colour and font of the next text line, the
// defaults, and the song list.
#include "windows/windows_credits_screen.h"

#include "core/config_file.h"
#include "core/config_text.h"
#include "core/file_manager.h"
#include "media/media_music_manager.h"
#include "platform/codepage.h"
#include "platform/time.h"
#include "platform/window.h"
#include "render/render_display.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "render/render_text.h"
#include "render/render_unicode_font.h"
#include "windows/windows_creation_screens.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kBackgroundArt = 1280;
constexpr uint32_t kClosingArt = 5500;
constexpr int32_t kScreenW = 640, kScreenH = 480;
constexpr uint32_t kSliceMs = 20;

uint32_t g_defaultColour = 0x7777;
int32_t g_defaultFont = 0;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The next token of text from *at on, ended by a space or one of extra.
std::string nextToken(const char* text, size_t* at, const char* extra) {
    size_t k = *at;
    auto delimiter = [&](char c) { return isSpace(c) || std::strchr(extra, c) != nullptr; };
    while (text[k] != 0 && delimiter(text[k])) ++k;
    const size_t from = k;
    while (text[k] != 0 && !delimiter(text[k])) ++k;
    *at = k;
    return std::string(text + from, k - from);
}

} // namespace

CreditsScreen::CreditsScreen() {
    timer.framesPerSecond = 30;
    timer.msPerFrame = 33;
}

void CreditsScreen::HandleLine(const char* text, uint32_t* colour, int32_t* font) {
    size_t at = 0;
    if (nextToken(text, &at, "=") != "!") {
        lines.push_back({plat::cp1252ToUtf16(text), *colour, *font, 0, 0, 0});
        *colour = g_defaultColour;
        *font = g_defaultFont;
        return;
    }
    for (;;) {
        const std::string key = nextToken(text, &at, "");
        if (key.empty()) return;
        const std::string value = nextToken(text, &at, "");
        if (value.empty()) return; // a keyword without a value ends the line
        if (key == "color") {
            *colour = static_cast<uint32_t>(ParseConfigColor(value.c_str()));
        } else if (key == "defaultcolor") {
            *colour = g_defaultColour = static_cast<uint32_t>(ParseConfigColor(value.c_str()));
        } else if (key == "font") {
            *font = std::atoi(value.c_str());
        } else if (key == "defaultfont") {
            *font = g_defaultFont = std::atoi(value.c_str());
        } else if (key == "song") {
            songs.Add(static_cast<uint32_t>(std::atoi(value.c_str())));
            haveSongs = true;
        } else {
            // Not a keyword: what follows it is read as the next keyword.
            at -= value.size();
        }
    }
}

bool CreditsScreen::Load() {
    std::FILE* file = FileManager::open("credits.dat", "rt");
    if (file == nullptr) return false;
    uint32_t colour = g_defaultColour;
    int32_t font = g_defaultFont;
    for (;;) {
        const char* line = ReadTextLine(file);
        // At the end of the file ReadTextLine gives an empty line, which is not one of the file's.
        if (std::feof(file) && line[0] == 0) break;
        HandleLine(line, &colour, &font);
        if (std::feof(file)) break;
    }
    FileManager::close(file);
    for (CreditsLine& l : lines) {
        const int previous = UnicodeGetFont();
        if (l.font != previous) UnicodeSetFont(l.font);
        UnicodeCalcInfo(l.text.c_str(), &l.width, &l.height, &l.baseline);
        if (l.font != previous) UnicodeSetFont(previous);
    }
    return true;
}

void CreditsScreen::HandleMessage(const plat::Msg& msg) {
    switch (msg.message) {
    case plat::WM_DESTROY:
    case plat::WM_CLOSE:
    case plat::WM_QUIT:
        // The program ends as by any quit, once the credits have closed.
        done = true;
        quit = true;
        return;
    case plat::WM_KEYDOWN:
    case plat::WM_LBUTTONDOWN:
    case plat::WM_LBUTTONUP:
    case plat::WM_RBUTTONDOWN:
    case plat::WM_RBUTTONUP:
        done = true;
        return;
    case plat::MM_MCINOTIFY:
        if (haveSongs) MusicManager::PlaySong(static_cast<uint16_t>(songs.Next()), true, false);
        return;
    default:
        plat::defWindowProc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        return;
    }
}

bool CreditsScreen::TakeMessage() {
    plat::Msg msg;
    if (!plat::peek(msg, true)) return false;
    HandleMessage(msg);
    return true;
}

void CreditsScreen::Step() {
    int advance = 1;
    if (timer.IsBehind()) {
        advance += timer.FramesToSkip();
    } else {
        for (int wait = timer.TakeDebt(); wait > 0 && !done; wait -= static_cast<int>(kSliceMs)) {
            plat::sleepMs(std::min<uint32_t>(kSliceMs, static_cast<uint32_t>(wait)));
            TakeMessage();
        }
    }
    if (!done) TakeMessage();
    if (done) return;
    MusicManager::Update();
    timer.BeginFrame();
    for (int k = 0; k < advance && !done; ++k) {
        ++scrollOffset;
        const int32_t height =
            currentLine < static_cast<int32_t>(lines.size()) ? lines[size_t(currentLine)].height : 0;
        if (scrollOffset < height + kScreenH) continue;
        if (currentLine + 1 >= static_cast<int32_t>(lines.size())) {
            done = true;
            break;
        }
        ++currentLine;
        scrollOffset = height - lines[size_t(currentLine)].height + kScreenH;
    }
    Draw();
    PresentFrame();
    timer.EndFrame();
    timer.Accumulate();
}

void CreditsScreen::Draw() const {
    uint16_t* pixels = BackBufferPixels();
    if (pixels == nullptr) return;
    const int32_t pitch = BackBufferWidth(), rows = BackBufferHeight();
    const plat::Rect clip{0, 0, std::min(kScreenW, pitch), std::min(kScreenH, rows)};
    GumpArt::DrawClipped(SpanCopy, kBackgroundArt, clip, 0, 0, pixels, pitch, rows);
    int32_t y = kScreenH - scrollOffset;
    for (size_t k = static_cast<size_t>(std::max(0, currentLine)); k < lines.size() && y < kScreenH; ++k) {
        const CreditsLine& l = lines[k];
        const int previous = UnicodeGetFont();
        if (l.font != previous) UnicodeSetFont(l.font);
        UnicodeDrawString(pixels, pitch, l.text.c_str(), (kScreenW - l.width) / 2, y,
                          static_cast<uint16_t>(l.colour), clip);
        if (l.font != previous) UnicodeSetFont(previous);
        y += l.height;
    }
}

bool CreditsScreen::Run() {
    if (!Load()) return false;
    MusicManager::Stop();
    // A file that names no song scrolls in silence.
    if (haveSongs) MusicManager::PlaySong(static_cast<uint16_t>(songs.Current()), true, false);
    while (!done) Step();
    MusicManager::Stop();
    CApp::ClearScreen();
    if (uint16_t* pixels = BackBufferPixels()) {
        const int32_t pitch = BackBufferWidth(), rows = BackBufferHeight();
        GumpArt::DrawClipped(SpanCopy, kClosingArt,
                             {0, 0, std::min(kScreenW, pitch), std::min(kScreenH, rows)}, 0, 0, pixels, pitch,
                             rows);
    }
    if (quit) plat::postQuit(0);
    return true;
}

void ShowCreditsScreen() {
    CreditsScreen credits;
    credits.Run();
}
