// A font test in its own install: fonts written into the HD folder from descriptions, the font
// managers started on them and shut down afterwards, with the style state back at its start.
#pragma once

#include "fixtures/fonts_writer.h"
#include "fixtures/le_writer.h"
#include "fixtures/unifont_writer.h"
#include "render/render_font_manager.h"
#include "render/render_unicode_font.h"
#include "support/file_manager_sandbox.h"

#include <array>
#include <gtest/gtest.h>

namespace vhtest {

class FontSandbox : public FileManagerSandbox {
protected:
    void SetUp() override {
        FileManagerSandbox::SetUp();
        ResetUnicodeFonts();
    }

    void TearDown() override {
        FontManager::shutdown();
        FileManagerSandbox::TearDown();
    }

    void writeFonts(const fixtures::FontsDescription& fonts) {
        ASSERT_TRUE(fixtures::writeBytes(hd() / "fonts.mul", fixtures::buildFonts(fonts)));
    }
    // The same font in every given slot.
    void writeFonts(const fixtures::BitmapFont& font, int slots) {
        fixtures::FontsDescription fonts;
        fonts.slots.assign(static_cast<size_t>(slots), font);
        writeFonts(fonts);
    }
    void writeUnicodeFonts(const std::array<fixtures::UnicodeFontDescription, 3>& fonts) {
        ASSERT_TRUE(fixtures::writeUnicodeFonts(hd(), fonts));
    }
    void writeUnicodeFont(const fixtures::UnicodeFontDescription& font) {
        writeUnicodeFonts({font, font, font});
    }
};

} // namespace vhtest
