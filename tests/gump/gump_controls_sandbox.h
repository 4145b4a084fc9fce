// A test of the controls in its own install: gump arts, a bitmap font, unicode fonts and hues written from
// descriptions, the data cache, fonts and hues started on them, and the gump framework reset before
// and after. A test window records what its controls tell it.
#pragma once

#include "core/data_cache_sandbox.h"
#include "fixtures/fonts_writer.h"
#include "fixtures/gump_art_writer.h"
#include "fixtures/hues_writer.h"
#include "fixtures/unifont_writer.h"
#include "gump/gump.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_targeting.h"
#include "gump/gump_test_hooks.h"
#include "platform/app.h"
#include "render/render_font_manager.h"
#include "render/render_hues.h"
#include "render/render_test_hooks.h"
#include "render/render_unicode_font.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vhtest {

// A gump art to write: width x height pixels, 0 transparent.
struct Art {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> pixels;
};

inline Art solidArt(int32_t width, int32_t height, uint16_t colour) {
    return {width, height, std::vector<uint16_t>(static_cast<size_t>(width * height), colour)};
}

// Rows of characters: '.' transparent, any other the legend's colour.
inline Art artFromRows(const std::vector<std::string_view>& rows, const std::map<char, uint16_t>& legend) {
    Art art{static_cast<int32_t>(rows.empty() ? 0 : rows[0].size()), static_cast<int32_t>(rows.size()), {}};
    for (std::string_view row : rows)
        for (char c : row) art.pixels.push_back(c == '.' ? uint16_t{0} : legend.at(c));
    return art;
}

// A 16-bit bitmap as gumps keep their frames.
class Bitmap {
public:
    Bitmap(int32_t width, int32_t height, uint16_t fill = 0)
        : frame_(static_cast<size_t>(width * height) + 2, fill) {
        frame_[0] = static_cast<uint16_t>(width);
        frame_[1] = static_cast<uint16_t>(height);
    }
    BitmapBuf buf() { return FrameBitmap(frame_.data()); }
    int32_t width() const { return frame_[0]; }
    int32_t height() const { return frame_[1]; }
    uint16_t at(int32_t x, int32_t y) const { return frame_[2 + static_cast<size_t>(y * width() + x)]; }

private:
    std::vector<uint16_t> frame_;
};

// One character per pixel: '.' for 0, the legend's character for its colours, '?' for any other.
inline std::string picture(const BitmapBuf& bitmap, const std::map<uint16_t, char>& legend) {
    std::string out;
    for (int32_t y = 0; y < bitmap.height; ++y) {
        for (int32_t x = 0; x < bitmap.width; ++x) {
            const uint16_t p = bitmap.pixels[static_cast<size_t>(y * bitmap.width + x)];
            const auto it = legend.find(p);
            out += p == 0 ? '.' : it != legend.end() ? it->second : '?';
        }
        out += '\n';
    }
    return out;
}

// A window that is hit everywhere and writes down what its children tell it.
class TestWindow : public CGump {
public:
    TestWindow(int32_t x, int32_t y, int32_t w, int32_t h) : CGump(x, y, 0, nullptr, 1, w, h) {}
    bool HasTransparentKey() const override { return false; }

    void OnChildKey(CGump*) override { log.push_back("key"); }
    void OnTab() override { log.push_back("tab"); }
    void OnEnter() override { log.push_back("enter"); }
    void OnEscape() override { log.push_back("escape"); }
    void OnChildSelect(CGump*) override { log.push_back("select"); }
    void OnChildActivate(CGump*) override { log.push_back("activate"); }
    void OnChildDropDown(CGump*) override { log.push_back("dropdown"); }
    void HandleButtonPress(int32_t id) override { log.push_back("button " + std::to_string(id)); }
    void OnThumbDrag(int32_t position, int32_t range, CGump*) override {
        log.push_back("drag " + std::to_string(position) + "/" + std::to_string(range));
    }
    void OnThumbRelease(int32_t position, int32_t range, CGump*) override {
        log.push_back("release " + std::to_string(position) + "/" + std::to_string(range));
    }
    void HandleRButtonUp(int32_t x, int32_t y) override {
        log.push_back("right " + std::to_string(x) + "," + std::to_string(y));
    }

    // The entries since the last call.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
};

class ControlsSandbox : public DataCacheSandbox {
protected:
    void SetUp() override {
        DataCacheSandbox::SetUp();
        ResetUnicodeFonts();
        ResetGump();
        plat::crtSrand(1);
    }

    // A target cursor of the test's own, as the application would install it.
    static inline bool g_TargetShown = false;
    static inline TargetPicked g_TargetPicked = nullptr;
    static void installTargetCursor() {
        SetTargetCursor({[] { return g_TargetShown; },
                         [](TargetPicked picked) {
                             g_TargetShown = true;
                             g_TargetPicked = picked;
                         },
                         [] {
                             g_TargetShown = false;
                             g_TargetPicked = nullptr;
                         }});
    }

    void TearDown() override {
        ResetGump();
        FontManager::shutdown();
        ResetUnicodeFonts();
        HueManager::g_pHueManager.reset();
        SetTargetCursor({});
        g_TargetShown = false;
        g_TargetPicked = nullptr;
        DataCacheSandbox::TearDown();
    }

    // Writes the arts, the fonts and the hues, then starts the data cache, the fonts and the hues.
    void startWith(const std::map<uint32_t, Art>& arts) {
        std::vector<fixtures::IndexedItem> items;
        for (const auto& [id, art] : arts)
            items.push_back(fixtures::gumpArtItem(id, art.width, art.height, art.pixels));
        startWith(std::move(items));
    }
    void startWith(std::vector<fixtures::IndexedItem> arts) {
        installRequired(Where::HD);
        fixtures::IndexDataDescription gumps;
        gumps.items = std::move(arts);
        ASSERT_TRUE(fixtures::writeGumpArtFiles(hd(), gumps));
        fixtures::FontsDescription fonts;
        fonts.slots.assign(static_cast<size_t>(fontSlots), font);
        ASSERT_TRUE(fixtures::writeBytes(hd() / "fonts.mul", fixtures::buildFonts(fonts)));
        ASSERT_TRUE(fixtures::writeUnicodeFonts(hd(), std::array{unicodeFont, unicodeFont, unicodeFont}));
        std::vector<fixtures::HueRecord> hues;
        for (uint16_t k = 0; k < HueManager::kHueCount; ++k)
            hues.push_back(fixtures::rampHue(static_cast<uint16_t>(0x100 + k)));
        ASSERT_TRUE(fixtures::writeBytes(hd() / "hues.mul", fixtures::buildHuesFile(hues)));
        start();
        FontManager::startup();
        MakeHueManagerForTest();
    }

    // Fonts 0 to fontSlots - 1 are written, each the font below.
    int fontSlots = 4;
    // Every code 32 to 255 a 6 x 10 block (baseline 2) except those the test changes; '*' is 4 wide.
    fixtures::BitmapFont font = [] {
        fixtures::BitmapFont f = fixtures::blockFont(32, 255, 6, 10, 2, 0x7FFF);
        f.glyphs['*'] = fixtures::blockFont('*', '*', 4, 10, 2, 0x7FFF).glyphs['*'];
        return f;
    }();
    // Every printable ASCII unit a 5 x 12 block (advance 6); U+0020 has no glyph and advances by the
    // space width.
    fixtures::UnicodeFontDescription unicodeFont = [] {
        fixtures::UnicodeFontDescription f;
        for (char16_t c = 0x21; c < 0x7F; ++c) {
            fixtures::UnicodeGlyph g;
            g.width = 5;
            g.height = 12;
            g.rows.assign(12, 0xF8);
            f.glyphs[c] = g;
        }
        return f;
    }();
};

} // namespace vhtest
