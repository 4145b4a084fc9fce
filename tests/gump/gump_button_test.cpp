// Buttons, thumbs and check boxes driven through the mouse manager: what fires when, which art a
// button shows, and where a thumb goes.
#include "gump/gump_button.h"
#include "gump/gump_helpers.h"
#include "gump/gump_mouse_manager.h"
#include "gump_controls_sandbox.h"
#include "windows/windows_journal.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using vhtest::TestWindow;

// Each id stands for a solid art in its own colour, so the colour of one pixel tells which art was
// drawn.
constexpr uint32_t kUp = 100, kDown = 101, kOver = 102, kFlash = 103;
constexpr uint32_t kThumb = 110;
constexpr uint32_t kOff = 120, kOn = 121, kOffDisabled = 122, kOnDisabled = 123, kHoverOff = 124,
                   kHoverOn = 125;

// The base class resets the gump framework, SetUp writes and loads the arts, and then the window
// goes in. Tests press with screen points through the mouse manager or call a control's handlers
// directly, then compare what the window wrote in its log. take() empties that log, so each
// comparison covers just the events since the one before.
class Controls : public vhtest::ControlsSandbox {
protected:
    void SetUp() override {
        // The journal measures its 8-bit lines in font 9.
        fontSlots = 10;
        // The sandbox's default of 4 slots would write fonts 0 to 3; with 10, startWith writes
        // fonts 0 to 9. The reset in here has to come before the window is added below.
        ControlsSandbox::SetUp();
        // The up art has a transparent hole at (0, 0).
        vhtest::Art up = vhtest::solidArt(20, 10, 0x1111);
        up.pixels[0] = 0;
        // The arts must be loaded before a control is made, because buttons and check boxes take
        // their size from them.
        startWith({{kUp, up},
                   {kDown, vhtest::solidArt(20, 10, 0x2222)},
                   {kOver, vhtest::solidArt(20, 10, 0x3333)},
                   {kFlash, vhtest::solidArt(20, 10, 0x4444)},
                   {kThumb, vhtest::solidArt(8, 12, 0x5555)},
                   {kOff, vhtest::solidArt(15, 12, 0x0101)},
                   {kOn, vhtest::solidArt(15, 12, 0x0202)},
                   {kOffDisabled, vhtest::solidArt(15, 12, 0x0303)},
                   {kOnDisabled, vhtest::solidArt(15, 12, 0x0404)},
                   {kHoverOff, vhtest::solidArt(15, 12, 0x0505)},
                   {kHoverOn, vhtest::solidArt(15, 12, 0x0606)}});
        // The window covers screen x 100 to 299 and y 100 to 199, so a control at (10, 20) starts
        // at screen point (110, 120).
        window = new TestWindow(100, 100, 200, 100);
        CGumpManager::AddGump(window, nullptr, 0);
    }

    // A button of the window at (10, 20), reporting id 7 through the shared callback.
    CButtonGump* addButton(int32_t kind, bool disabled) {
        // The up and down arts are both 20 x 10, so the button covers screen x 110 to 129 and y
        // 120 to 129. The last argument, 0, leaves it without a hover art until a test sets
        // artOver.
        auto* button = new CButtonGump(10, 20, window, kind, 0, ButtonPressCallback, kUp, kDown, 0);
        button->id = 7;
        button->reportsId = true;
        button->disabled = disabled;
        CGumpManager::AddGump(button, window, 0);
        return button;
    }

    TestWindow* window = nullptr;
};

// A push button shows frame 1 while held and reports on release. A toggle reports on release too,
// then flips its frame and sends the window a key event. A repeat button reports at the press and
// its release adds nothing. A disabled button of each kind neither reports nor changes frame.
TEST_F(Controls, AButtonFiresOnItsReleaseWhereverThePointerIs) {
    const struct {
        int32_t kind;
        bool disabled;
        bool releasedOn;
        // What the window heard after the press and after the release, and the frames then.
        std::vector<std::string> onPress, onRelease;
        int32_t framePressed, frameReleased;
    } cases[] = {
        {CButtonGump::kPush, false, true, {}, {"button 7"}, 1, 0},
        {CButtonGump::kPush, false, false, {}, {"button 7"}, 1, 0},
        {CButtonGump::kPush, true, true, {}, {}, 0, 0},
        {CButtonGump::kPush, true, false, {}, {}, 0, 0},
        {CButtonGump::kToggle, false, true, {}, {"button 7", "key"}, 0, 1},
        {CButtonGump::kToggle, false, false, {}, {"button 7", "key"}, 0, 1},
        {CButtonGump::kToggle, true, true, {}, {}, 0, 0},
        {CButtonGump::kToggle, true, false, {}, {}, 0, 0},
        {CButtonGump::kRepeat, false, true, {"button 7"}, {}, 1, 0},
        {CButtonGump::kRepeat, false, false, {"button 7"}, {}, 1, 0},
        {CButtonGump::kRepeat, true, true, {}, {}, 0, 0},
        {CButtonGump::kRepeat, true, false, {}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        const std::string what = "kind " + std::to_string(c.kind) + (c.disabled ? " disabled" : "") +
                                 (c.releasedOn ? " on" : " off");
        // A new button for each case starts in frame 0, which matters for the toggle: a reused one
        // would already be flipped.
        CButtonGump* button = addButton(c.kind, c.disabled);
        // Another window on top: the press raises the button's window even when nothing fires.
        auto* other = new TestWindow(400, 300, 50, 50);
        // This window takes the top place without covering the press point, so finding the first
        // window on top afterwards proves that the press raised it.
        CGumpManager::AddGump(other, nullptr, 0);

        // Screen (115, 125) is (5, 5) inside the button, clear of the transparent pixel at (0, 0)
        // that would let the press miss.
        MouseManager::OnLButtonDown(115, 125);
        EXPECT_EQ(window->take(), c.onPress) << what;
        EXPECT_EQ(button->currentFrame, c.framePressed) << what;
        EXPECT_EQ(CGumpManager::GetTopGump(), window) << what;
        if (c.releasedOn) {
            MouseManager::OnLButtonUp(118, 128);
        } else {
            // (5, 5) is outside the window as well as the button, so the release can reach the
            // button only through the mouse capture taken at the press.
            MouseManager::OnLButtonUp(5, 5);
        }
        EXPECT_EQ(window->take(), c.onRelease) << what;
        EXPECT_EQ(button->currentFrame, c.frameReleased) << what;
        EXPECT_EQ(MouseManager::GetCapture(), nullptr) << what;
        // Both gumps go before the next case, so that its press meets a single button at that
        // place.
        delete other;
        delete button;
    }
}

// The press itself counts as the first report. Ticks 1 to 5 are silent and from the 6th on each
// tick reports: 10 ticks give 1 + 5 = 6.
TEST_F(Controls, AHeldRepeatButtonWaitsFiveTicksThenFiresOnEveryTick) {
    const struct {
        int ticks;
        bool disabled;
        size_t fired;
    } cases[] = {{0, false, 1}, {5, false, 1}, {6, false, 2}, {10, false, 6}, {10, true, 0}};
    for (const auto& c : cases) {
        CButtonGump* button = addButton(CButtonGump::kRepeat, c.disabled);
        MouseManager::OnLButtonDown(115, 125);
        // Ticking the button by hand keeps the count exact and independent of a clock.
        for (int t = 0; t < c.ticks; ++t) button->Tick();
        MouseManager::OnLButtonUp(115, 125);
        // Released, it stops.
        button->Tick();
        EXPECT_EQ(window->take().size(), c.fired) << c.ticks << (c.disabled ? " disabled" : "");
        delete button;
    }
}

// A toggle normally sends its key event after the callback returns. Here the callback has already
// destroyed the window and the button with it, so the release must not use either of them after
// that call.
TEST_F(Controls, AToggleWhoseCallbackClosesTheWindowIsNotTouchedAfterwards) {
    auto* button = new CButtonGump(10, 20, window, CButtonGump::kToggle, 0, CloseGumpCallback, kUp, kDown, 0);
    CGumpManager::AddGump(button, window, 0);
    MouseManager::OnLButtonDown(115, 125);
    MouseManager::OnLButtonUp(115, 125);
    // The fixture's window pointer dangles by now, so the test asks the manager instead of reading
    // the window's log.
    EXPECT_EQ(CGumpManager::GetTopGump(), nullptr) << "the window and its button are gone";
}

TEST_F(Controls, AnArtButtonIsHitOnItsOpaquePixelsAndARectangleButtonEverywhere) {
    CButtonGump* art = addButton(CButtonGump::kPush, false);
    EXPECT_EQ(art->width, 20);
    EXPECT_EQ(art->height, 10);
    EXPECT_FALSE(art->IsPointInGump(0, 0)) << "the transparent hole";
    EXPECT_TRUE(art->IsPointInGump(1, 0));
    // Columns run from 0 to 19, so x = 20 is the first one outside.
    EXPECT_FALSE(art->IsPointInGump(20, 5));
    art->visible = 0;
    EXPECT_FALSE(art->IsPointInGump(1, 0));

    // 123 - 103 + 1 = 21 is odd: the width becomes 22.
    CButtonGump rect(103, 161, 123, 180, window, CButtonGump::kPush, 0, nullptr, 0);
    EXPECT_EQ(rect.width, 22);
    // Both corners are inclusive: 180 - 161 + 1 = 20, already even, so the height is not rounded
    // up.
    EXPECT_EQ(rect.height, 20);
    // Column 21 exists only through the rounding up of the width and is still hit; column 22 and
    // row 20 are the first ones outside.
    for (const auto& [x, y, hit] : {std::tuple{0, 0, true}, {21, 19, true}, {22, 0, false}, {0, 20, false}})
        EXPECT_EQ(rect.IsPointInGump(x, y), hit) << x << "," << y;
}

// In frame 0 the hover art wins over the flash, and the flash over the up art. Disabling rules out
// the hover art and hues the up art, but a flash still shows, unhued. Frame 1 shows the down art
// whatever the hover, hued when disabled.
TEST_F(Controls, AButtonShowsItsHoverFlashDisabledAndDownArts) {
    CButtonGump* button = addButton(CButtonGump::kPush, false);
    button->artOver = kOver;
    button->artFlash = kFlash;
    const struct {
        bool hover, flash, disabled;
        int32_t frame;
        uint32_t art;
        bool hued;
    } cases[] = {
        {false, false, false, 0, kUp, false},   {true, false, false, 0, kOver, false},
        {true, true, false, 0, kOver, false},   {false, true, false, 0, kFlash, false},
        {true, false, true, 0, kUp, true},      {false, true, true, 0, kFlash, false},
        {false, false, false, 1, kDown, false}, {true, false, true, 1, kDown, true},
    };
    for (const auto& c : cases) {
        button->hover = c.hover;
        button->flashShown = c.flash;
        button->disabled = c.disabled;
        button->currentFrame = c.frame;
        const CButtonGump::ShownArt shown = button->ArtToShow();
        EXPECT_EQ(shown.art, c.art) << c.hover << c.flash << c.disabled << c.frame;
        EXPECT_EQ(shown.hued, c.hued) << c.hover << c.flash << c.disabled << c.frame;
    }
    // No up art: nothing in frame 0 but the hover art.
    CButtonGump bare(0, 0, window, CButtonGump::kPush, 0, nullptr, 0, kDown, 0);
    EXPECT_EQ(bare.width, 20) << "sized by the down art";
    // Art 0 means nothing to draw: the down art gives the button its size but does not stand in
    // for the missing up art.
    EXPECT_EQ(bare.ArtToShow().art, 0u);

    // The flash is on for 2 of every 12 updates.
    std::string flashes;
    // Updates 11 and 12 of each dozen are lit. The last case above left the button disabled,
    // hovered and in frame 1, and the flash keeps its rhythm all the same.
    for (int i = 0; i < 24; ++i) {
        button->Update();
        flashes += button->flashShown ? '#' : '.';
    }
    EXPECT_EQ(flashes, "..........##..........##");
}

TEST_F(Controls, AThumbTakesItsValueAlongItsTrackNoFurtherThanItsEnd) {
    // Vertical: minY 10, maxY 121 - 12 = 109. Horizontal: minX 5, maxX 125 - 8 = 117.
    CThumbGump vertical(5, 10, true, 121, window, kThumb);
    CThumbGump horizontal(5, 10, false, 125, window, kThumb);
    ASSERT_EQ(vertical.maxY, 109);
    ASSERT_EQ(horizontal.maxX, 117);
    // The place is the start plus value x length / range, where the length counts both ends: 109 -
    // 10 + 1 = 100 down, 113 across. So 1/3 gives 10 + 33 = 43 and 5 + 37 = 42. A full value would
    // give 110 and is held at 109, while a negative one runs past the start, to 0 and -6. Range 0
    // leaves the thumb where it was, so the last row repeats the row before it and depends on
    // their order.
    const struct {
        int32_t value, range, y, x;
    } cases[] = {
        {50, 100, 60, 61}, {100, 100, 109, 117}, {0, 100, 10, 5},
        {1, 3, 43, 42},    {-10, 100, 0, -6},    {7, 0, 0, -6},
    };
    for (const auto& c : cases) {
        vertical.SetValue(c.value, c.range);
        horizontal.SetValue(c.value, c.range);
        EXPECT_EQ(vertical.y, c.y) << c.value << "/" << c.range;
        EXPECT_EQ(horizontal.x, c.x) << c.value << "/" << c.range;
        EXPECT_EQ(vertical.x, 5);
        EXPECT_EQ(horizontal.y, 10);
    }
}

// The window is told the distance from the track's start, out of 109 - 10 = 99 steps. The cases
// share one thumb and each starts where the last one ended: 40, 10, 109, then 108.
TEST_F(Controls, ADraggedThumbStopsAtTheEndsOfItsTrack) {
    auto* thumb = new CThumbGump(5, 10, true, 121, window, kThumb);
    CGumpManager::AddGump(thumb, window, 0);
    const struct {
        int32_t dy;
        int32_t y;
        std::string told;
    } cases[] = {
        {30, 40, "drag 30/99"}, {-100, 10, "drag 0/99"}, {500, 109, "drag 99/99"}, {-1, 108, "drag 98/99"}};
    for (const auto& c : cases) {
        // Grabbed 4 pixels below its top; the pointer moves dy from there.
        thumb->HandleLButtonDown(3, 4);
        // The grab point stays under the pointer, so moving from 4 to 4 + dy shifts the thumb by
        // dy before it is held to the track.
        thumb->HandleMouseDrag(3, 4 + c.dy);
        EXPECT_EQ(thumb->y, c.y) << c.dy;
        EXPECT_EQ(thumb->x, 5) << c.dy;
        thumb->HandleLButtonUp(0, 0);
        // substr(4) drops the word "drag", so the release must carry the same position and range
        // as the drag before it.
        EXPECT_EQ(window->take(), (std::vector<std::string>{c.told, "release" + c.told.substr(4)})) << c.dy;
    }
    // Not dragging, it stays.
    thumb->HandleMouseDrag(3, 50);
    EXPECT_EQ(thumb->y, 108);
}

// A journal window as its thumb reads it: a text column 100 pixels wide.
class JournalWindow : public TestWindow, public TextListThumbSource {
public:
    JournalWindow() : TestWindow(0, 0, 150, 150) {}
    const JournalLine* FirstVisibleLine() const override { return first; }
    // Both edges belong to the column: 119 - 20 + 1 = 100 pixels for wrapping the lines.
    int32_t TextColumnLeft() const override { return 20; }
    int32_t TextColumnRight() const override { return 119; }
    int32_t TextPixelOffset() const override { return offset; }
    // The test sets the first line and the offset by hand in place of scrolling; null stands for a
    // journal with nothing to show.
    const JournalLine* first = nullptr;
    int32_t offset = 0;
};

TEST_F(Controls, TheJournalThumbFollowsTheFirstVisibleLine) {
    TextManager::startup();
    auto* journal = new JournalWindow;
    CGumpManager::AddGump(journal, nullptr, 0);
    auto* thumb = new CThumbGump(5, 10, true, 121, journal, kThumb);
    CGumpManager::AddGump(thumb, journal, 0);
    thumb->SyncToTextList();
    EXPECT_EQ(thumb->y, 10) << "an empty journal";

    // Lines of 10 pixels, the second one wrapped over two lines: 50 pixels in all.
    TextManager::AddLine("one", 0, 0);
    // Twenty characters of 6 pixels make 120, too wide for the column of 100, hence the second
    // row.
    TextManager::AddLine(std::string(20, 'x').c_str(), 0, 0);
    TextManager::AddLine("three", 0, 0);
    TextManager::AddLine("four", 0, 0);
    // This is the line "three": above it lie one row of "one" and two of the wrapped line, 30
    // pixels.
    journal->first = TextManager::Oldest()->newer->newer;
    journal->offset = 5;
    thumb->SyncToTextList();
    // 10 + 100 x (5 + 30) / 50.
    EXPECT_EQ(thumb->y, 80);
    journal->first = TextManager::Oldest();
    journal->offset = 0;
    thumb->SyncToTextList();
    EXPECT_EQ(thumb->y, 10);
    TextManager::shutdown();
}

TEST_F(Controls, ACheckBoxFlipsOnAnEnabledReleaseAndDrawsItsState) {
    // Label "ABCDE" is 5 x 6 = 30 pixels: 15 + 30 + 4 = 49, odd, so 50.
    auto* box =
        new CToggleControlGump(10, 10, window, kOff, kOn, 0, 0, "ABCDE", false, kOffDisabled, kOnDisabled);
    CGumpManager::AddGump(box, window, 0);
    EXPECT_EQ(box->width, 50);
    EXPECT_EQ(box->height, 12);
    // The bitmap is a view of the box's own frame, so the two lambdas below see each redraw
    // without fetching it again.
    const BitmapBuf bitmap = GumpFrameBitmap(box);
    const auto artPixel = [&] { return bitmap.pixels[static_cast<size_t>(5 * bitmap.width + 3)]; };
    const auto labelPixel = [&] { return bitmap.pixels[static_cast<size_t>(5 * bitmap.width + 20)]; };
    EXPECT_EQ(artPixel(), 0x0101);
    EXPECT_EQ(labelPixel(), 0x7FFF);
    // Column 15, past the odd art width, is cleared with the art part; the label starts at 19.
    EXPECT_EQ(bitmap.pixels[static_cast<size_t>(5 * bitmap.width + 15)], 0);

    MouseManager::OnLButtonDown(115, 115);
    // (300, 300) lies outside the window, yet the box flips: like a button, it acts on the release
    // wherever the pointer is.
    MouseManager::OnLButtonUp(300, 300);
    EXPECT_TRUE(box->isOn);
    EXPECT_EQ(artPixel(), 0x0202);
    EXPECT_EQ(window->take(), std::vector<std::string>{"key"});

    box->artHoverOff = kHoverOff;
    box->artHoverOn = kHoverOn;
    // Moving over the box and away redraws it at once, with the hover art chosen by its state,
    // here the one for on.
    box->HandleMouseMove(1, 1);
    EXPECT_EQ(artPixel(), 0x0606);
    box->HandleMouseMoveAway();
    EXPECT_EQ(artPixel(), 0x0202);

    box->disabled = true;
    // Setting the field alone does not change the frame, so the box has to be drawn again.
    box->Draw();
    EXPECT_EQ(artPixel(), 0x0404);
    MouseManager::OnLButtonDown(115, 115);
    MouseManager::OnLButtonUp(115, 115);
    EXPECT_TRUE(box->isOn) << "a disabled box does not change";
    EXPECT_TRUE(window->take().empty());
    EXPECT_EQ(labelPixel(), 0x7FFF) << "the label stays";
}

// The window gets the point exactly as the control received it, in the control's own coordinates,
// without the control's offset added.
TEST_F(Controls, RightClicksPassToTheWindow) {
    CButtonGump* button = addButton(CButtonGump::kPush, false);
    button->HandleRButtonUp(3, 4);
    auto* box =
        new CToggleControlGump(10, 40, window, kOff, kOn, 0, 0, "A", false, kOffDisabled, kOnDisabled);
    CGumpManager::AddGump(box, window, 0);
    box->HandleRButtonUp(5, 6);
    EXPECT_EQ(window->take(), (std::vector<std::string>{"right 3,4", "right 5,6"}));
}

} // namespace
