// The simple button through the mouse manager: the art it shows in each state, where it is hit, and
// that its listener hears the argument once, on the release.
#include "gump/gump_button.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_simple_button.h"
#include "gump_controls_sandbox.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using vhtest::TestWindow;

// Builds one button inside a window and drives it either by calling its handlers directly or by
// sending screen clicks through MouseManager. The art has to be loaded before the button is made,
// as its size and pictures come from it. A press captures the mouse, and the release reports the
// argument to the listener.
constexpr uint32_t kNormal = 200, kOver = 201, kPressed = 202;

// Keeps each argument in order, so a test sees a double report as well as a missing one.
struct Heard : ControlListener {
    void OnControlChanged(int32_t id) override { ids.push_back(id); }
    std::vector<int32_t> ids;
};

class SimpleButton : public vhtest::ControlsSandbox {
protected:
    void SetUp() override {
        ControlsSandbox::SetUp();
        startWith({{kNormal, vhtest::solidArt(12, 8, 0x1111)},
                   {kOver, vhtest::solidArt(12, 8, 0x2222)},
                   {kPressed, vhtest::solidArt(12, 8, 0x3333)}});
        window = new TestWindow(100, 100, 200, 100);
        CGumpManager::AddGump(window, nullptr, 0);
        // The position is relative to the window at (100, 100), so the button starts at (120, 130)
        // on the screen.
        button = new SimpleButtonGump(20, 30, kNormal, kOver, kPressed, &heard, 42);
        CGumpManager::AddGump(button, window, 0);
    }

    TestWindow* window = nullptr;
    SimpleButtonGump* button = nullptr;
    Heard heard;
};

TEST_F(SimpleButton, ShowsThePressedThenTheHoverThenTheNormalArt) {
    EXPECT_EQ(button->CurrentArt(), kNormal);
    button->HandleMouseMove(5, 5);
    EXPECT_EQ(button->CurrentArt(), kOver);
    button->HandleLButtonDown(5, 5);
    EXPECT_EQ(button->CurrentArt(), kPressed) << "pressed wins over hover";
    // The release uncovers the hover art because no move away has come yet.
    button->HandleLButtonUp(5, 5);
    EXPECT_EQ(button->CurrentArt(), kOver);
    button->HandleMouseMoveAway();
    EXPECT_EQ(button->CurrentArt(), kNormal);
}

TEST_F(SimpleButton, IsHitInsideItsRectangleLessTheFirstRowAndColumn) {
    // The art stands at (10, 7): the button is 22 x 15.
    EXPECT_EQ(button->width, 22);
    EXPECT_EQ(button->height, 15);
    const struct {
        int32_t x, y;
        bool hit;
    } cases[] = {{0, 5, false}, {5, 0, false}, {1, 1, true}, {21, 14, true}, {22, 5, false}, {5, 15, false}};
    // The corners (1, 1) and (21, 14) are the outermost hits; 22 and 15 are already past the edge.
    for (const auto& c : cases) EXPECT_EQ(button->IsPointInGump(c.x, c.y), c.hit) << c.x << "," << c.y;
    button->visible = 0;
    EXPECT_FALSE(button->IsPointInGump(5, 5));
}

TEST_F(SimpleButton, TheListenerHearsTheArgumentOnTheReleaseWhereverThePointerIs) {
    MouseManager::OnLButtonDown(100 + 20 + 5, 100 + 30 + 5);
    EXPECT_TRUE(heard.ids.empty()) << "nothing on the press";
    EXPECT_EQ(button->pressed, 1);
    // (5, 5) is outside even the window, so only the capture brings the release to the button.
    MouseManager::OnLButtonUp(5, 5);
    EXPECT_EQ(heard.ids, std::vector<int32_t>{42});
    EXPECT_EQ(button->pressed, 0);
    EXPECT_EQ(MouseManager::GetCapture(), nullptr);
}

// The listener runs inside the button's own release, so nothing may touch the button once that
// call returns.
TEST_F(SimpleButton, AListenerMayDeleteTheButton) {
    struct Deleter : ControlListener {
        void OnControlChanged(int32_t) override { delete target; }
        CGump* target = nullptr;
    } deleter;
    deleter.target = button;
    button->listener = &deleter;
    MouseManager::OnLButtonDown(125, 135);
    MouseManager::OnLButtonUp(125, 135);
    // The deleted button must also have left its parent's list of children.
    EXPECT_EQ(window->firstChild, nullptr);
}

} // namespace
