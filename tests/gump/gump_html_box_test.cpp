/*
 * Drives a text box straight through its key, mouse and draw handlers, then checks its text,
 * selection, place and size, or the pixels it left in the back buffer. The clipboard, the last
 * place, the callbacks and the state of Shift are shared by the boxes, so the fixture resets them
 * around the tests. Most boxes come from makeBox, whose fixed size and known letter widths let a
 * caret move or a click be worked out by hand. The frame tests build boxes with a border instead
 * and paint the back buffer first, to see what the box covers and what it puts back.
 */
#include "gump/gump_helpers.h"
#include "gump/gump_html_box.h"
#include "gump/gump_manager.h"
#include "gump_controls_sandbox.h"
#include "platform/video.h"
#include "render/render_display.h"
#include "support/golden_picture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

// The small border set, nine 4 x 4 pieces: the corners round (a hole at the outer corner), the
// edges with a hole in the middle of their outer side, the centre solid.
std::map<uint32_t, vhtest::Art> borderArts() {
    const vhtest::Art corner = vhtest::artFromRows({".BBB", "BBBB", "BBBB", "BBBB"}, {{'B', 0x0421}});
    const vhtest::Art edge = vhtest::artFromRows({"B..B", "BBBB", "BBBB", "BBBB"}, {{'B', 0x0842}});
    const vhtest::Art side = vhtest::artFromRows({"BBBB", ".BBB", ".BBB", "BBBB"}, {{'B', 0x0842}});
    std::map<uint32_t, vhtest::Art> arts;
    // The pieces are numbered row by row from 3000, three to a row: 0, 2, 6 and 8 are the corners,
    // 1 and 7 the top and bottom edges, 3 and 5 the sides, 4 the centre.
    for (uint32_t piece : {0u, 2u, 6u, 8u}) arts[3000 + piece] = corner;
    arts[3001] = arts[3007] = edge;
    arts[3003] = arts[3005] = side;
    arts[3004] = vhtest::solidArt(4, 4, 0x0C63);
    return arts;
}

class HtmlBox : public vhtest::ControlsSandbox {
protected:
    void SetUp() override {
        ControlsSandbox::SetUp();
        startWith(borderArts());
        CHTMLBox::ResetClipboard();
        CHTMLBox::LastPlace() = {};
    }
    void TearDown() override {
        // A test may end with Shift still held, as the one on small resize steps does, and the key
        // state would carry over to the next test.
        shift(false);
        CHTMLBox::LastPlace() = {};
        // The callbacks installed by a test write into that test's own variables, so they are
        // taken out again here.
        SetHtmlBoxServices({});
        ControlsSandbox::TearDown();
    }
    // Letters advance 6 and spaces 8: in a 40-pixel box "abc def ghi" is three lines.
    CHTMLBox* makeBox(const char16_t* text, uint32_t style = 0) {
        // Without border and scroll bar the whole 40 x 36 is text, two lines of 18. "abc def"
        // needs 18 + 8 + 18 = 44 pixels and so breaks after the space.
        auto* box = new CHTMLBox(nullptr, 1, style | kHtmlBoxNoBorder | kHtmlBoxNoScrollBar, 0, true);
        box->SetText(text, 0x7FFF);
        box->SetRect(0, 0, 40, 36);
        box->placeholder = false;
        return box;
    }
    // Shift as the keys' state reads it once the queue has handed its message out.
    static void shift(bool down) {
        plat::Msg m;
        m.message = down ? plat::WM_KEYDOWN : plat::WM_KEYUP;
        m.wParam = plat::VK_SHIFT;
        plat::detail::noteRetrievedInput(m, 0, false);
    }
};

// Keys that type nothing arrive as 0xE000 plus their virtual key, such as 0xE025 for Left, and the
// others as their character. The lines start at indices 0, 4 and 8, so Down from 1 keeps the
// column and lands on 4 + 1 = 5. A selection may run backwards: from 6 to 2 it covers indices 2 to
// 5, "c de", and leaves "abf ghi". Tab puts in four spaces, and Escape sets both ends to -1
// without touching the text.
TEST_F(HtmlBox, KeyTable) {
    const struct {
        const char* name;
        int32_t selStart, selEnd;
        int32_t key;
        int32_t wantStart, wantEnd;
        const char16_t* wantText;
    } cases[] = {
        {"right", 0, 0, 0xE027, 1, 1, u"abc def ghi"},
        {"right at the end stays", 11, 11, 0xE027, 11, 11, u"abc def ghi"},
        {"left at the start stays", 0, 0, 0xE025, 0, 0, u"abc def ghi"},
        {"left", 5, 5, 0xE025, 4, 4, u"abc def ghi"},
        {"home", 6, 6, 0xE024, 0, 0, u"abc def ghi"},
        {"end", 2, 2, 0xE023, 11, 11, u"abc def ghi"},
        {"down a line", 1, 1, 0xE028, 5, 5, u"abc def ghi"},
        {"down on the last line stays", 9, 9, 0xE028, 9, 9, u"abc def ghi"},
        {"up a line", 5, 5, 0xE026, 1, 1, u"abc def ghi"},
        {"up on the first line collapses", 1, 2, 0xE026, 1, 1, u"abc def ghi"},
        {"backspace", 2, 2, 8, 1, 1, u"ac def ghi"},
        {"backspace at the start", 0, 0, 8, 0, 0, u"abc def ghi"},
        {"delete at the caret", 0, 0, 0xE02E, 0, 0, u"bc def ghi"},
        {"delete at the end", 11, 11, 0xE02E, 11, 11, u"abc def ghi"},
        {"delete a selection", 6, 2, 0xE02E, 2, 2, u"abf ghi"},
        {"typing replaces a selection", 0, 3, 'x', 1, 1, u"x def ghi"},
        {"enter", 3, 3, 13, 4, 4, u"abc\n def ghi"},
        {"tab", 0, 0, 9, 4, 4, u"    abc def ghi"},
        {"escape", 3, 3, 27, -1, -1, u"abc def ghi"},
    };
    for (const auto& c : cases) {
        // A new box for each row, as many of the keys change the text.
        CHTMLBox* box = makeBox(u"abc def ghi");
        box->selStart = c.selStart;
        box->selEnd = c.selEnd;
        box->OnChar(c.key);
        EXPECT_EQ(box->selStart, c.wantStart) << c.name;
        EXPECT_EQ(box->selEnd, c.wantEnd) << c.name;
        EXPECT_EQ(*box->Text(), std::u16string(c.wantText)) << c.name;
        delete box;
    }
}

TEST_F(HtmlBox, ReadOnlyAndSingleLine) {
    // This style refuses more than typing: the Right key does not move the caret either, so
    // selStart stays 1.
    CHTMLBox* readOnly = makeBox(u"abc", kHtmlNoCharHits);
    readOnly->selStart = readOnly->selEnd = 1;
    readOnly->OnChar('x');
    readOnly->OnChar(0xE027);
    EXPECT_EQ(*readOnly->Text(), u"abc");
    EXPECT_EQ(readOnly->selStart, 1);
    CHTMLBox* single = makeBox(u"abc", kHtmlSingleLine);
    single->selStart = single->selEnd = 3;
    // Enter puts a line feed into a normal box, as the key table shows; a single-line box drops it
    // and keeps its text.
    single->OnChar(13);
    EXPECT_EQ(*single->Text(), u"abc");
}

TEST_F(HtmlBox, InsertionLimitsHoldAfterTheInsertion) {
    // The text starts at 100 characters, one below what a single line can hold, so the next
    // character shows the last one taken and the one after it the first refused.
    CHTMLBox* single = makeBox(std::u16string(100, u'a').c_str(), kHtmlSingleLine);
    single->selStart = single->selEnd = 100;
    single->OnChar('b');
    EXPECT_EQ(single->Text()->size(), 101u) << "the 101st character is taken";
    single->OnChar('c');
    EXPECT_EQ(single->Text()->size(), 101u) << "the 102nd is refused";

    CHTMLBox* box = makeBox(u"short");
    box->selStart = box->selEnd = 0;
    const std::u16string paste(CHTMLBox::kMaxText, u'p');
    // The 5 characters already there count too: kMaxText + 5 is over the limit, and no part of the
    // paste goes in. With kMaxText - 5 the sum is exactly kMaxText, which is allowed.
    EXPECT_FALSE(box->InsertText(paste.c_str())) << "a paste past the limit is refused whole";
    EXPECT_EQ(*box->Text(), u"short");
    EXPECT_TRUE(box->InsertText(std::u16string(CHTMLBox::kMaxText - 5, u'p').c_str()));
}

TEST_F(HtmlBox, CutPasteAndScrollFollowingTheCaret) {
    CHTMLBox* box = makeBox(u"abc def ghi");
    box->selStart = 0;
    box->selEnd = 3;
    // With true, the removed text goes to the clipboard. That belongs to the class and not to the
    // box, hence the reset in SetUp.
    box->DeleteSelection(true);
    EXPECT_EQ(CHTMLBox::Clipboard(), u"abc");
    EXPECT_EQ(*box->Text(), u" def ghi");

    CHTMLBox* tall = makeBox(u"a\nb\nc\nd\ne");
    // Five lines of 18 make 90 pixels in a box of 36. End moves the caret to the last line and the
    // box scrolls just far enough to show it, 90 - 36 = 54; Home brings it back to 0.
    tall->selStart = tall->selEnd = 0;
    EXPECT_EQ(tall->scrollPos, 0);
    tall->OnChar(0xE023);
    // The last line starts at 72 and the box is 36 high: scrolled so that it shows at the bottom.
    EXPECT_EQ(tall->scrollPos, 72 + 18 - 36);
    tall->OnChar(0xE024);
    EXPECT_EQ(tall->scrollPos, 0);
}

TEST_F(HtmlBox, OnlySafeAddressesReachTheBrowser) {
    EXPECT_EQ(SafeBrowserAddress(u"http://example.test/a b"), "http://example.test/a%20b");
    EXPECT_EQ(SafeBrowserAddress(u"HTTPS://x.test/\u00e9"), "HTTPS://x.test/%C3%A9");
    EXPECT_EQ(SafeBrowserAddress(u"http://x.test/\"q\n"), "http://x.test/\"q%0A");
    EXPECT_EQ(SafeBrowserAddress(u"file:///etc/passwd"), "");
    EXPECT_EQ(SafeBrowserAddress(u"javascript:alert(1)"), "");

    // The callback captures nothing, so what it writes to has to be static. It is cleared because
    // a static keeps its value if the test is run again.
    static std::string opened;
    opened.clear();
    SetHtmlBoxServices({[](const char* url) { opened = url; }, nullptr});
    CHTMLBox* box = makeBox(u"<A HREF=\"http://h.test/x y\">go</A> <A HREF=\"mailto:a\">m</A>");
    // "go" covers x 0 to 11 and the space 12 to 19, so 2 lands on the first link and 22 on "m",
    // the second. The browser callback is not called for the mailto link, and opened stays empty.
    box->HandleLButtonUp(2, 2);
    EXPECT_EQ(opened, "http://h.test/x%20y");
    opened.clear();
    box->HandleLButtonUp(22, 2);
    EXPECT_EQ(opened, "") << "not an http address";
}

TEST_F(HtmlBox, OnlyTheQueueBoxAnswersATarget) {
    static int answered = 0;
    answered = 0;
    SetHtmlBoxServices({nullptr, [] { ++answered; }});
    CHTMLBox* box = makeBox(u"abc");
    // The same press is made twice, and just the queueBox flag differs between the two.
    box->HandleLButtonDown(2, 2);
    EXPECT_EQ(answered, 0);
    box->queueBox = true;
    box->HandleLButtonDown(2, 2);
    EXPECT_EQ(answered, 1);
}

// The pointer is pressed at (15, 15) and dragged to (25, 35), a step of (10, 20). A move adds it
// to the place, 100 + 10 and 100 + 20, and a resize to the size, 40 + 10 and 36 + 20. Dragging to
// x 0 would make the width 40 - 15 = 25, and the step is then dropped whole: the height stays 36
// although it would have grown.
TEST_F(HtmlBox, DragMovesOrResizesOnlyWhereTheBoxAllows) {
    const struct {
        const char* name;
        bool movable, resizable, shiftPress, shiftRelease;
        int32_t dragX, dragY;
        int32_t wantX, wantY, wantW, wantH;
    } cases[] = {
        {"a movable box follows the pointer", true, false, false, false, 25, 35, 110, 120, 40, 36},
        {"a plain box stays and selects", false, false, false, false, 25, 35, 100, 100, 40, 36},
        {"a movable box does not resize with Shift", true, false, true, false, 25, 35, 110, 120, 40, 36},
        {"Shift resizes a resizable box", false, true, true, false, 25, 35, 100, 100, 50, 56},
        {"a resize below 30 is ignored", false, true, true, false, 0, 35, 100, 100, 40, 36},
        {"letting Shift go turns a resize into a move", true, true, true, true, 25, 35, 110, 120, 40, 36},
    };
    for (const auto& c : cases) {
        // The last place is shared by the boxes, so what one row stored would be taken for the
        // result of the next.
        CHTMLBox::LastPlace() = {};
        CHTMLBox* box = makeBox(u"abc def ghi");
        box->SetRect(100, 100, 40, 36);
        box->movable = c.movable;
        box->resizable = c.resizable;
        shift(c.shiftPress);
        box->HandleLButtonDown(15, 15);
        // Shift is let go between the press and the drag, which shows that the drag looks at the
        // key again and does not rely on what the press saw.
        if (c.shiftRelease) shift(false);
        box->HandleMouseDrag(c.dragX, c.dragY);
        EXPECT_EQ(box->GetX(), c.wantX) << c.name;
        EXPECT_EQ(box->GetY(), c.wantY) << c.name;
        EXPECT_EQ(box->GetWidth(), c.wantW) << c.name;
        EXPECT_EQ(box->GetHeight(), c.wantH) << c.name;
        box->HandleLButtonUp(c.dragX, c.dragY);
        shift(false);
        EXPECT_FALSE(box->moving || box->resizing) << c.name << ": the release ends the drag";
        const CHTMLBox::Place place = CHTMLBox::LastPlace();
        const bool moved = c.wantX != 100, resized = c.wantW != 40;
        // 10, 10, 300 and 170 are the values of an empty Place. A move stores x and y and leaves
        // the size alone; a resize does the opposite.
        EXPECT_EQ(place.x, moved ? c.wantX : 10) << c.name << ": a move is remembered";
        EXPECT_EQ(place.y, moved ? c.wantY : 10) << c.name;
        EXPECT_EQ(place.width, resized ? c.wantW : 300) << c.name << ": a resize is remembered";
        EXPECT_EQ(place.height, resized ? c.wantH : 170) << c.name;
        if (!c.movable && !c.resizable) {
            EXPECT_GE(box->selEnd, 0) << c.name << ": the drag selected";
        }
        delete box;
    }
}

TEST_F(HtmlBox, ResizeKeepsGoingAfterATooSmallStep) {
    CHTMLBox* box = makeBox(u"abc");
    box->SetRect(0, 0, 40, 36);
    box->resizable = true;
    shift(true);
    box->HandleLButtonDown(30, 30);
    // A refused step must leave the press point at 30. Were it moved to 15, the next drag to 20
    // would count as 5 wider and give 45 instead of 40 - 10 = 30.
    box->HandleMouseDrag(15, 30);
    EXPECT_EQ(box->GetWidth(), 40) << "25 wide is too small";
    box->HandleMouseDrag(20, 30);
    EXPECT_EQ(box->GetWidth(), 30) << "30 is the least";
    // Counted from (20, 30), where the accepted step left the press point: 30 + 10 = 40 wide and
    // 36 + 10 = 46 high.
    box->HandleMouseDrag(30, 40);
    EXPECT_EQ(box->GetWidth(), 40) << "the press point moved with the last size";
    EXPECT_EQ(box->GetHeight(), 46);
    EXPECT_EQ(box->textRect.right, 40);
    EXPECT_EQ(box->textRect.bottom, 46) << "the text is laid out in the new size";
    box->HandleLButtonUp(30, 40);
}

// A bordered box over a patterned screen: the border's holes (colour 0) show the screen, the
// rest of the frame covers it.
TEST_F(HtmlBox, FrameColourZeroIsTransparent) {
    if (BackBufferPixels() == nullptr) CreateBackBuffer();
    ASSERT_NE(BackBufferPixels(), nullptr);
    auto* box =
        new CHTMLBox(nullptr, 1, kHtmlBoxSmallBorder | kHtmlBoxNoScrollBar | kHtmlNoCharHits, 0, true);
    box->SetText(u"ab", 0x7FFF);
    box->SetRect(2, 1, 20, 20);
    // Rows of the back buffer are w pixels apart, not 24, so both the painting and the copy below
    // step by w.
    const int32_t w = BackBufferWidth();
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 24; ++x) BackBufferPixels()[y * w + x] = (x + y) % 2 != 0 ? 0x1111 : 0x2222;
    box->Draw({0, 0, w, BackBufferHeight()});
    // The copy is larger than the box, which covers 2 to 21 across and 1 to 20 down, so a pixel
    // drawn outside the box shows in the picture too.
    vhtest::Canvas shown(24, 24);
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 24; ++x) shown.data()[y * 24 + x] = BackBufferPixels()[y * w + x];
    vhtest::expectGolden(
        "html_box_frame",
        shown.picture(
            {{0x1111, '-'}, {0x2222, '='}, {0x0421, 'c'}, {0x0842, 'e'}, {0x0C63, 'o'}, {0x7FFF, '#'}}));
}

// The queue box's look: small border and a scroll bar, whose thumb's art stands a pixel past the
// box's right edge. Each frame puts the world back there too, so the box never leaves a stripe.
TEST_F(HtmlBox, TheScrollBarsThumbLeavesTheWorldAsItWas) {
    std::map<uint32_t, vhtest::Art> arts = borderArts();
    for (uint32_t id = OptScrollBar::kArtUp; id <= OptScrollBar::kArtTrackTop; ++id)
        arts[id] = vhtest::solidArt(
            16, id == OptScrollBar::kArtTrackBottom || id == OptScrollBar::kArtTrackTop ? 8 : 16, 0x0C63);
    // Set after the loop, so that the thumb keeps a colour that no other art here has and can be
    // recognised by a single pixel.
    arts[OptScrollBar::kArtThumb] = vhtest::solidArt(16, 16, 0x5555);
    // SetUp has already started with the border alone; this start brings in the scroll bar's
    // pieces.
    startWith(arts);
    if (BackBufferPixels() == nullptr) CreateBackBuffer();
    ASSERT_NE(BackBufferPixels(), nullptr);
    auto* box = new CHTMLBox(nullptr, 1, kHtmlBoxSmallBorder | kHtmlNoCharHits, 0, true);
    box->SetText(u"ab", 0x7FFF);
    box->SetRect(100, 100, 80, 60);
    const int32_t w = BackBufferWidth(), h = BackBufferHeight();
    const size_t size = static_cast<size_t>(w) * h;
    // A colour that neither the art nor the text uses, so that a pixel left behind by the box
    // cannot be mistaken for the world.
    constexpr uint16_t kWorld = 0x0007;
    // Drawn without the presentation the back buffer keeps the picture: the thumb's last column.
    std::fill_n(BackBufferPixels(), size, kWorld);
    CGumpManager::DrawAllGumps({0, 0, w, h}, 0);
    // The box covers x 100 to 179, so column 180 is the first one past it. This check proves that
    // the thumb does reach there; without it the count below could pass with nothing to restore.
    EXPECT_EQ(BackBufferPixels()[120 * w + 180], 0x5555) << "the thumb's art past the box";
    std::fill_n(BackBufferPixels(), size, kWorld);
    // Drawn with the presentation this time: afterwards the whole buffer has to be world again, so
    // a single leftover pixel fails the count.
    CGumpManager::DrawAllGumps({0, 0, w, h}, 1);
    EXPECT_EQ(std::count(BackBufferPixels(), BackBufferPixels() + size, kWorld), static_cast<ptrdiff_t>(size))
        << "the box left its thumb's column in the world";
}

} // namespace
