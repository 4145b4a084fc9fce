// The fonts on any file: "fonts.mul" or the unicode fonts load or are refused, and texts then
// measure, break and draw inside their clip, without a read past the file.
// Input: byte 0 picks the file (even: "fonts.mul", odd: the unicode fonts, all three the same
// file); the rest is the file.
#include "fuzz_check.h"
#include "install_sandbox.h"
#include "render/render_font_manager.h"
#include "render/render_text.h"
#include "render/render_unicode_font.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The text target is 64 x 40 pixels, with 64 guard rows before and after.
constexpr int kWidth = 64, kHeight = 40, kGuard = 64;
constexpr uint16_t kUntouched = 0x5555;

// A text target with guard rows before and after: the clip is the inside.
struct Canvas {
    std::vector<uint16_t> pixels = std::vector<uint16_t>(kWidth * kHeight + 2 * kGuard * kWidth, kUntouched);
    uint16_t* inside() { return pixels.data() + kGuard * kWidth; }
    bool guardsUntouched() const {
        const auto untouched = [](uint16_t p) { return p == kUntouched; };
        const auto guard = static_cast<std::ptrdiff_t>(kGuard * kWidth);
        return std::all_of(pixels.begin(), pixels.begin() + guard, untouched) &&
               std::all_of(pixels.end() - guard, pixels.end(), untouched);
    }
};

const plat::Rect kClip{0, 0, kWidth, kHeight};

void bitmapFonts(std::span<const uint8_t> file) {
    fuzzinstall::WriteFile("fonts.mul", file);
    if (!FontManager::LoadFonts()) return;
    std::string text = "Ab gy, Wq! ";
    for (int c = 128; c < 256; c += 9) text += static_cast<char>(c);
    text += "\n end";
    for (int font = 0; font < FontManager::kFontSlots; ++font) {
        if (!FontManager::IsFontLoaded(font)) continue;
        int width = 0, height = 0, baseline = 0;
        FontManager::CalcInfo(font, text.c_str(), &width, &height, &baseline);
        FontManager::CalcInfoWrap(font, text.c_str(), 30, 2, &width, &height, &baseline);
        int x = 0, y = 0;
        FontManager::GetStringWrapEndXY(font, 5, text.c_str(), 30, &x, &y);
        FontManager::GetCharIndexAtXY(font, text.c_str(), 30, 12, 9);
        Canvas canvas;
        FontManager::DrawstringBuf(-3, -5, font, 1, text.c_str(), 40, canvas.inside(), kWidth, kClip, 1, 0,
                                   true);
        FontManager::DrawStringBufEllips(10, 20, font, 0, text.c_str(), canvas.inside(), kWidth, kClip);
        FUZZ_CHECK(canvas.guardsUntouched());
    }
}

uint32_t wordAt(std::span<const uint8_t> bytes, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

void unicodeFonts(std::span<const uint8_t> file) {
    // Each font file is mapped: a glyph shows where, and the rest of the last page is then marked.
    for (const char* name : {"unifont.mul", "unifont1.mul", "unifont2.mul"})
        fuzzinstall::WriteFile(name, file);
    LoadUnicodeFont();
    std::array<std::span<const uint8_t>, 3> mappings{};
    std::u16string text = u"Ab gy,\nWq! ";
    for (size_t i = 0; i + 1 < file.size() && i < 24; i += 2)
        text += static_cast<char16_t>(file[i] | file[i + 1] << 8);
    for (int font = 0; font < 3; ++font) {
        UnicodeSetFont(font);
        for (char16_t unit : text) {
            if (unit == 0 || unit == u' ') continue;
            const uint8_t* rows = UnicodeGetGlyph(unit, nullptr, nullptr, nullptr, nullptr);
            if (rows == nullptr) continue;
            mappings[static_cast<size_t>(font)] = {rows - wordAt(file, size_t{unit} * 4) - 4, file.size()};
            break;
        }
        fuzzinstall::PoisonPastEnd(mappings[static_cast<size_t>(font)]);
    }
    const size_t end = text.find(u'\0');
    if (end != std::u16string::npos) text.resize(end);
    for (int font = 0; font < 3; ++font) {
        UnicodeSetFont(font);
        for (char16_t unit : text) UnicodeGetCharWidth(unit);
        int width = 0, height = 0, baseline = 0;
        UnicodeCalcInfo(text.c_str(), &width, &height, &baseline);
        UnicodeCalcInfoWrap(text.c_str(), 30, &width, &height, &baseline);
        UnicodeFindWrapPoint(text.c_str(), 30);
        UnicodeGetCharIndexAtXY(text.c_str(), 30, 12, 9);
        Canvas canvas;
        UnicodeDrawStringWrap(canvas.inside(), 40, kWidth, text.c_str(), -3, -5, 0x7FFF, kClip, 1);
        UnicodeDrawStringEllips(canvas.inside(), kWidth, text.c_str(), 10, 20, 0x7FFF, kClip);
        FUZZ_CHECK(canvas.guardsUntouched());
    }
    UnicodeSetFont(0);
    for (const std::span<const uint8_t>& mapping : mappings) fuzzinstall::UnpoisonPastEnd(mapping);
    ResetUnicodeFonts();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::vector<uint8_t> file(data + 1, data + size);
    if (data[0] % 2 == 0) {
        bitmapFonts(file);
    } else if (!file.empty()) {
        // An empty font file cannot be mapped, which ends the run at start-up as it should.
        unicodeFonts(file);
    }
    return 0;
}
