// Mapping the unicode fonts, finding glyphs in them, and the style state that picks the font.
#include "render/render_unicode_font.h"

#include "core/file_manager.h"
#include "core/mmf.h"
#include "core/report_log.h"

#include <array>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace {

constexpr char16_t kSpace = 0x20;
constexpr int kInitialSpaceWidth = 8;
// One u32 per UTF-16 unit: a file shorter than this has no glyphs at all.
constexpr size_t kOffsetTableSize = 65536 * 4;
constexpr size_t kGlyphHeaderSize = 4;

// The maps own the memory that the spans in files look into, so the two must be filled and reset
// together.
struct State {
    std::array<std::unique_ptr<CMMF>, kUnicodeFontCount> maps;
    // Empty where the font is absent.
    std::array<std::span<const uint8_t>, kUnicodeFontCount> files;
    bool loaded = false;
    int font = 0;
    uint32_t style = 0;
    int savedFont = 0;
    uint32_t savedStyle = 0;
    uint8_t compact = 0;
    int spaceWidth = kInitialSpaceWidth;
};

// Made before main, so that it outlives the exit operations registered at start-up, which reset
// it; a local static made at the first tool tip would be destroyed before them.
State g_unicodeFonts;

State& state() {
    return g_unicodeFonts;
}

// Font 0 has no number in its name; font 3 is "unifont3.mul".
std::string fontFileName(int font) {
    if (font == 0) return "unifont.mul";
    char name[32];
    std::snprintf(name, sizeof name, "unifont%d.mul", font);
    return name;
}

// The range is tested before the index is used. Until the fonts are loaded each entry is empty and
// no font counts as present, so a font chosen before LoadUnicodeFont becomes 0.
bool fontPresent(int font) {
    return font >= 0 && font < kUnicodeFontCount && !state().files[static_cast<size_t>(font)].empty();
}

// Puts the bytes together lowest first, whatever the alignment; the caller makes sure that four
// bytes are there.
uint32_t readU32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

} // namespace

// Maps all the fonts at the first call and does nothing on later ones, until ResetUnicodeFonts.
void LoadUnicodeFont() {
    State& s = state();
    if (s.loaded) return;
    for (int n = 0; n < kUnicodeFontCount; ++n) {
        const std::string name = fontFileName(n);
        const std::string path = CApp::get_HDpath(name);
        // Opened just to report a missing file by its path, and closed again before the mapping is
        // made.
        std::FILE* stream = FileManager::open(name.c_str(), "rb");
        if (stream == nullptr) VHReport::fatal("LoadUnicodeFont(): cannot open file '%s'.\n", path.c_str());
        FileManager::close(stream);
        auto map = std::make_unique<CMMF>(path.c_str());
        map->Open(true);
        s.files[static_cast<size_t>(n)] = map->Bytes();
        // Moving the pointer leaves the map object where it is, so the span taken from it stays
        // valid.
        s.maps[static_cast<size_t>(n)] = std::move(map);
    }
    s.loaded = true;
}

bool UnicodeFontsLoaded() {
    return state().loaded;
}

void ResetUnicodeFonts() {
    // Drops the mappings together with the style, font and space width. Glyph rows handed out
    // earlier must not be used after this; the next glyph asked for loads the fonts again.
    state() = State{};
}

void UnicodeSetFont(int font) {
    state().font = fontPresent(font) ? font : 0;
}

int UnicodeGetFont() {
    return state().font;
}

// Keeps one saved font and style, not a stack: a second call before UnicodeRestoreFont overwrites
// what the first one saved.
void UnicodeSetFontByStyle(uint32_t style) {
    State& s = state();
    s.savedFont = s.font;
    s.savedStyle = s.style;
    s.style = style;
    int font = 1;
    // The small style wins over the bits for font 0; a style with neither takes font 1.
    if ((style & kUnicodeStyleSmall) != 0) {
        font = 2;
    } else if ((style & kUnicodeFont0Bits) != 0) {
        font = 0;
    }
    s.font = fontPresent(font) ? font : 0;
}

void UnicodeRestoreFont() {
    State& s = state();
    // The saved values are not cleared, so restoring twice gives the same result.
    s.font = fontPresent(s.savedFont) ? s.savedFont : 0;
    s.style = s.savedStyle;
}

uint32_t UnicodeGetStyle() {
    return state().style;
}

bool UnicodeStyleIsRight() {
    return (state().style & kUnicodeStyleRight) != 0;
}

bool UnicodeStyleIsCenter() {
    return (state().style & kUnicodeStyleCenter) != 0;
}

bool UnicodeStyleIsItalic() {
    return (state().style & kUnicodeItalicBits) != 0;
}

bool UnicodeStyleIsBold() {
    return (state().style & kUnicodeBoldBits) != 0;
}

bool UnicodeStyleIsUnderline() {
    return (state().style & kUnicodeUnderlineBits) != 0;
}

void UnicodeSetCompact(uint8_t compact) {
    state().compact = compact;
}

uint8_t UnicodeGetCompact() {
    return state().compact;
}

void UnicodeSetSpaceWidth(int width) {
    if (width < 1 || width > 20)
        ErrorBox("Unreasonable width of space character.", "UnicodeSetSpaceWidth()", 0);
    state().spaceWidth = width;
}

int UnicodeGetSpaceWidth() {
    return state().spaceWidth;
}

// The rows point into the mapped file and are not copied. Without a glyph the result is null and
// the measures are 0, except that a space reports its width. Any of the output pointers may be
// null.
const uint8_t* UnicodeGetGlyph(char16_t unit, int* xOffset, int* yOffset, int* width, int* height) {
    if (!state().loaded) LoadUnicodeFont();
    const State& s = state();
    int header[kGlyphHeaderSize] = {0, 0, 0, 0};
    const uint8_t* rows = nullptr;
    const std::span<const uint8_t> file = s.files[static_cast<size_t>(s.font)];
    if (unit == kSpace) {
        header[2] = s.spaceWidth;
    } else if (file.size() >= kOffsetTableSize) {
        // The table holds one four-byte offset per unit: that of U+0041 is at byte 260. Offset 0
        // means no glyph.
        const size_t offset = readU32(file, size_t{unit} * 4);
        // A glyph counts only when its header and every row lie inside the file.
        if (offset != 0 && offset <= file.size() - kGlyphHeaderSize) {
            // Each row is rounded up to whole bytes: 9 pixels by 12 rows take 2 * 12 = 24 bytes.
            const size_t size = size_t{file[offset + 3]} * ((size_t{file[offset + 2]} + 7) / 8);
            // Subtracting from the file size, which the test above keeps from going below zero,
            // avoids a sum that could overflow.
            if (size <= file.size() - offset - kGlyphHeaderSize) {
                // The bytes are read as signed, so that 0xFF is an offset of -1 and a glyph can
                // reach left of the pen or above the line.
                for (size_t i = 0; i < kGlyphHeaderSize; ++i)
                    header[i] = static_cast<int8_t>(file[offset + i]);
                rows = file.data() + offset + kGlyphHeaderSize;
            }
        }
    }
    if (xOffset != nullptr) *xOffset = header[0];
    if (yOffset != nullptr) *yOffset = header[1];
    if (width != nullptr) *width = header[2];
    if (height != nullptr) *height = header[3];
    return rows;
}
