// Gumps that go while the manager walks its list: an update that deletes the next gump, a
// destructor that deletes a sibling while every gump is closed, and a gump whose guard word is gone
// when the frame is drawn. Nothing is used after it went, and no global points at a dead gump.
#include "core/pointer_registry.h"
#include "core/report_log.h"
#include "gump/gump.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump_sandbox.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Updated;

class Walker : public vhtest::PlainGump {
public:
    Walker(const char* name, int32_t x) : PlainGump(x, 10, 20, 20, 0x1234), name_(name) {}
    ~Walker() override {
        if (victim != nullptr) delete victim;
    }
    void Update() override {
        g_Updated.push_back(name_);
        // Perhaps this gump itself: nothing of it is touched after.
        CGump* going = deleteOnUpdate;
        deleteOnUpdate = nullptr;
        delete going;
    }
    // Deleted with this gump.
    CGump* victim = nullptr;
    CGump* deleteOnUpdate = nullptr;

private:
    const char* name_;
};

class GumpLife : public vhtest::GumpSandbox {
protected:
    void SetUp() override {
        GumpSandbox::SetUp();
        g_Updated.clear();
    }
    // Top to bottom: a, b, c, d.
    std::vector<Walker*> open() {
        std::vector<Walker*> gumps;
        for (const char* name : {"d", "c", "b", "a"}) {
            auto* g = new Walker(name, static_cast<int32_t>(gumps.size()) * 30);
            CGumpManager::AddGump(g, nullptr, 0);
            gumps.insert(gumps.begin(), g);
        }
        return gumps;
    }
    static std::vector<CGump*> list() {
        std::vector<CGump*> gumps;
        for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) gumps.push_back(g);
        return gumps;
    }
};

TEST_F(GumpLife, AnUpdateThatDeletesTheNextGumpLetsTheWalkGoOn) {
    std::vector<Walker*> g = open();
    g[0]->deleteOnUpdate = g[1];
    g[2]->deleteOnUpdate = g[2];
    CGumpManager::Update();
    EXPECT_EQ(g_Updated, (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(list(), (std::vector<CGump*>{g[0], g[3]}));
    g_Updated.clear();
    CGumpManager::Update();
    EXPECT_EQ(g_Updated, (std::vector<std::string>{"a", "d"}));
}

TEST_F(GumpLife, ADestructorThatDeletesASiblingWhileAllCloseLeavesNoDeadPointerBehind) {
    std::vector<Walker*> g = open();
    // b takes the next gump with it, a the last one with its child.
    g[1]->victim = g[2];
    g[0]->victim = g[3];
    auto* child = new vhtest::PlainGump(2, 2, 5, 5, 0x0F0F);
    CGumpManager::AddGump(child, g[3], 0);
    CGumpManager::SetFocus(g[2]);
    CGumpManager::mouseonGump = g[2];
    CGumpManager::SetModalGump(child);
    MouseManager::SetCapture(g[3]);
    CGumpManager::CloseAllGumps();
    EXPECT_EQ(CGumpManager::GetTopGump(), nullptr);
    EXPECT_EQ(CGumpManager::GetBottomGump(), nullptr);
    EXPECT_EQ(CGumpManager::GetFocusGump(), nullptr);
    EXPECT_EQ(CGumpManager::mouseonGump, nullptr);
    EXPECT_EQ(CGumpManager::GetModalGump(), nullptr);
    EXPECT_EQ(MouseManager::GetCapture(), nullptr);
}

TEST_F(GumpLife, AGumpThatFailsItsGuardCheckIsReportedAndUnlinkedNotDeleted) {
    std::vector<Walker*> g = open();
    PointerRegistry::UnregisterPtr(g[2]);
    CGumpManager::DrawAllGumps({0, 0, 640, 480}, 1);
    EXPECT_NE(VHReport::lastText().find("CGumpManager::DrawAllGumps: either pointer 'pGump' is not valid"),
              std::string_view::npos);
    EXPECT_EQ(list(), (std::vector<CGump*>{g[0], g[1], g[3]}));
    EXPECT_EQ(g[1]->next, g[3]);
    EXPECT_EQ(g[3]->prev, g[1]);
    // Still alive, and ours to delete: its destructor leaves the list as it is.
    PointerRegistry::RegisterPtr(g[2]);
    delete g[2];
    EXPECT_EQ(list(), (std::vector<CGump*>{g[0], g[1], g[3]}));

    // At the ends of the list too.
    PointerRegistry::UnregisterPtr(g[3]);
    CGumpManager::DrawAllGumps({0, 0, 640, 480}, 1);
    EXPECT_EQ(CGumpManager::GetBottomGump(), g[1]);
    PointerRegistry::RegisterPtr(g[3]);
    delete g[3];
    CGumpManager::Update();
    EXPECT_EQ(g_Updated, (std::vector<std::string>{"a", "b"}));
}

} // namespace
