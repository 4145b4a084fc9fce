// The journal window on the demo world's arts: where ScrollToNewest leaves the view over lines of
// several heights and the thumb with it, the follow button holding the view, the arrows at the
// ends, the thumb at its ends and over an empty journal, a dropped first line, and resizing
// through the outline.
#include "windows/windows_journal_gump.h"

#include "core/config_file.h"
#include "gump/gump_button.h"
#include "gump/gump_controls_sandbox.h"
#include "gump/gump_helpers.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "mkworld_gumps.h"
#include "render/render_display.h"
#include "render/render_font_manager.h"
#include "render/render_test_hooks.h"
#include "render/render_unicode_font.h"
#include "windows/windows_journal.h"
#include "windows/windows_profile_gump.h"
#include "windows/windows_resize_gump.h"
#include "windows/windows_tips_gump.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class JournalWindow : public vhtest::ControlsSandbox {
protected:
    void SetUp() override {
        fontSlots = 10;
        ControlsSandbox::SetUp();
        savedWidth_ = g_GameAreaWidth;
        savedHeight_ = g_GameAreaHeight;
        SetGameAreaSizeForTest(640, 480);
        mkworld::GumpPictures pictures;
        mkworld::addChatGumps(pictures, 1);
        mkworld::addJournalGumps(pictures, 1);
        std::vector<fixtures::IndexedItem> arts;
        for (const mkworld::GumpPicture& p : pictures)
            arts.push_back(fixtures::gumpArtItem(p.id, p.image.width, p.image.height, p.image.pixels));
        startWith(std::move(arts));
        // As start-up does.
        LoadUnicodeFont();
        InstallJournalWindows();
    }
    void TearDown() override {
        CGumpManager::CloseAllGumps();
        SetResizeFrameFactory(nullptr);
        TextManager::shutdown();
        SetGameAreaSizeForTest(savedWidth_, savedHeight_);
        ControlsSandbox::TearDown();
    }

    static CTextGump* open() {
        auto* window = new CTextGump(10, 10);
        CGumpManager::AddGump(window, nullptr, 0);
        return window;
    }
    static int32_t textWidth(const CTextGump& w) { return w.TextColumnRight() - w.TextColumnLeft() + 1; }
    static int32_t heightOf(const CTextGump& w, const JournalLine* line) {
        return JournalLineHeight(*line, textWidth(w));
    }
    // Pixels from the view's top to the end of the newest line.
    static int32_t shownToEnd(const CTextGump& w) {
        int32_t sum = -w.TextPixelOffset();
        for (const JournalLine* l = w.FirstVisibleLine(); l != nullptr; l = l->newer) sum += heightOf(w, l);
        return sum;
    }
    static void add(const std::string& text) { TextManager::AddJournalText(text.c_str(), 5); }
    static void addMixed(int count) {
        for (int i = 0; i < count; ++i) {
            if (i % 3 == 1) {
                add("line " + std::to_string(i) + " " + std::string(90, 'w'));
            } else if (i % 3 == 2) {
                const std::u16string text = u"unicode " + std::u16string(40, u'u');
                TextManager::AddUnicodeJournalText(text.c_str(), 33);
            } else {
                add("line " + std::to_string(i));
            }
        }
    }

    int32_t savedWidth_ = 0, savedHeight_ = 0;
};

TEST_F(JournalWindow, ScrollToNewestEndsTheNewestLineAtTheFootAndTheThumbFollows) {
    CTextGump* window = open();
    const int32_t room = 300 - 78 - 68 - 4;
    // An empty journal: nothing shown, the thumb at the top.
    EXPECT_EQ(window->FirstVisibleLine(), nullptr);
    EXPECT_EQ(window->thumb->y, window->thumb->minY);

    // Fewer lines than fill the window start at the oldest.
    addMixed(3);
    EXPECT_EQ(window->FirstVisibleLine(), TextManager::Oldest());
    EXPECT_EQ(window->TextPixelOffset(), 0);

    addMixed(30);
    const JournalLine* newest = TextManager::Newest();
    ASSERT_GT(heightOf(*window, newest), heightOf(*window, TextManager::Oldest()));
    EXPECT_EQ(shownToEnd(*window), room);
    EXPECT_GE(window->TextPixelOffset(), 0);
    EXPECT_LT(window->TextPixelOffset(), heightOf(*window, window->FirstVisibleLine()));
    const int32_t thumbAtEnd = window->thumb->y;
    EXPECT_GT(thumbAtEnd, window->thumb->minY + (window->thumb->maxY - window->thumb->minY) / 2);
    EXPECT_LE(thumbAtEnd, window->thumb->maxY);

    // Held (the up arrow), new lines leave the view and its thumb where they are.
    window->upArrow->HandleLButtonDown(0, 0);
    window->upArrow->HandleLButtonUp(0, 0);
    EXPECT_TRUE(window->Held());
    const JournalLine* first = window->FirstVisibleLine();
    const int32_t offset = window->TextPixelOffset();
    add("one more");
    EXPECT_EQ(window->FirstVisibleLine(), first);
    EXPECT_EQ(window->TextPixelOffset(), offset);
    EXPECT_NE(shownToEnd(*window), room);

    // Releasing the follow button scrolls back to the newest.
    window->followButton->HandleLButtonDown(0, 0);
    window->followButton->HandleLButtonUp(0, 0);
    EXPECT_FALSE(window->Held());
    EXPECT_EQ(shownToEnd(*window), room);
}

TEST_F(JournalWindow, ArrowsAndThumbStopAtTheEnds) {
    CTextGump* window = open();
    addMixed(20);
    const JournalLine* newest = TextManager::Newest();
    // Down at the end keeps the newest's last pixel row at the top, and holds the view.
    for (int i = 0; i < 200; ++i) window->ScrollBy(CTextGump::kArrowStep);
    EXPECT_EQ(window->FirstVisibleLine(), newest);
    EXPECT_EQ(window->TextPixelOffset(), heightOf(*window, newest) - 1);
    EXPECT_TRUE(window->Held());
    for (int i = 0; i < 400; ++i) window->ScrollBy(-CTextGump::kArrowStep);
    EXPECT_EQ(window->FirstVisibleLine(), TextManager::Oldest());
    EXPECT_EQ(window->TextPixelOffset(), 0);

    const struct {
        int32_t position, range;
        bool newestEnd;
    } drags[] = {{0, 100, false}, {1, 100, false}, {100, 100, true}, {5, 0, false}, {-3, 100, false}};
    for (const auto& d : drags) {
        window->OnThumbDrag(d.position, d.range, window->thumb);
        EXPECT_EQ(window->FirstVisibleLine(), d.newestEnd ? newest : TextManager::Oldest()) << d.position;
        EXPECT_EQ(window->TextPixelOffset(), d.newestEnd ? heightOf(*window, newest) - 1 : 0) << d.position;
    }
    // Half way shows a line in the middle of the journal.
    window->OnThumbDrag(50, 100, window->thumb);
    int index = 0;
    for (const JournalLine* l = TextManager::Oldest(); l != window->FirstVisibleLine(); l = l->newer) ++index;
    EXPECT_GT(index, 5);
    EXPECT_LT(index, 15);
}

TEST_F(JournalWindow, AnEmptyJournalTakesEveryScroll) {
    CTextGump* window = open();
    window->ScrollBy(CTextGump::kArrowStep);
    window->ScrollBy(-CTextGump::kArrowStep);
    window->OnThumbDrag(10, 0, window->thumb);
    window->OnThumbDrag(10, 20, window->thumb);
    window->HandleLButtonDown(window->width - 30, 100);
    window->HandleLButtonUp(window->width - 30, 100);
    EXPECT_EQ(window->FirstVisibleLine(), nullptr);
    EXPECT_EQ(window->thumb->y, window->thumb->minY);
}

TEST_F(JournalWindow, ADroppedFirstLineMovesTheViewOn) {
    CTextGump* window = open();
    addMixed(kMaxJournalLines);
    window->OnThumbDrag(0, 10, window->thumb);
    ASSERT_EQ(window->FirstVisibleLine(), TextManager::Oldest());
    const JournalLine* second = TextManager::Oldest()->newer;
    add("past the hundredth");
    EXPECT_EQ(window->FirstVisibleLine(), second);
}

TEST_F(JournalWindow, TheOutlineResizesTheWindowAtTheRelease) {
    CTextGump* window = open();
    addMixed(20);
    CButtonGump* down = window->downArrow;
    const int32_t downY = down->y, thumbEnd = window->thumb->maxY, width = window->width;
    // The resize button: the outline starts under the pointer and takes the capture.
    MouseManager::SetMousePos(window->x + 140, window->y + 290);
    StartResizeTextGumpCallback(window);
    auto* outline = dynamic_cast<CResizeGump*>(MouseManager::GetCapture());
    ASSERT_NE(outline, nullptr);
    EXPECT_FALSE(outline->IsPointInGump(5, 5));
    EXPECT_FALSE(outline->IsDisposable());
    EXPECT_EQ(outline->OutlineWidth(), width);
    EXPECT_EQ(outline->OutlineHeight(), 290);

    // The width is fixed; the height keeps within 220 and the foot of the game area less 20.
    const struct {
        int32_t x, y, height;
    } drags[] = {{-50, -50, 220}, {500, 1000, 480 - 10 - 20}, {77, 333, 333}};
    for (const auto& d : drags) {
        outline->HandleMouseDrag(d.x, d.y);
        EXPECT_EQ(outline->OutlineWidth(), width);
        EXPECT_EQ(outline->OutlineHeight(), d.height);
    }
    EXPECT_EQ(window->height, 300);
    outline->HandleLButtonUp(9999, 9999);
    EXPECT_EQ(MouseManager::GetCapture(), nullptr);
    EXPECT_EQ(window->height, 333);
    EXPECT_EQ(down->y, downY + 33);
    EXPECT_EQ(window->thumb->maxY, thumbEnd + 33);
    EXPECT_EQ(shownToEnd(*window), 333 - 78 - 68 - 4);
}

TEST_F(JournalWindow, TheOutlineKeepsEvenWidthsAndOutlivesClosingDisposables) {
    CGump* window = open();
    // A free outline: odd limits and pointer widths are taken one larger.
    auto* outline = new CResizeGump(0, 0, 100, 100, 41, 30, 201, 300, window, 0);
    CGumpManager::AddGump(outline, nullptr, 0);
    const struct { int32_t x, width; } drags[] = {{10, 42}, {77, 78}, {80, 80}, {999, 202}};
    for (const auto& d : drags) {
        outline->HandleMouseDrag(d.x, 50);
        EXPECT_EQ(outline->OutlineWidth(), d.width) << d.x;
    }
    // Closing the disposable windows takes the target and leaves the outline; the release then
    // only removes the outline.
    CGumpManager::CloseDisposableGumps();
    EXPECT_EQ(MouseManager::GetCapture(), outline);
    EXPECT_EQ(CGumpManager::GetTopGump(), outline);
    outline->HandleLButtonUp(0, 0);
    EXPECT_EQ(MouseManager::GetCapture(), nullptr);
}

} // namespace

namespace {

using ScrollWindows = JournalWindow;

TEST_F(ScrollWindows, TheOwnProfileTakesTypingUpToItsLimitAndSendsOnlyAChange) {
    // A received profile longer than the store is cut at it, and shown whole up to there.
    const std::u16string longText(1100, u'a');
    auto* own = new CProfileGump(std::string(2000, 't'), u"fixed", longText, true, 0x100);
    EXPECT_EQ(own->ProfileText().size(), CProfileGump::kMaxUnits);
    delete own;

    own = new CProfileGump("Wanderer", u"", u"Walks.", true, 0x100);
    EXPECT_EQ(FindProfileGump(0x100), own);
    EXPECT_FALSE(own->Editing());
    own->OnChar('x');
    EXPECT_EQ(own->ProfileText(), u"Walks.") << "no typing before the click";
    own->HandleLButtonDown(100, 150);
    own->HandleLButtonUp(100, 150);
    EXPECT_TRUE(own->Editing());
    EXPECT_EQ(CGumpManager::GetFocusGump(), own);

    const struct {
        std::vector<int32_t> keys;
        std::u16string text;
    } edits[] = {
        {{'!'}, u"Walks.!"},
        {{8}, u"Walks."},
        {{0xE024, 'A', 0xE027, 0xE02E}, u"AWlks."},
        {{0xE023, 9, 0xE025, 8}, u"AWlk."},
        {{0xE026, 0xE02E, 0xE028, 13}, u"Wlk.\r"},
    };
    for (const auto& e : edits) {
        for (const int32_t key : e.keys) own->OnChar(key);
        EXPECT_EQ(own->ProfileText(), e.text);
    }
    // Back to the opening text: nothing to send.
    for (int i = 0; i < 5; ++i) own->OnChar(8);
    for (const char16_t c : std::u16string(u"Walks.")) own->OnChar(c);
    EXPECT_EQ(own->ProfileText(), u"Walks.");
    EXPECT_FALSE(own->UpdateWanted());

    // 511 units take no more.
    for (size_t i = own->ProfileText().size(); i < CProfileGump::kMaxTyped; ++i) own->OnChar('z');
    own->OnChar('z');
    EXPECT_EQ(own->ProfileText().size(), CProfileGump::kMaxTyped);
    EXPECT_TRUE(own->UpdateWanted());
    // The caret stays in view: the long text scrolled the window.
    EXPECT_GT(own->Scroll(), 0);

    // Escape ends editing.
    own->OnChar(27);
    EXPECT_FALSE(own->Editing());
    EXPECT_EQ(CGumpManager::GetFocusGump(), nullptr);
}

TEST_F(ScrollWindows, AnotherCharactersProfileTakesNoFocusAndASecondMessageKeepsTheWindow) {
    ShowProfile(0x200, "Villager", u"A fixed line.", u"Sells bread.");
    CProfileGump* other = FindProfileGump(0x200);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->Editable());
    other->HandleLButtonDown(100, 150);
    other->HandleLButtonUp(100, 150);
    other->OnChar('x');
    EXPECT_FALSE(other->Editing());
    EXPECT_EQ(CGumpManager::GetFocusGump(), nullptr);
    EXPECT_EQ(other->ProfileText(), u"Sells bread.");

    ShowProfile(0x200, "Villager", u"", u"Changed.");
    EXPECT_EQ(FindProfileGump(0x200), other);
    EXPECT_EQ(other->ProfileText(), u"Sells bread.");
    // The thumb over a window with nothing to scroll divides by nothing.
    other->OnThumbDrag(5, 0, other->thumb);
    other->OnThumbDrag(5, 10, other->thumb);
    EXPECT_EQ(other->Scroll(), 0);
}

std::vector<uint8_t> tipBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST_F(ScrollWindows, TipTextsWrapIntoBoundedRows) {
    // Block glyphs are 6 wide and 2 apart: 214 pixels hold 27 characters.
    const std::string word(40, 'w');
    const struct {
        std::string text;
        std::vector<std::string> rows;
    } cases[] = {
        {"", {}},
        {"a", {}},
        {"Hello\r\nWorld", {"Hello", "World"}},
        {"Two\r\rbreaks", {"Two", "", "breaks"}},
    };
    for (const auto& c : cases) EXPECT_EQ(WrapTipText(tipBytes(c.text)), c.rows) << c.text;

    // A long text wraps at spaces, which no row keeps.
    const std::vector<std::string> wrapped =
        WrapTipText(tipBytes("the road north is open again so sign the notice"));
    ASSERT_GT(wrapped.size(), 1u);
    std::string joined;
    for (const std::string& row : wrapped) {
        EXPECT_LE(FontManager::GetStringWidthN(6, static_cast<int>(row.size()), row.c_str()), 214) << row;
        EXPECT_NE(row.front(), ' ');
        joined += (joined.empty() ? "" : " ") + row;
    }
    EXPECT_EQ(joined, "the road north is open again so sign the notice");

    // A word wider than the window loses no character; rows and row lengths stay in the store.
    std::string many;
    for (int i = 0; i < 150; ++i) many += word + "\r";
    const std::vector<std::string> rows = WrapTipText(tipBytes(many));
    EXPECT_EQ(rows.size(), kMaxTipRows);
    for (const std::string& row : rows) EXPECT_LE(row.size(), kMaxTipRowLength);
    EXPECT_EQ(rows[0].size() + rows[1].size(), word.size());
}

TEST_F(ScrollWindows, ANoticeOpensAtItsCornerWithoutTipControlsAndATipRemembersTheSwitch) {
    const std::string text = "A notice for travellers";
    ShowTip(2, 7, tipBytes(text));
    CTipsGump* notice = dynamic_cast<CTipsGump*>(CGumpManager::GetTopGump());
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->IsTip());
    EXPECT_EQ(notice->x, 20);
    EXPECT_EQ(notice->y, 20);
    EXPECT_EQ(notice->previous, nullptr);
    EXPECT_EQ(notice->dontShow, nullptr);
    EXPECT_EQ(notice->Rows(), std::vector<std::string>{text});
    delete notice;

    // Kind 1 is the version number alone.
    ShowTip(1, 31, tipBytes("ignored"));
    EXPECT_EQ(g_ConfigOptions.currentVer, 31);
    EXPECT_EQ(CGumpManager::GetTopGump(), nullptr);

    g_ConfigOptions.showTips = true;
    std::string rows;
    for (int i = 0; i < 40; ++i) rows += "row " + std::to_string(i) + "\r";
    ShowTip(0, 12, tipBytes(rows));
    EXPECT_EQ(g_ConfigOptions.lastTip, 12);
    CTipsGump* tip = dynamic_cast<CTipsGump*>(CGumpManager::GetTopGump());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->x, 200);
    EXPECT_EQ(tip->y, 100);
    ASSERT_NE(tip->dontShow, nullptr);
    EXPECT_FALSE(tip->dontShow->isOn);
    // The thumb's ends, and a range of 0.
    tip->OnThumbDrag(100, 100, tip->thumb);
    EXPECT_EQ(tip->FirstRow(), 39u);
    tip->OnThumbDrag(50, 100, tip->thumb);
    EXPECT_EQ(tip->FirstRow(), 20u);
    tip->OnThumbDrag(50, 0, tip->thumb);
    EXPECT_EQ(tip->FirstRow(), 0u);
    tip->dontShow->isOn = true;
    delete tip;
    EXPECT_FALSE(g_ConfigOptions.showTips);
}

} // namespace
