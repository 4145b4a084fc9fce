// The options scroll bar over its window, and the resize callbacks through a registered frame.
#include "gump/gump_button.h"
#include "gump/gump_helpers.h"
#include "gump/gump_mouse_manager.h"
#include "gump_controls_sandbox.h"
#include "render/render_display.h"
#include "render/render_test_hooks.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records each call from the bar as text, so a test can compare the order and the values of the
// calls in one expectation. Line id 0 stands for the up arrow and 1 for the down arrow.
class ScrollWindow : public vhtest::TestWindow, public OptScrollBarOwner {
public:
    ScrollWindow() : TestWindow(100, 50, 300, 200) {}
    void ScrollByLine(int32_t id, OptScrollBar*) override { log.push_back("line " + std::to_string(id)); }
    void SetScrollFromThumb(int32_t position, int32_t range, OptScrollBar*) override {
        log.push_back("thumb " + std::to_string(position) + "/" + std::to_string(range));
    }
};

// The text area, 120 x 90, is smaller than the window, 200 x 150, so an outline made from the one
// cannot pass for an outline made from the other.
class ChatWindow : public vhtest::TestWindow, public ChatTextArea {
public:
    ChatWindow() : TestWindow(20, 30, 200, 150) {}
    int32_t GetTextAreaWidth() const override { return 120; }
    int32_t GetTextAreaHeight() const override { return 90; }
};

class Helpers : public vhtest::ControlsSandbox {
protected:
    void SetUp() override {
        ControlsSandbox::SetUp();
        // The game area size is global, so it is kept here and put back in TearDown for the tests
        // that run afterwards.
        savedWidth_ = g_GameAreaWidth;
        savedHeight_ = g_GameAreaHeight;
        SetGameAreaSizeForTest(640, 480);
        // The eight colours differ in their low four bits, 1 to 8, which lets a test name the art
        // under a pixel by a single digit.
        startWith({{250, vhtest::solidArt(16, 16, 0x0101)},
                   {251, vhtest::solidArt(16, 16, 0x0102)},
                   {252, vhtest::solidArt(16, 16, 0x0103)},
                   {253, vhtest::solidArt(16, 16, 0x0104)},
                   {254, vhtest::solidArt(16, 16, 0x0105)},
                   {255, vhtest::solidArt(16, 8, 0x0106)},
                   {256, vhtest::solidArt(16, 16, 0x0107)},
                   {257, vhtest::solidArt(16, 8, 0x0108)}});
    }
    void TearDown() override {
        SetGameAreaSizeForTest(savedWidth_, savedHeight_);
        ControlsSandbox::TearDown();
    }

private:
    int32_t savedWidth_ = 0, savedHeight_ = 0;
};

TEST_F(Helpers, TheScrollBarPaintsItsTrackAndPlacesItsArrowsAndThumb) {
    auto* window = new ScrollWindow;
    CGumpManager::AddGump(window, nullptr, 0);
    auto* bar = new OptScrollBar(window);
    EXPECT_EQ(bar->GetParent(), window);
    bar->Layout(100, 10, 100);
    EXPECT_EQ(bar->width, 16);
    EXPECT_EQ(bar->height, 100);
    const BitmapBuf track = GumpFrameBitmap(bar);
    std::string rows;
    // Reads the first pixel of each row, at index y * 16 because the bar is 16 wide, and turns its
    // low four bits into a digit: 0x0108 of art 257 becomes '8'.
    for (int32_t y = 0; y < 100; ++y)
        rows += static_cast<char>('0' + (track.pixels[static_cast<size_t>(y * 16)] & 0xF));
    // Top cap 8 rows, the middle repeated and cut 8 rows above the foot, the bottom cap there.
    EXPECT_EQ(rows, std::string(8, '8') + std::string(84, '7') + std::string(8, '6'));
    // The arrows are 16 high, so the lower one starts at 100 - 16 = 84. The thumb, also 16 high,
    // moves between them, from 16 to 84 - 16 = 68.
    EXPECT_EQ(bar->upArrow->y, 0);
    EXPECT_EQ(bar->downArrow->y, 84);
    EXPECT_EQ(bar->thumb->minY, 16);
    EXPECT_EQ(bar->thumb->maxY, 68);

    // With the range taken as 1, value 1 is the full travel: 16 + 52 * 1 / 1 = 68.
    bar->SetValue(1, 0);
    EXPECT_EQ(bar->thumb->y, 68) << "a range of 0 counts as 1";
    bar->SetValue(0, 0);
    EXPECT_EQ(bar->thumb->y, 16);

    // A new layout makes a new thumb; the bar keeps three children.
    bar->Layout(100, 10, 60);
    // A thumb left over from the first layout would make this count four. The new travel ends at
    // 60 - 16 - 16 = 28.
    int children = 0;
    for (CGump* child = bar->firstChild; child != nullptr; child = child->next) ++children;
    EXPECT_EQ(children, 3);
    EXPECT_EQ(bar->thumb->maxY, 28);
}

TEST_F(Helpers, HoldingThePressOnTheTrackStepsOneLineAtATime) {
    auto* window = new ScrollWindow;
    CGumpManager::AddGump(window, nullptr, 0);
    auto* bar = new OptScrollBar(window);
    bar->Layout(100, 10, 100);
    // The bar's track on the screen: x 200, rows 60 to 159; the thumb covers rows 76-91.
    MouseManager::OnLButtonDown(205, 120);
    // The bar takes the capture itself, while pressedArrow remembers which arrow the press counts
    // for. Row 120 lies below the thumb, so it is the down arrow.
    EXPECT_EQ(MouseManager::GetCapture(), bar);
    EXPECT_EQ(bar->pressedArrow, bar->downArrow);
    // The repeat is counted in ticks, not in time: the first five pass silently, then each one
    // steps a line.
    for (int t = 0; t < 8; ++t) bar->Tick();
    MouseManager::OnLButtonUp(205, 120);
    // A tick after the release must add nothing, or the log would hold a fifth line.
    bar->Tick();
    // The press, then ticks 6, 7 and 8.
    EXPECT_EQ(window->take(), std::vector<std::string>(4, "line 1"));
    EXPECT_EQ(MouseManager::GetCapture(), nullptr);

    // Above the thumb: the up arrow.
    bar->SetValue(1, 2);
    // Half of the 52 rows of travel: 16 + 26 = 42, on screen row 102. Without this move the press
    // at row 90 would land on the thumb, which covered rows 76 to 91.
    ASSERT_EQ(bar->thumb->y, 42);
    MouseManager::OnLButtonDown(205, 90);
    MouseManager::OnLButtonUp(205, 90);
    EXPECT_EQ(window->take(), std::vector<std::string>{"line 0"});

    // The arrows themselves, and the thumb.
    MouseManager::OnLButtonDown(205, 62);
    MouseManager::OnLButtonUp(205, 62);
    EXPECT_EQ(window->take(), std::vector<std::string>{"line 0"});
    // Coordinates are the thumb's own. Dragging 10 rows down takes it from 42 to 52, reported as
    // the distance from minY, 52 - 16 = 36, over the travel of 52.
    bar->thumb->HandleLButtonDown(2, 2);
    bar->thumb->HandleMouseDrag(2, 12);
    EXPECT_EQ(window->take(), std::vector<std::string>{"thumb 36/52"});

    // A null button must be accepted; the check is that the call returns.
    ButtonPressCallback(nullptr);
}

TEST_F(Helpers, AResizeButtonLaysTheOutlineOverItsWindow) {
    // Static because the factory lambda captures nothing, and therefore cleared at the start,
    // since it outlives a run of the test.
    static std::vector<ResizeOutline> made;
    made.clear();
    const ResizeFrameFactory factory = [](const ResizeOutline& outline) -> CGump* {
        made.push_back(outline);
        return new vhtest::TestWindow(outline.x, outline.y, outline.width, outline.height);
    };

    auto* window = new ChatWindow;
    CGumpManager::AddGump(window, nullptr, 0);
    // This has to run before a factory is set, as it covers the case where none is.
    StartResizeTextGumpCallback(window);
    EXPECT_TRUE(made.empty()) << "no resize frame registered";
    EXPECT_EQ(CGumpManager::GetTopGump(), window);

    SetResizeFrameFactory(factory);
    const struct {
        ButtonCallback callback;
        ResizeOutline outline;
    } cases[] = {
        {StartResizeSkillGumpCallback, {20, 30, 200, 150, 200, 220, 200, 430, window, 0}},
        {StartResizeTextGumpCallback, {20, 30, 200, 150, 200, 220, 200, 430, window, 0}},
        {StartResizeBBMsgCallback, {20, 30, 200, 150, 200, 260, 200, 430, window, 0}},
        {StartResizeGMChatCallback, {20, 30, 200, 150, 93, 98, 620, 450, window, 0}},
        {StartResizeMessengerCallback, {20, 30, 200, 150, 93, 98, 620, 450, window, 0}},
        {StartResizeChatCallback, {20, 30, 200, 150, 93, 98, 620, 450, window, 0}},
        {StartResizeChatTextCallback, {20, 30, 125, 94, 39, 80, 140, 142, window, 1}},
    };
    // The callbacks share one window, so the differences lie in the limits, except for the last:
    // it outlines the text area, 120 + 5 by 90 + 4, in mode 1.
    for (const auto& c : cases) {
        made.clear();
        c.callback(window);
        ASSERT_EQ(made.size(), 1u);
        const ResizeOutline& o = made[0];
        const ResizeOutline& e = c.outline;
        EXPECT_EQ(std::vector<int32_t>({o.x, o.y, o.width, o.height, o.minWidth, o.minHeight, o.maxWidth,
                                        o.maxHeight, o.mode}),
                  std::vector<int32_t>({e.x, e.y, e.width, e.height, e.minWidth, e.minHeight, e.maxWidth,
                                        e.maxHeight, e.mode}));
        EXPECT_EQ(o.target, window);
        CGump* top = CGumpManager::GetTopGump();
        EXPECT_NE(top, window) << "the outline is on top, at the top level";
        EXPECT_EQ(top->GetParent(), nullptr);
        // Removed so that the next round finds its own outline on top and not this one.
        delete top;
    }

    // A window without a text area has no split to move.
    auto* plain = new vhtest::TestWindow(0, 0, 50, 50);
    CGumpManager::AddGump(plain, nullptr, 0);
    made.clear();
    StartResizeChatTextCallback(plain);
    EXPECT_TRUE(made.empty());
    // A null window is ignored even with a factory registered.
    StartResizeChatCallback(nullptr);
    EXPECT_TRUE(made.empty());
}

} // namespace
