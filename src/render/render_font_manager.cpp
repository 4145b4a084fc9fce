// The font table: loading "fonts.mul", the version patches' fonts, and the glyph lookups that the
// measuring and drawing share.
#include "render/render_font_manager.h"

#include "core/byte_reader.h"
#include "core/file_manager.h"
#include "core/report_log.h"
#include "core/version_patch.h"
#include "render/render_unicode_font.h"

#include <array>
#include <bitset>
#include <memory>
#include <utility>
#include <vector>

namespace {

using FontManager::kFontSlots;

constexpr const char* kFontFile = "fonts.mul";
// Fonts 0 to 8 as the game's texts use them: 1 where only the grey pixels take a hue.
constexpr std::array<int32_t, 9> kHueModes = {1, 1, 1, 1, 0, 0, 0, 1, 0};

// Made before main: it outlives the exit operations that reset it, however late it is first used.
std::array<std::unique_ptr<CFont>, kFontSlots> g_Fonts;

std::array<std::unique_ptr<CFont>, kFontSlots>& fonts() {
    return g_Fonts;
}

// One flag per slot and one for every id outside the table.
std::bitset<kFontSlots + 1>& refusedFonts() {
    static std::bitset<kFontSlots + 1> refused;
    return refused;
}

// Glyph i becomes the entry for character code 32 + i. Glyphs past the 224th are dropped, and
// entries a short list does not reach keep width 0, which HasGlyph reports as missing. The list is
// taken by value so that the pixel rows can be moved out of it.
std::unique_ptr<CFont> fontFromGlyphs(std::vector<FontPatchGlyph> glyphs) {
    auto font = std::make_unique<CFont>();
    for (size_t i = 0; i < glyphs.size() && i < font->glyphs.size(); ++i) {
        CFont::Glyph& g = font->glyphs[i];
        g.width = glyphs[i].width;
        g.height = glyphs[i].height;
        g.pixels = std::move(glyphs[i].pixels);
        font->baselines[i] = glyphs[i].baseline;
    }
    return font;
}

// The callback that startup registers. It replaces the whole font and merges nothing, so any
// pointer GetFont gave for this slot dangles afterwards. The new font has hue mode 0, because the
// loop that hands out the modes has already run when this is registered.
void replaceFont(uint32_t font, std::vector<FontPatchGlyph> glyphs) {
    if (font >= static_cast<uint32_t>(kFontSlots)) return;
    std::unique_ptr<CFont>& slot = fonts()[font];
    // Frees the old font before the new one is built, so the two never exist together.
    slot.reset();
    slot = fontFromGlyphs(std::move(glyphs));
}

// A size of zero or below gives an empty buffer. The second resize cuts the buffer to the bytes
// really read, so a short read never passes filler zeros to the parser as data.
std::vector<uint8_t> readWholeFile(std::FILE* stream) {
    const int64_t size = FileManager::getOpenFileSize(stream);
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    bytes.resize(FileManager::read(bytes.data(), 1, bytes.size(), stream));
    return bytes;
}

} // namespace

CFont::CFont() {
    VHReport::message("CFont::CFont(): begin.\n");
}

CFont::~CFont() {
    VHReport::message("CFont::~CFont()\n");
}

const CFont::Glyph* CFont::GetGlyph(int code) const {
    // Code 65 gives index 33. A negative code, such as a sign-extended char above 127, falls below
    // 0 and is refused.
    const int i = code - FontManager::kFirstGlyphCode;
    if (i < 0 || i >= FontManager::kGlyphCount) return nullptr;
    return &glyphs[static_cast<size_t>(i)];
}

int32_t CFont::GetBaseline(int code) const {
    const int i = code - FontManager::kFirstGlyphCode;
    if (i < 0 || i >= FontManager::kGlyphCount) return 0;
    return baselines[static_cast<size_t>(i)];
}

namespace FontManager {

void startup() {
    VHReport::message("FontManager::startup: starting...");
    refusedFonts().reset();
    // The result is not needed: without the file the slots stay null, which the loop below
    // tolerates.
    LoadFonts();
    for (int i = 0; i < kFontSlots; ++i) {
        CFont* font = fonts()[static_cast<size_t>(i)].get();
        // Has to follow LoadFonts, which builds new CFont objects whose mode is 0.
        if (font != nullptr) font->hueMode = i < static_cast<int>(kHueModes.size()) ? kHueModes[i] : 0;
    }
    // Comes after LoadFonts, which clears every slot and would throw away a font replaced earlier.
    RegisterFontTable({static_cast<uint32_t>(kFontSlots), replaceFont});
    VHReport::message("FontManager::startup: started.");
}

void shutdown() {
    VHReport::message("FontManager::shutdown: stopping...");
    RegisterFontTable({});
    for (std::unique_ptr<CFont>& font : fonts()) font.reset();
    refusedFonts().reset();
    ResetUnicodeFonts();
    VHReport::message("FontManager::shutdown: stopped.");
}

bool LoadFonts() {
    // Clears first, so a failed open leaves no font from an earlier load behind.
    for (std::unique_ptr<CFont>& font : fonts()) font.reset();
    std::FILE* stream = FileManager::open(kFontFile, "rb");
    if (stream == nullptr) {
        VHReport::error("FontManager::LoadFonts: cannot open '%s'.\n", kFontFile);
        return false;
    }
    const std::vector<uint8_t> bytes = readWholeFile(stream);
    FileManager::close(stream);

    ByteReader r(bytes);
    for (int i = 0; i < kFontSlots; ++i) {
        // Each slot starts with one byte; 0 leaves the slot null and the next byte belongs to the
        // next slot.
        const uint8_t present = r.ReadU8();
        // Data that ends here, between two fonts, is no error: the remaining slots stay null and
        // the result is still true.
        if (r.Failed()) break;
        if (present == 0) continue;
        std::vector<FontPatchGlyph> glyphs;
        // Where one font's glyphs run out, nothing says where the next font begins.
        if (!ReadFontGlyphs(r, glyphs)) {
            VHReport::error("FontManager::LoadFonts: font %d does not fit in '%s' (%zu bytes); it and the "
                            "fonts after it are not loaded.\n",
                            i, kFontFile, bytes.size());
            break;
        }
        fonts()[static_cast<size_t>(i)] = fontFromGlyphs(std::move(glyphs));
    }
    return true;
}

// The table keeps ownership; the pointer holds until LoadFonts, shutdown or a replacement of that
// slot.
const CFont* GetFont(int font) {
    if (font < 0 || font >= kFontSlots) return nullptr;
    return fonts()[static_cast<size_t>(font)].get();
}

bool FirstRefusalOf(int font) {
    // Fonts -1, 25 and 1000 all land on flag 25, the extra one.
    const size_t slot = font >= 0 && font < kFontSlots ? static_cast<size_t>(font) : kFontSlots;
    if (refusedFonts().test(slot)) return false;
    refusedFonts().set(slot);
    return true;
}

bool IsFontLoaded(int font) {
    return GetFont(font) != nullptr;
}

bool HasGlyph(int font, int code) {
    return GetCharWidth(font, code) != 0;
}

// A missing font, a code without a glyph and a glyph of zero width all give 0, so callers cannot
// tell them apart.
int GetCharWidth(int font, int code) {
    const CFont* f = GetFont(font);
    const CFont::Glyph* g = f != nullptr ? f->GetGlyph(code) : nullptr;
    return g != nullptr ? g->width : 0;
}

} // namespace FontManager
