// Which gump a point hits: pages, the buttons of a minimised window, the transparent key, hidden
// gumps, a modal gump, and the overhead texts of items and mobiles for each mouse button.
#include "gump/gump.h"
#include "gump/gump_button.h"
#include "gump/gump_game_view_state.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump_sandbox.h"
#include "windows/windows_bark_gump.h"
#include "world/world_object.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// The speaker of a bark. Barks of items and of mobiles answer different mouse buttons, so the
// constructor fixes what IsMobile says and one class serves for both kinds.
class TestObject : public CObj {
public:
    explicit TestObject(bool mobile) : CObj(0x0EED), mobile_(mobile) {}
    bool IsMobile() const override { return mobile_; }
    bool IsDynamic() const override { return true; }

private:
    bool mobile_;
};

// A bark with a fixed size of 60 x 20, so that the points in the table depend on no text or font.
// The item properties variant is owned by an item too; what sets it apart from an item's bark is
// IsItemPropGump.
class TestBark : public CBarkGump {
public:
    TestBark(CObj* speaker, int32_t x_, int32_t y_, bool itemProperties) : itemProperties_(itemProperties) {
        owner = speaker;
        x = x_;
        y = y_;
        width = 60;
        height = 20;
    }
    // The point is in the gump's own coordinates, and the far edges lie outside: (59, 19) hits and
    // (60, 19) misses.
    bool IsPointInGump(int32_t px, int32_t py) override {
        return px >= 0 && py >= 0 && px < width && py < height;
    }
    bool IsItemPropGump() const override { return itemProperties_; }

private:
    bool itemProperties_;
};

// A button without art, hit anywhere in its rectangle. pressedAt starts at (-1, -1), which a press
// inside the button cannot give, so "not pressed" differs from a press on the top left corner.
class NamedButton : public CButtonGump {
public:
    // With minimisedOnly 1 the button can be hit while its window is minimised, with 0 while it is
    // not; the table tries both in both states.
    NamedButton(int32_t x_, int32_t y_, int32_t minimisedOnly)
        : CButtonGump(x_, y_, x_ + 29, y_ + 29, nullptr, kPush, 0, nullptr,
                      static_cast<uint32_t>(minimisedOnly)) {}
    bool IsPointInGump(int32_t px, int32_t py) override {
        return px >= 0 && py >= 0 && px < width && py < height;
    }
    void HandleLButtonDown(int32_t px, int32_t py) override { pressedAt = {px, py}; }
    std::pair<int32_t, int32_t> pressedAt{-1, -1};
};

// One scene for the group: a window at (100, 100) with children in different states, a hidden
// window, and three barks clear of both. Children are placed relative to the window, so the child
// at (10, 10) starts at (110, 110) on the screen.
class GumpHits : public vhtest::GumpSandbox {
protected:
    void SetUp() override {
        GumpSandbox::SetUp();
        view_ = new CMapGump();
        window_ = new vhtest::PlainGump(100, 100, 200, 150, 0x1111);
        // With page 1 shown, the child on page 1 and the one on page 0 can be hit, and the one on
        // page 2 cannot.
        window_->page = 1;
        // The table's point (280, 240) less the window's (100, 100) is this spot. A hit there
        // falls through the window to the game view.
        window_->Clear(180, 140);
        CGumpManager::AddGump(window_, nullptr, 0);
        add(window_, "page 2", 10, 10)->page = 2;
        add(window_, "page 0", 50, 10)->page = 0;
        add(window_, "page 1", 90, 10)->page = 1;
        add(window_, "hidden child", 90, 60)->visible = 0;
        minimisedOnly_ = new NamedButton(10, 60, 1);
        CGumpManager::AddGump(minimisedOnly_, window_, 0);
        normalButton_ = new NamedButton(50, 60, 0);
        CGumpManager::AddGump(normalButton_, window_, 0);
        auto* hidden = new vhtest::PlainGump(400, 100, 100, 100, 0x2222);
        hidden->visible = 0;
        CGumpManager::AddGump(hidden, nullptr, 0);
        CGumpManager::AddGump(new TestBark(&item_, 400, 300, false), nullptr, 0);
        CGumpManager::AddGump(new TestBark(&mobile_, 500, 300, false), nullptr, 0);
        CGumpManager::AddGump(new TestBark(&item_, 400, 350, true), nullptr, 0);
        // nullptr is a key as well, so a search that finds no gump reads as "nothing" and a gump
        // missing from the map as "unnamed".
        names_.insert({{view_, "game view"},
                       {window_, "window"},
                       {minimisedOnly_, "minimised-only button"},
                       {normalButton_, "normal button"},
                       {nullptr, "nothing"}});
        // The barks were handed over without keeping their pointers, so they are found again by
        // walking the top-level list.
        for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) {
            if (g->IsBark()) names_[g] = describeBark(*g);
        }
    }

    vhtest::PlainGump* add(CGump* parent, const char* name, int32_t x, int32_t y) {
        auto* child = new vhtest::PlainGump(x, y, 30, 30, 0x3333);
        CGumpManager::AddGump(child, parent, 0);
        names_[child] = name;
        return child;
    }

    std::string describeBark(const CGump& g) const {
        // Tested before the owner: the item properties are owned by item_ too and would otherwise
        // be called "item bark".
        if (g.IsItemPropGump()) return "item properties";
        return g.owner == &mobile_ ? "mobile bark" : "item bark";
    }

    std::string name(CGump* g) const {
        const auto it = names_.find(g);
        return it != names_.end() ? it->second : "unnamed";
    }

    TestObject item_{false};
    TestObject mobile_{true};
    CMapGump* view_ = nullptr;
    vhtest::PlainGump* window_ = nullptr;
    NamedButton* minimisedOnly_ = nullptr;
    NamedButton* normalButton_ = nullptr;
    std::map<CGump*, std::string> names_;
};

// Left and Hover both use GetGumpAt and differ in its last argument, 1 and 0; Right has a search
// of its own. An item's bark is found by Hover alone.
enum class Search { Left, Right, Hover };

TEST_F(GumpHits, APointHitsTheGumpItsButtonAndItsStateAllow) {
    // The points are screen coordinates. (115, 165) is (15, 65) in the window and (5, 5) in the
    // button at (10, 60), so the same point serves for the normal and the minimised window.
    const struct {
        const char* why;
        int32_t x, y;
        Search search;
        bool minimised;
        const char* expected;
    } rows[] = {
        {"a child on another page", 115, 115, Search::Left, false, "window"},
        {"a child on every page", 155, 115, Search::Left, false, "page 0"},
        {"a child on the shown page", 195, 115, Search::Left, false, "page 1"},
        {"a minimised-only button of a normal window", 115, 165, Search::Left, false, "window"},
        {"a normal button of a normal window", 155, 165, Search::Left, false, "normal button"},
        {"a minimised-only button of a minimised window", 115, 165, Search::Left, true,
         "minimised-only button"},
        {"a normal button of a minimised window", 155, 165, Search::Left, true, "window"},
        {"a hidden child", 195, 165, Search::Left, false, "window"},
        {"the transparent key", 280, 240, Search::Left, false, "game view"},
        {"a hidden window", 450, 150, Search::Left, false, "game view"},
        {"an item's bark, left", 410, 305, Search::Left, false, "game view"},
        {"a mobile's bark, left", 510, 305, Search::Left, false, "mobile bark"},
        {"item properties, left", 410, 355, Search::Left, false, "item properties"},
        {"an item's bark, right", 410, 305, Search::Right, false, "game view"},
        {"a mobile's bark, right", 510, 305, Search::Right, false, "game view"},
        {"item properties, right", 410, 355, Search::Right, false, "item properties"},
        {"an item's bark, hover", 410, 305, Search::Hover, false, "item bark"},
        {"outside the game view", 700, 500, Search::Left, false, "nothing"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // Set for each row, since the window is shared and a minimised row would otherwise change
        // the rows after it.
        window_->minimized = row.minimised ? 1 : 0;
        CGump* hit = row.search == Search::Left    ? CGumpManager::GetGumpAt(row.x, row.y, nullptr, 1)
                     : row.search == Search::Right ? CGumpManager::GetGumpAtForRightButton(row.x, row.y)
                                                   : CGumpManager::GetGumpAt(row.x, row.y, nullptr, 0);
        EXPECT_EQ(name(hit), row.expected);
    }
}

TEST_F(GumpHits, AModalGumpTakesEveryClickAndNothingElseIsHit) {
    auto* modal = new vhtest::PlainGump(400, 300, 100, 80, 0x4444);
    CGumpManager::AddGump(modal, nullptr, 0);
    CGumpManager::SetModalGump(modal);
    // The point is on the normal button and outside the modal gump, which covers 400 to 499 across
    // and 300 to 379 down. The search gives nullptr, not the button and not the game view.
    EXPECT_EQ(CGumpManager::GetGumpAt(155, 165, nullptr, 1), nullptr);
    EXPECT_EQ(CGumpManager::GetGumpAtForRightButton(155, 165), nullptr);
    EXPECT_EQ(CGumpManager::GetGumpAt(410, 310, nullptr, 1), modal);
    MouseManager::OnLButtonDown(155, 165);
    EXPECT_EQ(MouseManager::GetCapture(), nullptr);
    EXPECT_EQ(normalButton_->pressedAt, std::make_pair(-1, -1));
    // Deleting the gump must also end the modal state, as nothing here calls SetModalGump again. A
    // pointer left behind would keep the button out of reach.
    delete modal;
    EXPECT_EQ(CGumpManager::GetModalGump(), nullptr);
    EXPECT_EQ(CGumpManager::GetGumpAt(155, 165, nullptr, 1), normalButton_);
}

TEST_F(GumpHits, APressReachesTheGumpInItsOwnCoordinatesAndCapturesThePointer) {
    // (160, 172) less the window's (100, 100) and the button's (50, 60) gives (10, 12).
    MouseManager::OnLButtonDown(160, 172);
    EXPECT_EQ(normalButton_->pressedAt, std::make_pair(10, 12));
    EXPECT_EQ(MouseManager::GetCapture(), normalButton_);
    delete normalButton_;
    // The fixture's pointer would otherwise dangle after the delete.
    normalButton_ = nullptr;
    EXPECT_EQ(MouseManager::GetCapture(), nullptr) << "the capture goes with its gump";
}

} // namespace
