/*
 * Drives a resizable text entry window with mouse presses and typed keys and checks its layout,
 * drawn pixels, minimised look and caret editing. SetUp loads the demo pictures as gump art before
 * a window is made, because the window takes its width from that art. Presses and OnChar change
 * the window's state, Draw turns the state into a frame, and GumpCurrentFrameBitmap reads the
 * frame back. A test must therefore call Draw after a change before it looks at pixels. Each test
 * deletes the windows it creates.
 */
#include "chat/chat_escalate.h"
#include "gump/gump_button.h"
#include "gump/gump_controls_sandbox.h"
#include "gump/gump_frame_art.h"
#include "mkworld_gumps.h"
#include "render/render_gump_art.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// The demo world's arts of the window, so that what is checked is what the demo shows.
class Escalate : public vhtest::ControlsSandbox {
protected:
    void SetUp() override {
        ControlsSandbox::SetUp();
        mkworld::GumpPictures pictures;
        mkworld::addLoginGumps(pictures, 7);
        mkworld::addChatGumps(pictures, 7);
        mkworld::addJournalGumps(pictures, 7);
        // Every picture keeps its own id here, so the window finds it under the same art number as
        // in the demo world.
        std::vector<fixtures::IndexedItem> items;
        for (const mkworld::GumpPicture& p : pictures)
            items.push_back(fixtures::gumpArtItem(p.id, p.image.width, p.image.height, p.image.pixels));
        startWith(std::move(items));
    }
    // With VH_DUMP_ESCALATE set, the window's frame as a PPM there, to look at.
    static void dump(CEscalateGump* window) {
        const char* path = std::getenv("VH_DUMP_ESCALATE");
        if (path == nullptr) return;
        const BitmapBuf bitmap = GumpCurrentFrameBitmap(window);
        // Binary mode keeps the newlines of the header single bytes on Windows too.
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << bitmap.width << " " << bitmap.height << "\n255\n";
        // Red sits in bits 10 to 14, green in 5 to 9 and blue in 0 to 4. The shift by 3 spreads
        // 0..31 over 0..248, so 0x7FFF becomes 248, 248, 248.
        for (uint16_t p : bitmap.pixels) {
            const char rgb[3] = {static_cast<char>(((p >> 10) & 31) << 3),
                                 static_cast<char>(((p >> 5) & 31) << 3), static_cast<char>((p & 31) << 3)};
            out.write(rgb, 3);
        }
    }
    static void type(CEscalateGump* window, std::u16string_view text) {
        for (char16_t c : text) window->OnChar(c);
    }
};

TEST_F(Escalate, TheWindowIsItsParchmentWithThumbButtonsAndGrip) {
    auto* window = new CEscalateGump(14, nullptr);
    EXPECT_EQ(window->GetWidth(), 300) << "as wide as art 2080";
    EXPECT_EQ(window->GetHeight(), 300);
    EXPECT_EQ(window->thumb->GetX(), 256);
    EXPECT_EQ(window->thumb->GetY(), 72);
    EXPECT_EQ(window->confirmButton->GetX(), 65);
    EXPECT_EQ(window->confirmButton->GetY(), 240);
    EXPECT_EQ(window->cancelButton->GetX(), 190);
    EXPECT_EQ(window->cancelButton->artOver, 2073u);
    EXPECT_EQ(window->resizeButton->GetX(), 137);
    EXPECT_EQ(window->resizeButton->artOver, 2095u);

    window->HandleLButtonDown(20, 20);
    window->HandleLButtonUp(20, 20);
    ASSERT_TRUE(window->editing);
    type(window, u"Stuck behind the mill");
    window->Draw({0, 0, 640, 480});
    dump(window);
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(window);
    int ink = 0;
    // The scan covers 18 rows and columns 40 to 249, which stops short of the thumb at x 256.
    for (int32_t y = window->TextTop(); y < window->TextTop() + 18; ++y)
        for (int32_t x = 40; x < 250; ++x)
            ink += bitmap.pixels[static_cast<size_t>(y) * bitmap.width + static_cast<size_t>(x)] ==
                   CEscalateGump::kInk;
    EXPECT_GT(ink, 20) << "the typed line in the window's ink";

    // Taller only, and no shorter than 260; the buttons keep to the bottom.
    window->Resize(500, 200, 0);
    EXPECT_EQ(window->GetWidth(), 300);
    EXPECT_EQ(window->GetHeight(), 260);
    EXPECT_EQ(window->confirmButton->GetY(), 200);
    delete window;
}

// Minimised, the window is its small picture alone and answers no press of its controls; a double
// click brings it back as it was.
TEST_F(Escalate, MinimisedItIsItsSmallPictureUntilADoubleClick) {
    auto* window = new CEscalateGump(14, nullptr);
    window->Minimize();
    int32_t w = 0, h = 0;
    GumpArt::GetSize(CEscalateGump::kArtMinimised, &w, &h);
    // With an art size of zero the comparisons below could pass with no picture loaded.
    ASSERT_GT(w, 0);
    EXPECT_EQ(window->ShownWidth(), w);
    EXPECT_EQ(window->ShownHeight(), h);
    window->Draw({0, 0, 640, 480});
    EXPECT_EQ(window->currentFrame, 1);
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(window);
    int lit = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) lit += bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x] != 0;
    EXPECT_GT(lit, w * h / 2) << "the picture is drawn into the minimised frame";
    // In the full window this point lies on the confirm button, whose corner is at 65, 240.
    EXPECT_EQ(window->GetGumpAt(65 + 2, 240 + 2, nullptr), nullptr) << "outside the picture";
    EXPECT_EQ(window->GetGumpAt(2, 2, nullptr), window) << "no control answers through it";

    window->HandleLButtonDown(2, 2);
    window->HandleLButtonUp(2, 2);
    EXPECT_FALSE(window->editing) << "a single press does not edit the minimised window";
    window->HandleLButtonDown(2, 2);
    window->HandleLButtonUp(2, 2);
    EXPECT_EQ(window->minimized, 0);
    EXPECT_EQ(window->ShownHeight(), 300);
    window->Draw({0, 0, 640, 480});
    EXPECT_EQ(window->currentFrame, 0);
    delete window;
}

TEST_F(Escalate, CaretKeysMoveAndEditAtTheCaret) {
    // The codes start at 0xE000, in Unicode's private use area, so they cannot be mistaken for
    // ordinary typed characters in OnChar.
    constexpr int32_t kHome = 0xE024, kEnd = 0xE023, kLeft = 0xE025, kRight = 0xE027, kUp = 0xE026,
                      kDown = 0xE028, kDelete = 0xE02E;
    // Rows start from "abc" with the caret at 3. In the second, Up goes to 0, Right to 1 and X
    // lands there, which leaves "aXbc" and caret 2. Backspace (8) at the start and Right at the
    // end do nothing, 13 adds a newline, and 9 and 0xE030 are ignored.
    struct Row {
        std::vector<int32_t> keys;
        std::u16string text;
        int32_t caret;
    } rows[] = {
        {{kHome, 'X'}, u"Xabc", 1},      {{kUp, kRight, 'X'}, u"aXbc", 2},
        {{kLeft, 8}, u"ac", 1},          {{kLeft, kLeft, kDelete}, u"ac", 1},
        {{kHome, 8, kDelete}, u"bc", 0}, {{kHome, kEnd, kDown, kRight, 13}, u"abc\n", 4},
        {{9, 0xE030}, u"abc", 3},
    };
    for (const Row& row : rows) {
        auto* window = new CEscalateGump(14, nullptr);
        type(window, u"abc");
        for (int32_t key : row.keys) window->OnChar(key);
        EXPECT_EQ(window->text, row.text);
        EXPECT_EQ(window->caret, row.caret);
        delete window;
    }
}

} // namespace
